#pragma once
// A print job of the page onto any paged device (a printer, a PDF writer), and the PDF export.
// No widgets and no print system: the command-line tool's PDF path uses this alone.
//
// One job holds `copies` pages (a new page before every copy after the first), each carrying
// the selected, non-empty labels' text in their print rectangles, computed once per job from
// the layout, the page's four print offsets and the device's resolution. Nothing but the
// labels' text is painted.

#include "platform/UserError.h"

#include "sheet/PageModel.h"
#include "sheet/PrintGeometry.h"

#include <QPageLayout>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PageRenderer;
class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;

// A print job that could not be started, continued or finished. The message is for the user.
class PrintError : public UserError {
public:
    using UserError::UserError;
};

// One job on a paged device, for every kind of sheet printed (the page, merged sheets, the
// alignment sheet): the painter is begun here and ended however the job leaves its scope, so a
// failure never leaves a job open on the printer.
class PagedJob {
public:
    // Throws PrintError when the device refuses to begin or reports no resolution.
    explicit PagedJob(QPagedPaintDevice &device);
    ~PagedJob();
    PagedJob(const PagedJob &) = delete;
    PagedJob &operator=(const PagedJob &) = delete;

    QPainter &painter() { return m_painter; }
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    // Starts page `number` of `total`: the first page is there from the start, every later one
    // is asked of the device. Throws PrintError when the device does not accept it.
    void beginPage(int number, int total);
    // Ends the job. Throws PrintError when the device could not complete it.
    void finish();

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    int m_dpiX = 0;
    int m_dpiY = 0;
};

// A PDF writer on `out` set to the layout's paper (layoutPaper) at `dpi` dots per inch. Throws
// PrintError when the layout names no usable paper or the writer refuses it.
std::unique_ptr<QPdfWriter> layoutPdfWriter(QIODevice &out, const TLabelLayoutRecord &layout, int dpi);

// Runs `write` on a PDF in memory and then makes it the file at path (writeWholeFile): a failure
// (PrintError from write, or a write that fails) leaves the previous file as it was.
void writePdfFile(const QString &path, const std::function<void(QIODevice &)> &write);

// Prints one job on device: labels selected in page.PrintSelection, offsets page.JobOffsets,
// physicalOffset (dots from the paper's corner to the device's canvas origin) subtracted. A copy
// count below 1 starts no job. Throws PrintError when the device refuses to begin, to add a page
// or to finish; the job is ended whatever happens, also when painting throws.
void PrintSelectedLabels(QPagedPaintDevice &device, PageRenderer &renderer, const PageModel &page, int copies,
                         QPoint physicalOffset);

// The paper a layout is made for: Letter or A4 (PaperSize 0 to 3, with orientation), or
// PageWidth × PageHeight for any other PaperSize. Nothing when that size is not a usable page
// (not positive, or beyond 200 inches).
std::optional<QPageLayout> layoutPaper(const TLabelLayoutRecord &layout);

// "The layout is for Letter Landscape paper, the printer is set to A4 Portrait." when the
// layout's paper differs in size or orientation from the device's page; empty when they agree or
// the layout names no usable paper. Sizes within 1/50 inch count as equal.
QString paperMismatch(const TLabelLayoutRecord &layout, const QPageLayout &devicePage);
// The same followed by " Print anyway?", or empty.
QString paperMismatchQuestion(const TLabelLayoutRecord &layout, const QPageLayout &devicePage);

// Writes what Print would put on paper to a PDF: page size from LayoutPaper, physical offsets 0,
// the page's selection, print offsets and copies, at `dpi` dots per inch. Fonts are embedded
// once per file. Throws PrintError (no usable paper, copies below 1, a write that fails).
void exportPdf(QIODevice &out, PageRenderer &renderer, const PageModel &page, int copies, int dpi = 1200);
// The same into a file, which is replaced only once the PDF is complete.
void exportPdf(const QString &path, PageRenderer &renderer, const PageModel &page, int copies,
               int dpi = 1200);

// A paper as a person names it: "Letter Portrait", "A4 Landscape", "4.10 × 6.20 inch Portrait".
QString paperName(const QPageLayout &page);
