// Printing the page onto a paged device, checked on the PDF it produces: every label's words
// inside its print rectangle and its label, point sizes as chosen, copies as pages, the
// selection, the print offsets, whole lines only, paper sizes, fonts embedded once, and failures
// that end the job.
#include "richtext/RichText.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"

#include "PdfWords.h"
#include "TestLayouts.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kDpi = 1200;  // the PDF export's resolution
constexpr double kPointsPerDot = 72.0 / kDpi;
const QByteArray kAddressName = "Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)";

// The catalogue's 30-up address sheet: 3 × 10 labels of 2.625" × 1" on Letter.
TLabelLayoutRecord addressSheet() {
    return TestLayout::address30(kAddressName);
}

QString address(int n) {
    return QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n);
}

QString addressWords(int n) {
    return QString(address(n)).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

CharFormat pointSize(qreal points) {
    CharFormat format;
    format.family = QStringLiteral("Arial");
    format.halfPoints = int(points * 2);
    return format;
}

// A page on the layout with label n holding text(n), empty where text gives an empty string.
void fillPage(PageModel &page, const TLabelLayoutRecord &layout, const std::function<QString(int)> &text,
              qreal points = 10) {
    page.AddLayout(layout);
    page.ApplyLayout(layout.Description, false);
    for (int n = 1; n <= page.LabelsPerPage(); ++n) {
        const QString t = text(n);
        if (!t.isEmpty())
            page.LabelStorage(n)->setRtfText(RichText::fromPlainText(t, pointSize(points)));
    }
    page.PrintSelection.fill(true);
}

QRectF inPoints(const QRect &dots) {
    return QRectF(dots.x() * kPointsPerDot, dots.y() * kPointsPerDot, dots.width() * kPointsPerDot,
                  dots.height() * kPointsPerDot);
}

// Label n's outline on the page, in points (no gutters in these layouts).
QRectF labelOutline(const TLabelLayoutRecord &layout, int n) {
    const int row = (n - 1) / layout.NumberAcross;
    const int column = (n - 1) % layout.NumberAcross;
    const double left = (layout.LeftMargin + column * layout.HorizontalPitch) * 0.072;
    const double top = (layout.TopMargin + row * layout.VerticalPitch) * 0.072;
    return QRectF(left, top, layout.LabelWidth * 0.072, layout.LabelHeight * 0.072);
}

// The words on one page whose box lies inside area (a little slack for the box's rounding).
QStringList wordsInside(const PdfText &pdf, int page, const QRectF &area) {
    QStringList words;
    const QRectF slack = area.adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const PdfWord &word : pdf.wordsOnPage(page))
        if (slack.contains(word.box))
            words << word.text;
    return words;
}

PdfText exportAndRead(const QString &path, const PageModel &page, int copies) {
    PageRenderer renderer;
    exportPdf(path, renderer, page, copies);
    return readPdfWords(path);
}

// The first word's box of label n's text on a page.
QRectF firstWordBox(const PdfText &pdf, int page, const QString &word) {
    for (const PdfWord &w : pdf.wordsOnPage(page))
        if (w.text == word)
            return w.box;
    return {};
}

// A PDF writer whose device refuses every page after the first.
class RefusingWriter : public QPdfWriter {
public:
    explicit RefusingWriter(QIODevice *device) : QPdfWriter(device) {}
    bool newPage() override { return false; }
};

}  // namespace

class TestPagePrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyLineInsideItsLabel();
    void pointSizeOnPaper_data();
    void pointSizeOnPaper();
    void copiesAndSelection_data();
    void copiesAndSelection();
    void offsetsMoveTheText_data();
    void offsetsMoveTheText();
    void wholeLinesOnly();
    void paperSizes_data();
    void paperSizes();
    void paperMismatch_data();
    void paperMismatch();
    void fontsEmbeddedOnce();
    void failuresEndTheJob();

private:
    QTemporaryDir m_dir;
};

void TestPagePrinting::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing: scripts/setup.sh installs poppler-utils");
}

