/*
 * Turns a page model into printed or PDF pages and checks paper against the printer. PagedJob
 * holds a QPainter on a paged device from construction to finish or destruction.
 * PrintSelectedLabels builds one job, computes the print rectangles once, and paints one page per
 * copy through PageRenderer. layoutPaper maps a layout record to a QPageLayout, and paperMismatch
 * compares that with the device's page. The PDF path runs layoutPdfWriter, then
 * PrintSelectedLabels with a zero offset, then writePdfFile, which holds the whole PDF in memory
 * before writing the file.
 */
#include "sheet/PagePrinting.h"

#include "platform/WholeFileWriter.h"
#include "sheet/PageRenderer.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

// Custom paper is accepted by layoutPaper up to 200 inches on either side; larger or non-positive
// sizes give nothing.
constexpr double kMaxPaperInches = 200.0;
// Tolerance for paperMismatch on each side, so a device page of 8.51 × 11.00 inch still matches
// Letter at 8.5 × 11.
constexpr double kSameSizeInches = 0.02;

// The paper as it lies in the printer: width and height with the orientation applied.
QSizeF orientedInches(const QPageLayout &page) {
    const QSizeF size = page.pageSize().size(QPageSize::Inch);
    // A4 portrait is 8.27 × 11.69 inch, and in landscape this returns 11.69 × 8.27, so a wrong
    // orientation shows up as a size difference.
    return page.orientation() == QPageLayout::Landscape ? size.transposed() : size;
}

}  // namespace

PagedJob::PagedJob(QPagedPaintDevice &device) : m_device(device) {
    // begin must succeed before the resolution is read; when it fails nothing is open, so there is
    // nothing to end.
    if (!m_painter.begin(&device))
        throw PrintError(QStringLiteral("The print job could not be started."));
    // The logical dots per inch are the units that the print rectangles and the renderer work in.
    m_dpiX = device.logicalDpiX();
    m_dpiY = device.logicalDpiY();
    if (m_dpiX <= 0 || m_dpiY <= 0) {
        // The painter is already active here, and a throwing constructor never runs the
        // destructor, so it is ended by hand before the throw.
        m_painter.end();
        throw PrintError(QStringLiteral("The printer reports no resolution."));
    }
}

PagedJob::~PagedJob() {
    // After finish the painter is no longer active, so this ends only a job left by an exception.
    if (m_painter.isActive())
        m_painter.end();
}

void PagedJob::beginPage(int number, int total) {
    // The device starts with page one open, so newPage is asked for only from page 2 on; three
    // copies call newPage twice.
    if (number > 1 && !m_device.newPage())
        throw PrintError(QStringLiteral("The printer did not accept page %1 of %2.").arg(number).arg(total));
}

void PagedJob::finish() {
    // A false result from end is the only sign that the job did not complete, and it becomes a
    // PrintError.
    if (!m_painter.end())
        throw PrintError(QStringLiteral("The print job could not be completed."));
}

void PrintSelectedLabels(QPagedPaintDevice &device, PageRenderer &renderer, const PageModel &page, int copies,
                         QPoint physicalOffset) {
    // No job is begun for zero or negative copies, so the device never receives an empty job.
    if (copies < 1)
        return;
    // The job must exist before the geometry, which needs its resolution; if painting throws, the
    // job's destructor ends the painter.
    PagedJob job(device);
    // Computed once for the whole job, before the first page.
    const std::vector<PrintRect> rects = PrintGeometry::DeterminePrintRectangles(
        page.CurrentLayout(), page.JobOffsets, job.dpiX(), job.dpiY(), physicalOffset, PageModel::kMaxLabels);
    // Every copy paints the same rectangles. Copies count from 1 so that beginPage skips newPage
    // for the first one.
    for (int copy = 1; copy <= copies; ++copy) {
        job.beginPage(copy, copies);
        renderer.paintPrintPage(job.painter(), page, page.PrintSelection, rects, job.dpiX(), job.dpiY());
    }
    job.finish();
}

// PaperSize codes 0 to 3 map to Letter or A4, portrait or landscape, with zero margins. Any other
// code takes a custom size from PageWidth and PageHeight, which are in thousandths of an inch.
std::optional<QPageLayout> layoutPaper(const TLabelLayoutRecord &layout) {
    const QMarginsF none(0, 0, 0, 0);
    switch (layout.PaperSize) {
        case 0:
            return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, none);
        case 1:
            return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, none);
        case 2:
            return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, none);
        case 3:
            return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, none);
        default:
            break;
    }
    // PageWidth 4100 and PageHeight 6200 give a page of 4.1 × 6.2 inch.
    const double width = layout.PageWidth / 1000.0;
    const double height = layout.PageHeight / 1000.0;
    // A zero, negative or over-200-inch side gives nothing, which callers read as no usable paper.
    if (!(width > 0 && height > 0 && width <= kMaxPaperInches && height <= kMaxPaperInches))
        return std::nullopt;
    // A custom size kept as given (no snapping to a near standard size) and as portrait, so
    // the page is exactly PageWidth wide.
    const QPageSize size(QSizeF(width, height), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, none);
}

