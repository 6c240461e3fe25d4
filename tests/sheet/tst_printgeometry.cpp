// Print rectangles as arithmetic: one truncation per offset sum, spacing growing with the column
// and row index, gutters, the printer's physical offsets and the tenth-inch bottom extension.
#include "sheet/PrintGeometry.h"

#include "TestLayouts.h"

#include <QTest>
#include <limits>

using namespace PrintGeometry;

namespace {

// 3 × 10 sheet of 2.625" × 1" labels on Letter, writable area inset by an eighth of an inch.
TLabelLayoutRecord addressSheet() {
    // At 600 dpi this gives a column step of T(2750) = 1650 dots and a row step of T(1000) = 600.
    // The first label starts T(188) = 112 across and T(500) = 300 down. Its writable area runs
    // from 75 to 1500 across and from 75 to 525 down.
    return TestLayout::grid(3, 10)
        .label(2625, 1000)
        .pitch(2750, 1000)
        .margins(188, 500)
        .page(8500, 11000)
        .free(125, 125, 2500, 875);
}

// Takes the layout by value and returns the changed copy, so the caller's layout keeps its
// gutters.
TLabelLayoutRecord withGutters(TLabelLayoutRecord layout, int horizontal, int vertical) {
    layout.HorizontalGutter = horizontal;
    layout.VerticalGutter = vertical;
    return layout;
}

// n is the 1-based label number, turned into the 0-based index of the result. The same dpi is used
// across and down, and with the defaults there are no offsets and the physical offset is (0, 0).
PrintRect rectOf(const TLabelLayoutRecord &layout, int n, int dpi, PrintOffsets offsets = {},
                 QPoint physical = {}) {
    return DeterminePrintRectangles(layout, offsets, dpi, dpi, physical).at(std::size_t(n - 1));
}

}  // namespace

// Checks the thousandths-to-dots conversion T and the rectangles DeterminePrintRectangles returns
// for spacing, nudges, gutters, physical offsets, mixed resolutions, label count and extreme
// inputs.
class TestPrintGeometry : public QObject {
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
    void noOffsetsGiveTheLayoutLessPhysicalOffsets();
    void offsetAddedBeforeItsOneTruncation();
    void spacingGrowsWithTheIndex_data();
    void spacingGrowsWithTheIndex();
    void marginNudgesMoveEveryLabelAlike();
    void gutterColumnsAndRows_data();
    void gutterColumnsAndRows();
    void bottomReachesATenthBelow_data();
    void bottomReachesATenthBelow();
    void differentResolutionsAcrossAndDown();
    void countAndOrder();
    void hostileValuesStayBounded();
};

// Each row expects thou × dpi / 1000, truncated toward zero. For example, 252 × 600 = 151200 gives
// 151, and 251 × 600 = 150600 gives 150.
void TestPrintGeometry::conversion_data() {
    QTest::addColumn<int>("thou");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("dots");
    QTest::newRow("an inch") << 1000 << 600 << 600;
    QTest::newRow("2625 at 600") << 2625 << 600 << 1575;
    QTest::newRow("a thousandth is below a dot") << 1 << 600 << 0;
    QTest::newRow("negative truncates toward zero") << -10 << 600 << -6;
    QTest::newRow("252 at 600") << 252 << 600 << 151;
    QTest::newRow("251 at 600") << 251 << 600 << 150;
}

void TestPrintGeometry::conversion() {
    QFETCH(int, thou);
    QFETCH(int, dpi);
    QFETCH(int, dots);
    QCOMPARE(T(thou, dpi), dots);
}

void TestPrintGeometry::noOffsetsGiveTheLayoutLessPhysicalOffsets() {
    // Label 5: row 1, column 1 at 600 dpi; printable area 100 dots across and 50 down from the
    // paper's corner.
    const PrintRect r = rectOf(addressSheet(), 5, 600, {}, QPoint(100, 50));
    // Computing T(2750) + T(188) gives the same 1762 as the single sum T(2938) = 1762.8 truncated.
    const int x = 1650 + T(188, 600) - 100;  // column step T(2750) + first left T(188)
    const int y = 600 + 300 - 50;            // row step T(1000) + first top T(500)
    // The free offsets T(125) = 75 and T(2500) = 1500 apply across, and 75 and T(875) = 525 apply
    // down. The bottom then reaches a further tenth of an inch, 60 dots.
    QCOMPARE(r, (PrintRect{x + 75, y + 75, x + 1500, y + 525 + 60}));
}

