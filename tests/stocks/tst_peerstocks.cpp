// Other label programs' stocks: LibreOffice's label list and its user labels, gLabels'
// templates, each turned into layout records by the conversion rules, bad input left out, and
// the whole catalogue in order with unique names. Every file is written by the test.
#include "sheet/FilerError.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"
#include "stocks/GLabelsTemplates.h"
#include "stocks/LayoutCheck.h"
#include "stocks/LibreOfficeLabels.h"
#include "stocks/PeerStocks.h"
#include "stocks/StockCatalogue.h"

#include "TestLayouts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers TLabelLayoutRecord with Qt's meta-type system, which addColumn and QFETCH need before
// a record can be a test data column, as in layoutChecks_data.
Q_DECLARE_METATYPE(TLabelLayoutRecord)

namespace {

// Wraps manufacturer elements built by the caller in an XML declaration and a manufacturers root.
// Passing nothing gives an empty but well-formed list.
QByteArray libreOfficeFile(const QByteArray &labels) {
    return "<?xml version='1.0' encoding='UTF-8'?>\n<manufacturers>\n" + labels + "</manufacturers>\n";
}

// Builds one manufacturer element holding a single label with the fixed id L1. Maker, name and
// measure are pasted in unescaped, so a test value containing markup characters changes the XML
// itself.
QByteArray libreOfficeLabel(const QByteArray &maker, const QByteArray &name, const QByteArray &measure) {
    return "<manufacturer name=\"" + maker + "\"><label id=\"L1\"><name>" + name + "</name><measure>" +
           measure + "</measure></label></manufacturer>\n";
}

// Avery's 21-up A4 address sheet as LibreOffice lists it.
const QByteArray kL7160Measure = "S;6604;3810;6350;3810;720;1515;3;7;21000;29700";

// Wraps Template elements built by the caller in an XML declaration and a Glabels-templates root,
// the gLabels form of libreOfficeFile.
QByteArray gLabelsFile(const QByteArray &templates) {
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + templates + "</Glabels-templates>\n";
}

// Hands the bytes to the LibreOffice label-list reader through an in-memory QBuffer opened
// read-only, so no file is touched. The fixed name labels.xml is the name the reader is given for
// the data.
PeerStocks::ReadResult readLibreOffice(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PeerStocks::readLibreOfficeLabels(buffer, QStringLiteral("labels.xml"));
}

// Does the same for gLabels templates. When equivalents is not null it is passed through to the
// reader; the default null passes nothing.
PeerStocks::ReadResult readGLabels(const QByteArray &bytes,
                                   QList<PeerStocks::Equivalent> *equivalents = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PeerStocks::readGLabelsTemplates(buffer, QStringLiteral("test-templates.xml"), equivalents);
}

// Returns true only when the file opens and every byte is written. A short write counts as
// failure, so a QVERIFY around it stops a test whose setup file is incomplete.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Qt Test class: each private slot is a test, and each slot ending in _data fills the rows that
// the test of the same name reads through QFETCH.
class TestPeerStocks : public QObject {
    Q_OBJECT
private slots:
    void layoutChecks_data();
    void layoutChecks();
    void paperCodes_data();
    void paperCodes();
    void lengthUnits_data();
    void lengthUnits();
    void lengthsRoundedInDecimal_data();
    void lengthsRoundedInDecimal();
    void libreOfficeSheetBecomesRecord();
    void libreOfficeBadSheets_data();
    void libreOfficeBadSheets();
    void libreOfficeUserLabels();
    void gLabelsShapes_data();
    void gLabelsShapes();
    void gLabelsRollLabelsTurnLongSideAcross_data();
    void gLabelsRollLabelsTurnLongSideAcross();
    void gLabelsLeftOut_data();
    void gLabelsLeftOut();
    void malformedXmlKeepsWhatCameBefore();
    void catalogueOrderNamesAndAliases();
    void hugeAndMissingFilesAreNotRead();
    void userLayoutsSaveAndReadBack();
    void unwritablePlaceThrows();
    void damagedUserFileIsKeptBeforeItIsRewritten();
    void stockLimitPerFile_data();
    void stockLimitPerFile();
    void repeatedNamesNumbered();
};

// Each row pairs a layout and a tolerance with the start of the expected problem text. Rows change
// a copy of one good Letter sheet so that one rule at a time is broken.
void TestPeerStocks::layoutChecks_data() {
    QTest::addColumn<TLabelLayoutRecord>("layout");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("problem");  // its start; empty: usable
    // 3 x 10 labels of 2.625 x 1 in on Letter: the last column ends at 188 + 2 * 2750 + 2625 = 8313.
    const TLabelLayoutRecord good = TestLayout::grid(3, 10)
                                        .label(2625, 1000)
                                        .pitch(2750, 1000)
                                        .margins(188, 500)
                                        .page(8500, 11000)
                                        .free(60, 40, 2565, 960);
    // Baseline row: 8313 is under the 8500 page width, and 500 + 10 * 1000 = 10500 is under the
    // 11000 height, so no problem is reported.
    QTest::newRow("usable") << good << 0 << QString();
    TLabelLayoutRecord r = good;
    r.HorizontalGutter = 187;  // ends exactly at the page edge
    QTest::newRow("gutter up to the edge") << r << 0 << QString();
    // One more thousandth of gutter takes the extent to 8501, one past the edge, which is refused
    // at zero tolerance.
    r.HorizontalGutter = 188;
    QTest::newRow("gutter past the edge") << r << 0 << "The labels reach past the right edge";
    // The same layout passes once the check allows 20 thousandths of slack, since the overrun is
    // only 1.
    QTest::newRow("within the readers' tolerance") << r << 20 << QString();
    // r is reused from row to row; each reset to good keeps earlier changes out of the next case.
    r = good;
    r.VerticalGutter = 1;  // 500 + 9000 + 1000 + 1 = 10501: still inside
    QTest::newRow("vertical gutter inside") << r << 0 << QString();
    // With the top margin raised by 500, the extent is 1000 + 9000 + 1000 + 1 = 11001, one past
    // the 11000 page height.
    r.TopMargin = 1000;
    QTest::newRow("past the bottom") << r << 0 << "The labels reach past the bottom edge";
    r = good;
    // 21 across by 10 down gives the 210 quoted in the message; this row expects the full message,
    // counts included.
    r.NumberAcross = 21;  // 210 labels
    QTest::newRow("more than 200 labels")
        << r << 0 << "A page holds at most 200 labels; this layout has 210.";
    r = good;
    r.NumberDown = 0;
    QTest::newRow("no rows") << r << 0 << "There must be at least one label";
    r = good;
    // A pitch one less than the 1000 label height makes each pair of neighbouring rows share one
    // thousandth.
    r.VerticalPitch = 999;
    QTest::newRow("rows overlap") << r << 0 << "The labels overlap: the vertical pitch";
    r = good;
    r.NumberAcross = 1;
    // With a single column nothing steps across, so a zero horizontal pitch must not be taken as
    // overlap.
    r.HorizontalPitch = 0;  // one column needs no pitch
    QTest::newRow("single column without pitch") << r << 0 << QString();
    r = good;
    r.LeftMargin = -1;
    QTest::newRow("negative margin") << r << 0 << "Margins, pitches and gutters";
    r = good;
    // 100001 thousandths is just over 100 inches, one past the largest page this row allows.
    r.PageWidth = 100001;
    QTest::newRow("page over 100 inches") << r << 0 << "The page must be";
    r = good;
    // The writable area's right edge at 2626 lies one past the 2625 label width.
    r.FreeRight = 2626;
    QTest::newRow("writable area past the label") << r << 0 << "The writable area";
    r = good;
    // Equal top and bottom leave a writable area of zero height, which is refused.
    r.FreeBottom = r.FreeTop;
    QTest::newRow("empty writable area") << r << 0 << "The writable area";
}

// An empty expected problem demands no problem at all. Otherwise only the start of the message is
// compared, so wording after it may change, and the text found is printed on failure.
void TestPeerStocks::layoutChecks() {
    QFETCH(TLabelLayoutRecord, layout);
    QFETCH(int, tolerance);
    QFETCH(QString, problem);
    const QString found = LayoutCheck::problem(layout, tolerance);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
}

// Page sizes in thousandths of an inch map to paper codes: 0 Letter, 1 A4, 2 and 3 their landscape
// forms, and -1 for any other size.
void TestPeerStocks::paperCodes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("code");
    QTest::newRow("Letter") << 8500 << 11000 << 0;
    QTest::newRow("A4") << 8268 << 11693 << 1;
    QTest::newRow("Letter landscape") << 11000 << 8500 << 2;
    QTest::newRow("A4 landscape") << 11693 << 8268 << 3;
    // A4 is 8267.7 x 11692.9 thousandths. Sizes off by 2 and 3 still match, so the lookup allows a
    // small difference.
    QTest::newRow("A4 rounded the other way") << 8270 << 11690 << 1;
    QTest::newRow("A5 is another page") << 5827 << 8268 << -1;
    // Eleven past the Letter width is refused, so the allowed difference is below 11.
    QTest::newRow("just past Letter's tolerance") << 8511 << 11000 << -1;
}

