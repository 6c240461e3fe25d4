// Saving when the file system says no: a folder or a file that cannot be written, a full disk,
// a target that is a symbolic or hard link, a file or folder that goes away between the dialog
// and the write. The previous document stays whole, the user is told, and the page stays
// modified; a save that can be done is done without harm to other names of the file.

#include "AppFixture.h"

#include <QDirIterator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small tmpfs at path, or false when this process may not mount (not root, no capability).
bool mountSmallDisk(const QString &path, const char *options) {
    return QDir().mkpath(path) &&
           ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options) == 0;
}

// Sets or clears the immutable attribute (even root cannot replace such a file). False when
// the file system has no such attribute or the process may not set it.
bool setImmutable(const QString &path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// The save dialog's answer, and something done to the file system after the dialog closed and
// before the document is written.
class InterferingInteraction : public ScriptedInteraction {
public:
    std::function<void()> afterDialog;
    QString saveFileName(const FileDialogRequest &request) override {
        const QString name = ScriptedInteraction::saveFileName(request);
        if (afterDialog)
            afterDialog();
        return name;
    }
};

// Files in folder other than the expected ones: a temporary file left behind by a failed save.
QStringList strays(const QString &folder, const QStringList &expected) {
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!expected.contains(name))
            out.append(name);
    return out;
}
}  // namespace

class SaveFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void failedSaveKeepsThePreviousDocument_data();
    void failedSaveKeepsThePreviousDocument();
    void saveThroughALinkKeepsTheLink_data();
    void saveThroughALinkKeepsTheLink();
    void vanishedFileIsWrittenAgain();
    void vanishedFolderIsTold();
};

void SaveFailuresTest::failedSaveKeepsThePreviousDocument_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");  // what follows "Unable to save <path>: "; %1 the path
    QTest::newRow("read-only folder") << "readonly"
                                      << "Cannot create file %1";
    QTest::newRow("file that cannot be replaced") << "immutable"
                                                  << "Cannot create file %1";
    QTest::newRow("full disk") << "full"
                               << "Stream write error";
}

void SaveFailuresTest::failedSaveKeepsThePreviousDocument() {
    QFETCH(QString, how);
    QFETCH(QString, message);
    AppFixture app;
    QString folder = app.folder + QStringLiteral("disk");
    bool mounted = false;
    if (how == QLatin1String("immutable")) {
        QVERIFY(QDir().mkpath(folder));
    } else {
        mounted = mountSmallDisk(folder, "size=64k,mode=0755");
        if (!mounted)
            QSKIP("mounting a small disk needs root");
    }
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });
    const QString path = folder + QStringLiteral("/page.QMK");

    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("version one"));
    app.script.saveNames = {path};
    form.mnuSaveAsClick();
    const QByteArray previous = readAll(path);
    QVERIFY(!previous.isEmpty());
    QVERIFY(!form.PageModified);

    app.clickLabel(1);
    app.type(QStringLiteral(" and two"));
    QVERIFY(form.PageModified);
    bool immutable = false;
    if (how == QLatin1String("readonly")) {
        QCOMPARE(
            ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
            0);
    } else if (how == QLatin1String("immutable")) {
        immutable = setImmutable(path, true);
        if (!immutable)
            QSKIP("this file system has no immutable attribute");
    } else {
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    const auto mutableAgain = qScopeGuard([&] {
        if (immutable)
            setImmutable(path, false);
    });
    app.script.boxes.clear();
    form.mnuSaveClick();

    QCOMPARE(readAll(path), previous);
    QVERIFY(form.PageModified);
    QCOMPARE(form.CurrentFileName, path);
    QCOMPARE(app.script.boxes.size(), 1);
    QCOMPARE(app.script.boxes.first().text,
             QStringLiteral("Unable to save ") + path + QStringLiteral(": ") + message.arg(path));
    QCOMPARE(strays(folder, {QStringLiteral("page.QMK"), QStringLiteral("filler")}), QStringList());
    // The typed text is kept (the click put the caret at the label's start).
    QCOMPARE(app.labelText(1), QStringLiteral(" and twoversion one"));
}

void SaveFailuresTest::saveThroughALinkKeepsTheLink_data() {
    QTest::addColumn<bool>("symbolic");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("hard link") << false;
}

// A symbolic link names the document elsewhere: the document there is replaced and the link
// stays. A file with another hard link is rewritten in place, so both names keep naming one
// document, the new one.
void SaveFailuresTest::saveThroughALinkKeepsTheLink() {
    QFETCH(bool, symbolic);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("version one"));
    const QString real = app.folder + QStringLiteral("real.QMK");
    app.script.saveNames = {real};
    form.mnuSaveAsClick();
    const QByteArray previous = readAll(real);
    const QString link = app.folder + QStringLiteral("link.QMK");
    if (symbolic)
        QVERIFY(QFile::link(real, link));
    else
        QCOMPARE(::link(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);

    app.clickLabel(1);
    app.type(QStringLiteral(" and two"));
    app.script.saveNames = {link};
    app.script.answers = {IDYES};
    form.mnuSaveAsClick();
    QVERIFY(!form.PageModified);
    QCOMPARE(form.CurrentFileName, link);
    const QByteArray now = readAll(link);
    QVERIFY(now != previous && !now.isEmpty());
    QCOMPARE(QFileInfo(link).isSymLink(), symbolic);
    QCOMPARE(readAll(real), now);
    QCOMPARE(strays(app.folder, {QStringLiteral("real.QMK"), QStringLiteral("link.QMK"),
                                 QStringLiteral("QMKML.LLO"), QStringLiteral("QMKML.ini")}),
             QStringList());
}

// The file chosen in the dialog is deleted before the write: the document is written anew.
void SaveFailuresTest::vanishedFileIsWrittenAgain() {
    AppFixture app;
    InterferingInteraction interaction;
    setUserInteraction(&interaction);
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("text"));
    const QString path = app.folder + QStringLiteral("gone.QMK");
    QFile(path).open(QIODevice::WriteOnly);
    interaction.saveNames = {path};
    interaction.answers = {IDYES};
    interaction.afterDialog = [path] { QFile::remove(path); };
    form.mnuSaveAsClick();
    QVERIFY(!form.PageModified);
    PageModel back;
    back.LoadFromFile(path);
    QCOMPARE(back.LabelStorage(1)->RtfText().toPlainText(), QStringLiteral("text"));
    setUserInteraction(&app.script);
}

// The folder goes between the dialog and the write: the user is told and the page stays
// modified.
void SaveFailuresTest::vanishedFolderIsTold() {
    AppFixture app;
    InterferingInteraction interaction;
    setUserInteraction(&interaction);
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("text"));
    const QString folder = app.folder + QStringLiteral("sub");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/page.QMK");
    interaction.saveNames = {path};
    interaction.afterDialog = [folder] { QDir(folder).removeRecursively(); };
    form.mnuSaveAsClick();
    QVERIFY(form.PageModified);
    QVERIFY(form.CurrentFileName.isEmpty());
    QCOMPARE(interaction.boxes.size(), 1);
    QCOMPARE(interaction.boxes.first().text,
             QStringLiteral("Unable to save ") + path + QStringLiteral(": Cannot create file ") + path);
    QVERIFY(!QFileInfo::exists(folder));
    setUserInteraction(&app.script);
}

QTEST_MAIN(SaveFailuresTest)
#include "tst_savefailures.moc"