// The free offsets are zeroed so that Left and Top equal the converted margin alone.
void TestPrintGeometry::offsetAddedBeforeItsOneTruncation() {
    TLabelLayoutRecord layout = addressSheet();
    layout.LeftMargin = 251;
    layout.TopMargin = 251;
    layout.FreeLeft = 0;
    layout.FreeTop = 0;
    PrintOffsets offsets;
    offsets.LeftMarginNudge = 1;
    offsets.TopMarginNudge = 1;
    const PrintRect r = rectOf(layout, 1, 600, offsets);
    // T(252, 600) = 151, where T(251, 600) + T(1, 600) would be 150.
    QCOMPARE(r.Left, 151);
    QCOMPARE(r.Top, 151);
}

// Rows pair a zero-based column index with its expected shift in dots. T(2755) = 1653 exactly, so
// column c moves 3c dots.
void TestPrintGeometry::spacingGrowsWithTheIndex_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("shift");
    // +5 on a 2750 pitch at 600 dpi: step T(2755) = 1653 instead of 1650.
    QTest::newRow("first column stays") << 0 << 0;
    QTest::newRow("second column moves 3 dots") << 1 << 3;
    QTest::newRow("third column moves 6 dots") << 2 << 6;
}

void TestPrintGeometry::spacingGrowsWithTheIndex() {
    QFETCH(int, column);
    QFETCH(int, shift);
    PrintOffsets offsets;
    offsets.HorizontalSpacing = 5;
    offsets.VerticalSpacing = 5;
    const TLabelLayoutRecord layout = addressSheet();
    // With 3 across, columns 0, 1 and 2 give labels 1, 5 and 9, each in the row of the same index.
    const int n = column * layout.NumberAcross + column + 1;  // row = column, on the diagonal
    const PrintRect plain = rectOf(layout, n, 600);
    const PrintRect spaced = rectOf(layout, n, 600, offsets);
    // Left and Right move together, so the width is unchanged.
    QCOMPARE(spaced.Left - plain.Left, shift);
    QCOMPARE(spaced.Right - plain.Right, shift);
    // Row pitch 1000 + 5 at 600 dpi: T(1005) = 603, so row r moves 3r dots down.
    QCOMPARE(spaced.Top - plain.Top, shift);
}

// Both nudges are single-sum conversions of margin plus nudge. The checks run over all 30 labels,
// and each label must move by the same amount and keep its size.
void TestPrintGeometry::marginNudgesMoveEveryLabelAlike() {
    PrintOffsets offsets;
    offsets.TopMarginNudge = -10;   // T(490) - T(500) = 294 - 300
    offsets.LeftMarginNudge = 100;  // T(288) - T(188) = 172 - 112
    const auto plain = DeterminePrintRectangles(addressSheet(), {}, 600, 600, {});
    const auto nudged = DeterminePrintRectangles(addressSheet(), offsets, 600, 600, {});
    QCOMPARE(nudged.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        QCOMPARE(nudged[i].Left - plain[i].Left, 60);
        QCOMPARE(nudged[i].Top - plain[i].Top, -6);
        QCOMPARE(nudged[i].width(), plain[i].width());
        QCOMPARE(nudged[i].height(), plain[i].height());
    }
}

// The flags give, per zero-based column, whether a gutter of T(100) = 60 dots is expected. With
// one across, even the only column moves, while zero and negative gutters move none.
void TestPrintGeometry::gutterColumnsAndRows_data() {
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("gutter");
    QTest::addColumn<QList<bool>>("shifted");  // per column (and per row, same count down)
    QTest::newRow("3 across: columns 2 and 3") << 3 << 100 << QList<bool>{false, true, true};
    QTest::newRow("2 across: column 2 only") << 2 << 100 << QList<bool>{false, true};
    QTest::newRow("1 across: the single column") << 1 << 100 << QList<bool>{true};
    QTest::newRow("gutter 0 moves nothing") << 3 << 0 << QList<bool>{false, false, false};
    QTest::newRow("negative gutter moves nothing") << 3 << -100 << QList<bool>{false, false, false};
}