void TestPeerStocks::paperCodes() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, code);
    QCOMPARE(LayoutCheck::paperSizeCode(width, height), code);
}

// gLabels length text becomes thousandths of an inch as a double; -1 marks text that must give no
// value.
void TestPeerStocks::lengthUnits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("thou");  // -1: refused
    QTest::newRow("inches") << "1.5in" << 1500.0;
    // 25.4 mm and 2.54 cm are one inch. 72 points make an inch, so 36 pt is 500 and a unitless 72
    // is 1000. 6 picas are also one inch.
    QTest::newRow("millimetres") << "25.4mm" << 1000.0;
    QTest::newRow("centimetres") << "2.54cm" << 1000.0;
    QTest::newRow("points") << "36pt" << 500.0;
    QTest::newRow("bare number is points") << "72" << 1000.0;
    QTest::newRow("picas") << "6pc" << 1000.0;
    // Whitespace around the number and around the unit is accepted.
    QTest::newRow("space before unit") << " 2 in " << 2000.0;
    QTest::newRow("unknown unit") << "3ft" << -1.0;
    QTest::newRow("negative") << "-1mm" << -1.0;
    QTest::newRow("not a number") << "wide" << -1.0;
    // Huge and infinite values are refused rather than returned as enormous or non-finite lengths.
    QTest::newRow("absurd") << "1e300in" << -1.0;
    QTest::newRow("infinite") << "infmm" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
}

// For a refused row, any value wrongly returned is printed. An accepted row must be within 1e-6 of
// the expected double.
void TestPeerStocks::lengthUnits() {
    QFETCH(QString, text);
    QFETCH(double, thou);
    const std::optional<double> value = PeerStocks::gLabelsLengthThou(text);
    if (thou < 0) {
        QVERIFY2(!value, qPrintable(QString::number(value.value_or(0))));
        return;
    }
    QVERIFY(value);
    QVERIFY2(std::abs(*value - thou) < 1e-6, qPrintable(QString::number(*value)));
}

