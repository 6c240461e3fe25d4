// The print module of qmktool: one job on a printer through the same path as the program's
// print command.
#include "print/PrinterJob.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"
#include "tool/PrintModule.h"

#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT bool qmktool_print_page(const PageModel &page, const QString &printerName,
                                                 int copies, QString &warning, QString &error) {
    const QString name = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    if (name.isEmpty()) {
        error = QStringLiteral("No default printer is set; name one with --printer.");
        return false;
    }
    if (QPrinterInfo::printerInfo(name).isNull()) {
        error = QStringLiteral("No printer named \"%1\".").arg(name);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    warning = paperMismatch(page.CurrentLayout(), printer.pageLayout());
    if (!warning.isEmpty())
        warning += QStringLiteral(" Printed anyway.");
    try {
        PageRenderer renderer;
        printOnPrinter(printer, renderer, page, copies);
    } catch (const PrintError &failure) {
        error = failure.message();
        return false;
    }
    return true;
}
