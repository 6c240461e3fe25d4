/*
 * Finds a printer's canvas offset from its page and paper rectangles, and sends one job of the
 * selected labels through CUPS, with the copies drawn as pages.
 */
#include "print/PrinterJob.h"

#include "print/CupsJob.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

QPoint physicalOffsets(const QPrinter &printer) {
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // Example: a page rectangle at (50, 50) on paper at (0, 0) gives (50, 50).
    return (page.topLeft() - paper.topLeft()).toPoint();
}

int printOnPrinter(QPrinter &printer, PageRenderer &renderer, const PageModel &page, int copies,
                   const QString &title) {
    // Zero or negative copies send nothing and return 0.
    if (copies < 1)
        return 0;
    // The job's PDF covers the whole paper: its canvas origin is the paper's corner.
    return printThroughCups(printer, title, [&](QPagedPaintDevice &device) {
        // Origin (0, 0) because the job's canvas starts at the paper's corner, not at the
        // printable area.
        PrintSelectedLabels(device, renderer, page, copies, QPoint(0, 0));
        return copies;
    });
}