// This reader rounds on the decimal digits of the text, so a half rounds up even where the nearest
// binary double lies just below it. The factor multiplies the length before rounding.
void TestPeerStocks::lengthsRoundedInDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("thou");  // -1: not read this way
    // 0.5075 in is 507.5 thousandths and goes up to 508, while 0.50749 in is 507.49 and goes down
    // to 507.
    QTest::newRow("half up, inches") << "0.5075in" << 1 << 508;
    QTest::newRow("half of one") << "0.0005in" << 1 << 1;
    QTest::newRow("just below a half") << "0.50749in" << 1 << 507;
    // 0.0127 / 25.4 * 1000 is exactly 0.5, so this length rounds up to 1.
    QTest::newRow("half in millimetres") << "0.0127mm" << 1 << 1;
    QTest::newRow("centimetres") << "2.54cm" << 1 << 1000;
    // 1.5 pt is 1.5 / 72 * 1000 = 20.83, rounded to 21; the bare 36 is read as points, giving 500.
    QTest::newRow("points") << "1.5pt" << 1 << 21;
    QTest::newRow("bare number is points") << "36" << 1 << 500;
    // The factor is applied before rounding: 250.25 * 2 = 500.5 rounds to 501, where rounding the
    // radius first would give 250 * 2 = 500.
    QTest::newRow("radius twice") << "0.25025in" << 2 << 501;
    QTest::newRow("leading point") << ".5in" << 1 << 500;
    // Text with an exponent gives no value on this path; gLabelsLengthThou is the reader that
    // accepts it.
    QTest::newRow("exponent left to the double") << "1e3in" << 1 << -1;
    QTest::newRow("negative") << "-1mm" << 1 << -1;
    // Thirteen decimal places are more than this reader takes, and 99999999999 in is too large;
    // both give no value.
    QTest::newRow("too many digits") << "0.1234567890123in" << 1 << -1;
    QTest::newRow("absurd") << "99999999999in" << 1 << -1;
}

// A -1 row must give no value; every other row must give exactly the expected integer.
void TestPeerStocks::lengthsRoundedInDecimal() {
    QFETCH(QString, text);
    QFETCH(int, factor);
    QFETCH(int, thou);
    const std::optional<std::int64_t> value = PeerStocks::gLabelsRoundedThou(text, factor);
    if (thou < 0) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    QCOMPARE(*value, std::int64_t(thou));
}

// Two LibreOffice sheets, one A4 and one Letter, must both become stocks, in file order, with
// nothing skipped.
void TestPeerStocks::libreOfficeSheetBecomesRecord() {
    const PeerStocks::ReadResult result =
        readLibreOffice(libreOfficeFile(libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure) +
                                        libreOfficeLabel("Avery Letter Size", "5160 Address",
                                                         "S;6985;2540;6668;2540;476;1270;3;10;21590;27940")));
    QCOMPARE(result.skipped, 0);
    QCOMPARE(result.stocks.size(), 2);
    // As the expected record shows, the measure fields are a type letter, horizontal and vertical
    // pitch, label width and height, left and top margin, columns, rows, and page width and
    // height, all in hundredths of a millimetre. So 21000 x 29700 becomes 8268 x 11693.
    const LabelStock &a4 = result.stocks[0];
    // 1/100 mm to thousandths of an inch, rounded to nearest: 6350 -> 2500, 720 -> 283.5 -> 283?
    // 720 / 2.54 = 283.46 -> 283; 1515 / 2.54 = 596.46 -> 596; 6604 / 2.54 = 2600.
    TLabelLayoutRecord expected = TestLayout::grid(3, 7)
                                      .label(2500, 1500)
                                      .pitch(2600, 1500)
                                      .margins(283, 596)
                                      .paper(1)
                                      .page(8268, 11693)
                                      .free(60, 40, 2440, 1460);
    // The description joins maker and label name, the size in millimetres taken from the measure,
    // the count 3 * 7 = 21 and the paper name. The product comes out as L7160 alone.
    expected.Description = "Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4";
    // The free area is inset by 60 and 40 on both sides: 2500 - 60 = 2440 and 1500 - 40 = 1460,
    // since the measure carries no insets of its own.
    QCOMPARE(a4.layout, expected);
    QCOMPARE(a4.maker, QStringLiteral("Avery A4"));
    QCOMPARE(a4.product, QStringLiteral("L7160"));
    QCOMPARE(a4.source, StockSource::LibreOffice);

    // Letter paper: paper code 0, the size in inches. 6668 / 2.54 = 2625.2 -> 2625.
    const LabelStock &letter = result.stocks[1];
    QCOMPARE(letter.layout.PaperSize, 0);
    QCOMPARE(letter.layout.LabelWidth, 2625);
    QCOMPARE(letter.layout.PageWidth, 8500);
    // For Letter paper the name gives sizes in inches: 6668 hundredths of a millimetre is 2.625
    // in, and 3 * 10 gives 30 per sheet.
    QCOMPARE(letter.layout.name(),
             QStringLiteral("Avery Letter Size 5160 Address, 2.625 x 1 in, 30 per sheet, Letter"));
}

// Each measure breaks one rule. A C type is a roll. 100 * 100 is over the 200-label limit. A 5000
// pitch is below the 6350 width. A left margin of 7200 gives 2835 + 2 * 2600 + 2500 = 10535, past
// the 8268 page.
void TestPeerStocks::libreOfficeBadSheets_data() {
    QTest::addColumn<QByteArray>("measure");
    QTest::newRow("continuous roll") << QByteArray("C;8890;2540;8890;2540;0;0;1;1;8890;2540");
    QTest::newRow("10,000 labels") << QByteArray("S;100;100;90;90;0;0;100;100;21000;29700");
    QTest::newRow("negative width") << QByteArray("S;6604;3810;-6350;3810;720;1515;3;7;21000;29700");
    QTest::newRow("absurd page") << QByteArray("S;6604;3810;6350;3810;720;1515;3;7;99999999;29700");
    QTest::newRow("too few fields") << QByteArray("S;6604;3810;6350;3810;720;1515;3;7");
    QTest::newRow("not a number") << QByteArray("S;6604;3810;wide;3810;720;1515;3;7;21000;29700");
    QTest::newRow("overlapping") << QByteArray("S;5000;3810;6350;3810;720;1515;3;7;21000;29700");
    QTest::newRow("past the page") << QByteArray("S;6604;3810;6350;3810;7200;1515;3;7;21000;29700");
    QTest::newRow("no labels") << QByteArray("S;6604;3810;6350;3810;720;1515;0;7;21000;29700");
    QTest::newRow("empty") << QByteArray("");
}

