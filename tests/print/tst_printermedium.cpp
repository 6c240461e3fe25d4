// The roll label printer's own medium for a layout's page, found by size in its driver's PPD.
#include "print/PrinterMedium.h"

#include <QTest>

class TestPrinterMedium : public QObject {
    Q_OBJECT
private slots:
    void mediumBySize_data();
    void mediumBySize();
    void unreadablePpdHasNoMedia();
};

// Each row pairs a driver file with a page size in millimetres and the medium name mediumOfSize
// should pick. An empty name means no medium should be found. The page may be given with its sides
// in either order.
void TestPrinterMedium::mediumBySize_data() {
    QTest::addColumn<QString>("ppd");
    QTest::addColumn<QSizeF>("pageMm");
    QTest::addColumn<QByteArray>("medium");  // empty: none
    const QString dymo = QStringLiteral("lw450-media.ppd");
    const QString brother = QStringLiteral("ql570-media.ppd");
    // 3.5 x 1.1 in, laid out long side across; the driver lists w79h252, w79h252.1 and w79h252.2
    QTest::newRow("DYMO address, landscape: first of its size")
        << dymo << QSizeF(88.9, 27.94) << QByteArray("w79h252");
    QTest::newRow("DYMO address, portrait") << dymo << QSizeF(27.94, 88.9) << QByteArray("w79h252");
    QTest::newRow("DYMO large address, 36 x 89 mm") << dymo << QSizeF(88.9, 35.99) << QByteArray("w102h252");
    QTest::newRow("DYMO 99014, 101 x 54 mm") << dymo << QSizeF(100.99, 54.0) << QByteArray("w154h286");
    QTest::newRow("DYMO 11354, fed long side first") << dymo << QSizeF(57.15, 31.75) << QByteArray("w162h90");
    QTest::newRow("DYMO 30336, 2 1/8 x 1 in") << dymo << QSizeF(53.98, 25.4) << QByteArray("w72h154");
    // 89.4 is 0.5 mm over 88.9 and still matches, while the next row's 89.5 is 0.6 mm over and
    // finds nothing.
    QTest::newRow("half a millimetre off still matches")
        << dymo << QSizeF(89.4, 27.94) << QByteArray("w79h252");
    QTest::newRow("more than half a millimetre off") << dymo << QSizeF(89.5, 27.94) << QByteArray();
    QTest::newRow("A4 is no label") << dymo << QSizeF(210, 297) << QByteArray();
    QTest::newRow("Brother DK-11201, 90 x 29 mm") << brother << QSizeF(89.99, 29.0) << QByteArray("29x90mm");
    QTest::newRow("Brother DK-11202, 100 x 62 mm")
        << brother << QSizeF(100.0, 62.0) << QByteArray("62x100mm");
    // A 62 by 100.2 page is expected to resolve to the continuous medium, not to the 62x100mm one
    // that the row above picks for 100 by 62.
    QTest::newRow("Brother continuous 62 mm, 100.2 mm long")
        << brother << QSizeF(62.0, 100.2) << QByteArray("62mm");
    QTest::newRow("Brother DK-11204, 54 x 17 mm") << brother << QSizeF(54.0, 17.0) << QByteArray("17x54mm");
    QTest::newRow("Brother DK-11208, 90 x 38 mm") << brother << QSizeF(90.0, 38.0) << QByteArray("38x90mm");
    QTest::newRow("Brother DK-11209, 62 x 29 mm") << brother << QSizeF(62.0, 29.0) << QByteArray("62x29mm");
    // Media come only from the file that was read, so a size that only the other driver lists is
    // not found here.
    QTest::newRow("Brother, DYMO's address label") << brother << QSizeF(88.9, 27.94) << QByteArray();
}

void TestPrinterMedium::mediumBySize() {
    QFETCH(QString, ppd);
    QFETCH(QSizeF, pageMm);
    QFETCH(QByteArray, medium);
    // The file must yield more than ten media, so a file that failed to parse cannot pass the rows
    // that expect no medium.
    const QList<NamedMedium> media = ppdMedia(QStringLiteral(QM_TEST_DATA "/ppd/") + ppd);
    QVERIFY(media.size() > 10);
    const std::optional<NamedMedium> found = mediumOfSize(media, pageMm);
    // When nothing matches, the result is compared as an empty name, which is how the data writes
    // "none".
    QCOMPARE(found ? found->name : QByteArray(), medium);
}

// A file that is not a PPD, a path with no file and an empty queue name each give an empty list.
void TestPrinterMedium::unreadablePpdHasNoMedia() {
    QVERIFY(ppdMedia(QStringLiteral(QM_TEST_DATA "/ppd/SOURCES.md")).isEmpty());
    QVERIFY(ppdMedia(QStringLiteral(QM_TEST_DATA "/ppd/missing.ppd")).isEmpty());
    QVERIFY(queueMedia(QString()).isEmpty());
}

QTEST_MAIN(TestPrinterMedium)
#include "tst_printermedium.moc"
