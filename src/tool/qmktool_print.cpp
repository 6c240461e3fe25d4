// The print module of qmktool: one job on a printer through the same path as the program's
// print command, the alignment sheet likewise, and the name of the default printer.
#include "print/AlignmentPrinting.h"
#include "print/CurrentPrinter.h"
#include "print/PrinterJob.h"
#include "print/PrinterMedium.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"
#include "tool/PrintModule.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The named printer (the default one for an empty name) made ready, or an error.
bool choosePrinter(QPrinter &printer, const QString &printerName, QString &error) {
    const QString name = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    if (name.isEmpty()) {
        error = QStringLiteral("No default printer is set; name one with --printer.");
        return false;
    }
    if (QPrinterInfo::printerInfo(name).isNull()) {
        error = QStringLiteral("No printer named \"%1\".").arg(name);
        return false;
    }
    printer.setPrinterName(name);
    usePrintersOwnPaper(printer);
    return true;
}

// A label printer with a medium of the layout's size is set to it first, so it is no mismatch.
QString mismatchWarning(const TLabelLayoutRecord &layout, QPrinter &printer) {
    chooseLayoutMedium(printer, layout);
    QString warning = paperMismatch(layout, printer.pageLayout());
    if (!warning.isEmpty())
        warning += QStringLiteral(" Printed anyway.");
    return warning;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool qmktool_print_page(const PageModel &page, const QString &printerName,
                                                 int copies, const QString &title, int &job, QString &warning,
                                                 QString &error) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, printerName, error))
        return false;
    warning = mismatchWarning(page.CurrentLayout(), printer);
    try {
        PageRenderer renderer;
        job = printOnPrinter(printer, renderer, page, copies, title);
    } catch (const PrintError &failure) {
        error = failure.message();
        return false;
    }
    return true;
}

extern "C" Q_DECL_EXPORT QString qmktool_default_printer() {
    return QPrinterInfo::defaultPrinterName();
}

extern "C" Q_DECL_EXPORT bool qmktool_print_alignment(const TLabelLayoutRecord &layout,
                                                      const PrintOffsets &offsets, const QString &printerName,
                                                      int &job, QString &warning, QString &error) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, printerName, error))
        return false;
    warning = mismatchWarning(layout, printer);
    try {
        job = printAlignmentOnPrinter(printer, layout, offsets);
    } catch (const PrintError &failure) {
        error = failure.message();
        return false;
    }
    return true;
}
