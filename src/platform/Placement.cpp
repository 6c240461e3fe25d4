// Window placement in the ini file and the centring of dialogs.
#include "ProfileFile.h"
#include "Screen.h"
#include "Services.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

QString placementSection(const QWidget *form) {
    QString section = QString::fromLatin1(form->metaObject()->className()) + QStringLiteral("_Placement");
    const int dpi = ScreenPixelsPerInch();
    if (dpi > 96)
        section += QString::number(dpi);
    return section;
}

bool isMainWindowClass(const QWidget *form) {
    const QWidget *main = mainWindow();
    if (!main)
        return false;
    return QString::fromLatin1(form->metaObject()->className()).toUpper() ==
           QString::fromLatin1(main->metaObject()->className()).toUpper();
}

// The rectangle the window has when it is neither maximized nor minimized.
QRect restoredGeometry(const QWidget *form) {
    if (form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QRect normal = form->normalGeometry();
        if (normal.isValid())
            return normal;
    }
    return form->geometry();
}

}  // namespace

void LoadWindowPlacement(QWidget *form) {
    if (!form)
        return;
    const QString section = placementSection(form);
    {
        const ProfileFile ini(IniFileName(), ProfileFile::Access::Once);
        const bool wasMaximized = form->isMaximized();
        qint64 left = ini.readInteger(section, QStringLiteral("Left"), 0);
        qint64 top = ini.readInteger(section, QStringLiteral("Top"), 0);
        qint64 right = ini.readInteger(section, QStringLiteral("Right"), 0);
        qint64 bottom = ini.readInteger(section, QStringLiteral("Bottom"), 0);
        bool maximized = ini.readBool(section, QStringLiteral("Maximized"), wasMaximized);
        const QSize screen = ScreenSize();
        // Only the right and bottom edges are pulled back onto the screen. The arithmetic is
        // in 64 bits, so hand-edited or damaged extremes cannot wrap around.
        if (bottom != 0) {
            if (screen.width() < right) {
                left -= right - screen.width();
                right = screen.width();
            }
            if (screen.height() < bottom) {
                top -= bottom - screen.height();
                bottom = screen.height();
            }
        }
        // A stored rectangle is used only when it is a real window on this screen: not empty,
        // no larger than the screen, and at least partly on it. Anything else (a damaged file,
        // a placement from a larger display) would ask for a window the screen cannot show, so
        // the form comes up as on the first run.
        const qint64 width = right - left, height = bottom - top;
        const bool usable = bottom != 0 && width > 0 && height > 0 && width <= screen.width() &&
                            height <= screen.height() && right > 0 && bottom > 0;
        if (usable) {
            form->setGeometry(int(left), int(top), int(width), int(height));
        } else {
            CenterForm(form);
            if (form == mainWindow() || isMainWindowClass(form))
                maximized = true;
        }
        if (maximized)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
    }
    SaveWindowPlacement(form);
}

void SaveWindowPlacement(QWidget *form) {
    if (!form)
        return;
    const QString section = placementSection(form);
    const QRect normal = restoredGeometry(form);
    ProfileFile ini(IniFileName(), ProfileFile::Access::Once);
    ini.writeInteger(section, QStringLiteral("Left"), normal.left());
    ini.writeInteger(section, QStringLiteral("Top"), normal.top());
    // QRect's right() is one short of the edge; the edge itself is written, clamped so that an
    // extreme geometry cannot wrap.
    const auto edge = [](int start, int length) {
        return int(std::clamp<qint64>(qint64(start) + length, INT_MIN, INT_MAX));
    };
    ini.writeInteger(section, QStringLiteral("Right"), edge(normal.left(), normal.width()));
    ini.writeInteger(section, QStringLiteral("Bottom"), edge(normal.top(), normal.height()));
    ini.writeBool(section, QStringLiteral("Maximized"), form->isMaximized());
    ini.commit();
}

void CenterForm(QWidget *form) {
    if (!form)
        return;
    const QWidget *main = mainWindow();
    const QSize size = form->frameGeometry().size();
    if (main && !isMainWindowClass(form) && !main->isMaximized()) {
        const QRect over = main->frameGeometry();
        form->move(over.left() + (over.width() - size.width()) / 2,
                   over.top() + (over.height() - size.height()) / 2);
        return;
    }
    const QSize screen = ScreenSize();
    form->move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}
