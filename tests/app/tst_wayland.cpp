// The program on a Wayland desktop, natively (Qt's wayland platform): the test starts a headless
// weston of its own on a private socket, then the main window comes up, Select Layout opens and
// makes a page, the help opens beside it, and Export as PDF writes the page. Skipped, with the
// reason, only when weston or Qt's Wayland platform is not there.
#include "AppFixture.h"

#include "platform/HelpViewer.h"
#include "print/Prelpr.h"

#include "PdfWords.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

extern char **environ;

namespace {

// The compositor's process and the reason it could not be had.
pid_t g_weston = -1;
QByteArray g_whyNot;
QTemporaryDir *g_runtime = nullptr;

// Starts `weston --backend=headless-backend.so` on a socket in a fresh private runtime folder and
// waits (up to 10 s, polling the socket's appearance) until it accepts clients. Runs before the
// application object exists, so the platform can be chosen after.
bool startWeston() {
    g_runtime = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/qm-wayland-XXXXXX"));
    if (!g_runtime->isValid()) {
        g_whyNot = "no temporary folder for the compositor";
        return false;
    }
    QFile::setPermissions(g_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray runtime = QFile::encodeName(g_runtime->path());
    const QByteArray socketName = "wayland-qm-" + QByteArray::number(::getpid());
    const QByteArray weston = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("weston")));
    if (weston.isEmpty()) {
        g_whyNot = "weston is not installed (scripts/setup.sh installs it)";
        return false;
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QByteArray log = runtime + "/weston.log";
    QList<QByteArray> args = {weston,
                              "--backend=headless-backend.so",
                              "--socket=" + socketName,
                              "--no-config",
                              "--width=1280",
                              "--height=800",
                              "--idle-time=0",
                              "--log=" + log};
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&g_weston, weston.constData(), nullptr, nullptr, argv.data(), environ) != 0) {
        g_whyNot = "weston could not be started";
        g_weston = -1;
        return false;
    }
    const QString socketPath = QFile::decodeName(runtime + '/' + socketName);
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socketPath)) {
        int status = 0;
        if (::waitpid(g_weston, &status, WNOHANG) == g_weston) {
            QFile file(QFile::decodeName(log));
            g_whyNot =
                "weston ended at start: " + (file.open(QIODevice::ReadOnly) ? file.readAll().right(400) : "");
            g_weston = -1;
            return false;
        }
        if (deadline.hasExpired()) {
            g_whyNot = "weston's socket did not appear within 10 s";
            return false;
        }
        ::usleep(20000);  // polling a condition: the socket appears once weston listens
    }
    qputenv("WAYLAND_DISPLAY", socketName);
    // The headless compositor has no seat (no keyboard or pointer). Qt 6.4's Wayland text input
    // then dereferences a missing input device when a text field takes the focus; a desktop
    // always has a seat. The compose input context keeps the test on the paths a desktop takes.
    qputenv("QT_IM_MODULE", "compose");
    // Offscreen when the Wayland platform plugin cannot be loaded: the test then says so.
    qputenv("QT_QPA_PLATFORM", "wayland;offscreen");
    return true;
}

void stopWeston() {
    if (g_weston > 0) {
        ::kill(g_weston, SIGTERM);
        ::waitpid(g_weston, nullptr, 0);
    }
    delete g_runtime;
}

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!g_whyNot.isEmpty())
            QSKIP(g_whyNot.constData());
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void selectLayoutAndExportPdf() {
        AppFixture app;
        setHelpFile(QStringLiteral(QM_PROGRAM_DIR "/QMK.HLP"));
        TMainForm &form = app.start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Select Layout comes up as a window of its own on the compositor, its help beside it.
        bool shown = false, helpShown = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TSelectLayout *>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "Select Layout is up");
            shown = QTest::qWaitForWindowExposed(dialog);
            ShowHelpTopic(TSelectLayout::kHelpContext);
            helpShown = QTest::qWaitForWindowExposed(HelpViewer::instance());
            HelpViewer::instance()->close();
            dialog->LayoutList->setCurrentRow(0);
            dialog->okbutton->click();
        });
        form.New1Click();
        QVERIFY(shown);
        QVERIFY(helpShown);
        QTRY_VERIFY(!form.QuillmarkPanel->isHidden());

        app.clickLabel(1);
        app.type(QStringLiteral("Wayland"));
        QTRY_COMPARE(app.labelText(1).trimmed(), QStringLiteral("Wayland"));

        // Export as PDF: Labels Print answered with Print, then the file name.
        const QString pdf = app.dir.filePath(QStringLiteral("wayland.pdf"));
        app.script.saveNames = {pdf};
        bool printAsked = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TLabelPrintPrep *>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "Labels Print is up");
            printAsked = QTest::qWaitForWindowExposed(dialog);
            dialog->BitBtn1->click();
        });
        form.mnuExportPdfClick();
        QVERIFY(printAsked);
        QVERIFY(QFile::exists(pdf));
        const PdfText text = readPdfWords(pdf);
        QVERIFY2(text.ok, qPrintable(text.error));
        QCOMPARE(text.pages.size(), 1);
        bool found = false;
        for (const PdfWord &word : text.words)
            found = found || word.text == QStringLiteral("Wayland");
        QVERIFY(found);
    }
};

int main(int argc, char *argv[]) {
    if (!startWeston())
        qputenv("QT_QPA_PLATFORM", "offscreen");  // only to report the skip
    int result = 0;
    {
        QApplication application(argc, argv);
        if (g_whyNot.isEmpty() && QGuiApplication::platformName() != QStringLiteral("wayland"))
            g_whyNot = "Qt's Wayland platform (qt6-wayland) is not installed";
        TestWayland test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    stopWeston();
    return result;
}

#include "tst_wayland.moc"