// The bad sheet comes first, so the test shows that a refused entry is counted in skipped and that
// reading goes on to the good sheet after it.
void TestPeerStocks::libreOfficeBadSheets() {
    QFETCH(QByteArray, measure);
    const PeerStocks::ReadResult result =
        readLibreOffice(libreOfficeFile(libreOfficeLabel("Bad", "X1", measure) +
                                        libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure)));
    QCOMPARE(result.skipped, 1);
    // The good sheet after the bad one is still read.
    QCOMPARE(result.stocks.size(), 1);
    QCOMPARE(result.stocks[0].product, QStringLiteral("L7160"));
}

// Labels in the LibreOffice user profile are configuration items. The first form addresses one
// label by its full path and splits name and measure across two items, which the reader must
// merge. The second form nests the set entry as nodes.
void TestPeerStocks::libreOfficeUserLabels() {
    // Name and measure of one label in separate items, as LibreOffice writes its profile.
    const QByteArray path =
        "/org.openoffice.Office.Labels/Manufacturer/"
        "org.openoffice.Office.Labels:Manufacturer['My Shop']/"
        "org.openoffice.Office.Labels:LabelType['_0']";
    const QByteArray xcu =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop "
        "oor:name=\"Name\"><value>x</value></prop></item>\n"
        "<item oor:path=\"" +
        path +
        "\"><prop oor:name=\"Name\" oor:op=\"fuse\"><value>Jar 40</value></prop></item>\n"
        "<item oor:path=\"" +
        path +
        "\"><prop oor:name=\"Measure\" oor:op=\"fuse\">"
        "<value>S;5000;3000;4000;2500;1000;1000;4;9;21000;29700</value></prop></item>\n"
        // The same tree written as nested nodes under the set.
        "<item oor:path=\"/org.openoffice.Office.Labels/Manufacturer\"><node oor:name=\"Shop 2\" "
        "oor:op=\"replace\">"
        "<node oor:name=\"_0\" oor:op=\"replace\"><prop oor:name=\"Name\"><value>Lid</value></prop>"
        "<prop oor:name=\"Measure\"><value>S;5000;3000;4000;2500;1000;1000;4;9;21000;29700</value></prop>"
        "</node></node></item>\n"
        "</oor:items>\n";
    QBuffer buffer;
    buffer.setData(xcu);
    buffer.open(QIODevice::ReadOnly);
    const PeerStocks::ReadResult result =
        PeerStocks::readLibreOfficeUserLabels(buffer, QStringLiteral("r.xcu"));
    // The item under another configuration path is ignored and raises no error.
    QCOMPARE(result.error, QString());
    // The path-form label comes first, as stocks[0]. In both, 4000 x 2500 gives the 40 x 25 mm
    // label, and 4 across by 9 down gives 36 per sheet.
    QCOMPARE(result.stocks.size(), 2);
    QCOMPARE(result.stocks[1].layout.name(), QStringLiteral("Shop 2 Lid, 40 x 25 mm, 36 per sheet, A4"));
    QCOMPARE(result.stocks[0].maker, QStringLiteral("My Shop"));
    QCOMPARE(result.stocks[0].layout.name(), QStringLiteral("My Shop Jar 40, 40 x 25 mm, 36 per sheet, A4"));
    QCOMPARE(result.stocks[0].layout.NumberAcross, 4);
}

// Each row is one gLabels shape, which the test wraps in a template. The fields are checked in the
// listed order, in thousandths of an inch.
void TestPeerStocks::gLabelsShapes_data() {
    QTest::addColumn<QByteArray>("shape");
    // 9 pt is 9 / 72 in = 125. In the metric row, 50 mm is 1968.5 and rounds up to 1969, 20 mm is
    // 787.4 and becomes 787, and 10 mm is 393.7 and becomes 394.
    QTest::addColumn<QList<int>>("fields");  // width height pitchX pitchY left top freeLeft freeTop
    // 1 in square corners, margin 9 pt = 125: the margin wins over the shipped 60 / 40.
    QTest::newRow("rectangle, margin")
        << QByteArray(
               "<Label-rectangle id=\"0\" width=\"2in\" height=\"1in\" round=\"0in\">"
               "<Markup-margin size=\"9pt\"/>"
               "<Layout nx=\"3\" ny=\"10\" x0=\"0.25in\" y0=\"0.5in\" dx=\"2.5in\" dy=\"1in\"/>"
               "</Label-rectangle>")
        << QList<int>{2000, 1000, 2500, 1000, 250, 500, 125, 125};
    // No margin: the shipped stocks' insets.
    QTest::newRow("rectangle, no margin")
        << QByteArray(
               "<Label-rectangle id=\"0\" width=\"50mm\" height=\"20mm\">"
               "<Layout nx=\"2\" ny=\"5\" x0=\"10mm\" y0=\"10mm\" dx=\"60mm\" dy=\"25mm\"/>"
               "</Label-rectangle>")
        << QList<int>{1969, 787, 2362, 984, 394, 394, 60, 40};
    // Radius 1 in: inset ceil(1000 * 0.2929) = 293 keeps the text inside the circle.
    QTest::newRow("round") << QByteArray(
                                  "<Label-round id=\"0\" radius=\"1in\"><Markup-margin size=\"0.0625in\"/>"
                                  "<Layout nx=\"3\" ny=\"4\" x0=\"0.5in\" y0=\"0.5in\" dx=\"2.5in\" "
                                  "dy=\"2.5in\"/></Label-round>")
                           << QList<int>{2000, 2000, 2500, 2500, 500, 500, 293, 293};
    // The ellipse's inset is 0.2929 times each half-axis, rounded up: 292.9 gives 293 across and
    // 146.45 gives 147 down. For the cd row, the 117 mm diameter is 4606, its inset 2303.15 *
    // 0.2929 = 674.6 rounds up to 675, and a dx of 0 leaves the pitch equal to the width.
    QTest::newRow("ellipse")
        << QByteArray(
               "<Label-ellipse id=\"0\" width=\"2in\" height=\"1in\">"
               "<Layout nx=\"2\" ny=\"2\" x0=\"1in\" y0=\"1in\" dx=\"3in\" dy=\"2in\"/></Label-ellipse>")
        << QList<int>{2000, 1000, 3000, 2000, 1000, 1000, 293, 147};
    // A single column needs no pitch of its own.
    QTest::newRow("cd, one column")
        << QByteArray(
               "<Label-cd id=\"0\" radius=\"58.5mm\" hole=\"20mm\">"
               "<Layout nx=\"1\" ny=\"2\" x0=\"46.5mm\" y0=\"21.5mm\" dx=\"0mm\" dy=\"137mm\"/></Label-cd>")
        << QList<int>{4606, 4606, 4606, 5394, 1831, 846, 675, 675};
    // An online seller's 30-up sheet: y0 is 507.5 thousandths exactly, which rounds up to 508 (the
    // nearest double, 507.49999..., rounded down).
    QTest::newRow("halves of a thousandth")
        << QByteArray(
               "<Label-rectangle id=\"0\" width=\"2.625in\" height=\"1in\" round=\"0.0625in\">"
               "<Layout nx=\"3\" ny=\"10\" x0=\"0.21975in\" y0=\"0.5075in\" dx=\"2.7335in\" dy=\"1in\"/>"
               "</Label-rectangle>")
        << QList<int>{2625, 1000, 2734, 1000, 220, 508, 60, 40};
}

