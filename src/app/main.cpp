#include "app/Main.h"
#include "platform/Identity.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {
// The one optional argument: a document to open, as a desktop entry's %f or a file manager
// passes it. Made absolute here, as a running copy that takes it over has another working folder.
// Nothing when the command line is wrong.
std::optional<QString> documentArgument(const QApplication &application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills in and prints a page of labels."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A label page document (.QMK) to open."),
                                 QStringLiteral("[file]"));
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("quillmark: one document at a time\n", stderr);
        return std::nullopt;
    }
    if (files.isEmpty() || files.first().isEmpty())
        return QString();
    const QString given = files.first();
    const QUrl url(given);
    const QString path = url.isLocalFile() ? url.toLocalFile() : given;
    return QFileInfo(path).absoluteFilePath();
}
}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    SetApplicationIdentity();
    const std::optional<QString> document = documentArgument(application);
    if (!document)
        return 2;
    // Where the ini file, the layout and help files and new documents go: chosen once, here.
    decideProgramPlaces();
    SingleInstanceGuard guard;
    if (guard.AnotherCopyRunning(*document))
        return 0;
    TMainForm form;
    guard.onBroughtForward(&form);
    guard.onOpenRequested([&form, &guard](const QString &path) {
        SingleInstanceGuard::bringWindowForward(&form, guard.activationToken());
        // Out of the socket's handler: the save question runs a loop of its own.
        QTimer::singleShot(0, &form, [&form, path] { form.openFromCommandLine(path); });
    });
    form.openFromCommandLine(*document);
    form.show();
    return application.exec();
}
