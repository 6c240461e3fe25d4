// The print preview: the page drawn by the page renderer in device dots, so the ink lands where
// printing puts it (the selected, non-empty labels only, moved by the offsets as printing moves
// them, at the same paper position whatever the printer's unprintable border); faint outlines;
// and the preview window opened from the print selection dialog, page by page for the copies,
// naming the device, paper and offsets.
#include "platform/Screen.h"
#include "print/Prelpr.h"
#include "print/PrintPreview.h"
#include "richtext/RichText.h"
#include "sheet/AlignmentSheet.h"
#include "sheet/PageModel.h"

#include "ScriptedInteraction.h"
#include "TestLayouts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kDpi = 100;  // one device dot per hundredth of an inch: easy arithmetic

// The 30-up address sheet on Letter: labels 2.625" × 1", 3 across at a pitch of 2.75".
TLabelLayoutRecord addressSheet(int paper = 0) {
    return TestLayout::grid(3, 10)
        .named("Address")
        .label(2625, 1000)
        .pitch(2750, 1000)
        .margins(188, 500)
        .page(8500, 11000)
        .free(100, 50, 2525, 950)
        .paper(paper);
}

struct Fixture {
    PageModel page;
    LabelCheckedFlags selection{};
    explicit Fixture(int paper = 0) {
        page.AddLayout(addressSheet(paper));
        page.ApplyLayout("Address", false);
        for (int n : {1, 2, 6})
            page.LabelStorage(n)->setRtfText(RichText::fromPlainText(QStringLiteral("Ada Lovelace\nLondon")));
        selection.fill(true);
    }
    PrintPreviewJob job(const PrintOffsets &offsets = {}, QPoint physical = {}) const {
        PrintPreviewJob j;
        j.page = &page;
        j.selection = selection;
        j.offsets = offsets;
        j.dpiX = j.dpiY = kDpi;
        j.paperDots = QSize(850, 1100);
        j.printableDots = QRect(physical, QSize(850, 1100) - QSize(2 * physical.x(), 2 * physical.y()));
        j.deviceName = QStringLiteral("Test printer");
        j.paper = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
        return j;
    }
};

