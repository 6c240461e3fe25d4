#include "merge/MergePrinter.h"

#include "print/PrinterJob.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

MergeOutcome printMergedSheetsOnPrinter(QPrinter &printer, const MergeJob &job) {
    if (!printer.isValid())
        throw PrintError(QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName()));
    printer.setFullPage(false);
    printer.setCopyCount(1);
    printer.setDocName(QStringLiteral("Address labels"));
    const MergeOutcome outcome = printMergedSheets(printer, job, physicalOffsets(printer));
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName()));
    return outcome;
}