// Wraps the shape in a US-Letter template with brand Acme and part P-1. The result must have paper
// code 0, the same insets on opposite sides, and a name that starts with brand, part and
// description.
void TestPeerStocks::gLabelsShapes() {
    QFETCH(QByteArray, shape);
    QFETCH(QList<int>, fields);
    const PeerStocks::ReadResult result = readGLabels(
        gLabelsFile("<Template brand=\"Acme\" part=\"P-1\" size=\"US-Letter\" _description=\"Test\">"
                    "<Meta category=\"label\"/>" +
                    shape + "</Template>\n"));
    QCOMPARE(result.skipped, 0);
    QCOMPARE(result.stocks.size(), 1);
    const TLabelLayoutRecord &r = result.stocks[0].layout;
    QCOMPARE((QList<int>{r.LabelWidth, r.LabelHeight, r.HorizontalPitch, r.VerticalPitch, r.LeftMargin,
                         r.TopMargin, r.FreeLeft, r.FreeTop}),
             fields);
    QCOMPARE(r.FreeRight, r.LabelWidth - r.FreeLeft);
    QCOMPARE(r.FreeBottom, r.LabelHeight - r.FreeTop);
    QCOMPARE(r.PaperSize, 0);
    QCOMPARE(result.stocks[0].maker, QStringLiteral("Acme"));
    QCOMPARE(result.stocks[0].product, QStringLiteral("P-1"));
    QVERIFY(r.name().startsWith(QStringLiteral("Acme P-1 Test, ")));
}

// Templates as gLabels 3.4 ships them (glabels-data: dymo-other-templates.xml,
// brother-other-templates.xml): one label on a page of its size, narrow side first.
void TestPeerStocks::gLabelsRollLabelsTurnLongSideAcross_data() {
    // Roll templates give one label on a page of the label's own size, narrow side across. The
    // reader turns them so the long side runs across, and the page then matches no known paper.
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<QList<int>>("fields");  // width height pageWidth pageHeight freeLeft freeTop freeRight
    QTest::addColumn<QString>("nameEnd");
    // 89 mm becomes 3504 and 28 mm becomes 1102. The default insets turn as well, so the free left
    // is 40 and the free top 60, and the free right is 3504 - 40 = 3464.
    QTest::newRow("DYMO 99010")
        << QByteArray(
               "<Template brand=\"Dymo\" part=\"99010\" size=\"Other\" width=\"28mm\" height=\"89mm\" "
               "_description=\"Address Labels\"><Label-rectangle id=\"0\" width=\"28mm\" height=\"89mm\" "
               "round=\"0pt\" x_waste=\"0pt\" y_waste=\"0pt\"><Markup-margin size=\"0pt\"/>"
               "<Layout nx=\"1\" ny=\"1\" x0=\"0pt\" y0=\"0pt\" dx=\"28mm\" dy=\"89mm\"/>"
               "</Label-rectangle></Template>")
        << QList<int>{3504, 1102, 3504, 1102, 40, 60, 3464} << ", 89 x 28 mm, 1 per sheet, 3.504 x 1.102 in";
    // Zero pitches still give a one-label sheet: 255 pt is 3541.7, rounded to 3542, and 82 pt is
    // 1138.9, rounded to 1139. The name's 89.96 mm comes from the 255 pt itself, whereas 3542
    // thousandths would be 89.97.
    QTest::newRow("Brother DK-1201, no pitch")
        << QByteArray(
               "<Template brand=\"Brother\" part=\"DK-1201\" size=\"Other\" width=\"82pt\" height=\"255pt\" "
               "_description=\"Standard Address Labels 29mm x 90mm\"><Label-rectangle id=\"0\" "
               "width=\"82pt\" "
               "height=\"255pt\" round=\"4pt\" x_waste=\"0\" y_waste=\"0\">"
               "<Markup-rect x1=\"4.25pt\" y1=\"8.5pt\" w=\"73.5pt\" h=\"238pt\" r=\"0\" />"
               "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"0\" dy=\"0\"/></Label-rectangle></Template>")
        << QList<int>{3542, 1139, 3542, 1139, 40, 60, 3502}
        << ", 89.96 x 28.93 mm, 1 per sheet, 3.542 x 1.139 in";
}

