// Start-up and shutdown: one running copy of the real executable, the layout file's failure at
// the first activation and its retry, and a program folder that refuses every write.

#include "AppFixture.h"
#include "platform/StartupWork.h"
#include "print/PrinterAvailability.h"

#include "platform/SingleInstance.h"

#include "platform/ProfileFile.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/LayoutEditor.h"
#include "sheet/PageModel.h"
#include "sheet/Slayout.h"

#include <unistd.h>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {
// Copies the built program under a name of its own, so that neither a developer's running
// Quillmark nor another test's copy counts as the same program.
QString installCopy(const QString &folder, const QString &name) {
    const QString exe = folder + name;
    if (!QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/quillmark"), exe))
        return {};
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO"), folder + QStringLiteral("QMKML.LLO"));
    return exe;
}

bool waitUntilListening(const QString &serverName, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(serverName);
            return probe.waitForConnected(100);
        },
        timeoutMs);
}
}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void secondCopyHandsOverAndExits();
    void startsWithCatalogueAndNoPage();
    void laterWorkWaitsUntilTheWindowIsUp();
    void missingLayoutFileIsReportedOnceAndRetried();
    void refusedWritesAtCloseAreReportedOnce();
    void commandLineDocumentOpensInANewCopyOrTheRunningOne();
};

