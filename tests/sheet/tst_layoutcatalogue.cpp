// The layout record in the stream, the layout file reader's stop rules, name matching and
// ApplyLayout's rebuilding of the label storage.
#include "richtext/RtfStorage.h"
#include "sheet/Filer.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"

#include "LayoutListBytes.h"
#include "TestLayouts.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Fixed geometry for every catalogue test, so only the name and the label counts vary between
// records. The two reserved fields get a negative value and one above 65535, so round trips also
// cover reserved fields and integers wider than 16 bits.
TLabelLayoutRecord layout(const QByteArray &name, int across, int down) {
    TLabelLayoutRecord r = TestLayout::grid(across, down)
                               .named(name)
                               .label(2625, 1000)
                               .pitch(2750, 1000)
                               .margins(188, 500)
                               .page(8500, 11000)
                               .free(63, 40, 2562, 960);
    r.Reserved16 = -7;
    r.Reserved22 = 70000;
    return r;
}

// Writes the records through the real stream writer into memory. An empty list still yields the
// header, which the stop-rule rows use as an empty catalogue and cut away with mid(6) to make
// headerless data.
QByteArray catalogueBytes(const QList<TLabelLayoutRecord> &layouts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLLOStream(buffer, layouts);
    return buffer.data();
}

// LoadLLOStream appends to whatever the page already holds. Any FilerError passes straight out of
// here to the test, which the header-fault rows rely on.
void loadBytes(PageModel &page, const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadLLOStream(page, buffer);
}

QStringList names(const PageModel &page) {
    return page.ListLayoutNames();
}

RichText text(const QString &plain) {
    return RichText::fromPlainText(plain);
}

}  // namespace

class TestLayoutCatalogue : public QObject {
    Q_OBJECT
private slots:
    void layoutListIsSixtyBytes();
    void recordRoundTripsEveryField();
    void fieldOrderOnDiskIsPinned();
    void catalogueStopRules_data();
    void catalogueStopRules();
    void headerFaultsReachTheCaller_data();
    void headerFaultsReachTheCaller();
    void missingFileNamesThePath();
    void loadingAppends();
    void catalogueGrowsBeyondFifty();
    void namesMatch_data();
    void namesMatch();
    void applyTakesTheLaterOfEqualNames();
    void applyUnknownNameKeepsLayoutButRebuildsStorage();
    void keepContentAcrossShrinkAndGrow();
    void discardContent();
    void applyNeverExceedsTwoHundredLabels_data();
    void applyNeverExceedsTwoHundredLabels();
};

