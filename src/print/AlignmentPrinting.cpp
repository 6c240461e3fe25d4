#include "print/AlignmentPrinting.h"

#include "platform/Identity.h"
#include "platform/Services.h"
#include "print/CupsJob.h"
#include "print/CurrentPrinter.h"
#include "print/PrintPreview.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterJob.h"
#include "print/PrinterMedium.h"
#include "sheet/AlignmentSheet.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

int printAlignmentOnPrinter(QPrinter &printer, const TLabelLayoutRecord &layout,
                            const PrintOffsets &offsets) {
    return printThroughCups(printer, QStringLiteral("Alignment sheet"), [&](QPagedPaintDevice &device) {
        printAlignmentSheet(device, layout, offsets, QPoint(0, 0), printer.printerName());
        return 1;
    });
}

std::optional<int> printAlignmentSheet(const TLabelLayoutRecord &layout, QWidget *parent) {
    if (!CheckPrinterAvailable()) {
        ShowInformation(QStringLiteral("No default printer is set up. Choose or install a printer first."));
        return std::nullopt;
    }
    QPrinter &printer = CurrentPrinter();
    chooseLayoutMedium(printer, layout);
    const PrintOffsets offsets = printOffsetsFor(printer.printerName());
    TPrintPreview preview(previewAlignmentSheetOnPrinter(printer, layout, offsets), parent);
    preview.setWindowTitle(QStringLiteral("Alignment Sheet"));
    preview.offerPrint();
    CenterForm(&preview);
    if (preview.exec() != TPrintPreview::kPrintResult)
        return std::nullopt;
    const QString mismatch = paperMismatchQuestion(layout, printer.pageLayout());
    if (!mismatch.isEmpty() && !ConfirmYesNo(mismatch, GlobalApplicationName))
        return std::nullopt;
    try {
        const BusyCursor busy;
        return printAlignmentOnPrinter(printer, layout, offsets);
    } catch (const std::exception &error) {
        ShowMessageBox(QString::fromUtf8(error.what()), GlobalApplicationName, MB_OK | MB_ICONERROR);
    }
    return std::nullopt;
}