void StartupTest::secondCopyHandsOverAndExits() {
    QTemporaryDir dir;
    const QString name = QStringLiteral("qmk-guard-%1").arg(QCoreApplication::applicationPid());
    const QString exe = installCopy(dir.path() + QLatin1Char('/'), name);
    QVERIFY(!exe.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(exe, {});
    QVERIFY(first.waitForStarted());
    QVERIFY2(waitUntilListening(SingleInstanceGuard::serverNameFor(name), 10000),
             "the first copy listens for later ones");

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe, {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);  // the first copy goes on

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

// What the first window need not wait for (the printer check, the toolbar's face list and theme
// pictures) runs once the window has been painted and its first activation has run, not before.
void StartupTest::laterWorkWaitsUntilTheWindowIsUp() {
    AppFixture app;
    const bool printer = CheckPrinterAvailable();
    bool ran = false;
    {
        TMainForm form;
        StartupWork::whenOver(&form, [&ran] { ran = true; });
        form.PrinterAvailable = !printer;  // not asked yet
        QCoreApplication::processEvents();
        QVERIFY(StartupWork::inProgress());
        form.FormActivate();  // activated, but never painted: still waiting
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        QCOMPARE(form.PrinterAvailable, !printer);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(ran);
        QVERIFY(!StartupWork::inProgress());
        QTRY_COMPARE(form.PrinterAvailable, printer);
    }
    // A window that goes before its start-up is over holds nothing back.
    auto unseen = std::make_unique<TMainForm>();
    QVERIFY(StartupWork::inProgress());
    QObject context;
    ran = false;
    StartupWork::whenOver(&context, [&ran] { ran = true; });
    unseen.reset();
    QTRY_VERIFY(ran);
}

void StartupTest::startsWithCatalogueAndNoPage() {
    // Other programs' stocks are there to be read, but not on the way to the first window.
    QTemporaryDir peers;
    QVERIFY(peers.isValid());
    QFile labels(peers.filePath(QStringLiteral("labels.xml")));
    QVERIFY(labels.open(QIODevice::WriteOnly));
    labels.write(
        "<manufacturers><manufacturer name=\"Avery A4\"><label id=\"L1\"><name>L7160 Address</name>"
        "<measure>S;6604;3810;6350;3810;720;1515;3;7;21000;29700</measure></label></manufacturer>"
        "</manufacturers>");
    labels.close();
    qputenv("QM_LIBREOFFICE_LABELS", labels.fileName().toUtf8());
    const auto restore = qScopeGuard([] { qputenv("QM_LIBREOFFICE_LABELS", QByteArray()); });
    AppFixture app;
    TMainForm &form = app.start();
    QVERIFY(!form.StartupPending);
    QVERIFY(!form.QuillmarkPanel->stocks().isLoaded());
    QCOMPARE(form.QuillmarkPanel->page().LayoutCount(), 62);
    // The layout editor can print the alignment sheet of a layout being made.
    QVERIFY(TEditLayout::printAlignmentSheet);
    TEditLayout editor;
    QVERIFY(!editor.AlignmentButton->isHidden());
    QVERIFY(form.QuillmarkPanel->isHidden());
    QVERIFY(app.script.boxes.isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmark     [100%]"));
}

void StartupTest::missingLayoutFileIsReportedOnceAndRetried() {
    AppFixture app;
    QFile::remove(app.folder + QStringLiteral("QMKML.LLO"));
    TMainForm &form = app.start();
    QCOMPARE(app.script.boxes.size(), 1);
    QCOMPARE(app.script.boxes.first().text,
             QStringLiteral("Cannot open file ") + app.folder + QStringLiteral("QMKML.LLO"));
    QVERIFY(form.StartupPending);
    QCOMPARE(form.QuillmarkPanel->page().LayoutCount(), 0);
    QVERIFY(form.New1->isEnabled());  // the window stays usable

    // The activation that the closing report itself causes does not try again.
    form.FormActivate();
    QCOMPARE(app.script.boxes.size(), 1);

    // A later activation does, and now finds the file.
    QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO"), app.folder + QStringLiteral("QMKML.LLO"));
    app.clockMs += 1001;  // past the pause after the start-up error report
    form.FormActivate();
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY(!form.StartupPending);
    QCOMPARE(form.QuillmarkPanel->page().LayoutCount(), 62);
}

void StartupTest::refusedWritesAtCloseAreReportedOnce() {
    AppFixture app;
    // As root no permission stops a write; a folder where the ini file belongs does.
    QVERIFY(QDir(app.folder).mkdir(QStringLiteral("QMKML.ini")));
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("typed"));
    app.script.answers = {IDNO};  // "Save changes?"
    QVERIFY(form.close());
    QCOMPARE(app.script.boxes.size(), 2);
    QCOMPARE(app.script.boxes[0].text, QStringLiteral("Save changes?"));
    QCOMPARE(app.script.boxes[1].text,
             QStringLiteral("Unable to write to ") + app.folder + QStringLiteral("QMKML.ini"));
    app.form.reset();  // the recent-files list does not report again as the window goes
    QCOMPARE(app.script.boxes.size(), 2);
}

// The recent-files list as the running copy wrote it, newest first.
static QString mostRecent(const QString &ini) {
    return ProfileFile(ini).readString(QStringLiteral("MRU"), QStringLiteral("F0"), QString());
}

void StartupTest::commandLineDocumentOpensInANewCopyOrTheRunningOne() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString name = QStringLiteral("qmk-open-%1").arg(QCoreApplication::applicationPid());
    const QString exe = installCopy(folder, name);
    QVERIFY(!exe.isEmpty());
    // Two documents, the second in a folder with a space, named relative to the caller's folder.
    PageModel page;
    LoadLLOFile(page, folder + QStringLiteral("QMKML.LLO"));
    page.ApplyLayout(page.LayoutCatalogue().first().Description, false);
    QVERIFY(QDir(folder).mkdir(QStringLiteral("my pages")));
    const QString first = folder + QStringLiteral("first.QMK");
    const QString second = folder + QStringLiteral("my pages/second.QMK");
    page.SaveToFile(first);
    page.SaveToFile(second);
    const QString ini = folder + QStringLiteral("QMKML.ini");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess running;
    running.setProcessEnvironment(env);
    running.start(exe, {first});
    QVERIFY(running.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(mostRecent(ini), first, 10000);  // opened at start

    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(folder + QStringLiteral("my pages"));
    later.start(exe, {QStringLiteral("second.QMK")});
    QVERIFY(later.waitForFinished(10000));
    QCOMPARE(later.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(mostRecent(ini), second, 10000);  // handed over and opened
    QCOMPARE(running.state(), QProcess::Running);

    running.terminate();
    QVERIFY(running.waitForFinished(10000));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