void TestPagePrinting::everyLineInsideItsLabel() {
    PageModel page;
    const TLabelLayoutRecord layout = addressSheet();
    fillPage(page, layout, address);
    const QString path = m_dir.filePath("thirty.pdf");
    const PdfText pdf = exportAndRead(path, page, 1);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(pdf.pages[0], QSizeF(612, 792));  // Letter
    QCOMPARE(pdf.words.size(), 30 * 9);

    const std::vector<PrintRect> rects = PrintGeometry::DeterminePrintRectangles(layout, {}, kDpi, kDpi, {});
    for (int n = 1; n <= 30; ++n) {
        const QString inRect = wordsInside(pdf, 1, inPoints(rects[std::size_t(n - 1)].toQRect())).join(' ');
        QCOMPARE(inRect, addressWords(n));
        QCOMPARE(wordsInside(pdf, 1, labelOutline(layout, n)).join(' '), addressWords(n));
    }
    // The text starts at the free area's corner, margin and free offset each converted once:
    // label 1 at T(188) + T(63) = 300 dots across and T(500) + T(40) = 648 down.
    const QRectF ada = firstWordBox(pdf, 1, "Ada");
    QCOMPARE(qRound(ada.left() * 1000), qRound(300 * kPointsPerDot * 1000));
    QCOMPARE(qRound(ada.top() * 100), qRound(648 * kPointsPerDot * 100));
}

void TestPagePrinting::pointSizeOnPaper_data() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("8 pt") << 8.0;
    QTest::newRow("10 pt") << 10.0;
    QTest::newRow("20 pt") << 20.0;
}

// A word printed from a label has the box of the same word set in that size by a plain painter
// on a 72-dpi PDF, where one unit is one point.
void TestPagePrinting::pointSizeOnPaper() {
    QFETCH(qreal, points);
    PageModel page;
    fillPage(
        page, addressSheet(), [](int n) { return n == 1 ? QStringLiteral("Lovelace") : QString(); }, points);
    const PdfText printed = exportAndRead(m_dir.filePath("size.pdf"), page, 1);
    QVERIFY2(printed.ok, qPrintable(printed.error));

    const QString referencePath = m_dir.filePath("reference.pdf");
    {
        QPdfWriter writer(referencePath);
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        painter.setFont(font);
        painter.drawText(QPointF(100, 100), QStringLiteral("Lovelace"));
    }
    const PdfText reference = readPdfWords(referencePath);
    QVERIFY2(reference.ok, qPrintable(reference.error));
    const QRectF got = firstWordBox(printed, 1, "Lovelace");
    const QRectF want = firstWordBox(reference, 1, "Lovelace");
    QVERIFY(!got.isEmpty());
    QVERIFY(!want.isEmpty());
    QVERIFY2(qAbs(got.height() - want.height()) < 0.05,
             qPrintable(QStringLiteral("height %1 against %2").arg(got.height()).arg(want.height())));
    QVERIFY2(qAbs(got.width() - want.width()) < want.width() * 0.02,
             qPrintable(QStringLiteral("width %1 against %2").arg(got.width()).arg(want.width())));
}

void TestPagePrinting::copiesAndSelection_data() {
    QTest::addColumn<QList<int>>("filled");    // labels with text
    QTest::addColumn<QList<int>>("selected");  // labels selected
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("printed");  // labels whose text is on every page
    QTest::newRow("all labels, 3 copies")
        << QList<int>{1, 2, 30} << QList<int>{} << 3 << QList<int>{1, 2, 30};
    QTest::newRow("subset of filled labels")
        << QList<int>{1, 2, 5, 30} << QList<int>{1, 5, 7} << 1 << QList<int>{1, 5};
    QTest::newRow("only empty labels: blank pages") << QList<int>{1} << QList<int>{2, 3} << 2 << QList<int>{};
}

