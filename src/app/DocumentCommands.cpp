// The File menu's document commands, the Save and Cancel buttons and the recent-files list.
//
// Saving never loses the previous file: the page model replaces it only with a complete one, or
// puts its previous bytes back (see writeWholeFile). A failed save is told to the user with the file name and
// the reason, keeps the page modified, and is not recorded in the recent files; a command that
// would then replace the page asks first.

#include "app/Main.h"

#include "platform/FontDialog.h"
#include "platform/Identity.h"
#include "platform/MRUFileList.h"
#include "platform/Services.h"
#include "sheet/FilerError.h"
#include "sheet/PageGlyphs.h"
#include "sheet/QMKpanel.h"
#include "sheet/Slayout.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

namespace {
// How often a document handed over while a dialog is open looks again.
constexpr int kHandOverRetryMs = 250;

FileDialogRequest documentDialog(const QString &verb) {
    FileDialogRequest request;
    request.title = verb + QLatin1Char(' ') + GlobalDocumentTypeName;
    request.filter = GlobalDocumentTypeName + QStringLiteral("|*.") + GlobalDocumentExtension;
    request.defaultSuffix = GlobalDocumentExtension;
    request.initialFolder = programPlaces().documentFolder;
    return request;
}
}  // namespace

void TMainForm::saveRecentFiles() {
    try {
        RecentFiles->Save();
    } catch (const std::exception &) {
        // Kept in memory; the close writes the list again and reports a refusal once.
    }
}

bool TMainForm::CheckSaveNeeded() {
    CloseLabelEditor();
    m_lastSaveFailed = false;
    m_changesDeclined = false;
    if (PageModified) {
        if (ConfirmYesNo(QStringLiteral("Save changes?"), QStringLiteral("Save"))) {
            if (CurrentFileName.isEmpty())
                mnuSaveAsClick();
            else
                SaveQuillmarkFile(CurrentFileName);
            if (m_lastSaveFailed &&
                !ConfirmYesNo(QStringLiteral("The page was not saved. Discard the changes and go on?"),
                              QStringLiteral("Save")))
                return false;
        }
        // Not saved (No, or the Save As dialog cancelled): discarded only if the page goes.
        m_changesDeclined = PageModified;
    }
    SetPageModified(false);
    return true;
}

void TMainForm::keepDeclinedChanges() {
    if (m_changesDeclined)
        SetPageModified(true);
    m_changesDeclined = false;
}

std::optional<QByteArray> TMainForm::chooseLayoutForPage() {
    const std::optional<QByteArray> name = chooseLayout(this, *QuillmarkPanel);
    if (!name || !CheckSaveNeeded())
        return std::nullopt;
    {
        const BusyCursor busy;
        CloseLabelEditor();
    }
    return name;
}

void TMainForm::New1Click() {
    const std::optional<QByteArray> name = chooseLayoutForPage();
    if (!name)
        return;
    SetPageModified(false);
    CurrentFileName.clear();
    QuillmarkPanel->ClearAllLabels();
    QuillmarkPanel->ApplyLayout(*name, false);
    clearUndoHistory();
    QuillmarkPanel->show();
    SelectedLabel = 1;
    QuillmarkPanel->setSelectedCell(1);
    QuillmarkPanel->repaint();
    QApplication::processEvents();
    QuillmarkPanel->ActivateLabel(1);
    UpdateControlStates();
    UpdateCaption();
}

void TMainForm::Open1Click() {
    CloseLabelEditor();
    if (!CheckSaveNeeded())
        return;
    const QString name = userInteraction().openFileName(documentDialog(QStringLiteral("Open")));
    if (name.isEmpty()) {
        keepDeclinedChanges();
        reopenEditorOnSelectedLabel();
        return;
    }
    if (QLatin1Char('.') + QFileInfo(name).suffix().toUpper() != QLatin1Char('.') + GlobalDocumentExtension) {
        ShowInformation(QStringLiteral("Must be a ") + GlobalDocumentTypeName + QStringLiteral(" (*.") +
                        GlobalDocumentExtension + QLatin1Char(')'));
        keepDeclinedChanges();
        return;
    }
    OpenQuillmarkFile(name);
}

void TMainForm::reportMissingGlyphs() {
    const QString message = pageMissingGlyphsMessage(QuillmarkPanel->page());
    if (!message.isEmpty())
        statusBar()->showMessage(message);
}

