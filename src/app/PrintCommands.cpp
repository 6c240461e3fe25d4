// TMainForm: the print commands of the File menu: Print Page (and the print button), Print
// Setup, Export as PDF and Print Alignment Sheet.
#include "app/Main.h"

#include "platform/Identity.h"
#include "platform/PrintOffsets.h"
#include "platform/Services.h"
#include "print/AlignmentPrinting.h"
#include "print/CurrentPrinter.h"
#include "print/Prelpr.h"
#include "print/PrintSelection.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterJob.h"
#include "print/PrinterMedium.h"
#include "sheet/PagePrinting.h"
#include "sheet/QMKpanel.h"

#include <QFileInfo>
#include <QPrinter>
#include <QStatusBar>

std::optional<int> TMainForm::choosePrintSelection() {
    const PrintSelectionRunner &runner = printSelectionRunner();
    if (!runner)
        return std::nullopt;
    PrintSelectionRequest request;
    request.page = &QuillmarkPanel->page();
    request.printer = &CurrentPrinter();
    request.offsets = printOffsetsFor(CurrentPrinter().printerName());
    request.copies = PrintCopies;
    request.parent = this;
    const PrintSelectionAnswer answer = runner(request);
    if (answer.ModalResult != kPrintSelectionResultPrint)
        return std::nullopt;
    PrintCopies = std::max(1, answer.Copies);
    // The selection is taken on Print whatever the copy count; any other result keeps the old.
    QuillmarkPanel->page().PrintSelection = answer.LabelChecked;
    return answer.Copies;
}

void TMainForm::copyPrintOffsetsToPage() {
    // Those of the printer in use, which the selection dialog's Setup may just have changed. The
    // PDF export takes them too: it shows what that printer would print.
    QuillmarkPanel->page().JobOffsets = printOffsetsFor(CurrentPrinter().printerName());
}

void TMainForm::mnuPrintPageClick() {
    PrinterAvailable = CheckPrinterAvailable();
    const std::optional<int> copies = choosePrintSelection();
    UpdateControlStates();
    if (!copies || *copies < 1)
        return;
    // Printing never changes the paper of a sheet printer; a mismatch is the user's to judge
    // before a sheet of labels goes through the printer. A label printer with a medium of the
    // layout's size is set to that medium.
    QPrinter &printer = CurrentPrinter();
    chooseLayoutMedium(printer, QuillmarkPanel->page().CurrentLayout());
    const QString mismatch =
        paperMismatchQuestion(QuillmarkPanel->page().CurrentLayout(), printer.pageLayout());
    if (!mismatch.isEmpty() && !ConfirmYesNo(mismatch, GlobalApplicationName))
        return;
    try {
        const BusyCursor busy;
        copyPrintOffsetsToPage();
        const int job = printOnPrinter(printer, QuillmarkPanel->renderer(), QuillmarkPanel->page(), *copies,
                                       printJobTitle());
        reportJobSent(printer.printerName(), job);
    } catch (const std::exception &error) {
        // The job has been ended and the cursor restored; the error is reported with its text.
        reportError(error);
    }
}

QString TMainForm::printJobTitle() const {
    return CurrentFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(CurrentFileName).fileName();
}

void TMainForm::reportJobSent(const QString &printerName, int job) {
    statusBar()->showMessage(QStringLiteral("Sent to %1 as job %2.").arg(printerName).arg(job),
                             kJobSentMessageMs);
}

void TMainForm::mnuPrintSetupClick() {
    // The print dialog Labels Print's Setup opens: the printer, its paper, tray and media type,
    // and the copy count the next print starts with.
    TPrintDialog setup;
    setup.Printer = &CurrentPrinter();
    setup.Copies = PrintCopies;
    if (setup.Execute(this))
        PrintCopies = setup.Copies;
    PrinterAvailable = CheckPrinterAvailable();
    UpdateControlStates();
}

FileDialogRequest TMainForm::pdfSaveRequest(const QString &title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("PDF Document|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.promptOverwrite = true;
    return request;
}

void TMainForm::mnuExportPdfClick() {
    const std::optional<int> copies = choosePrintSelection();
    if (!copies || *copies < 1)
        return;
    FileDialogRequest request = pdfSaveRequest(QStringLiteral("Export as PDF"));
    const QFileInfo document(CurrentFileName);
    request.initialFolder = CurrentFileName.isEmpty() ? ProgramFolder() : document.absolutePath();
    request.fileName = (CurrentFileName.isEmpty() ? QStringLiteral("Labels") : document.completeBaseName()) +
                       QStringLiteral(".pdf");
    const QString path = userInteraction().saveFileName(request);
    if (path.isEmpty())
        return;
    try {
        const BusyCursor busy;
        copyPrintOffsetsToPage();
        exportPdf(path, QuillmarkPanel->renderer(), QuillmarkPanel->page(), *copies);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void TMainForm::mnuPrintAlignmentSheetClick() {
    const std::optional<int> job = printAlignmentSheet(QuillmarkPanel->page().CurrentLayout(), this);
    if (job)
        reportJobSent(CurrentPrinter().printerName(), *job);
    // The command looked at the printers: the print command's state follows what it found.
    PrinterAvailable = CheckPrinterAvailable();
    UpdateControlStates();
}