QString paperMismatch(const TLabelLayoutRecord &layout, const QPageLayout &devicePage) {
    const std::optional<QPageLayout> paper = layoutPaper(layout);
    // No message when either side is unknown: an unusable layout paper or an invalid device page
    // cannot be compared.
    if (!paper || !devicePage.isValid())
        return {};
    const QSizeF wanted = orientedInches(*paper);
    const QSizeF actual = orientedInches(devicePage);
    if (std::abs(wanted.width() - actual.width()) <= kSameSizeInches &&
        std::abs(wanted.height() - actual.height()) <= kSameSizeInches)
        return {};
    // paperName supplies both names, such as Letter Landscape and A4 Portrait.
    return QStringLiteral("The layout is for %1 paper, the printer is set to %2.")
        .arg(paperName(*paper), paperName(devicePage));
}

QString paperMismatchQuestion(const TLabelLayoutRecord &layout, const QPageLayout &devicePage) {
    const QString mismatch = paperMismatch(layout, devicePage);
    // An empty mismatch stays empty, so callers can test isEmpty to decide whether to ask.
    return mismatch.isEmpty() ? mismatch : mismatch + QStringLiteral(" Print anyway?");
}

std::unique_ptr<QPdfWriter> layoutPdfWriter(QIODevice &out, const TLabelLayoutRecord &layout, int dpi) {
    const std::optional<QPageLayout> paper = layoutPaper(layout);
    // The paper is checked before the writer is made, so a bad layout leaves out untouched.
    if (!paper)
        throw PrintError(
            QStringLiteral("The layout names no usable paper size (%1 × %2 thousandths of an inch).")
                .arg(layout.PageWidth)
                .arg(layout.PageHeight));
    // Nothing is written to out before a painter begins on the writer.
    auto writer = std::make_unique<QPdfWriter>(&out);
    writer->setCreator(QStringLiteral("Quillmark"));
    // The resolution is set before the page layout, and it is the logical resolution the print job
    // later reads.
    writer->setResolution(dpi);
    if (!writer->setPageLayout(*paper))
        throw PrintError(QStringLiteral("The PDF writer refused the paper size."));
    return writer;
}

void writePdfFile(const QString &path, const std::function<void(QIODevice &)> &write) {
    // The PDF is made in memory and then written as a whole, as every file of the program is.
    QBuffer pdf;
    // A QBuffer with no data of its own writes into an internal QByteArray, which data() returns
    // after write has run.
    pdf.open(QIODevice::WriteOnly);
    write(pdf);
    // If write throws, nothing reaches path. fileWriteProblem turns the write's outcome into a
    // message, which is empty on success.
    const QString problem = fileWriteProblem(writeWholeFile(path, pdf.data()), path);
    if (!problem.isEmpty())
        throw PrintError(problem);
}

void exportPdf(QIODevice &out, PageRenderer &renderer, const PageModel &page, int copies, int dpi) {
    const std::unique_ptr<QPdfWriter> writer = layoutPdfWriter(out, page.CurrentLayout(), dpi);
    // Copies are checked before painting, so a count below 1 throws here, where
    // PrintSelectedLabels would return without a page.
    if (copies < 1)
        throw PrintError(QStringLiteral("At least one copy is needed for a PDF."));
    // The whole sheet is the canvas: its origin is the paper's corner.
    PrintSelectedLabels(*writer, renderer, page, copies, QPoint(0, 0));
}

void exportPdf(const QString &path, PageRenderer &renderer, const PageModel &page, int copies, int dpi) {
    // The lambda captures by reference; writePdfFile calls it at once on its buffer.
    writePdfFile(path, [&](QIODevice &file) { exportPdf(file, renderer, page, copies, dpi); });
}

QString paperName(const QPageLayout &page) {
    // The common name of a standard size ("Letter", not "Letter / ANSI A").
    QString size = page.pageSize().name().section(QStringLiteral(" / "), 0, 0);
    // A custom size has no standard name, so it is shown with two decimals, such as 4.10 × 6.20
    // inch.
    if (page.pageSize().id() == QPageSize::Custom) {
        const QSizeF inches = page.pageSize().size(QPageSize::Inch);
        size = QStringLiteral("%1 × %2 inch").arg(inches.width(), 0, 'f', 2).arg(inches.height(), 0, 'f', 2);
    }
    const QString orientation = page.orientation() == QPageLayout::Landscape ? QStringLiteral("Landscape")
                                                                             : QStringLiteral("Portrait");
    return size + QLatin1Char(' ') + orientation;
}
