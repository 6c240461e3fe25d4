/*
 * Routes every message box and file dialog through one UserInteraction object: the installed one
 * when set, otherwise a built-in DialogInteraction that turns Windows-style flag words into
 * QMessageBox and QFileDialog settings and ID codes. File-scope state holds the main window, the
 * installed interaction, the busy flag and the help file path. The busy cursor, help commands and
 * status notices read and write that state through plain functions.
 */
#include "Services.h"

#include "HelpViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

// A QPointer turns null when the window is destroyed, so mainWindow() then returns nullptr rather
// than a dangling pointer.
QPointer<QWidget> g_mainWindow;
UserInteraction *g_interaction = nullptr;
bool g_busy = false;
QString g_helpFile;

// Windows filter "Name|*.A|Other|*.B" to Qt's "Name (*.A);;Other (*.B)".
QString qtFilter(const QString &windowsFilter) {
    // Parts are taken in pairs: "Page|*.QMK;*.TXT|All|*.*" gives "Page (*.QMK *.TXT);;All (*.*)".
    // A trailing odd part has no pattern and is dropped.
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
    return filters.join(QStringLiteral(";;"));
}

QString runFileDialog(const FileDialogRequest &request, bool save) {
    // The active window is the parent when there is one, so the dialog sits over any open dialog;
    // otherwise the main window, which may be null.
    QFileDialog dialog(QApplication::activeWindow() ? QApplication::activeWindow() : mainWindow(),
                       request.title, request.initialFolder, qtFilter(request.filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowFlags(DialogWindowFlags());
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Overwrite confirmation is switched off unless the request asks for it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancel, or an accept with no file, yields an empty string, which callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

class DialogInteraction : public UserInteraction {
public:
    int messageBox(const QString &text, const QString &caption, int flags) override {
        QWidget *previous = QApplication::activeWindow();
        QMessageBox box(previous ? previous : mainWindow());
        box.setWindowFlags(DialogWindowFlags());
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowTitle(caption);
        box.setTextFormat(Qt::PlainText);  // a path with '<' stays a path
        box.setText(text);
        // Icon bits that match none of the four cases leave the box without an icon.
        switch (flags & 0xF0) {
            case MB_ICONERROR:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONWARNING:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONINFORMATION:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        struct Choice {
            QMessageBox::StandardButton button;
            int code;
        };
        QList<Choice> choices;
        switch (flags & 0x0F) {
            case MB_OKCANCEL:
                choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
                break;
            case MB_YESNOCANCEL:
                choices = {
                    {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
                break;
            case MB_YESNO:
                choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
                break;
            default:
                choices = {{QMessageBox::Ok, IDOK}};
                break;
        }
        for (const Choice &choice : choices)
            box.addButton(choice.button);
        // Bits 8-9 pick the default button, clamped to the last one. MB_YESNO | MB_DEFBUTTON3
        // gives index 2, clamped to 1, so No is the default.
        const qsizetype defaultIndex = qMin<qsizetype>((flags >> 8) & 0x3, choices.size() - 1);
        box.setDefaultButton(choices[defaultIndex].button);
        box.exec();
        // For MB_YESNOCANCEL, a box closed without a click returns IDCANCEL. For MB_YESNO it
        // returns IDNO.
        int result = choices.constLast().code;  // dismissed: as the last button (No, Cancel or OK)
        for (const Choice &choice : choices) {
            if (box.clickedButton() == box.button(choice.button))
                result = choice.code;
        }
        // Focus is handed back to the window that was active before the box opened.
        if (previous)
            previous->activateWindow();
        return result;
    }
    QString openFileName(const FileDialogRequest &request) override { return runFileDialog(request, false); }
    QString saveFileName(const FileDialogRequest &request) override { return runFileDialog(request, true); }
};

}  // namespace

bool UserInteraction::openUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

UserInteraction &userInteraction() {
    // Made on first use and kept for the program's life; an installed interaction always takes
    // precedence over it.
    static DialogInteraction dialogs;
    return g_interaction ? *g_interaction : dialogs;
}

void setUserInteraction(UserInteraction *interaction) {
    g_interaction = interaction;
}

int ShowMessageBox(const QString &text, const QString &caption, int flags) {
    return userInteraction().messageBox(text, caption, flags);
}

bool ConfirmYesNo(const QString &question, const QString &caption) {
    return ShowMessageBox(question, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

void ShowInformation(const QString &text) {
    ShowMessageBox(text, QStringLiteral("Information"), MB_OK | MB_ICONINFORMATION);
}

void BusyCursorOn() {
    // Only the first On pushes an override cursor, so one Off always has exactly one of its own to
    // remove.
    if (g_busy)
        return;
    g_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyCursorOff() {
    g_busy = false;
    // Pops every override cursor on the stack, including any pushed outside these functions.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool BusyCursorIsOn() {
    return g_busy;
}

void setHelpFile(const QString &path) {
    g_helpFile = path;
}
QString helpFile() {
    // An empty path means setHelpFile was never called or was given an empty string, so the
    // default file is used.
    return g_helpFile.isEmpty() ? programPlaces().dataFolder + QStringLiteral("QMK.HLP") : g_helpFile;
}

void ShowHelpTopic(int context) {
    // The context number goes to the viewer as its decimal string, e.g. 1001 becomes "1001".
    HelpViewer::instance()->showTopic(helpFile(), QString::number(context));
}
void ShowHelpContents() {
    HelpViewer::instance()->showTopic(helpFile(), HelpViewer::contentsTopic());
}
void ShowHelpSearch() {
    HelpViewer::instance()->showSearch(helpFile());
}
void ShowHelpOnHelp() {
    HelpViewer::instance()->showTopic(helpFile(), HelpViewer::helpOnHelpTopic());
}

void setMainWindow(QWidget *window) {
    g_mainWindow = window;
}
QWidget *mainWindow() {
    return g_mainWindow;
}

namespace {
std::function<void(const QString &)> &statusNotice() {
    // A function-local static, built on first use, so ShowStatus works whenever it is called.
    static std::function<void(const QString &)> sink;
    return sink;
}
}  // namespace

void ShowStatus(const QString &text) {
    // An empty sink, unset or cleared, makes the notice a no-op.
    if (statusNotice())
        statusNotice()(text);
}

void setStatusNotice(std::function<void(const QString &)> sink) {
    statusNotice() = std::move(sink);
}