// The sheet painted one device dot to one pixel.
QImage sheetImage(const PrintPreviewJob &job) {
    QImage image(job.paperDots, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    PageRenderer renderer;
    const QRectF sheet = paintPreviewPage(painter, QRectF(QPointF(), QSizeF(job.paperDots)), job, renderer);
    painter.end();
    if (sheet != QRectF(QPointF(), QSizeF(job.paperDots)))
        qWarning() << "sheet not one to one:" << sheet;
    return image;
}

bool isInk(QRgb pixel) {
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// The bounding box of the text's ink inside area.
QRect inkIn(const QImage &image, const QRect &area) {
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Label n's outline on the sheet at kDpi, without offsets (3 across, pitch 275 by 100 dots).
QRect labelArea(int n) {
    const int column = (n - 1) % 3;
    const int row = (n - 1) / 3;
    return QRect(18 + column * 275, 50 + row * 100, 262, 100);
}

template <typename Dialog>
void whenModal(std::function<void(Dialog &)> action) {
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        action(*dialog);
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setScreenPixelsPerInchForTesting(96); }
    void inkOnlyInSelectedLabelsWithText();
    void offsetsMoveTheInkAsPrintingDoes_data();
    void offsetsMoveTheInkAsPrintingDoes();
    void unprintableBorderDoesNotMoveTheInk();
    void previewFromTheSelectionDialog();
    void pdfJobTakesTheLayoutsPaper();
    void alignmentSheetAsItPrints();
};

void TestPrintPreview::inkOnlyInSelectedLabelsWithText() {
    Fixture f;
    f.selection[1] = false;  // label 2 has text but is not chosen
    const QImage image = sheetImage(f.job());
    const QRect ink1 = inkIn(image, labelArea(1));
    QVERIFY(!ink1.isEmpty());
    // Inside the writable area: from FreeLeft, FreeTop (10 and 5 dots) of the label.
    QVERIFY(ink1.left() >= labelArea(1).left() + 10);
    QVERIFY(ink1.top() >= labelArea(1).top() + 5);
    QVERIFY(!inkIn(image, labelArea(6)).isEmpty());
    // Everything dark on the sheet belongs to labels 1 and 6: the outlines are faint.
    QRect all = inkIn(image, image.rect());
    QCOMPARE(all, ink1 | inkIn(image, labelArea(6)));
    // The dashed outline of label 2 is there, light.
    const QRgb corner = image.pixel(labelArea(2).topLeft());
    QVERIFY(!isInk(corner));
    QVERIFY(corner != qRgb(255, 255, 255));
}

void TestPrintPreview::offsetsMoveTheInkAsPrintingDoes_data() {
    QTest::addColumn<PrintOffsets>("offsets");
    QTest::addColumn<int>("label");
    QTest::addColumn<QPoint>("shift");  // dots at 100 per inch
    auto offsets = [](int top, int left, int vertical, int horizontal) {
        PrintOffsets o;
        o.TopMarginNudge = top;
        o.LeftMarginNudge = left;
        o.VerticalSpacing = vertical;
        o.HorizontalSpacing = horizontal;
        return o;
    };
    QTest::newRow("left nudge +100: 10 dots right") << offsets(0, 100, 0, 0) << 1 << QPoint(10, 0);
    QTest::newRow("top nudge -50: 5 dots up") << offsets(-50, 0, 0, 0) << 6 << QPoint(0, -5);
    // Spacing enters the pitch: column 3 (c = 2) moves 2 × (T(2850) - T(2750)) = 20.
    QTest::newRow("horizontal spacing +100, third column") << offsets(0, 0, 0, 100) << 6 << QPoint(20, 0);
    QTest::newRow("horizontal spacing +100, first column") << offsets(0, 0, 0, 100) << 1 << QPoint(0, 0);
    // Row 2 (r = 1) moves T(1100) - T(1000) = 10.
    QTest::newRow("vertical spacing +100, second row") << offsets(0, 0, 100, 0) << 6 << QPoint(0, 10);
}

void TestPrintPreview::offsetsMoveTheInkAsPrintingDoes() {
    QFETCH(PrintOffsets, offsets);
    QFETCH(int, label);
    QFETCH(QPoint, shift);
    Fixture f;
    // Around the label's text, which starts at its left: wide enough for the shifts, short of the
    // next label's text on the right.
    const QRect area = labelArea(label).adjusted(-40, -40, -60, 40);
    const QRect before = inkIn(sheetImage(f.job()), area);
    const QRect after = inkIn(sheetImage(f.job(offsets)), area);
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before.translated(shift));
}

void TestPrintPreview::unprintableBorderDoesNotMoveTheInk() {
    Fixture f;
    const QImage full = sheetImage(f.job());
    const QImage bordered = sheetImage(f.job({}, QPoint(25, 30)));
    QCOMPARE(inkIn(bordered, bordered.rect()), inkIn(full, full.rect()));
    // The border is tinted, the printable area white.
    QVERIFY(bordered.pixel(5, 5) != qRgb(255, 255, 255));
    QCOMPARE(bordered.pixel(5, 5) == full.pixel(5, 5), false);
    QCOMPARE(bordered.pixel(400, 600), qRgb(255, 255, 255));
}

void TestPrintPreview::previewFromTheSelectionDialog() {
    ScriptedInteraction script;
    setUserInteraction(&script);
    Fixture f(1);  // the layout is for A4
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));

    QStringList seen;
    whenModal<TLabelPrintPrep>([&](TLabelPrintPrep &d) {
        QVERIFY(d.PreviewButton->isVisible());
        d.PrintDialog1.Copies = 3;
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, d.LabelRects[5].center());  // label 6 out
        whenModal<TPrintPreview>([&](TPrintPreview &p) {
            QCOMPARE(p.job().copies, 3);
            QVERIFY(!p.job().selection[5]);
            QCOMPARE(p.job().offsets.LeftMarginNudge, 12);
            seen << p.PageNumber->text();
            QTest::mouseClick(p.NextButton, Qt::LeftButton);
            seen << p.PageNumber->text();
            QTest::keyClick(&p, Qt::Key_PageDown);
            seen << p.PageNumber->text();
            QVERIFY(!p.NextButton->isEnabled());
            QTest::keyClick(&p, Qt::Key_PageDown);
            seen << p.PageNumber->text();
            seen << p.DeviceLine->text() << p.OffsetsLine->text() << p.ContentLine->text();
            QVERIFY(p.MismatchLine->isVisible());
            seen << p.MismatchLine->text();
            QTest::mouseClick(p.CloseButton, Qt::LeftButton);
        });
        QTest::mouseClick(d.PreviewButton, Qt::LeftButton);
        // Back in the selection dialog, which kept its choice.
        QVERIFY(d.isVisible());
        QVERIFY(!d.LabelChecked[5]);
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    });
    TLabelPrintPrep dialog;
    dialog.takeInputsFromPage(f.page);
    dialog.PrintDialog1.Printer = &printer;
    dialog.PreviewOffsets.LeftMarginNudge = 12;
    QCOMPARE(dialog.exec(), 2);
    setUserInteraction(nullptr);
    QCOMPARE(seen.mid(0, 4), (QStringList{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "Page 3 of 3"}));
    QVERIFY2(seen[4].contains("Letter Portrait"), qPrintable(seen[4]));
    QVERIFY2(seen[5].contains("left +12"), qPrintable(seen[5]));
    QVERIFY2(seen[6].startsWith("2 labels with text on each page."), qPrintable(seen[6]));
    QCOMPARE(seen[7],
             QStringLiteral("The layout is for A4 Portrait paper, the printer is set to Letter Portrait."));
}

