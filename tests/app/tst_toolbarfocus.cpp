// Typing goes on in the label after every formatting-toolbar action: a real pick from each of the
// three lists (the popup opened with a click, an entry taken in it) and a click on every button, with
// the keys sent through the window system to whatever has the keyboard, as a keyboard does.

#include "AppFixture.h"

#include "richtext/TWPToolBar.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QToolButton>

namespace {

// Offscreen, a closed popup can stay the active window, where a desktop gives the activation
// back to the window underneath.
void activateLikeADesktop(TMainForm &form) {
    QApplication::processEvents();
    const QWidget *active = QApplication::activeWindow();
    if (!active || !active->isVisible())
        QApplication::setActiveWindow(&form);
    QApplication::processEvents();
}

// Keys as the window system delivers them: to the window, then to its focus object. Nothing is
// aimed at the editor, so keys that land nowhere are lost as they would be for a person.
void typeThroughWindow(TMainForm &form, const QString &text) {
    activateLikeADesktop(form);
    for (const QChar c : text)
        QTest::keyClick(form.windowHandle(), c.toLatin1());
    QApplication::processEvents();
}

// Opens the list with a click, points at the entry (as the mouse does moving over it) and takes
// it with Enter, as a person does.
void pickFromList(QComboBox *box, int index) {
    QVERIFY(index >= 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = list->model()->index(index, box->modelColumn());
    list->scrollTo(entry);
    list->setCurrentIndex(entry);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentIndex(), index);
    QApplication::processEvents();
}

enum class Control { FontList, SizeList, ColourList, Button };

}  // namespace

class ToolbarFocusTest : public QObject {
    Q_OBJECT
private slots:
    void typingGoesOnAfterEveryToolbarAction_data();
    void typingGoesOnAfterEveryToolbarAction();
    void clickBelowTheTextKeepsTheKeyboard();
};

void ToolbarFocusTest::typingGoesOnAfterEveryToolbarAction_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("command");  // the button, for Control::Button
    QTest::addColumn<QString>("expected");
    const auto list = [](const char *name, Control control) {
        QTest::newRow(name) << int(control) << -1 << QStringLiteral("Ada Lovelace");
    };
    list("font list", Control::FontList);
    list("size list", Control::SizeList);
    list("colour list", Control::ColourList);
    const struct {
        const char *name;
        TWPToolBar::Command command;
        const char *expected;
    } buttons[] = {
        {"bold", TWPToolBar::Bold, "Ada Lovelace"},
        {"italic", TWPToolBar::Italic, "Ada Lovelace"},
        {"underline", TWPToolBar::Underline, "Ada Lovelace"},
        {"left", TWPToolBar::AlignLeft, "Ada Lovelace"},
        {"right", TWPToolBar::AlignRight, "Ada Lovelace"},
        {"centre", TWPToolBar::AlignCenter, "Ada Lovelace"},
        {"copy", TWPToolBar::Copy, "Ada Lovelace"},
        {"cut", TWPToolBar::Cut, "Ada Lovelace"},  // nothing selected: nothing cut
        {"paste", TWPToolBar::Paste, "Ada King Lovelace"},
        {"select all", TWPToolBar::SelectAll, "Lovelace"},  // typing replaces the selection
    };
    for (const auto &button : buttons)
        QTest::newRow(button.name) << int(Control::Button) << int(button.command)
                                   << QString::fromLatin1(button.expected);
}

void ToolbarFocusTest::typingGoesOnAfterEveryToolbarAction() {
    QFETCH(int, control);
    QFETCH(int, command);
    QFETCH(QString, expected);
    AppFixture app;
    TMainForm &form = app.start();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    app.newPage();
    app.clickLabel(4);
    QApplication::clipboard()->setText(QStringLiteral("King "));
    typeThroughWindow(form, QStringLiteral("Ada "));
    QCOMPARE(app.labelText(4), QStringLiteral("Ada "));

    TWPToolBar &bar = *form.WPToolBar1;
    switch (Control(control)) {
        case Control::FontList: {
            QComboBox *box = bar.fontNameBox();
            const int serif = box->findText(QStringLiteral("DejaVu Serif"));
            QVERIFY(serif >= 0);
            pickFromList(box, serif);
            break;
        }
        case Control::SizeList:
            pickFromList(bar.fontSizeBox(), bar.fontSizeBox()->findText(QStringLiteral("20")));
            break;
        case Control::ColourList:
            pickFromList(bar.fontColorBox(), bar.fontColorBox()->findText(QStringLiteral("Red")));
            break;
        case Control::Button:
            QTest::mouseClick(bar.widgetForAction(bar.action(TWPToolBar::Command(command))), Qt::LeftButton);
            QApplication::processEvents();
            break;
    }

    if (QTest::currentTestFailed())
        return;
    typeThroughWindow(form, QStringLiteral("Lovelace"));
    QCOMPARE(app.labelText(4), expected);
    QCOMPARE(form.SelectedLabel, 4);
    const CharFormat typed = form.WPRichText1->currentCharFormat();
    switch (Control(control)) {
        case Control::FontList:
            QCOMPARE(typed.family, QStringLiteral("DejaVu Serif"));
            break;
        case Control::SizeList:
            QCOMPARE(typed.halfPoints, 40);
            break;
        case Control::ColourList:
            QCOMPARE(QColor(typed.color), QColor(Qt::red));
            break;
        case Control::Button:
            break;
    }
    // The keyboard stays with the editor for the next label too.
    activateLikeADesktop(form);
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    typeThroughWindow(form, QStringLiteral("Babbage"));
    QCOMPARE(form.SelectedLabel, 5);
    QCOMPARE(app.labelText(5), QStringLiteral("Babbage"));
}

void ToolbarFocusTest::clickBelowTheTextKeepsTheKeyboard() {
    AppFixture app;
    TMainForm &form = app.start();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    app.newPage();
    app.clickLabel(4);
    typeThroughWindow(form, QStringLiteral("Ada"));
    // A click in the label under its only line: the caret goes to the end of that line.
    QWidget *viewport = form.WPRichText1->findChild<QAbstractScrollArea *>()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                      QPoint(viewport->width() - 3, viewport->height() - 3));
    typeThroughWindow(form, QStringLiteral(" Lovelace"));
    QCOMPARE(app.labelText(4), QStringLiteral("Ada Lovelace"));
}

QTEST_MAIN(ToolbarFocusTest)
#include "tst_toolbarfocus.moc"