void TestPagePrinting::copiesAndSelection() {
    QFETCH(QList<int>, filled);
    QFETCH(QList<int>, selected);
    QFETCH(int, copies);
    QFETCH(QList<int>, printed);
    PageModel page;
    const TLabelLayoutRecord layout = addressSheet();
    fillPage(page, layout, [&](int n) { return filled.contains(n) ? address(n) : QString(); });
    if (!selected.isEmpty()) {
        page.PrintSelection.fill(false);
        for (int n : selected)
            page.PrintSelection[std::size_t(n - 1)] = true;
    }
    const PdfText pdf = exportAndRead(m_dir.filePath("copies.pdf"), page, copies);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), copies);
    for (int p = 1; p <= copies; ++p) {
        QCOMPARE(pdf.wordsOnPage(p).size(), printed.size() * 9);
        for (int n : printed)
            QCOMPARE(wordsInside(pdf, p, labelOutline(layout, n)).join(' '), addressWords(n));
    }
}

void TestPagePrinting::offsetsMoveTheText_data() {
    QTest::addColumn<PrintOffsets>("offsets");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("dotsRight");  // at 1200 dpi
    QTest::addColumn<int>("dotsDown");
    // Top nudge +100: T(600) - T(500) = 120 dots down for every label.
    QTest::newRow("top nudge, first label") << PrintOffsets{100, 0, 0, 0} << 1 << 0 << 120;
    QTest::newRow("top nudge, last label") << PrintOffsets{100, 0, 0, 0} << 30 << 0 << 120;
    // Left nudge -50: T(138) - T(188) = 165 - 225.
    QTest::newRow("left nudge") << PrintOffsets{0, -50, 0, 0} << 14 << -60 << 0;
    // Horizontal spacing +5: column step T(2755) = 3306, 6 dots more per column.
    QTest::newRow("horizontal spacing, first column") << PrintOffsets{0, 0, 0, 5} << 28 << 0 << 0;
    QTest::newRow("horizontal spacing, third column") << PrintOffsets{0, 0, 0, 5} << 30 << 12 << 0;
    // Vertical spacing -10: row step T(990) = 1188, 12 dots less per row; row 9 moves 108 up.
    QTest::newRow("vertical spacing, last row") << PrintOffsets{0, 0, -10, 0} << 28 << 0 << -108;
}

void TestPagePrinting::offsetsMoveTheText() {
    QFETCH(PrintOffsets, offsets);
    QFETCH(int, label);
    QFETCH(int, dotsRight);
    QFETCH(int, dotsDown);
    PageModel page;
    fillPage(page, addressSheet(), [](int n) { return QStringLiteral("Label%1").arg(n); });
    const QString word = QStringLiteral("Label%1").arg(label);
    const PdfText plain = exportAndRead(m_dir.filePath("plain.pdf"), page, 1);
    page.JobOffsets = offsets;
    const PdfText nudged = exportAndRead(m_dir.filePath("nudged.pdf"), page, 1);
    QVERIFY2(plain.ok && nudged.ok, qPrintable(plain.error + nudged.error));
    const QPointF moved = firstWordBox(nudged, 1, word).topLeft() - firstWordBox(plain, 1, word).topLeft();
    QVERIFY2(qAbs(moved.x() - dotsRight * kPointsPerDot) < 0.01, qPrintable(QString::number(moved.x())));
    QVERIFY2(qAbs(moved.y() - dotsDown * kPointsPerDot) < 0.01, qPrintable(QString::number(moved.y())));
}

void TestPagePrinting::wholeLinesOnly() {
    // The print rectangle is T(960) - T(40) + 120 + 1 = 1225 dots (73.5 pt) high: six 10-pt lines
    // of 11.25 pt fit, the seventh does not. A 72-pt line alone is taller and still printed.
    PageModel page;
    fillPage(page, addressSheet(), [](int n) {
        return n == 1 ? QStringLiteral("One\nTwo\nThree\nFour\nFive\nSix\nSeven\nEight") : QString();
    });
    page.LabelStorage(2)->setRtfText(RichText::fromPlainText(QStringLiteral("Huge\nSecond"), pointSize(72)));
    const PdfText pdf = exportAndRead(m_dir.filePath("overflow.pdf"), page, 1);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QStringList words;
    for (const PdfWord &w : pdf.words)
        words << w.text;
    QCOMPARE(words, (QStringList{"One", "Two", "Three", "Four", "Five", "Six", "Huge"}));
}