// Each integer value stays within -126..120, so every one takes its shortest form of a tag plus
// one byte. The total is then 3 + 12 name bytes + 2 per integer + 1 end byte, which equals 60 only
// for the record's full integer count.
void TestLayoutCatalogue::layoutListIsSixtyBytes() {
    TLabelLayoutRecord r;
    r.Description = "Twelve chars";
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        r.integer(i) = (i % 2 ? -1 : 1) * (i * 6);  // -126..120
    const QByteArray bytes = layoutListBytes(r);

    // The expected stream is built by hand rather than by the writer, so a change in the encoding
    // makes this comparison fail.
    QByteArray expected = hex("01 06 0C") + "Twelve chars";
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        expected += hex("02") + char(std::int8_t(r.integer(i)));
    expected += hex("00");
    QCOMPARE(bytes.size(), 60);
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

// The name carries a byte above 127, and the integers mix one-, two- and four-byte sizes. After
// the load the whole record must compare equal, reserved fields included.
void TestLayoutCatalogue::recordRoundTripsEveryField() {
    TLabelLayoutRecord r = layout("Wide \xe9 values", 3, 10);
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        r.integer(i) = (i + 1) * (i % 3 == 0 ? -40000 : 1000) + i;  // distinct, all three widths
    // Set after the loop so the counts give 200 labels, the largest number the reader accepts; a
    // record outside 1..200 would be skipped on load and the round trip would lose it.
    r.NumberAcross = 200;
    r.NumberDown = 1;
    PageModel page;
    loadBytes(page, catalogueBytes({r}));
    QCOMPARE(page.LayoutCount(), 1);
    QVERIFY(page.LayoutCatalogue().first() == r);
}

// Works in both directions: the fixed bytes must read into the expected field values, and writing
// that record back must reproduce the same bytes.
void TestLayoutCatalogue::fieldOrderOnDiskIsPinned() {
    QBuffer in;
    in.setData(pinnedLayoutListBytes());
    in.open(QIODevice::ReadOnly);
    FilerReader reader(in);
    TLabelLayoutRecord read;
    reader.readListBegin();
    ReadLayoutRecord(reader, read);
    reader.readListEnd();
    QM_VERIFY_PINNED_LAYOUT(read);
    QCOMPARE(layoutListBytes(read).toHex(' '), pinnedLayoutListBytes().toHex(' '));
}

// Each row sets which names survive a damaged or unusual stream. The reader keeps every record
// completed before the damage and never throws once the header has been read.
void TestLayoutCatalogue::catalogueStopRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QByteArray two = catalogueBytes({layout("One", 3, 10), layout("Two", 2, 5)});
    QTest::newRow("header only: empty catalogue") << catalogueBytes({}) << QStringList();
    QTest::newRow("complete file") << two << QStringList{"One", "Two"};
    QTest::newRow("last list cut in its integers") << two.left(two.size() - 10) << QStringList{"One"};
    QTest::newRow("last list cut in its name") << two.left(two.size() - 60) << QStringList{"One"};
    // Only the final end byte is missing, yet both records count, because the second record's own
    // fields are complete.
    QTest::newRow("last list lacks only its end") << two.chopped(1) << QStringList{"One", "Two"};
    // A complete record followed by something else than the list end is added; reading stops.
    QByteArray stray = catalogueBytes({layout("One", 3, 10)});
    stray.chop(1);
    // mid(6) drops the second catalogue's header, so Three's list follows the stray integer. Three
    // must stay absent, because reading stops at the integer.
    stray += hex("02 05") + catalogueBytes({layout("Three", 1, 1)}).mid(6);
    QTest::newRow("record followed by an integer") << stray << QStringList{"One"};
    QTest::newRow("garbage after the last list") << two + hex("06 03 41") << QStringList{"One", "Two"};
    // Tests each count and their product. 0×5 fails on a zero count, and -2×-3 fails even though
    // its product of 6 is positive. 15×14 = 210 is over the limit, 10×20 = 200 is exactly the
    // limit, and 70000×70000 overflows 32 bits.
    QTest::newRow("label counts outside 1..200 are passed over")
        << catalogueBytes({layout("Zero across", 0, 5), layout("Good", 2, 5), layout("Negative", -2, -3),
                           layout("Too many", 15, 14), layout("Exactly 200", 10, 20),
                           layout("Overflow", 70000, 70000)})
        << QStringList{"Good", "Exactly 200"};
}

void TestLayoutCatalogue::catalogueStopRules() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    PageModel page;
    loadBytes(page, bytes);  // never throws past a good header
    QCOMPARE(names(page), expected);
}

// Unlike faults after the header, these reach the caller as FilerError, and the page must stay
// empty.
void TestLayoutCatalogue::headerFaultsReachTheCaller_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << "Stream read error";
    QTest::newRow("header with one integer") << hex("01 02 01 00") << "Invalid property value";
    QTest::newRow("no header list") << catalogueBytes({layout("One", 3, 10)}).mid(6)
                                    << "Invalid property value";
}

void TestLayoutCatalogue::headerFaultsReachTheCaller() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    PageModel page;
    QString got;
    try {
        loadBytes(page, bytes);
    } catch (const FilerError &error) {
        got = error.message();
    }
    QCOMPARE(got, message);
    QCOMPARE(page.LayoutCount(), 0);
}

