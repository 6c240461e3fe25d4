#include "print/PrinterJob.h"

#include "sheet/PagePrinting.h"

#include <QPrinter>

QPoint physicalOffsets(const QPrinter &printer) {
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    return (page.topLeft() - paper.topLeft()).toPoint();
}

void printOnPrinter(QPrinter &printer, PageRenderer &renderer, const PageModel &page, int copies) {
    if (copies < 1)
        return;
    if (!printer.isValid())
        throw PrintError(QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName()));
    printer.setFullPage(false);
    printer.setCopyCount(1);
    printer.setDocName(QString());
    PrintSelectedLabels(printer, renderer, page, copies, physicalOffsets(printer));
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName()));
}
