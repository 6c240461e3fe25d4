// Roll labels told from their geometry, and turned long side across.
#include "sheet/RollLabel.h"

#include <QTest>

namespace {
// label w, h; pitch x, y; margin left, top; page w, h; across, down
TLabelLayoutRecord layout(QList<int> v) {
    // Fills the record from the ten numbers in the order the comment above gives. The free area is
    // then set inside the label by fixed amounts: 60 in from the left, 40 from the top, 70 from
    // the right and 50 from the bottom. For a 1100 x 3500 label that gives FreeRight 1030 and
    // FreeBottom 3450.
    TLabelLayoutRecord r;
    r.LabelWidth = v[0];
    r.LabelHeight = v[1];
    r.HorizontalPitch = v[2];
    r.VerticalPitch = v[3];
    r.LeftMargin = v[4];
    r.TopMargin = v[5];
    r.PageWidth = v[6];
    r.PageHeight = v[7];
    r.NumberAcross = v[8];
    r.NumberDown = v[9];
    r.FreeLeft = 60;
    r.FreeTop = 40;
    r.FreeRight = r.LabelWidth - 70;
    r.FreeBottom = r.LabelHeight - 50;
    return r;
}
}  // namespace

class TestRollLabel : public QObject {
    Q_OBJECT
private slots:
    void recognised_data();
    void recognised();
    void turnedLongSideAcross();
};

// Each row gives the ten layout numbers and whether isRollLabel should accept them. One label per
// page whose page matches the label, or the label with its gap, counts as a roll. A larger page,
// an offset label, a full Letter sheet, two labels a page and an all-zero layout do not.
void TestRollLabel::recognised_data() {
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<bool>("roll");
    QTest::newRow("gLabels DYMO 99010, page is the label")
        << QList<int>{1102, 3504, 1102, 3504, 0, 0, 1102, 3504, 1, 1} << true;
    QTest::newRow("Brother DK-1201, no pitch of its own")
        << QList<int>{1139, 3542, 1139, 3542, 0, 0, 1139, 3542, 1, 1} << true;
    QTest::newRow("landscape address roll")
        << QList<int>{3500, 1100, 3500, 1100, 0, 0, 3500, 1100, 1, 1} << true;
    QTest::newRow("label with its gap around it")
        << QList<int>{1100, 3500, 1100, 3625, 0, 62, 1100, 3625, 1, 1} << true;
    // The page is 2 and 4 short of the label here and is still taken as a roll, so small
    // differences are allowed.
    QTest::newRow("page rounded a hair short")
        << QList<int>{1102, 3504, 1102, 3504, 0, 0, 1100, 3500, 1, 1} << true;
    // Here the page is 200 taller than both the label and its pitch, which is too much to be a
    // roll.
    QTest::newRow("page larger than label and gap")
        << QList<int>{1100, 3500, 1100, 3500, 0, 0, 1100, 3700, 1, 1} << false;
    QTest::newRow("label off to one side of the page")
        << QList<int>{1100, 3500, 1100, 3625, 0, 200, 1100, 3700, 1, 1} << false;
    QTest::newRow("full sheet on Letter")
        << QList<int>{8500, 11000, 8500, 11000, 0, 0, 8500, 11000, 1, 1} << false;
    QTest::newRow("two labels a page") << QList<int>{1100, 1750, 1100, 1750, 0, 0, 1100, 3500, 1, 2} << false;
    QTest::newRow("empty layout") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << false;
}

void TestRollLabel::recognised() {
    QFETCH(QList<int>, fields);
    QFETCH(bool, roll);
    QCOMPARE(RollLabel::isRollLabel(layout(fields)), roll);
}

void TestRollLabel::turnedLongSideAcross() {
    // A tall label, 1100 wide and 3500 high, with a vertical pitch of 3625 and a top margin of 62,
    // alone on a page the size of its pitch.
    const TLabelLayoutRecord upright = layout({1100, 3500, 1100, 3625, 0, 62, 1100, 3625, 1, 1});
    const TLabelLayoutRecord turned = RollLabel::longSideAcross(upright);
    // Turning swaps each horizontal value with its vertical one: width with height, horizontal
    // with vertical pitch, left with top margin, and page width with page height.
    QCOMPARE((QList<int>{turned.LabelWidth, turned.LabelHeight, turned.HorizontalPitch, turned.VerticalPitch,
                         turned.LeftMargin, turned.TopMargin, turned.PageWidth, turned.PageHeight}),
             (QList<int>{3500, 1100, 3625, 1100, 62, 0, 3625, 1100}));
    // The free area turns too. The old top inset of 40 becomes the left, the old left of 60
    // becomes the top, and the old FreeBottom 3450 and FreeRight 1030 become FreeRight and
    // FreeBottom.
    QCOMPARE((QList<int>{turned.FreeLeft, turned.FreeTop, turned.FreeRight, turned.FreeBottom}),
             (QList<int>{40, 60, 3450, 1030}));
    QVERIFY(RollLabel::isRollLabel(turned));
    // Turning a layout that is already wider than it is tall gives it back unchanged, so the call
    // can be repeated.
    QCOMPARE(RollLabel::longSideAcross(turned), turned);  // already long side across
    const TLabelLayoutRecord sheet = layout({2625, 1000, 2750, 1000, 188, 500, 8500, 11000, 3, 10});
    // A 3 across by 10 down sheet comes back unchanged.
    QCOMPARE(RollLabel::longSideAcross(sheet), sheet);
    const TLabelLayoutRecord tallSheet = layout({8500, 11000, 8500, 11000, 0, 0, 8500, 11000, 1, 1});
    // A full Letter sheet comes back unchanged, though it is taller than it is wide; the data
    // above shows it is not a roll.
    QCOMPARE(RollLabel::longSideAcross(tallSheet), tallSheet);
}

QTEST_GUILESS_MAIN(TestRollLabel)
#include "tst_rolllabel.moc"