// The temporary directory exists but the file is never created, so opening it fails and the
// message must carry the full path.
void TestLayoutCatalogue::missingFileNamesThePath() {
    QTemporaryDir dir;
    const QString path = dir.filePath("QMKML.LLO");
    PageModel page;
    QString got;
    try {
        LoadLLOFile(page, path);
    } catch (const FilerError &error) {
        got = error.message();
    }
    QCOMPARE(got, "Cannot open file " + path);
}

// Loading the same file twice doubles its entries. Nothing is cleared or merged, and the layout
// added beforehand keeps first place.
void TestLayoutCatalogue::loadingAppends() {
    QTemporaryDir dir;
    QFile file(dir.filePath("QMKML.LLO"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(catalogueBytes({layout("A", 1, 1), layout("B", 1, 2)}));
    file.close();
    PageModel page;
    page.AddLayout(layout("Before", 1, 1));
    LoadLLOFile(page, file.fileName());
    LoadLLOFile(page, file.fileName());
    QCOMPARE(names(page), (QStringList{"Before", "A", "B", "A", "B"}));
}

// Sixty records with counts 1×i, so "Stock 60" gives 60 labels. The lowercase name also checks
// that the lookup ignores case past the fiftieth entry.
void TestLayoutCatalogue::catalogueGrowsBeyondFifty() {
    QList<TLabelLayoutRecord> many;
    for (int i = 1; i <= 60; ++i)
        many.append(layout("Stock " + QByteArray::number(i), 1, i));
    PageModel page;
    loadBytes(page, catalogueBytes(many));
    QCOMPARE(page.LayoutCount(), 60);
    page.ApplyLayout("stock 60", false);
    QCOMPARE(page.LabelsPerPage(), 60);
}

// Case folding covers ASCII letters only. '[' and '{' differ by the same bit as 'x' and 'X', so a
// fold that flips that bit without checking for a letter would wrongly match them. A null and an
// empty array count as equal.
void TestLayoutCatalogue::namesMatch_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("match");
    QTest::newRow("abc selects ABC") << QByteArray("abc") << QByteArray("ABC") << true;
    QTest::newRow("mixed case") << QByteArray("Address 5160") << QByteArray("aDDRESS 5160") << true;
    QTest::newRow("different letter") << QByteArray("abc") << QByteArray("abd") << false;
    QTest::newRow("longer name") << QByteArray("abc") << QByteArray("abc ") << false;
    QTest::newRow("accented letters do not fold") << QByteArray("caf\xe9") << QByteArray("CAF\xc9") << false;
    QTest::newRow("accented letters equal as bytes")
        << QByteArray("caf\xe9") << QByteArray("CAF\xe9") << true;
    QTest::newRow("brackets are not letters") << QByteArray("[x]") << QByteArray("{X}") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray("") << true;
}

void TestLayoutCatalogue::namesMatch() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, match);
    // Both argument orders are checked, so the match must be symmetric.
    QCOMPARE(layoutNamesMatch(a, b), match);
    QCOMPARE(layoutNamesMatch(b, a), match);
}

// Three equal names differ only in case: ApplyLayout uses the last entry (2×4 = 8 labels), while
// firstLayoutNamed and lastLayoutNamed reach each end.
void TestLayoutCatalogue::applyTakesTheLaterOfEqualNames() {
    PageModel page;
    page.AddLayout(layout("Same", 3, 10));
    page.AddLayout(layout("Other", 1, 1));
    page.AddLayout(layout("SAME", 2, 4));
    page.ApplyLayout("same", false);
    QCOMPARE(page.CurrentLayout().Description, QByteArray("SAME"));
    QCOMPARE(page.LabelsPerPage(), 8);
    QCOMPARE(page.firstLayoutNamed("same")->NumberAcross, 3);
    QCOMPARE(page.lastLayoutNamed("same")->NumberAcross, 2);
}