// NumberDown is set equal to NumberAcross so that one flag list checks the first row's labels and
// the first column's labels.
void TestPrintGeometry::gutterColumnsAndRows() {
    QFETCH(int, across);
    QFETCH(int, gutter);
    QFETCH(QList<bool>, shifted);
    TLabelLayoutRecord layout = addressSheet();
    layout.NumberAcross = across;
    layout.NumberDown = across;  // the same rule down the page
    const auto plain = DeterminePrintRectangles(layout, {}, 600, 600, {});
    const auto gapped = DeterminePrintRectangles(withGutters(layout, gutter, gutter), {}, 600, 600, {});
    const int gap = T(gutter, 600);
    for (int i = 0; i < across; ++i) {
        const std::size_t columnLabel = std::size_t(i);                     // row 0, column i
        // Index i × across is the first label of row i.
        const std::size_t rowLabel = std::size_t(i) * std::size_t(across);  // row i, column 0
        QCOMPARE(gapped[columnLabel].Left - plain[columnLabel].Left, shifted[i] ? gap : 0);
        QCOMPARE(gapped[rowLabel].Top - plain[rowLabel].Top, shifted[i] ? gap : 0);
    }
}

// The extension is dpi / 10 in integer division, so 95 dpi gives 9, not 9.5.
void TestPrintGeometry::bottomReachesATenthBelow_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("extension");
    QTest::newRow("600 dpi: 60 dots") << 600 << 60;
    QTest::newRow("300 dpi: 30 dots") << 300 << 30;
    QTest::newRow("1200 dpi: 120 dots") << 1200 << 120;
    QTest::newRow("95 dpi: 9 dots, integer division") << 95 << 9;
}

void TestPrintGeometry::bottomReachesATenthBelow() {
    QFETCH(int, dpi);
    QFETCH(int, extension);
    const TLabelLayoutRecord layout = addressSheet();
    const PrintRect r = rectOf(layout, 1, dpi);
    // The label's own top edge plus its writable bottom is subtracted, leaving only the extension.
    QCOMPARE(r.Bottom - (T(layout.TopMargin, dpi) + T(layout.FreeBottom, dpi)), extension);
    // No matching extension is expected on the right edge.
    QCOMPARE(r.Right - (T(layout.LeftMargin, dpi) + T(layout.FreeRight, dpi)), 0);
}

// The horizontal resolution is 300 and the vertical resolution is 600.
void TestPrintGeometry::differentResolutionsAcrossAndDown() {
    const auto rects = DeterminePrintRectangles(addressSheet(), {}, 300, 600, {});
    // Label 2: column 1 converted at 300 across, row 0 at 600 down.
    QCOMPARE(rects[1], (PrintRect{825 + 56 + 37, 300 + 75, 825 + 56 + 750, 300 + 525 + 60}));
}

void TestPrintGeometry::countAndOrder() {
    TLabelLayoutRecord layout = addressSheet();
    const auto rects = DeterminePrintRectangles(layout, {}, 600, 600, {});
    QCOMPARE(rects.size(), std::size_t(30));
    // Row by row, left to right: label 4 starts the second row.
    QCOMPARE(rects[3].Left, rects[0].Left);
    // Label 4 is one row step, T(1000) = 600 dots, below label 1, in the same column.
    QCOMPARE(rects[3].Top - rects[0].Top, 600);
    QCOMPARE(rects[1].Top, rects[0].Top);
    layout.NumberAcross = 20;
    layout.NumberDown = 20;  // 400 labels: the table holds the page's 200
    // A 20 × 20 grid asks for 400 labels, but only 200 come back.
    QCOMPARE(DeterminePrintRectangles(layout, {}, 600, 600, {}).size(), std::size_t(200));
    layout.NumberAcross = 0;
    // A grid with zero columns yields no rectangles at all.
    QVERIFY(DeterminePrintRectangles(layout, {}, 600, 600, {}).empty());
}

// Combines limit values in the layout, the offsets and the physical offset at 1200 dpi. Every
// coordinate returned must lie within ±kCoordinateLimit.
void TestPrintGeometry::hostileValuesStayBounded() {
    TLabelLayoutRecord layout = addressSheet();
    layout.HorizontalPitch = std::numeric_limits<std::int32_t>::max();
    layout.LeftMargin = std::numeric_limits<std::int32_t>::min();
    layout.FreeBottom = std::numeric_limits<std::int32_t>::max();
    PrintOffsets offsets;
    offsets.HorizontalSpacing = std::numeric_limits<int>::max();
    offsets.LeftMarginNudge = std::numeric_limits<int>::min();
    for (const PrintRect &r : DeterminePrintRectangles(layout, offsets, 1200, 1200, QPoint(-5, 5))) {
        for (int v : {r.Left, r.Top, r.Right, r.Bottom}) {
            QVERIFY(v >= -kCoordinateLimit);
            QVERIFY(v <= kCoordinateLimit);
        }
    }
}

// The applicationless main needs no QApplication, which suits these pure arithmetic tests.
QTEST_APPLESS_MAIN(TestPrintGeometry)
#include "tst_printgeometry.moc"
