// A document or PDF is written only over a regular file or to a new name: a FIFO, a device, a
// folder or a link to one of them is refused with a message and left as it was, as root too.
#include "platform/WholeFileWriter.h"
#include "sheet/FilerError.h"
#include "sheet/PageModel.h"
#include "sheet/PagePrinting.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class TestNonRegularTargets : public QObject {
    Q_OBJECT
private slots:
    void refused_data();
    void refused();
};

void TestNonRegularTargets::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("character device") << "device";
}

void TestNonRegularTargets::refused() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(::symlink(fifo.constData(), native.constData()), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
    } else {
        // A node of /dev/null's kind in the test's own folder: only root may make one.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    }
    struct stat before {};
    QCOMPARE(::stat(native.constData(), &before), 0);

    const QString message = path + QStringLiteral(" is not a regular file: only a regular file is replaced.");
    QCOMPARE(writeWholeFile(path, "bytes"), FileWriteResult::NotRegularFile);
    QCOMPARE(fileWriteProblem(FileWriteResult::NotRegularFile, path), message);

    PageModel page;
    try {
        page.SaveToFile(path);
        QFAIL("the document was written");
    } catch (const FilerError &error) {
        QCOMPARE(error.message(), message);
    }
    try {
        writePdfFile(path, [](QIODevice &out) { out.write("%PDF-1.4\n"); });
        QFAIL("the PDF was written");
    } catch (const PrintError &error) {
        QCOMPARE(error.message(), message);
    }

    struct stat after {};
    QCOMPARE(::stat(native.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
}

QTEST_GUILESS_MAIN(TestNonRegularTargets)
#include "tst_nonregulartargets.moc"
