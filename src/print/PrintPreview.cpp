/*
 * Builds preview jobs from a printer as it is set up now, from a PDF export, or for a layout's
 * alignment sheet, and paints one sheet of such a job scaled into a widget. paintPreviewPage works
 * in device dots under a scale transform: white paper, a tint outside the printable area, dashed
 * stock outlines, then the page through the renderer with the origin at the printable corner.
 * TPrintPreview owns the job and a renderer, and PreviewPageView repaints from both. Every copy is
 * the same page, so paging only changes the counter and the button states.
 */
#include "print/PrintPreview.h"

#include "platform/Contrast.h"
#include "print/PrinterJob.h"
#include "sheet/AlignmentSheet.h"
#include "sheet/PagePrinting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used for both axes of every PDF job.
constexpr int kPdfDpi = 1200;
// Pixels of grey ground kept on each side of the sheet in the preview widget.
constexpr int kSheetMargin = 12;

// Example: 5 gives "+5", 0 gives "0", and -3 gives "-3", because QString::number already writes
// the minus.
QString signedThou(int value) {
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

// n is 1-based. A label counts as having text only when it has storage and that storage's RTF text
// is not empty.
bool labelHasText(const PageModel &page, int n) {
    const TWPRtfStorage *storage = page.LabelStorage(n);
    return storage && !storage->RtfText().IsEmpty();
}

// The label outlines on the sheet in device dots, by the rule printing places text with but
// without the offsets: where the label stock itself has its labels.
QList<QRect> labelOutlines(const PrintPreviewJob &job) {
    // Precondition: job.layout() is not null; paintPreviewPage checks that before it calls here.
    const TLabelLayoutRecord &layout = *job.layout();
    // Print rectangles with zero offsets and no physical offset, each stepped back by the free
    // margins to the label's own corner. Example: a text rectangle at 300 dots with FreeLeft
    // converting to 30 dots gives an outline at 270.
    const std::vector<PrintRect> free =
        PrintGeometry::DeterminePrintRectangles(layout, PrintOffsets{}, job.dpiX, job.dpiY, QPoint());
    const int freeLeft = PrintGeometry::T(layout.FreeLeft, job.dpiX);
    const int freeTop = PrintGeometry::T(layout.FreeTop, job.dpiY);
    const int width = PrintGeometry::T(layout.LabelWidth, job.dpiX);
    const int height = PrintGeometry::T(layout.LabelHeight, job.dpiY);
    QList<QRect> outlines;
    for (const PrintRect &r : free)
        outlines.append(QRect(r.Left - freeLeft, r.Top - freeTop, width, height));
    return outlines;
}

}  // namespace

// The alignment sheet takes precedence; the alignment sheet job also clears page.
const TLabelLayoutRecord *PrintPreviewJob::layout() const {
    if (alignmentSheet)
        return &*alignmentSheet;
    return page ? &page->CurrentLayout() : nullptr;
}

int PrintPreviewJob::labelsWithText() const {
    // Alignment sheets have no page labels, so the count is 0 for them.
    if (!page || alignmentSheet)
        return 0;
    int count = 0;
    for (int n = 1; n <= page->LabelsPerPage(); ++n)
        count += selection[std::size_t(n - 1)] && labelHasText(*page, n);
    return count;
}

PrintPreviewJob previewJobOnPrinter(const QPrinter &printer, const PageModel &page,
                                    const LabelCheckedFlags &selection, int copies,
                                    const PrintOffsets &offsets) {
    PrintPreviewJob job;
    job.page = &page;
    job.selection = selection;
    job.copies = copies;
    job.offsets = offsets;
    // A printer without a name still gets a readable device line.
    job.deviceName = printer.printerName().isEmpty() ? QStringLiteral("(no printer)") : printer.printerName();
    job.paper = printer.pageLayout();
    job.dpiX = printer.logicalDpiX();
    job.dpiY = printer.logicalDpiY();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    job.paperDots = paper.size();
    // printableDots sits at the physical offset with the page rectangle's size, so
    // physicalOffset() returns the printer's own canvas offset.
    job.printableDots =
        QRect(physicalOffsets(printer), printer.pageRect(QPrinter::DevicePixel).size().toSize());
    return job;
}

PrintPreviewJob previewAlignmentSheetOnPrinter(const QPrinter &printer, const TLabelLayoutRecord &layout,
                                               const PrintOffsets &offsets) {
    // previewJobOnPrinter takes a page reference, so an empty static page stands in and page is
    // cleared right after; from then on alignmentSheet decides what is drawn.
    static const PageModel noPage;
    PrintPreviewJob job = previewJobOnPrinter(printer, noPage, LabelCheckedFlags{}, 1, offsets);
    job.page = nullptr;
    job.alignmentSheet = layout;
    return job;
}