void TestPrintPreview::pdfJobTakesTheLayoutsPaper() {
    Fixture f;
    const PrintPreviewJob job = previewJobAsPdf(f.page, f.selection, 2, {});
    QCOMPARE(job.paperDots, QSize(10200, 13200));  // Letter at 1200
    QCOMPARE(job.physicalOffset(), QPoint());
    QCOMPARE(job.labelsWithText(), 3);
    QCOMPARE(job.copies, 2);
}

// The preview of an alignment sheet is the sheet itself, painted by the same function as on
// paper: ink for ink the same as painting it straight onto the device's canvas, moved by the
// adjustments, and its Print button closes the preview with the print result.
void TestPrintPreview::alignmentSheetAsItPrints() {
    Fixture f;
    auto alignmentJob = [&](const PrintOffsets &offsets) {
        PrintPreviewJob job = f.job(offsets, QPoint(20, 20));
        job.page = nullptr;
        job.alignmentSheet = addressSheet();
        return job;
    };
    const PrintPreviewJob job = alignmentJob({});
    const QImage preview = sheetImage(job);
    QImage paper(job.paperDots, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        painter.translate(job.physicalOffset());
        AlignmentSheetDevice device;
        device.dpiX = device.dpiY = kDpi;
        device.physicalOffset = job.physicalOffset();
        device.paperDots = job.paperDots;
        device.printerName = job.deviceName;
        paintAlignmentSheet(painter, addressSheet(), PrintOffsets{}, device);
    }
    const QRect printable = job.printableDots;
    QCOMPARE(inkIn(preview, printable), inkIn(paper, printable));
    for (int y = printable.top(); y <= printable.bottom(); y += 7)
        for (int x = printable.left(); x <= printable.right(); x += 3)
            QVERIFY2(isInk(preview.pixel(x, y)) == isInk(paper.pixel(x, y)),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    // Label 2's left outline (no scale there), a thin grey line at 100 dpi, half way down: 3
    // dots right with the left nudge.
    auto lined = [](const QImage &image, int x) { return qGray(image.pixel(x, 50 + 70)) < 200; };
    QVERIFY(lined(preview, 18 + 275));
    const QImage nudged = sheetImage(alignmentJob(PrintOffsets{0, 30, 0, 0}));
    QVERIFY(!lined(nudged, 18 + 275));
    QVERIFY(lined(nudged, 21 + 275));

    TPrintPreview dialog(job);
    QVERIFY(dialog.ContentLine->text().startsWith(QStringLiteral("The alignment sheet")));
    QVERIFY(!dialog.PrintButton->isVisibleTo(&dialog));
    dialog.offerPrint();
    QVERIFY(dialog.PrintButton->isVisibleTo(&dialog));
    whenModal<TPrintPreview>([](TPrintPreview &d) { QTest::mouseClick(d.PrintButton, Qt::LeftButton); });
    QCOMPARE(dialog.exec(), TPrintPreview::kPrintResult);
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