bool TMainForm::OpenQuillmarkFile(QString path) {
    // A document that cannot be read leaves the page that was open as it was: its name, its
    // labels, its modified mark and its undo history.
    const QString previousName = CurrentFileName;
    const bool pageWasShown = !QuillmarkPanel->isHidden();
    CurrentFileName.clear();
    CloseLabelEditor();
    // A folder of that name is no document. A FIFO or a device is refused by the reader, which
    // opens only regular files, with the message for an unreadable document.
    const QFileInfo info(path);
    bool loaded = false;
    if (!info.exists() || info.isDir()) {
        ShowInformation(QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
    } else {
        try {
            {
                const BusyCursor busy;
                // The reader replaces the page only once the whole document was read.
                QuillmarkPanel->LoadFromFile(path);
            }
            reportMissingGlyphs();
            CurrentFileName = path;
            loaded = true;
            clearUndoHistory();
            RecentFiles->AddItem(path);
            saveRecentFiles();
        } catch (const std::exception &error) {
            ShowInformation(QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ") +
                            QChar(13) + QStringLiteral("corrupted, possibly not a File Folder Label file") +
                            QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
            if (pageWasShown) {
                CurrentFileName = previousName;
                keepDeclinedChanges();
                reopenEditorOnSelectedLabel();
                UpdateControlStates();
                UpdateCaption();
                return false;
            }
        }
    }
    QApplication::processEvents();
    UpdateControlStates();
    QuillmarkPanel->setVisible(loaded);
    if (loaded) {
        SelectedLabel = 1;
        QuillmarkPanel->setSelectedCell(1);
        QuillmarkPanel->repaint();
        QApplication::processEvents();
        QuillmarkPanel->ActivateLabel(1);
    }
    SetPageModified(false);
    UpdateControlStates();
    BusyCursorOff();
    UpdateCaption();
    return loaded;
}

bool TMainForm::SaveQuillmarkFile(const QString &path) {
    m_lastSaveFailed = false;
    try {
        {
            const BusyCursor busy;
            CloseLabelEditor();
            QuillmarkPanel->SaveToFile(path);
        }
        CurrentFileName = path;
        SetPageModified(false);
    } catch (const std::exception &error) {
        m_lastSaveFailed = true;
        ShowInformation(QStringLiteral("Unable to save ") + path + QStringLiteral(": ") +
                        QString::fromUtf8(error.what()));
    }
    QApplication::processEvents();
    UpdateControlStates();
    UpdateCaption();
    return !m_lastSaveFailed;
}

void TMainForm::mnuSaveClick() {
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedTextAttributes = WPRichText1->CurrentAttributes();
    bool saved = true;
    if (!CurrentFileName.isEmpty())
        saved = SaveQuillmarkFile(CurrentFileName);
    if (SelectedLabel >= 1 && SelectedLabel <= QuillmarkPanel->LabelsPerPage()) {
        // Reopening the label starts its caret afresh; the saved place is put back after it.
        const int caret = SavedCaretPosition;
        const TextAttributes attributes = SavedTextAttributes;
        QuillmarkPanel->ActivateLabel(SelectedLabel);
        WPRichText1->setCaretPosition(caret);
        WPRichText1->setCurrentAttributes(attributes);
        SavedCaretPosition = caret;
        SavedTextAttributes = attributes;
    }
    if (saved)
        SetPageModified(false);
}

void TMainForm::mnuSaveAsClick() {
    for (;;) {
        FileDialogRequest request = documentDialog(QStringLiteral("Save"));
        request.promptOverwrite = true;
        request.fileName =
            CurrentFileName.isEmpty() ? MakeNewFileName() : QFileInfo(CurrentFileName).fileName();
        const QString name = userInteraction().saveFileName(request);
        if (name.isEmpty()) {
            UpdateControlStates();
            return;
        }
        const QString extension = QFileInfo(name).suffix().left(3).toUpper();
        if (extension != GlobalDocumentExtension.toUpper()) {
            ShowInformation(QStringLiteral("File extension must be: ") + GlobalDocumentExtension);
            continue;
        }
        if (SaveQuillmarkFile(name)) {
            SetPageModified(false);
            RecentFiles->AddItem(name);
            saveRecentFiles();
        }
        UpdateControlStates();
        return;
    }
}

void TMainForm::SavebuttonClick() {
    if (mnuSave->isEnabled())
        mnuSaveClick();
    else
        mnuSaveAsClick();
}

QString TMainForm::MakeNewFileName() const {
    for (int n = 0;; ++n) {
        const QString candidate = programPlaces().documentFolder + QStringLiteral("LF") +
                                  QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) + QLatin1Char('.') +
                                  GlobalDocumentExtension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The Cancel button and File > "Cancel Changes" are one command.
void TMainForm::CancelButtonClick() {
    mnuCancelChangesClick();
}

void TMainForm::mnuCancelChangesClick() {
    if (!ConfirmYesNo(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    const BusyCursor busy;
    const bool reread = CurrentFileName.isEmpty() || OpenQuillmarkFile(CurrentFileName);
    if (reread)
        SetPageModified(false);
}

void TMainForm::mnuClearAllCellContentsClick() {
    if (!ConfirmYesNo(QStringLiteral("Clear all contents?"), QStringLiteral("CANCEL")))
        return;
    CloseLabelEditor();
    const PageSnapshot before = QuillmarkPanel->page().snapshot();
    const bool modifiedBefore = PageModified;
    QuillmarkPanel->ClearAllLabels();
    QuillmarkPanel->repaint();
    SetPageModified(true);
    pushPageStep(QStringLiteral("Clear All"), before, modifiedBefore);
}

void TMainForm::mnuChangeLayoutClick() {
    const std::optional<QByteArray> name = chooseLayoutForPage();
    if (!name)
        return;
    // Labels beyond the new layout's count lose their text: the person is told how many first.
    const PageModel &page = QuillmarkPanel->page();
    const TLabelLayoutRecord *chosen = page.lastLayoutNamed(*name);
    const int newCount = chosen
                             ? int(std::clamp<std::int64_t>(chosen->labelCount(), 0, PageModel::kMaxLabels))
                             : page.LabelsPerPage();
    int dropped = 0;
    for (int n = newCount + 1; n <= page.LabelsPerPage(); ++n)
        if (const TWPRtfStorage *storage = page.LabelStorage(n); storage && !storage->RtfText().IsEmpty())
            ++dropped;
    if (dropped > 0 &&
        !ConfirmYesNo(QStringLiteral("The new layout has %1 labels: the text of %2 %3 will be dropped. "
                                     "Change the layout?")
                          .arg(newCount)
                          .arg(dropped)
                          .arg(dropped == 1 ? QStringLiteral("label") : QStringLiteral("labels")),
                      QStringLiteral("Change Layout"))) {
        reopenEditorOnSelectedLabel();
        return;
    }
    const PageSnapshot before = page.snapshot();
    const bool modifiedBefore = PageModified;
    SetPageModified(true);
    CurrentFileName.clear();
    QuillmarkPanel->ApplyLayout(*name, true);
    pushPageStep(QStringLiteral("Change Layout"), before, modifiedBefore);
    QuillmarkPanel->show();
    QuillmarkPanel->repaint();
    UpdateControlStates();
    UpdateCaption();
}

void TMainForm::mnuLayoutInfoClick() {
    ShowInformation(QStringLiteral("Current layout is: ") + QChar(13) + QChar(13) +
                    QuillmarkPanel->page().CurrentLayout().name());
}

void TMainForm::RecentFileClick(QObject *sender, const QString &path) {
    Q_UNUSED(sender);
    if (!CheckSaveNeeded()) {
        // The user stays on the page: the clicked entry, already taken off, comes back.
        RecentFiles->AddItem(path);
        return;
    }
    if (QFileInfo(path).isFile()) {
        OpenQuillmarkFile(path);
    } else {
        ShowInformation(QStringLiteral("File: ") + path + QChar(13) + QStringLiteral("no longer exists"));
        keepDeclinedChanges();
    }
}

void TMainForm::openFromCommandLine(const QString &path) {
    if (path.isEmpty())
        return;
    // Before the first activation has tried: it opens the named document in place of the most
    // recent one.
    if (StartupPending && !m_startupReportAtMs) {
        m_startupDocument = path;
        return;
    }
    // A question, a dialog or the start-up work is under way: the page must not change under it.
    if (QApplication::activeModalWidget() || m_activationRunning || m_closing) {
        if (!m_closing)
            QTimer::singleShot(kHandOverRetryMs, this, [this, path] { openFromCommandLine(path); });
        return;
    }
    if (!QFileInfo::exists(path)) {
        ShowInformation(QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
        return;
    }
    if (!CheckSaveNeeded()) {
        reopenEditorOnSelectedLabel();
        return;
    }
    OpenQuillmarkFile(path);
}
