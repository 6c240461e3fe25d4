// The alignment sheet measured on its PDF: every label's solid outline and dashed writable area
// at the layout's places, the four scales with their ticks every 0.01 inch and numbers every
// 0.05 with 0 on the printed edge, all moved by the print adjustments as the labels' text is;
// the instructions in the free margin.
#include "sheet/AlignmentSheet.h"
#include "sheet/PagePrinting.h"

#include "PdfRaster.h"
#include "PdfWords.h"
#include "TestLayouts.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double kDpi = 600;  // rendering resolution: a pixel is 1/600 inch
// A position measured on the rendering may be off by the PDF's own 1/1200 inch rounding and the
// half pixel of a line's centre.
constexpr double kToleranceInch = 0.0022;

// 3 × 10 labels with margins wide enough for every scale to lie on the paper.
TLabelLayoutRecord grid3x10() {
    return TestLayout::grid(3, 10)
        .named("Test 3 x 10")
        .label(2500, 900)
        .pitch(2600, 1000)
        .margins(400, 500)
        .page(8500, 11000)
        .free(100, 50, 2400, 850)
        .paper(0);
}

struct Corner {
    double left, top;  // inches
};

// Where a label's top-left corner must print: the margin plus whole steps of the pitch, each
// moved by its adjustment, as the PDF's 1200 dots per inch place them: the margin and the step are
// each cut to whole dots, and the step is then repeated (a 0.992 inch step is 1190 dots, not
// 1190.4, which over 9 rows is 0.003 inch).
Corner expectedCorner(const TLabelLayoutRecord &l, const PrintOffsets &o, int column, int row) {
    auto dots = [](int thou) { return thou * 1200 / 1000; };
    return {
        (dots(l.LeftMargin + o.LeftMarginNudge) + column * dots(l.HorizontalPitch + o.HorizontalSpacing)) /
            1200.0,
        (dots(l.TopMargin + o.TopMarginNudge) + row * dots(l.VerticalPitch + o.VerticalSpacing)) / 1200.0};
}

QString describe(const QList<double> &values) {
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 4);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

class TestAlignmentSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void scalesAndOutlinesWhereTheLabelsPrint_data();
    void scalesAndOutlinesWhereTheLabelsPrint();
    void numbersReadOutwardFromTheEdge();
    void instructionsInTheFreeMargin();
    void unusablePaperIsAnError();

private:
    QString pdfOf(const TLabelLayoutRecord &layout, const PrintOffsets &offsets, const QString &name);
    // Checks one scale: zero is the printed edge's point (inches) the scale crosses; along x for
    // a scale across a left edge, along y across a top edge.
    void checkScale(const QString &pdf, QPointF zero, bool horizontal, const QString &what);
    QTemporaryDir m_dir;
};

QString TestAlignmentSheet::pdfOf(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                  const QString &name) {
    const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
    exportAlignmentPdf(path, layout, offsets);
    return path;
}

void TestAlignmentSheet::checkScale(const QString &pdf, QPointF zero, bool horizontal, const QString &what) {
    // Along the scale ±0.21 inch; across it from above (left of) the ticks to below (right of)
    // the line.
    const QRectF region = horizontal ? QRectF(zero.x() - 0.21, zero.y() - 0.07, 0.42, 0.17)
                                     : QRectF(zero.x() - 0.07, zero.y() - 0.21, 0.17, 0.42);
    const PdfRaster r = renderPdfRegion(pdf, 1, kDpi, region);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    auto ticksAcross = [&](double acrossInch) {
        // The runs along the scale, at a distance from the scale's line (- toward the ticks).
        const bool alongRow = horizontal;
        const int at = horizontal ? r.row(zero.y() + acrossInch) : r.column(zero.x() + acrossInch);
        QList<double> inches;
        for (double px : darkRuns(r.image, alongRow, at))
            inches << (horizontal ? r.xInches(px) : r.yInches(px));
        return inches;
    };
    const double zeroAlong = horizontal ? zero.x() : zero.y();

    // Every tick, 0.015 inch off the line: 41 of them, 0.01 inch apart, the middle one on the edge.
    const QList<double> all = ticksAcross(-0.015);
    QVERIFY2(all.size() == 41,
             qPrintable(QStringLiteral("%1: %2 ticks at %3").arg(what).arg(all.size()).arg(describe(all))));
    for (int k = -20; k <= 20; ++k) {
        const double expected = zeroAlong + k / 100.0;
        QVERIFY2(qAbs(all[k + 20] - expected) <= kToleranceInch,
                 qPrintable(QStringLiteral("%1: tick %2 at %3, expected %4")
                                .arg(what)
                                .arg(k)
                                .arg(all[k + 20], 0, 'f', 4)
                                .arg(expected, 0, 'f', 4)));
    }
    // Further out only the numbered ticks, every 0.05 inch.
    const QList<double> numbered = ticksAcross(-0.04);
    QVERIFY2(numbered.size() == 9,
             qPrintable(QStringLiteral("%1: numbered ticks %2").arg(what, describe(numbered))));
    for (int j = 0; j < 9; ++j)
        QVERIFY2(qAbs(numbered[j] - (zeroAlong + (j - 4) * 0.05)) <= kToleranceInch,
                 qPrintable(QStringLiteral("%1: numbered tick %2 at %3").arg(what).arg(j).arg(numbered[j])));
    // On the far side of the line, the 0 tick alone points at the edge.
    QList<double> pointer;
    for (double at : ticksAcross(0.05))
        if (qAbs(at - zeroAlong) < 0.03)
            pointer << at;
    QVERIFY2(pointer.size() == 1 && qAbs(pointer[0] - zeroAlong) <= kToleranceInch,
             qPrintable(QStringLiteral("%1: edge pointer at %2").arg(what, describe(pointer))));
}