// With no catalogue, the page keeps a default record and no labels. Once a layout is set, an
// unknown name leaves that layout in place but still rebuilds storage, so the text in label 3 is
// gone.
void TestLayoutCatalogue::applyUnknownNameKeepsLayoutButRebuildsStorage() {
    PageModel page;
    page.ApplyLayout("Nothing yet", false);
    QCOMPARE(page.LabelsPerPage(), 0);
    QVERIFY(page.CurrentLayout() == TLabelLayoutRecord());

    page.AddLayout(layout("Ten", 2, 5));
    page.ApplyLayout("Ten", false);
    page.LabelStorage(3)->setRtfText(text("kept?"));
    page.ApplyLayout("Unknown", false);
    QCOMPARE(page.CurrentLayout().Description, QByteArray("Ten"));
    QCOMPARE(page.LabelsPerPage(), 10);
    QVERIFY(page.LabelStorage(3));
    QVERIFY(page.LabelStorage(3)->RtfText().IsEmpty());
}

// Labels are numbered from 1. Shrinking from 30 to 10 with keep on keeps labels 1..10 and drops
// the rest. Growing back creates labels 11..30 empty, so dropped text does not come back.
void TestLayoutCatalogue::keepContentAcrossShrinkAndGrow() {
    PageModel page;
    page.AddLayout(layout("Thirty", 3, 10));
    page.AddLayout(layout("Ten", 2, 5));
    page.ApplyLayout("Thirty", false);
    for (int n = 1; n <= 30; ++n)
        page.LabelStorage(n)->setRtfText(text(QStringLiteral("label %1").arg(n)));

    page.ApplyLayout("Ten", true);
    QCOMPARE(page.LabelsPerPage(), 10);
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(page.LabelStorage(n)->RtfText().toPlainText(), QStringLiteral("label %1").arg(n));
    QVERIFY(!page.LabelStorage(11));

    page.ApplyLayout("Thirty", true);
    QCOMPARE(page.LabelsPerPage(), 30);
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(page.LabelStorage(n)->RtfText().toPlainText(), QStringLiteral("label %1").arg(n));
    for (int n = 11; n <= 30; ++n) {
        QVERIFY(page.LabelStorage(n));
        QVERIFY2(page.LabelStorage(n)->RtfText().IsEmpty(), qPrintable(QString::number(n)));
    }
}

// Reapplying the same layout with keep off clears label text but keeps all 30 labels, and slot 31
// stays absent.
void TestLayoutCatalogue::discardContent() {
    PageModel page;
    page.AddLayout(layout("Thirty", 3, 10));
    page.ApplyLayout("Thirty", false);
    page.LabelStorage(1)->setRtfText(text("gone"));
    page.ApplyLayout("Thirty", false);
    QVERIFY(page.LabelStorage(1)->RtfText().IsEmpty());
    QVERIFY(page.LabelStorage(30));
    QVERIFY(!page.slot(31));
}

// 201×1 exceeds 200, 70000×70000 overflows, and -10×-10 gives a positive 100 from negative counts.
// In each case the earlier layout and its 10 labels must remain, even with keep on.
void TestLayoutCatalogue::applyNeverExceedsTwoHundredLabels_data() {
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::newRow("201 labels") << 201 << 1;
    QTest::newRow("product beyond 32 bits") << 70000 << 70000;
    QTest::newRow("negative times negative") << -10 << -10;
}

void TestLayoutCatalogue::applyNeverExceedsTwoHundredLabels() {
    QFETCH(int, across);
    QFETCH(int, down);
    PageModel page;
    page.AddLayout(layout("Good", 2, 5));
    page.AddLayout(layout("Bad", across, down));  // added by hand: the file reader skips these
    page.ApplyLayout("Good", false);
    page.ApplyLayout("Bad", true);
    QCOMPARE(page.CurrentLayout().Description, QByteArray("Good"));
    QCOMPARE(page.LabelsPerPage(), 10);
}

QTEST_APPLESS_MAIN(TestLayoutCatalogue)
#include "tst_layoutcatalogue.moc"