void TestPagePrinting::paperSizes_data() {
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<QSize>("pageSize");  // thousandths of an inch (for a custom paper)
    QTest::addColumn<QSizeF>("points");   // page as the PDF has it; empty: no usable paper
    QTest::newRow("Letter") << 0 << QSize(8500, 11000) << QSizeF(612, 792);
    QTest::newRow("A4") << 1 << QSize(8500, 11000) << QSizeF(595, 842);
    QTest::newRow("Letter Landscape") << 2 << QSize(8500, 11000) << QSizeF(792, 612);
    QTest::newRow("A4 Landscape") << 3 << QSize(8500, 11000) << QSizeF(842, 595);
    QTest::newRow("custom: the layout's page") << 7 << QSize(4000, 6000) << QSizeF(288, 432);
    QTest::newRow("custom without a size") << 7 << QSize(0, 6000) << QSizeF();
    QTest::newRow("custom beyond 200 inches") << 7 << QSize(4000, 250000) << QSizeF();
}

void TestPagePrinting::paperSizes() {
    QFETCH(int, paperSize);
    QFETCH(QSize, pageSize);
    QFETCH(QSizeF, points);
    TLabelLayoutRecord layout = TestLayout::grid(1, 1)
                                    .named("One")
                                    .label(2000, 1000)
                                    .pitch(2000, 1000)
                                    .margins(500, 500)
                                    .free(0, 0, 2000, 1000)
                                    .paper(paperSize)
                                    .page(pageSize.width(), pageSize.height());
    PageModel page;
    fillPage(page, layout, [](int) { return QStringLiteral("Here"); });
    const QString path = m_dir.filePath("paper.pdf");
    QFile::remove(path);
    PageRenderer renderer;
    if (points.isEmpty()) {
        QVERIFY(!layoutPaper(layout));
        QVERIFY_THROWS_EXCEPTION(PrintError, exportPdf(path, renderer, page, 1));
        QVERIFY(!QFile::exists(path));
        return;
    }
    exportPdf(path, renderer, page, 1);
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    // A4 is 595.28 × 841.89 points; the PDF's page box holds whole points.
    QVERIFY(qAbs(pdf.pages[0].width() - points.width()) < 0.5);
    QVERIFY(qAbs(pdf.pages[0].height() - points.height()) < 0.5);
    // The canvas is the whole sheet: the text sits half an inch in, whatever the paper.
    const QRectF here = firstWordBox(pdf, 1, "Here");
    QVERIFY(qAbs(here.left() - 36) < 0.01);
}