void TestAlignmentSheet::scalesAndOutlinesWhereTheLabelsPrint_data() {
    QTest::addColumn<PrintOffsets>("offsets");
    QTest::newRow("no adjustments") << PrintOffsets{};
    QTest::newRow("margin nudges move every label") << PrintOffsets{30, -20, 0, 0};
    QTest::newRow("spacings grow across and down") << PrintOffsets{0, 0, 10, -5};
    QTest::newRow("all four") << PrintOffsets{-40, 50, -8, 12};
}

void TestAlignmentSheet::scalesAndOutlinesWhereTheLabelsPrint() {
    QFETCH(PrintOffsets, offsets);
    const TLabelLayoutRecord layout = grid3x10();
    const QString pdf =
        pdfOf(layout, offsets, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    const double width = layout.LabelWidth / 1000.0;
    const double height = layout.LabelHeight / 1000.0;

    // The scales at the first label and the last, crossing the left edge half way down and the
    // top edge half way across.
    const Corner first = expectedCorner(layout, offsets, 0, 0);
    const Corner last = expectedCorner(layout, offsets, 2, 9);
    checkScale(pdf, QPointF(first.left, first.top + height / 2), true,
               QStringLiteral("first label, left edge"));
    checkScale(pdf, QPointF(first.left + width / 2, first.top), false,
               QStringLiteral("first label, top edge"));
    checkScale(pdf, QPointF(last.left, last.top + height / 2), true, QStringLiteral("last label, left edge"));
    checkScale(pdf, QPointF(last.left + width / 2, last.top), false, QStringLiteral("last label, top edge"));
    if (QTest::currentTestFailed())
        return;

    // Every label's outline: a row through each row of labels a quarter inch below its top
    // crosses the left and right edges of its three labels (and dashes between them).
    for (int row = 0; row < 10; ++row) {
        const double y = expectedCorner(layout, offsets, 0, row).top + 0.25;
        const PdfRaster r = renderPdfRegion(pdf, 1, kDpi, QRectF(0, y, 8.5, 1.0 / kDpi));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QList<double> crossings;
        for (double px : darkRuns(r.image, true, 0))
            crossings << r.xInches(px);
        for (int column = 0; column < 3; ++column) {
            const double left = expectedCorner(layout, offsets, column, row).left;
            for (double edge : {left, left + width}) {
                const bool found = std::any_of(crossings.cbegin(), crossings.cend(),
                                               [&](double x) { return qAbs(x - edge) <= kToleranceInch; });
                QVERIFY2(found, qPrintable(QStringLiteral("row %1, column %2: no edge at %3 among %4")
                                               .arg(row)
                                               .arg(column)
                                               .arg(edge)
                                               .arg(describe(crossings))));
            }
        }
    }
}

// The numbers read 20 15 10 5 0 5 10 15 20 along a scale, each at its tick; the outline is solid
// and the writable area dashed.
void TestAlignmentSheet::numbersReadOutwardFromTheEdge() {
    const TLabelLayoutRecord layout = grid3x10();
    const QString pdf = pdfOf(layout, PrintOffsets{}, QStringLiteral("numbers"));
    const PdfText text = readPdfWords(pdf);
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.pages.size(), 1);
    QCOMPARE(text.pages[0].toSize(), QSize(612, 792));  // the layout's Letter paper

    // Around the first label's left-edge scale (points): the numbers in order along it.
    const QPointF zero(400 * 0.072, (500 + 450) * 0.072);
    QList<PdfWord> numbers;
    for (const PdfWord &word : text.wordsOnPage(1)) {
        bool isNumber = false;
        word.text.toInt(&isNumber);
        if (isNumber && qAbs(word.box.center().x() - zero.x()) < 0.24 * 72 &&
            qAbs(word.box.center().y() - zero.y()) < 0.15 * 72)
            numbers << word;
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.box.center().x() < b.box.center().x(); });
    QStringList read;
    for (const PdfWord &word : numbers)
        read << word.text;
    QCOMPARE(read.join(QLatin1Char(' ')), QStringLiteral("20 15 10 5 0 5 10 15 20"));
    // Each number stands at its tick: 0.05 inch apart, 0 on the edge.
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QVERIFY2(qAbs(numbers[i].box.center().x() - (zero.x() + (i - 4) * 0.05 * 72)) < 1.0,
                 qPrintable(numbers[i].text));

    // Along label 2's left edge (no scale there) nearly every dot is ink; along its writable
    // area's left side the ink breaks again and again.
    const double labelLeft = (400 + 2600) / 1000.0;
    const double writableLeft = labelLeft + 0.1;
    const PdfRaster r = renderPdfRegion(pdf, 1, kDpi, QRectF(labelLeft - 0.02, 0.55, 0.15, 0.8));
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(darkShare(r.image, false, r.column(labelLeft)) > 0.97);
    const int dashColumn = r.column(writableLeft);
    const double dashShare = darkShare(r.image, false, dashColumn);
    QVERIFY2(dashShare > 0.4 && dashShare < 0.8, qPrintable(QString::number(dashShare)));
    QVERIFY(darkRuns(r.image, false, dashColumn).size() >= 6);
}

