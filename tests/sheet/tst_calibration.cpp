// The four adjustments from the four readings of an alignment sheet: the first label's readings
// are the margin nudges, the growth to the last label divided over the columns and rows the
// spacings, all added to the adjustments the sheet was printed with.
#include "sheet/Calibration.h"

#include <QTest>

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void readingsGiveAdjustments_data();
    void readingsGiveAdjustments();
};

void TestCalibration::readingsGiveAdjustments_data() {
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<PrintOffsets>("printedWith");
    QTest::addColumn<AlignmentReadings>("readings");
    QTest::addColumn<PrintOffsets>("expected");
    QTest::addColumn<bool>("clamped");

    // PrintOffsets: top, left, vertical spacing, horizontal spacing (thousandths). Readings:
    // first across, first down, last across, last down (hundredths).
    //
    // 3 × 10 from no adjustments: the first label is 0.04" too far left of the real one and
    // 0.03" too low, so left +40, top -30. The last label reads 0.10" across: 0.06" more than the
    // first over 2 column steps, +30 a step; 0.06" down: 0.09" more over 9 row steps, +10 a step.
    QTest::newRow("3x10 from nothing") << 3 << 10 << PrintOffsets{} << AlignmentReadings{4, -3, 10, 6}
                                       << PrintOffsets{-30, 40, 10, 30} << false;
    // The same readings on a sheet printed with adjustments: they are what is still off.
    QTest::newRow("3x10 adds to what printed the sheet")
        << 3 << 10 << PrintOffsets{20, -15, -4, 7} << AlignmentReadings{4, -3, 10, 6}
        << PrintOffsets{-10, 25, 6, 37} << false;
    // Readings that agree at both labels: margins only, spacings untouched.
    QTest::newRow("3x10 shift only") << 3 << 10 << PrintOffsets{0, 0, 5, -5}
                                     << AlignmentReadings{-2, 7, -2, 7} << PrintOffsets{70, -20, 5, -5}
                                     << false;
    // Growth that does not divide evenly: 0.05" over 9 rows is 5.6, rounded to 6; -0.05" over 2
    // columns is -25; -0.01" over 9 rows -1.1 gives -1, over 2 columns -5. Halves go away from
    // zero: 0.01" over 4 columns is 2.5, giving 3, and -0.01" over 4 rows -2.5, giving -3.
    QTest::newRow("3x10 rounds to the nearest thousandth")
        << 3 << 10 << PrintOffsets{} << AlignmentReadings{0, 0, -5, 5} << PrintOffsets{0, 0, 6, -25} << false;
    QTest::newRow("3x10 rounds negative growth")
        << 3 << 10 << PrintOffsets{} << AlignmentReadings{0, 0, -1, -1} << PrintOffsets{0, 0, -1, -5}
        << false;
    QTest::newRow("5x5 rounds halves away from zero")
        << 5 << 5 << PrintOffsets{} << AlignmentReadings{0, 0, 1, -1} << PrintOffsets{0, 0, -3, 3} << false;
    // One column: no column step to measure, the horizontal spacing stays; rows still count.
    QTest::newRow("1x20 keeps the horizontal spacing")
        << 1 << 20 << PrintOffsets{0, 0, 0, 12} << AlignmentReadings{3, 1, 9, 20}
        << PrintOffsets{10, 30, 10, 12} << false;
    // One row: the vertical spacing stays.
    QTest::newRow("4x1 keeps the vertical spacing")
        << 4 << 1 << PrintOffsets{0, 0, -8, 0} << AlignmentReadings{-1, 2, 5, 15}
        << PrintOffsets{20, -10, -8, 20} << false;
    // A single label: margins only.
    QTest::newRow("1x1 margins only")
        << 1 << 1 << PrintOffsets{1, 2, 3, 4} << AlignmentReadings{5, 6, 20, -20}
        << PrintOffsets{61, 52, 3, 4} << false;
    // Beyond what the dialog can set: held at ±500 and said so.
    QTest::newRow("3x10 held at half an inch")
        << 3 << 10 << PrintOffsets{450, -480, 0, 490} << AlignmentReadings{-20, 20, 20, 20}
        << PrintOffsets{500, -500, 0, 500} << true;
}

void TestCalibration::readingsGiveAdjustments() {
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(PrintOffsets, printedWith);
    QFETCH(AlignmentReadings, readings);
    QFETCH(PrintOffsets, expected);
    QFETCH(bool, clamped);
    const CalibrationResult result = calibrateFromReadings(printedWith, readings, across, down);
    QCOMPARE(result.offsets.TopMarginNudge, expected.TopMarginNudge);
    QCOMPARE(result.offsets.LeftMarginNudge, expected.LeftMarginNudge);
    QCOMPARE(result.offsets.VerticalSpacing, expected.VerticalSpacing);
    QCOMPARE(result.offsets.HorizontalSpacing, expected.HorizontalSpacing);
    QCOMPARE(result.clamped, clamped);
}

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
