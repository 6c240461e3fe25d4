#include "sheet/PagePrinting.h"

#include "sheet/PageRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace {

constexpr double kMaxPaperInches = 200.0;
constexpr double kSameSizeInches = 0.02;

// Ends the painter however the job leaves the scope, so a failure never leaves a job open.
class JobGuard {
public:
    explicit JobGuard(QPainter &painter) : m_painter(painter) {}
    ~JobGuard() {
        if (m_painter.isActive())
            m_painter.end();
    }
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;

private:
    QPainter &m_painter;
};

// The paper as it lies in the printer: width and height with the orientation applied.
QSizeF orientedInches(const QPageLayout &page) {
    const QSizeF size = page.pageSize().size(QPageSize::Inch);
    return page.orientation() == QPageLayout::Landscape ? size.transposed() : size;
}

}  // namespace

void PrintSelectedLabels(QPagedPaintDevice &device, PageRenderer &renderer, const PageModel &page, int copies,
                         QPoint physicalOffset) {
    if (copies < 1)
        return;
    QPainter painter;
    JobGuard guard(painter);
    if (!painter.begin(&device))
        throw PrintError(QStringLiteral("The print job could not be started."));
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    if (dpiX <= 0 || dpiY <= 0)
        throw PrintError(QStringLiteral("The printer reports no resolution."));
    // Computed once for the whole job, before the first page.
    const std::vector<PrintRect> rects = PrintGeometry::DeterminePrintRectangles(
        page.CurrentLayout(), page.JobOffsets, dpiX, dpiY, physicalOffset, PageModel::kMaxLabels);
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !device.newPage())
            throw PrintError(
                QStringLiteral("The printer did not accept page %1 of %2.").arg(copy).arg(copies));
        renderer.paintPrintPage(painter, page, page.PrintSelection, rects, dpiX, dpiY);
    }
    if (!painter.end())
        throw PrintError(QStringLiteral("The print job could not be completed."));
}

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
    const double width = layout.PageWidth / 1000.0;
    const double height = layout.PageHeight / 1000.0;
    if (!(width > 0 && height > 0 && width <= kMaxPaperInches && height <= kMaxPaperInches))
        return std::nullopt;
    // A custom size kept as given (no snapping to a near standard size) and as portrait, so
    // the page is exactly PageWidth wide.
    const QPageSize size(QSizeF(width, height), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, none);
}

QString paperMismatch(const TLabelLayoutRecord &layout, const QPageLayout &devicePage) {
    const std::optional<QPageLayout> paper = layoutPaper(layout);
    if (!paper || !devicePage.isValid())
        return {};
    const QSizeF wanted = orientedInches(*paper);
    const QSizeF actual = orientedInches(devicePage);
    if (std::abs(wanted.width() - actual.width()) <= kSameSizeInches &&
        std::abs(wanted.height() - actual.height()) <= kSameSizeInches)
        return {};
    return QStringLiteral("The layout is for %1 paper, the printer is set to %2.")
        .arg(paperName(*paper), paperName(devicePage));
}

QString paperMismatchQuestion(const TLabelLayoutRecord &layout, const QPageLayout &devicePage) {
    const QString mismatch = paperMismatch(layout, devicePage);
    return mismatch.isEmpty() ? mismatch : mismatch + QStringLiteral(" Print anyway?");
}

void exportPdf(QIODevice &out, PageRenderer &renderer, const PageModel &page, int copies, int dpi) {
    const std::optional<QPageLayout> paper = layoutPaper(page.CurrentLayout());
    if (!paper)
        throw PrintError(
            QStringLiteral("The layout names no usable paper size (%1 × %2 thousandths of an inch).")
                .arg(page.CurrentLayout().PageWidth)
                .arg(page.CurrentLayout().PageHeight));
    if (copies < 1)
        throw PrintError(QStringLiteral("At least one copy is needed for a PDF."));
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Quillmark"));
    writer.setResolution(dpi);
    if (!writer.setPageLayout(*paper))
        throw PrintError(QStringLiteral("The PDF writer refused the paper size."));
    // The whole sheet is the canvas: its origin is the paper's corner.
    PrintSelectedLabels(writer, renderer, page, copies, QPoint(0, 0));
}

void exportPdf(const QString &path, PageRenderer &renderer, const PageModel &page, int copies, int dpi) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PrintError(QStringLiteral("Cannot create file %1").arg(path));
    exportPdf(file, renderer, page, copies, dpi);
    if (!file.commit())
        throw PrintError(QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
}

QString paperName(const QPageLayout &page) {
    // The common name of a standard size ("Letter", not "Letter / ANSI A").
    QString size = page.pageSize().name().section(QStringLiteral(" / "), 0, 0);
    if (page.pageSize().id() == QPageSize::Custom) {
        const QSizeF inches = page.pageSize().size(QPageSize::Inch);
        size = QStringLiteral("%1 × %2 inch").arg(inches.width(), 0, 'f', 2).arg(inches.height(), 0, 'f', 2);
    }
    const QString orientation = page.orientation() == QPageLayout::Landscape ? QStringLiteral("Landscape")
                                                                             : QStringLiteral("Portrait");
    return size + QLatin1Char(' ') + orientation;
}