void TestPeerStocks::gLabelsRollLabelsTurnLongSideAcross() {
    QFETCH(QByteArray, templ);
    QFETCH(QList<int>, fields);
    QFETCH(QString, nameEnd);
    const PeerStocks::ReadResult result = readGLabels(gLabelsFile(templ + '\n'));
    QCOMPARE(result.skipped, 0);
    QCOMPARE(result.stocks.size(), 1);
    const TLabelLayoutRecord &r = result.stocks[0].layout;
    QCOMPARE((QList<int>{r.LabelWidth, r.LabelHeight, r.PageWidth, r.PageHeight, r.FreeLeft, r.FreeTop,
                         r.FreeRight}),
             fields);
    // -1 marks a page that is none of the four known paper sizes.
    QCOMPARE(r.PaperSize, -1);
    QVERIFY2(r.name().endsWith(nameEnd), qPrintable(r.name()));
}

// Each row is a template that must be skipped: a roll, two Layouts, an unknown unit, an unknown
// paper name, 100 * 100 labels, counts whose product overflows, a count that is not a number, a
// path shape, and two shapes in one template.
void TestPeerStocks::gLabelsLeftOut_data() {
    QTest::addColumn<QByteArray>("templ");
    const QByteArray layout = "<Layout nx=\"2\" ny=\"2\" x0=\"1in\" y0=\"1in\" dx=\"3in\" dy=\"2in\"/>";
    QTest::newRow("roll") << QByteArray(
        "<Template brand=\"A\" part=\"R\" size=\"roll\" width=\"2in\" height=\"1in\">"
        "<Label-continuous id=\"0\" width=\"2in\">" +
        layout + "</Label-continuous></Template>");
    QTest::newRow("several layouts") << QByteArray(
        "<Template brand=\"A\" part=\"S\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1in\" "
        "height=\"1in\">" +
        layout + layout + "</Label-rectangle></Template>");
    QTest::newRow("unknown unit") << QByteArray(
        "<Template brand=\"A\" part=\"U\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1ft\" "
        "height=\"1in\">" +
        layout + "</Label-rectangle></Template>");
    QTest::newRow("unknown paper") << QByteArray(
        "<Template brand=\"A\" part=\"P\" size=\"Napkin\"><Label-rectangle id=\"0\" width=\"1in\" "
        "height=\"1in\">" +
        layout + "</Label-rectangle></Template>");
    QTest::newRow("10,000 labels") << QByteArray(
        "<Template brand=\"A\" part=\"M\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1pt\" height=\"1pt\">"
        "<Layout nx=\"100\" ny=\"100\" x0=\"0\" y0=\"0\" dx=\"1pt\" "
        "dy=\"1pt\"/></Label-rectangle></Template>");
    // Each count is 2^62 + 1, so their product exceeds a signed 64-bit integer; the template must
    // be refused, not read with a wrapped-round count.
    QTest::newRow("counts that would overflow") << QByteArray(
        "<Template brand=\"A\" part=\"O\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1in\" height=\"1in\">"
        "<Layout nx=\"4611686018427387905\" ny=\"4611686018427387905\" x0=\"0\" y0=\"0\" dx=\"1in\" "
        "dy=\"1in\"/></Label-rectangle></Template>");
    QTest::newRow("count not a number") << QByteArray(
        "<Template brand=\"A\" part=\"N\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1in\" height=\"1in\">"
        "<Layout nx=\"many\" ny=\"2\" x0=\"0\" y0=\"0\" dx=\"1in\" "
        "dy=\"1in\"/></Label-rectangle></Template>");
    QTest::newRow("path shape") << QByteArray(
        "<Template brand=\"A\" part=\"H\" size=\"A4\"><Label-path id=\"0\" d=\"M 0 0\">" + layout +
        "</Label-path></Template>");
    QTest::newRow("two shapes") << QByteArray(
        "<Template brand=\"A\" part=\"T\" size=\"A4\"><Label-round id=\"0\" radius=\"0.5in\">" + layout +
        "</Label-round><Label-round id=\"1\" radius=\"0.5in\">" + layout + "</Label-round></Template>");
}

// A good template follows the bad one, to show that skipping one template leaves the rest readable
// and adds exactly one to skipped.
void TestPeerStocks::gLabelsLeftOut() {
    QFETCH(QByteArray, templ);
    const QByteArray good =
        "<Template brand=\"Good\" part=\"G1\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1in\" "
        "height=\"1in\"><Layout nx=\"2\" ny=\"2\" x0=\"1in\" y0=\"1in\" dx=\"2in\" dy=\"2in\"/>"
        "</Label-rectangle></Template>\n";
    const PeerStocks::ReadResult result = readGLabels(gLabelsFile(templ + "\n" + good));
    QCOMPARE(result.skipped, 1);
    QCOMPARE(result.stocks.size(), 1);
    QCOMPARE(result.stocks[0].product, QStringLiteral("G1"));
}

// Each input breaks off mid-document. The stocks read before the XML error are kept, and the error
// text is set.
void TestPeerStocks::malformedXmlKeepsWhatCameBefore() {
    const PeerStocks::ReadResult lo =
        readLibreOffice("<manufacturers>" + libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure) +
                        "<manufacturer name=\"x\"><label");
    QCOMPARE(lo.stocks.size(), 1);
    QVERIFY(!lo.error.isEmpty());

    // The undefined entity &unknown; is the XML error. The first template, a single label, is
    // still read though its Layout gives no pitch.
    const PeerStocks::ReadResult gl = readGLabels(
        "<Glabels-templates><Template brand=\"A\" part=\"1\" size=\"A4\">"
        "<Label-rectangle width=\"1in\" height=\"1in\"><Layout nx=\"1\" "
        "ny=\"1\" x0=\"1in\" y0=\"1in\"/></Label-rectangle></Template>"
        "<Template brand=\"&unknown;\"></Glabels-templates>");
    QCOMPARE(gl.stocks.size(), 1);
    QVERIFY(!gl.error.isEmpty());
}

