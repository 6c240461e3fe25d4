// TMainForm: Fill from Address List (File menu) and Insert Field (the editor's context menu).
//
// The list is read whole before anything changes; a list that cannot be read, a template that
// cannot be used, or a "no" to the rows that do not fit leaves the page as it was (and a "no" or
// a failure brings the dialog back as it was left). Filling is one step of the page's undo. Filling is an
// edit of the page (it becomes modified); printing or exporting every sheet makes the sheets in
// memory and leaves the document alone.
#include "app/Main.h"

#include "app/Preferences.h"
#include "merge/AddressListDialog.h"
#include "merge/AddressListReading.h"
#include "merge/MergePrinter.h"
#include "merge/MergeSheets.h"
#include "platform/Identity.h"
#include "platform/PrintOffsets.h"
#include "platform/Services.h"
#include "print/CurrentPrinter.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterMedium.h"
#include "sheet/PagePrinting.h"
#include "sheet/QMKpanel.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>

namespace {

const QString kCaption = QStringLiteral("Fill from Address List");

// Asks before rows that do not fit their labels are filled or printed; true to go on.
bool acceptRowsThatDoNotFit(const QList<int> &rows, const QString &question) {
    return rows.isEmpty() ||
           ConfirmYesNo(notFittingMessage(rows) +
                            QStringLiteral(" Only the lines that fit are shown and printed. ") + question,
                        kCaption);
}

}  // namespace

void TMainForm::createAddressListCommands() {
    mnuInsertField = WPPopupMenu->addMenu(QStringLiteral("Insert &Field"));
    mnuInsertField->menuAction()->setVisible(false);
    EditMenu->addMenu(mnuInsertField);
}

void TMainForm::updateInsertFieldMenu() {
    mnuInsertField->clear();
    for (const QString &column : std::as_const(AddressListColumns)) {
        // A column name may hold '&', which a menu would take for a mnemonic.
        QAction *action = mnuInsertField->addAction(QString(column).replace(u'&', QStringLiteral("&&")));
        connect(action, &QAction::triggered, this, [this, column] { InsertFieldClick(column); });
    }
    mnuInsertField->menuAction()->setVisible(!AddressListColumns.isEmpty());
}

void TMainForm::InsertFieldClick(const QString &column) {
    if (!EditorOpen || !CurrentLabelStorage)
        return;
    m_nextEditName = QStringLiteral("Insert Field");
    // Typed in at the caret in the current attributes: the change handler stores it, or takes it
    // back with a beep when the label would overflow.
    WPRichText1->InsertText(QLatin1Char('{') + column + QLatin1Char('}'));
    WPRichText1->setFocus(Qt::OtherFocusReason);
    UpdateControlStates();
}

