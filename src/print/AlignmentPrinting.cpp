/*
 * Prints an alignment sheet. printAlignmentOnPrinter paints it straight onto a QPrinter, and
 * printAlignmentSheet wraps that in the preview, the paper question and error reporting.
 */
#include "print/AlignmentPrinting.h"

#include "platform/Identity.h"
#include "platform/Services.h"
#include "print/CurrentPrinter.h"
#include "print/PrintPreview.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterJob.h"
#include "sheet/AlignmentSheet.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

void printAlignmentOnPrinter(QPrinter &printer, const TLabelLayoutRecord &layout,
                             const PrintOffsets &offsets) {
    if (!printer.isValid())
        throw PrintError(QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName()));
    // The canvas is the printable area rather than the whole sheet, and the values from
    // physicalOffsets are passed along with the layout's own offsets.
    printer.setFullPage(false);
    printer.setCopyCount(1);
    printer.setDocName(QStringLiteral("Alignment sheet"));
    printAlignmentSheet(printer, layout, offsets, physicalOffsets(printer), printer.printerName());
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName()));
}

void printAlignmentSheet(const TLabelLayoutRecord &layout, QWidget *parent) {
    if (!CheckPrinterAvailable()) {
        ShowInformation(QStringLiteral("No default printer is set up. Choose or install a printer first."));
        return;
    }
    QPrinter &printer = CurrentPrinter();
    const PrintOffsets offsets = printOffsetsFor(printer.printerName());
    TPrintPreview preview(previewAlignmentSheetOnPrinter(printer, layout, offsets), parent);
    preview.setWindowTitle(QStringLiteral("Alignment Sheet"));
    preview.offerPrint();
    CenterForm(&preview);
    // Only the preview's Print result goes on; closing the preview any other way prints nothing.
    if (preview.exec() != TPrintPreview::kPrintResult)
        return;
    const QString mismatch = paperMismatchQuestion(layout, printer.pageLayout());
    if (!mismatch.isEmpty() && !ConfirmYesNo(mismatch, GlobalApplicationName))
        return;
    try {
        // The busy cursor lives inside the try block, so it is gone before a message box shows an
        // error.
        const BusyCursor busy;
        printAlignmentOnPrinter(printer, layout, offsets);
    } catch (const std::exception &error) {
        ShowMessageBox(QString::fromUtf8(error.what()), GlobalApplicationName, MB_OK | MB_ICONERROR);
    }
}
