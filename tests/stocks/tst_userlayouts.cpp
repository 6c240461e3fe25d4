// The person's layouts file beside the program: listing the stocks never writes anything; the
// save that replaces a file holding more than was read first keeps it as "<file>.damaged"
// (bounded, private); a FIFO, a device or a link to one is never opened for reading and never
// replaced, so nothing hangs.
#include "sheet/FilerError.h"
#include "sheet/PageModel.h"
#include "stocks/StockCatalogue.h"

#include "TestLayouts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TLabelLayoutRecord mine(const char *name) {
    return TestLayout::grid(2, 5)
        .named(name)
        .label(4000, 2000)
        .pitch(4250, 2000)
        .margins(0, 500)
        .page(8500, 11000);
}

// A layouts file holding "Mine" and then bytes no reader takes.
void writeDamaged(const QString &path) {
    saveUserLayouts(path, {mine("Mine")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("\x07garbage that is no layout");
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestUserLayouts : public QObject {
    Q_OBJECT
private slots:
    void listingWritesNothing();
    void saveKeepsWhatWasNotRead();
    void damagedCopyIsBoundedAndPrivate();
    void notRegularFiles_data();
    void notRegularFiles();
};

void TestUserLayouts::listingWritesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    writeDamaged(path);
    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, path, PeerStocks::Places{});
    QCOMPARE(stocks.userLayouts().size(), 1);
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged")));
}

void TestUserLayouts::saveKeepsWhatWasNotRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    writeDamaged(path);
    const QByteArray before = contents(path);
    ::umask(0);  // the copy is private whatever the umask
    saveUserLayouts(path, {mine("Mine"), mine("Two")});
    ::umask(022);
    const QString copy = path + QStringLiteral(".damaged");
    QCOMPARE(contents(copy), before);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QCOMPARE(readUserLayouts(path).size(), 2);

    // A complete file is replaced without a copy; a link left as the copy's name is not followed.
    QFile::remove(copy);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QFile::link(elsewhere, copy));
    saveUserLayouts(path, {mine("Mine")});
    QVERIFY(!QFile::exists(elsewhere));
    writeDamaged(path);
    saveUserLayouts(path, {mine("Mine")});
    QVERIFY(!QFile::exists(elsewhere));
    QVERIFY(!QFileInfo(copy).isSymLink());
}

void TestUserLayouts::damagedCopyIsBoundedAndPrivate() {
    // A sparse file of 1 GiB: the copy holds at most what a read takes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    writeDamaged(path);
    QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t(1) << 30) == 0);
    saveUserLayouts(path, {mine("Mine")});
    QCOMPARE(QFileInfo(path + QStringLiteral(".damaged")).size(), PageModel::kMaxDocumentBytes + 1);
}

void TestUserLayouts::notRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

void TestUserLayouts::notRegularFiles() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else
        QCOMPARE(::symlink("/dev/zero", native.constData()), 0);

    // Neither listing nor saving waits on the FIFO or reads the device (a hang fails the test
    // by its time limit).
    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, path, PeerStocks::Places{});
    QVERIFY(stocks.userLayouts().isEmpty());
    try {
        saveUserLayouts(path, {mine("Mine")});
        QFAIL("saved over a file that is not a regular file");
    } catch (const FilerError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("not a regular file")), qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged")));
    struct stat st {};
    QCOMPARE(::stat(native.constData(), &st), 0);
    QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
}

QTEST_GUILESS_MAIN(TestUserLayouts)
#include "tst_userlayouts.moc"