void TestPagePrinting::paperMismatch_data() {
    QTest::addColumn<int>("paperSize");
    QTest::addColumn<QSize>("page");  // the layout's PageWidth × PageHeight
    QTest::addColumn<QPageSize::PageSizeId>("printerPaper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QString>("question");
    QTest::newRow("Letter on Letter")
        << 0 << QSize(8500, 11000) << QPageSize::Letter << QPageLayout::Portrait << QString();
    QTest::newRow("A4 Landscape on A4 Landscape")
        << 3 << QSize(8500, 11000) << QPageSize::A4 << QPageLayout::Landscape << QString();
    QTest::newRow("Letter Landscape on A4 Portrait")
        << 2 << QSize(8500, 11000) << QPageSize::A4 << QPageLayout::Portrait
        << "The layout is for Letter Landscape paper, the printer is set to A4 Portrait. Print anyway?";
    QTest::newRow("Letter on Letter Landscape")
        << 0 << QSize(8500, 11000) << QPageSize::Letter << QPageLayout::Landscape
        << "The layout is for Letter Portrait paper, the printer is set to Letter Landscape. Print anyway?";
    QTest::newRow("custom of Letter's size on Letter")
        << 9 << QSize(8500, 11000) << QPageSize::Letter << QPageLayout::Portrait << QString();
    QTest::newRow("custom on A4")
        << 9 << QSize(4100, 6200) << QPageSize::A4 << QPageLayout::Portrait
        << "The layout is for 4.10 × 6.20 inch Portrait paper, the printer is set to A4 "
           "Portrait. Print anyway?";
    QTest::newRow("custom wider than tall is called landscape")
        << 9 << QSize(3500, 1100) << QPageSize::A4 << QPageLayout::Portrait
        << "The layout is for 3.50 × 1.10 inch Landscape paper, the printer is set to A4 "
           "Portrait. Print anyway?";
    QTest::newRow("custom without a size asks nothing")
        << 9 << QSize(0, 0) << QPageSize::A4 << QPageLayout::Portrait << QString();
}

void TestPagePrinting::paperMismatch() {
    QFETCH(int, paperSize);
    QFETCH(QSize, page);
    QFETCH(QPageSize::PageSizeId, printerPaper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QString, question);
    const TLabelLayoutRecord layout =
        TestLayout::grid(1, 1).paper(paperSize).page(page.width(), page.height());
    const QPageLayout printer(QPageSize(printerPaper), orientation, QMarginsF(12, 12, 12, 12));
    QCOMPARE(paperMismatchQuestion(layout, printer), question);
}

void TestPagePrinting::fontsEmbeddedOnce() {
    PageModel page;
    fillPage(page, addressSheet(), address);
    PageRenderer renderer;
    QBuffer one;
    QBuffer ten;
    QVERIFY(one.open(QIODevice::WriteOnly));
    QVERIFY(ten.open(QIODevice::WriteOnly));
    exportPdf(one, renderer, page, 1);
    exportPdf(ten, renderer, page, 10);
    QCOMPARE(ten.data().count("/FontFile2"), 1);
    const qsizetype perCopy = (ten.data().size() - one.data().size()) / 9;
    QVERIFY2(
        perCopy * 3 < one.data().size(),
        qPrintable(
            QStringLiteral("first page %1 bytes, each further copy %2").arg(one.data().size()).arg(perCopy)));
}

void TestPagePrinting::failuresEndTheJob() {
    PageModel page;
    fillPage(page, addressSheet(), address);
    PageRenderer renderer;

    // A device that refuses the second page: the error names it and the job is ended.
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    RefusingWriter writer(&buffer);
    try {
        PrintSelectedLabels(writer, renderer, page, 3, QPoint());
        QFAIL("a refused page went unreported");
    } catch (const PrintError &error) {
        QCOMPARE(error.message(), QStringLiteral("The printer did not accept page 2 of 3."));
    }
    QVERIFY(!writer.paintingActive());
    QVERIFY(buffer.data().endsWith("%%EOF\n"));  // the document was ended, not left open

    // A copy count below 1 starts no job at all.
    QBuffer untouched;
    QVERIFY(untouched.open(QIODevice::WriteOnly));
    QPdfWriter idle(&untouched);
    PrintSelectedLabels(idle, renderer, page, 0, QPoint());
    QVERIFY(untouched.data().isEmpty());

    // A folder that does not exist: nothing is written and the error says where.
    const QString missing = m_dir.filePath("no/such/folder/out.pdf");
    try {
        exportPdf(missing, renderer, page, 1);
        QFAIL("an unwritable PDF went unreported");
    } catch (const PrintError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot create file ") + missing);
    }
    // An existing file stays as it was when the export fails.
    const QString existing = m_dir.filePath("keep.pdf");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("previous");
    }
    QVERIFY_THROWS_EXCEPTION(PrintError, exportPdf(existing, renderer, page, 0));
    QFile kept(existing);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous"));
}

QTEST_MAIN(TestPagePrinting)
#include "tst_pageprinting.moc"