// Builds a catalogue from a program layout, a user file, a LibreOffice list holding one sheet
// twice and a gLabels folder, then checks order, numbering, aliases and search.
void TestPeerStocks::catalogueOrderNamesAndAliases() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString labels = dir.filePath(QStringLiteral("labels.xml"));
    QVERIFY(writeFile(labels, libreOfficeFile(libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure) +
                                              libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("templates")));
    // The first template only names J8160 as equivalent to L7160. It adds no stock but becomes an
    // alias of the L7160 stock.
    QVERIFY(writeFile(
        dir.filePath(QStringLiteral("templates/avery-iso-templates.xml")),
        gLabelsFile("<Template brand=\"Avery\" part=\"J8160\" equiv=\"L7160\"/>\n"
                    "<Template brand=\"Avery\" part=\"L7160\" size=\"A4\" _description=\"Address\">"
                    "<Label-rectangle id=\"0\" width=\"63.5mm\" height=\"38.1mm\" round=\"2mm\">"
                    "<Layout nx=\"3\" ny=\"7\" x0=\"7.2mm\" y0=\"15.15mm\" dx=\"66.04mm\" dy=\"38.1mm\"/>"
                    "</Label-rectangle></Template>\n")));
    // Not a template file: never read.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("templates/paper-sizes.xml")), "<garbage"));
    const QString user = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    TLabelLayoutRecord mine = TestLayout::grid(2, 2)
                                  .named("Jam jars")
                                  .label(1000, 1000)
                                  .pitch(2000, 2000)
                                  .margins(500, 500)
                                  .page(8500, 11000)
                                  .free(40, 60, 960, 940);
    // The user file written here is what the catalogue reads back as the User source.
    saveUserLayouts(user, {mine});

    PageModel page;
    TLabelLayoutRecord program = TestLayout::grid(3, 7)
                                     .named("Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4")
                                     .label(2500, 1500)
                                     .pitch(2600, 1500)
                                     .page(8268, 11693);
    page.AddLayout(program);
    StockCatalogue stocks;
    // The first list holds LibreOffice label files and the third holds gLabels folders, the field
    // places.gLabelsFolders sets later; the second list is left empty.
    stocks.load(page, user, PeerStocks::Places{{labels}, {}, {dir.filePath(QStringLiteral("templates"))}});

    // The five entries are the program layout, the user layout, both copies of the LibreOffice
    // sheet and the gLabels sheet. Neither the equivalence entry nor the paper-sizes file adds
    // one.
    QCOMPARE(page.LayoutCount(), 5);
    QCOMPARE(stocks.stocks().size(), 5);
    const QList<StockSource> sources{StockSource::Program, StockSource::User, StockSource::LibreOffice,
                                     StockSource::LibreOffice, StockSource::GLabels};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(stocks.stocks()[i].source, sources[i]);
        // The page's catalogue and the stock list stay index-aligned, so an index returned by
        // search selects the same layout in the page.
        QCOMPARE(page.LayoutCatalogue()[i], stocks.stocks()[i].layout);
    }
    // The program's name stays; a peer of the same name, and a second one, are numbered.
    QCOMPARE(page.LayoutCatalogue()[0].Description, program.Description);
    // The LibreOffice name equals the program's, so its copies take (2) and (3) in load order
    // while the program keeps the plain name.
    QCOMPARE(page.LayoutCatalogue()[2].Description, program.Description + " (2)");
    QCOMPARE(page.LayoutCatalogue()[3].Description, program.Description + " (3)");
    QCOMPARE(stocks.stocks()[4].aliases, QStringList{QStringLiteral("J8160")});

    // Each name now selects its own layout; the alias finds the gLabels stock.
    page.ApplyLayout(page.LayoutCatalogue()[1].Description, false);
    QCOMPARE(page.CurrentLayout(), mine);
    // Search ignores case and matches aliases. Every word must match, and the word libreoffice
    // leaves out the program and gLabels stocks that also mention L7160.
    QCOMPARE(stocks.search(QStringLiteral("j8160")), QList<int>{4});
    QCOMPARE(stocks.search(QStringLiteral("jam")), QList<int>{1});
    QCOMPARE(stocks.search(QStringLiteral("libreoffice l7160")), (QList<int>{2, 3}));

    // Loading again adds nothing.
    stocks.load(page, user, PeerStocks::Places{{labels}, {}, {}});
    QCOMPARE(page.LayoutCount(), 5);
}

// A file one byte over kMaxFileBytes, a missing file and a missing folder together give no stocks.
void TestPeerStocks::hugeAndMissingFilesAreNotRead() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString huge = dir.filePath(QStringLiteral("labels.xml"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(libreOfficeFile(libreOfficeLabel("Avery A4", "L7160 Address", kL7160Measure))) >
                0);
        QVERIFY(file.resize(PeerStocks::kMaxFileBytes + 1));  // sparse: no gigabytes written
    }
    const QList<LabelStock> stocks = PeerStocks::readAll(PeerStocks::Places{
        {huge, dir.filePath(QStringLiteral("missing.xml"))}, {}, {dir.filePath(QStringLiteral("none"))}});
    QVERIFY(stocks.isEmpty());
}