void TestAlignmentSheet::instructionsInTheFreeMargin() {
    const TLabelLayoutRecord layout = grid3x10();
    const QString pdf = pdfOf(layout, PrintOffsets{12, -7, 0, 3}, QStringLiteral("instructions"));
    const PdfText text = readPdfWords(pdf);
    QVERIFY2(text.ok, qPrintable(text.error));
    // The labels take 0.5 to 10.4 inches down the page: the text lies above or below them, and
    // names the layout and the adjustments the sheet was printed with.
    QStringList words;
    for (const PdfWord &word : text.wordsOnPage(1)) {
        const double y = word.box.center().y() / 72;
        if (y < 0.5 || y > 10.4)
            words << word.text;
    }
    const QString said = words.join(QLatin1Char(' '));
    QVERIFY2(said.contains(QStringLiteral("Alignment sheet: Test 3 x 10")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("top +12, left -7, vertical spacing 0, horizontal spacing +3")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Calibrate from Sheet")), qPrintable(said));

    // A full-sheet label leaves no margin: the text goes inside the label, within a quarter inch
    // of no paper edge and clear of the scale on the label's top edge.
    const TLabelLayoutRecord full = TestLayout::grid(1, 1)
                                        .named("Full")
                                        .label(8500, 11000)
                                        .pitch(8500, 11000)
                                        .page(8500, 11000)
                                        .free(50, 50, 8450, 10950);
    const PdfText inside = readPdfWords(pdfOf(full, PrintOffsets{}, QStringLiteral("full")));
    QVERIFY2(inside.ok, qPrintable(inside.error));
    QStringList found;
    for (const PdfWord &word : inside.wordsOnPage(1)) {
        if (word.text.toInt() != 0 || word.text == QLatin1String("0") || word.text.size() == 1)
            continue;  // the scales' numbers and signs
        found << word.text;
        const QRectF inches(word.box.topLeft() / 72, word.box.size() / 72);
        QVERIFY2(inches.left() >= 0.17 && inches.right() <= 8.5 - 0.17 && inches.top() >= 0.17,
                 qPrintable(word.text));
        QVERIFY2(inches.left() > 4.25 + 0.1 || inches.right() < 4.25 - 0.1 || inches.top() > 0.3,
                 qPrintable(QStringLiteral("%1 on the top scale").arg(word.text)));
    }
    QVERIFY2(found.join(QLatin1Char(' ')).contains(QStringLiteral("Alignment sheet: Full")),
             qPrintable(found.join(QLatin1Char(' '))));
}

void TestAlignmentSheet::unusablePaperIsAnError() {
    TLabelLayoutRecord layout = grid3x10();
    layout.PaperSize = 9;  // a custom size...
    layout.PageWidth = 0;  // ...of no width
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(PrintError, exportAlignmentPdf(out, layout, PrintOffsets{}));
    const QString path = m_dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("earlier");
    }
    QVERIFY_THROWS_EXCEPTION(PrintError, exportAlignmentPdf(path, layout, PrintOffsets{}));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
}

QTEST_MAIN(TestAlignmentSheet)
#include "tst_alignmentsheet.moc"