PrintPreviewJob previewJobAsPdf(const PageModel &page, const LabelCheckedFlags &selection, int copies,
                                const PrintOffsets &offsets) {
    PrintPreviewJob job;
    job.page = &page;
    job.selection = selection;
    job.copies = copies;
    job.offsets = offsets;
    job.deviceName = QStringLiteral("PDF file");
    job.dpiX = job.dpiY = kPdfDpi;
    // Without a paper for the layout, paper stays invalid and paperDots empty: paintPreviewPage
    // then draws nothing, and the dialog falls back to the letter proportions.
    if (const std::optional<QPageLayout> paper = layoutPaper(page.CurrentLayout())) {
        job.paper = *paper;
        job.paperDots = paper->fullRectPixels(kPdfDpi).size();
    }
    // The whole sheet is printable, so physicalOffset() is (0, 0) and no tint is drawn.
    job.printableDots = QRect(QPoint(), job.paperDots);
    return job;
}

QRectF paintPreviewPage(QPainter &painter, const QRectF &target, const PrintPreviewJob &job,
                        PageRenderer &renderer) {
    // Returns an empty rectangle and draws nothing without a layout, a paper size or room to draw
    // in.
    if (!job.layout() || job.paperDots.isEmpty() || target.isEmpty())
        return {};
    // The smaller ratio fits the whole sheet. Example: 10200 × 13200 dots into 510 × 600 gives
    // ratios 0.05 and 0.0455, so scale 0.0455 and a 464 × 600 sheet centred across.
    const double scale =
        std::min(target.width() / job.paperDots.width(), target.height() / job.paperDots.height());
    const QSizeF shown(job.paperDots.width() * scale, job.paperDots.height() * scale);
    const QRectF sheet(target.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is drawn in widget coordinates, before the transform.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
    // From here the painter works in device dots, so every later coordinate is in the job's dots.
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    const QRect paper(QPoint(), job.paperDots);
    painter.fillRect(paper, Qt::white);

    // Where the printer cannot print, a light tint: text placed there will be missing.
    QRegion unprintable(paper);
    // Paper minus the printable rectangle leaves up to four bands, each tinted.
    unprintable -= job.printableDots;
    for (const QRect &r : unprintable)
        painter.fillRect(r, QColor(0, 0, 0, 18));

    if (job.alignmentSheet) {
        // The sheet draws its own outlines, exactly as it prints them.
        painter.translate(job.physicalOffset());
        AlignmentSheetDevice device;
        device.dpiX = job.dpiX;
        device.dpiY = job.dpiY;
        device.physicalOffset = job.physicalOffset();
        device.paperDots = job.paperDots;
        device.printerName = job.deviceName;
        paintAlignmentSheet(painter, *job.alignmentSheet, job.offsets, device);
        // Each path restores the state saved above, so the caller's painter is left as it came.
        painter.restore();
        return sheet;
    }

    // Faint dashed outlines of the stock's labels, for orientation only.
    QPen outline(QColor(110, 140, 200));
    // A cosmetic pen keeps its width in screen pixels; a one-dot pen scaled down to the screen
    // would vanish.
    outline.setCosmetic(true);
    outline.setStyle(Qt::DashLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (const QRect &r : labelOutlines(job))
        painter.drawRect(r);

    // The page itself exactly as printing paints it: canvas origin at the printable corner.
    painter.translate(job.physicalOffset());
    // These rectangles take the job's offsets and physical offset, where labelOutlines takes none,
    // so a nudge shows as text moved against the dashed outlines.
    const std::vector<PrintRect> rects = PrintGeometry::DeterminePrintRectangles(
        job.page->CurrentLayout(), job.offsets, job.dpiX, job.dpiY, job.physicalOffset());
    renderer.paintPrintPage(painter, *job.page, job.selection, rects, job.dpiX, job.dpiY);
    painter.restore();
    return sheet;
}

// The page on a grey ground, as large as the window allows.
class PreviewPageView : public QWidget {
public:
    explicit PreviewPageView(TPrintPreview *preview) : QWidget(preview), m_preview(preview) {
        // Keeps the sheet large enough to read when the dialog is shrunk.
        setMinimumSize(200, 260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        // m_pageShown is not read here: every page of the job paints the same.
        paintPreviewPage(painter,
                         QRectF(rect()).adjusted(kSheetMargin, kSheetMargin, -kSheetMargin, -kSheetMargin),
                         m_preview->m_job, m_preview->m_renderer);
    }

private:
    TPrintPreview *m_preview;
};

// The job is moved in and fixed for the dialog's life; the labels below are filled from it once.
TPrintPreview::TPrintPreview(PrintPreviewJob job, QWidget *parent) : QDialog(parent), m_job(std::move(job)) {
    setWindowTitle(QStringLiteral("Print Preview"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    DeviceLine = new QLabel(this);
    DeviceLine->setText(
        QStringLiteral("Printer: %1    Paper: %2    %3 × %4 dots per inch")
            .arg(m_job.deviceName, m_job.paper.isValid() ? paperName(m_job.paper) : QStringLiteral("unknown"))
            .arg(m_job.dpiX)
            .arg(m_job.dpiY));
    OffsetsLine = new QLabel(this);
    OffsetsLine->setText(
        QStringLiteral("Fine-tuning (thousandths of an inch): top %1, left %2, vertical spacing %3, "
                       "horizontal spacing %4")
            .arg(signedThou(m_job.offsets.TopMarginNudge), signedThou(m_job.offsets.LeftMarginNudge),
                 signedThou(m_job.offsets.VerticalSpacing), signedThou(m_job.offsets.HorizontalSpacing)));
    MismatchLine = new QLabel(this);
    MismatchLine->setWordWrap(true);
    QPalette warning = MismatchLine->palette();
    warning.setColor(QPalette::WindowText,
                     Contrast::readableOn(QColor(180, 0, 0), warning.color(QPalette::Window)));
    MismatchLine->setPalette(warning);
    // The mismatch is checked only with both a layout and a valid paper; empty text hides the
    // line.
    const QString mismatch =
        m_job.layout() && m_job.paper.isValid() ? paperMismatch(*m_job.layout(), m_job.paper) : QString();
    MismatchLine->setText(mismatch);
    MismatchLine->setVisible(!mismatch.isEmpty());
    ContentLine = new QLabel(this);
    const int labels = m_job.labelsWithText();
    if (m_job.alignmentSheet)
        ContentLine->setText(QStringLiteral(
            "The alignment sheet, for plain paper: every label's outline and writable area, and "
            "scales at the first and the last label."));
    else
        ContentLine->setText(
            (labels == 0 ? QStringLiteral("The selected labels are empty: the pages will be blank.")
                         : QStringLiteral("%1 label%2 with text on each page.")
                               .arg(labels)
                               .arg(labels == 1 ? "" : "s")) +
            QStringLiteral(" Dashed label outlines show where the labels are; they are not printed."));
    ContentLine->setWordWrap(true);

    PageView = new PreviewPageView(this);

    PreviousButton = new QPushButton(QStringLiteral("&Previous"), this);
    PageNumber = new QLabel(this);
    PageNumber->setAlignment(Qt::AlignCenter);
    NextButton = new QPushButton(QStringLiteral("&Next"), this);
    PrintButton = new QPushButton(QStringLiteral("P&rint"), this);
    // Hidden until offerPrint shows it.
    PrintButton->setVisible(false);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    // Close is the default, and the other buttons do not take the default on focus, so Enter
    // closes until offerPrint makes Print the default.
    CloseButton->setDefault(true);
    for (QPushButton *button : {PreviousButton, NextButton, PrintButton})
        button->setAutoDefault(false);

    auto *navigation = new QHBoxLayout;
    navigation->addWidget(PreviousButton);
    navigation->addWidget(PageNumber);
    navigation->addWidget(NextButton);
    navigation->addStretch(1);
    navigation->addWidget(PrintButton);
    navigation->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DeviceLine);
    layout->addWidget(OffsetsLine);
    layout->addWidget(MismatchLine);
    layout->addWidget(ContentLine);
    layout->addWidget(PageView, 1);
    layout->addLayout(navigation);

    connect(PreviousButton, &QPushButton::clicked, this, [this] { showPage(m_pageShown - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { showPage(m_pageShown + 1); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // 99 differs from accept's result, so the caller can tell Print from Close.
    connect(PrintButton, &QPushButton::clicked, this, [this] { done(kPrintResult); });

    // The sheet's proportions at a height that fits the screen.
    const QScreen *screen = this->screen();
    // Example: 1000 pixels available gives a height of 800; with letter proportions (0.773) the
    // width is int(800 × 0.773 × 0.9) = 556, above the 520 floor.
    const int height = screen ? screen->availableGeometry().height() * 4 / 5 : 700;
    const double aspect =
        m_job.paperDots.isEmpty() ? 8.5 / 11.0 : double(m_job.paperDots.width()) / m_job.paperDots.height();
    resize(std::max(520, int(height * aspect * 0.9)), height);
    // Sets the counter text and the enabled states, which stay blank until the first call.
    showPage(1);
}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::offerPrint() {
    PrintButton->setVisible(true);
    // Making Print the default and giving it focus lets Enter print at once.
    PrintButton->setDefault(true);
    PrintButton->setFocus();
}

void TPrintPreview::showPage(int number) {
    // At least one page even for a copy count of 0 or less. Example: 3 copies and showPage(5)
    // shows page 3 with Next disabled.
    const int pages = std::max(1, m_job.copies);
    m_pageShown = std::clamp(number, 1, pages);
    PageNumber->setText(QStringLiteral("Page %1 of %2").arg(m_pageShown).arg(pages));
    PreviousButton->setEnabled(m_pageShown > 1);
    NextButton->setEnabled(m_pageShown < pages);
    PageView->update();
}

void TPrintPreview::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Right:
            showPage(m_pageShown + 1);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
            showPage(m_pageShown - 1);
            return;
        default:
            // Other keys go to QDialog, so Escape and Enter keep their dialog behaviour.
            QDialog::keyPressEvent(event);
    }
}