void TMainForm::mnuFillFromAddressListClick() {
    if (QuillmarkPanel->isHidden() || QuillmarkPanel->LabelsPerPage() < 1)
        return;
    CloseLabelEditor();
    FileDialogRequest request;
    request.title = kCaption;
    request.filter = QStringLiteral("Address List|*.csv;*.tsv;*.txt;*.vcf|All Files|*");
    request.initialFolder = programPlaces().documentFolder;
    const QString path = userInteraction().openFileName(request);
    if (path.isEmpty()) {
        reopenEditorOnSelectedLabel();
        return;
    }
    AddressList list;
    try {
        list = readAddressListWithProgress(path, this);
    } catch (const AddressListError &error) {
        if (error.cancelled()) {
            reopenEditorOnSelectedLabel();
            return;
        }
        ShowInformation(QStringLiteral("Unable to read the address list ") + path + QStringLiteral(":\n\n") +
                        error.message());
        reopenEditorOnSelectedLabel();
        return;
    }
    AddressListColumns = list.columns;
    updateInsertFieldMenu();

    PageModel &page = QuillmarkPanel->page();
    const int selected = SelectedLabel >= 1 && SelectedLabel <= page.LabelsPerPage() ? SelectedLabel : 1;
    CharFormat defaultFormat;
    defaultFormat.family = DefaultFontName;
    defaultFormat.halfPoints = UsableFontSize(DefaultFontSize) * 2;
    defaultFormat.bold = DefaultFontBold;
    defaultFormat.italic = DefaultFontItalic;
    defaultFormat.underline = DefaultFontUnderline;
    defaultFormat.strikeout = DefaultFontStrikeout;
    defaultFormat.color = colorFromWindows(DefaultFontColor).rgb();
    AddressListDialog dialog(list, path, page, selected, defaultFormat, this);
    CenterForm(&dialog);
    // The dialog comes back after a "no" or a failure, with the list and the choices kept; it
    // ends with Cancel or with work done.
    for (;;) {
        const bool chosen = dialog.exec() == QDialog::Accepted;
        const std::optional<MergeTemplate> merge = chosen ? dialog.mergeTemplate() : std::nullopt;
        if (!merge) {
            reopenEditorOnSelectedLabel();
            return;
        }
        const int start = dialog.startLabel();
        const TLabelLayoutRecord &layout = page.CurrentLayout();
        MergeJob job;
        job.layout = layout;
        // The adjustments of the printer in use, as for printing the page; the PDF takes them too.
        job.offsets = printOffsetsFor(CurrentPrinter().printerName());
        job.merge = &*merge;
        job.list = &list;
        job.startLabel = start;
        job.copies = dialog.copies();
        const int rows = int(list.rows.size());

        switch (dialog.action()) {
            case AddressListDialog::Action::Fill: {
                QList<int> cut;
                {
                    const BusyCursor busy;
                    cut = rowsNotFitting(*merge, list, layout, 1, dialog.rowsOnPage());
                }
                if (!acceptRowsThatDoNotFit(cut, QStringLiteral("Fill the page anyway?")))
                    continue;
                const PageSnapshot before = page.snapshot();
                const bool modifiedBefore = PageModified;
                fillPageFromList(page, *merge, list, start);
                SetPageModified(true);
                pushPageStep(kCaption, before, modifiedBefore);
                reportMissingGlyphs();
                repaintPanel();
                SelectedLabel = start;
                QuillmarkPanel->setSelectedCell(start);
                QuillmarkPanel->ActivateLabel(start);
                UpdateControlStates();
                return;
            }
            case AddressListDialog::Action::PrintAll: {
                PrinterAvailable = CheckPrinterAvailable();
                UpdateControlStates();
                if (!PrinterAvailable) {
                    ShowInformation(QStringLiteral("No printer is available."));
                    continue;
                }
                QList<int> cut;
                {
                    const BusyCursor busy;
                    cut = rowsNotFitting(*merge, list, layout, 1, rows);
                }
                if (!acceptRowsThatDoNotFit(cut, QStringLiteral("Print anyway?")))
                    continue;
                QPrinter &printer = CurrentPrinter();
                chooseLayoutMedium(printer, layout);
                const QString mismatch = paperMismatchQuestion(layout, printer.pageLayout());
                if (!mismatch.isEmpty() && !ConfirmYesNo(mismatch, GlobalApplicationName))
                    continue;
                try {
                    const BusyCursor busy;
                    int id = 0;
                    printMergedSheetsOnPrinter(printer, job, QFileInfo(path).fileName(), &id);
                    reportJobSent(printer.printerName(), id);
                } catch (const std::exception &error) {
                    reportError(error);
                    continue;
                }
                break;
            }
            case AddressListDialog::Action::ExportAll: {
                QList<int> cut;
                {
                    const BusyCursor busy;
                    cut = rowsNotFitting(*merge, list, layout, 1, rows);
                }
                if (!acceptRowsThatDoNotFit(cut, QStringLiteral("Export anyway?")))
                    continue;
                FileDialogRequest save = pdfSaveRequest(QStringLiteral("Export All Sheets as PDF"));
                save.initialFolder = QFileInfo(path).absolutePath();
                save.fileName = QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
                const QString target = userInteraction().saveFileName(save);
                if (target.isEmpty())
                    continue;
                try {
                    const BusyCursor busy;
                    exportMergedSheetsPdf(target, job);
                } catch (const std::exception &error) {
                    reportError(error);
                    continue;
                }
                break;
            }
            case AddressListDialog::Action::None:
                break;
        }
        break;
    }
    reopenEditorOnSelectedLabel();
}