// Saves one layout into a folder that does not yet exist, then checks the exact bytes and that
// reading them back gives an equal record. A missing file reads as an empty list.
void TestPeerStocks::userLayoutsSaveAndReadBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is made when it is missing (an installed program's data folder).
    const QString path = dir.filePath(QStringLiteral("share/quillmark/QMKUSER.LLO"));
    TLabelLayoutRecord mine = TestLayout::grid(1, 2).named("Mine").label(3, 4).pitch(5, 6);
    saveUserLayouts(path, {mine});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Header list (1, 33), then one layout list: 'Mine' and the 22 integers.
    QByteArray expected = QByteArray::fromHex("010201022100010604") + "Mine" +
                          QByteArray::fromHex("0203020402050206") + QByteArray::fromHex("0200").repeated(9) +
                          QByteArray::fromHex("02010202") + QByteArray::fromHex("0200").repeated(7) + '\0';
    QCOMPARE(file.readAll().toHex(' '), expected.toHex(' '));
    QCOMPARE(readUserLayouts(path), QList<TLabelLayoutRecord>{mine});
    QVERIFY(readUserLayouts(dir.filePath(QStringLiteral("missing.LLO"))).isEmpty());
}

// A plain file named blocked stands where a folder is needed. Saving must throw FilerError and
// leave that file's content as it was.
void TestPeerStocks::unwritablePlaceThrows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file where the folder should be: nothing can be created under it.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("blocked")), "x"));
    TLabelLayoutRecord mine = TestLayout::grid(1, 1).named("Mine");
    QVERIFY_THROWS_EXCEPTION(FilerError,
                             saveUserLayouts(dir.filePath(QStringLiteral("blocked/QMKUSER.LLO")), {mine}));
    QFile blocked(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocked.open(QIODevice::ReadOnly));
    QCOMPARE(blocked.readAll(), QByteArray("x"));
}

void TestPeerStocks::damagedUserFileIsKeptBeforeItIsRewritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    TLabelLayoutRecord mine = TestLayout::grid(2, 2)
                                  .named("Mine")
                                  .label(1000, 1000)
                                  .pitch(2000, 2000)
                                  .margins(500, 500)
                                  .page(8500, 11000)
                                  .free(60, 40, 940, 960);
    saveUserLayouts(path, {mine});
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    // The appended bytes start a second layout and end partway through it, so the file holds one
    // whole layout and then a broken one.
    file.write("\x01\x06\x05Other\x02");  // a second layout cut short
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();

    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, path, PeerStocks::Places{});
    // Reading keeps the complete first layout and drops the broken one.
    QCOMPARE(stocks.userLayouts(), QList<TLabelLayoutRecord>{mine});
    // Listing writes nothing; the save that replaces the file keeps it first.
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged")));
    // Only this save, which replaces the damaged file, first copies the old bytes to the .damaged
    // file; the copy must equal them byte for byte.
    saveUserLayouts(path, stocks.userLayouts());
    QFile copy(path + QStringLiteral(".damaged"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), damaged);

    // A file this program wrote is complete and is not copied.
    bool complete = false;
    saveUserLayouts(path, {mine});
    // readUserLayouts reports through its optional pointer whether the whole file was read; after
    // a clean save it must be true.
    QCOMPARE(readUserLayouts(path, &complete), QList<TLabelLayoutRecord>{mine});
    QVERIFY(complete);
}

// The gLabels reader stops at 20000 stocks per file. Exactly 20000 are read with no error; 20001
// keep the first 20000 and report the limit.
void TestPeerStocks::stockLimitPerFile_data() {
    QTest::addColumn<int>("templates");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("error");
    QTest::newRow("exactly the limit is read whole") << 20000 << 20000 << QString();
    QTest::newRow("one more stops at the limit") << 20001 << 20000 << "more than 20000 stocks";
}

void TestPeerStocks::stockLimitPerFile() {
    QFETCH(int, templates);
    QFETCH(int, read);
    QFETCH(QString, error);
    QByteArray body;
    // Each template has its own part number, P0, P1 and so on, and otherwise the same small 2 x 2
    // A4 layout.
    for (int i = 0; i < templates; ++i)
        body += "<Template brand=\"A\" part=\"P" + QByteArray::number(i) +
                "\" size=\"A4\"><Label-rectangle id=\"0\" width=\"1in\" height=\"1in\"><Layout nx=\"2\" "
                "ny=\"2\" x0=\"1in\" y0=\"1in\" dx=\"2in\" dy=\"2in\"/></Label-rectangle></Template>\n";
    const PeerStocks::ReadResult result = readGLabels(gLabelsFile(body));
    QCOMPARE(result.stocks.size(), read);
    QCOMPARE(result.error, error);
}

void TestPeerStocks::repeatedNamesNumbered() {
    // Stocks of one name numbered in turn, past a number another stock already has.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("templates")));
    QByteArray body;
    // Six identical templates give six stocks that would share one name.
    for (int i = 0; i < 6; ++i)
        body +=
            "<Template brand=\"A\" part=\"P\" size=\"A4\" _description=\"Same\"><Label-rectangle id=\"0\" "
            "width=\"1in\" height=\"1in\"><Layout nx=\"2\" ny=\"2\" x0=\"1in\" y0=\"1in\" dx=\"2in\" "
            "dy=\"2in\"/></Label-rectangle></Template>\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("templates/a-templates.xml")), gLabelsFile(body)));
    PeerStocks::Places places;
    places.gLabelsFolders = {dir.filePath(QStringLiteral("templates"))};
    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, QString(), places);
    QList<QByteArray> names;
    for (const LabelStock &stock : stocks.stocks())
        if (stock.source == StockSource::GLabels)
            names.append(stock.layout.Description);
    QCOMPARE(names.size(), 6);
    QSet<QByteArray> unique(names.begin(), names.end());
    QCOMPARE(unique.size(), 6);
    // The first stock keeps the plain name; each later copy, counting from 1, ends in " (k)", from
    // (2) to (6) in file order.
    for (int i = 1; i < 6; ++i)
        QCOMPARE(names[i], names[0] + " (" + QByteArray::number(i + 1) + ')');
}

// QTEST_GUILESS_MAIN builds a main that runs this class without a GUI application, and the moc
// include supplies the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_GUILESS_MAIN(TestPeerStocks)
#include "tst_peerstocks.moc"
