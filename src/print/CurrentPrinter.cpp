#include "print/CurrentPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

QPrinter &CurrentPrinter() {
    // Made on first use: setting up a printer loads the print system, which start-up avoids.
    static QPrinter printer(QPrinter::HighResolution);
    static const bool onItsPaper = [] {
        usePrintersOwnPaper(printer);
        return true;
    }();
    Q_UNUSED(onItsPaper);
    return printer;
}

void usePrintersOwnPaper(QPrinter &printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
}
