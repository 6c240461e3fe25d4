// The single editor laid over the label being edited: moving it between labels, accepting or
// refusing each change, the default font, copying a label to others, and the symbol hand-off.

#include "app/Main.h"

#include "app/PageUndo.h"
#include "app/Preferences.h"
#include "platform/FontDialog.h"
#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Services.h"
#include "richtext/LabelFit.h"
#include "richtext/LabelTextLayout.h"
#include "richtext/RtfStorage.h"
#include "richtext/TWPToolBar.h"
#include "sheet/QMKpanel.h"
#include "symbols/getsym.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QUndoStack>
#include <utility>

void TMainForm::createEditor() {
    WPRichText1->hide();
    WPRichText1->setZooming(100);
    WPPopupMenu = new QMenu(this);
    Clear1 = WPPopupMenu->addAction(QStringLiteral("Clear Contents"), this, &TMainForm::Clear1Click);
    CopyContentstoNextLabel1 = WPPopupMenu->addAction(QStringLiteral("Copy Contents to Next Label"), this,
                                                      &TMainForm::ReplicateOnebuttonClick);
    CopyContentstoAllLabels1 = WPPopupMenu->addAction(QStringLiteral("Copy Contents to All Labels"), this,
                                                      &TMainForm::ReplicateAllbuttonClick);
    createAddressListCommands();
    createPictureCommands(WPPopupMenu);
    WPRichText1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WPRichText1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { WPPopupMenu->popup(WPRichText1->mapToGlobal(at)); });
    connect(WPRichText1, &TWPRichText::OnChange, this, &TMainForm::WPRichText1Change);
    connect(WPRichText1, &TWPRichText::OnClick, this, &TMainForm::WPRichText1Click);
    connect(WPRichText1, &TWPRichText::OnEnter, this, &TMainForm::WPRichText1Enter);
    connect(WPRichText1, &TWPRichText::OnKeyPress, this, &TMainForm::WPRichText1KeyPress);

    QuillmarkPanel->ClickedInCellEvent = [this](QPainter *, QRect, QRect rFree, int iNumber,
                                                TWPRtfStorage *&rtfstorage) {
        QuillmarkPanelClickedInCellEvent(rFree, iNumber, rtfstorage);
    };
}

void TMainForm::QuillmarkPanelClickedInCellEvent(QRect rFree, int iNumber, TWPRtfStorage *rtfstorage) {
    SelectedLabel = iNumber;
    QuillmarkPanel->setSelectedCell(iNumber);
    ChangeTrackingOn = false;
    CloseLabelEditor();
    CurrentLabelStorage = rtfstorage;
    EditorOpen = true;
    // What a screen reader says on entering the label.
    WPRichText1->setAccessibleName(
        QStringLiteral("Label %1 of %2").arg(iNumber).arg(QuillmarkPanel->page().LabelsPerPage()));

    // The editor lays its text out at the label's true writable size, exactly as the page and
    // the printer do, and shows it at the page's magnification.
    const TLabelLayoutRecord &layout = QuillmarkPanel->page().CurrentLayout();
    WPRichText1->setPageSizeThou(layout.writableWidthThou(), editorHeightThou(layout));
    WPRichText1->setZooming(QuillmarkPanel->Magnification());
    WPRichText1->setRtfText(rtfstorage ? rtfstorage->RtfText() : RichText());
    placeEditor(rFree);
    WPRichText1->show();
    // The editor hides the label: the page leaves its text alone until the editor closes.
    QuillmarkPanel->setLabelUnderEditor(iNumber);
    WPRichText1->setFocus(Qt::OtherFocusReason);
    WPRichText1->setCaretPosition(0);
    // A refused first edit goes back to this label's start, not to the label edited before.
    SavedCaretPosition = 0;
    SavedTextAttributes = WPRichText1->CurrentAttributes();
    ChangeTrackingOn = true;
    UpdateControlStates();
}

int TMainForm::editorHeightThou(const TLabelLayoutRecord &layout) {
    // The screen keeps two reference pixels free at the bottom of a label and counts its bottom
    // row inclusively: one reference pixel (1/96 inch) less than the free area in all.
    return editorFitHeightThou(layout.writableHeightThou());
}

void TMainForm::placeEditor(const QRect &rFree) {
    // rFree holds Windows edges (right and bottom outside); the editor takes right - left + 1.
    const int w = rFree.width() + 1;
    const int h = rFree.height() + 1;
    WPRichText1->setGeometry(rFree.left() + QuillmarkPanel->x() + 1, rFree.top() + QuillmarkPanel->y() + 1, w,
                             h);
    WPRichText1->raise();
}

void TMainForm::CloseLabelEditor() {
    if (EditorOpen && CurrentLabelStorage) {
        CurrentLabelStorage->setRtfText(WPRichText1->RtfText());
        WPRichText1->hide();
        QuillmarkPanel->setLabelUnderEditor(0);
        EditorOpen = false;
        // New and Open free the page's storage objects; none may be kept past the editor.
        CurrentLabelStorage = nullptr;
        syncEditorTools();
        repaintPanel();
    }
}

void TMainForm::StoreLabelEditor() {
    if (EditorOpen && CurrentLabelStorage)
        CurrentLabelStorage->setRtfText(WPRichText1->RtfText());
}

void TMainForm::repaintPanel() {
    QuillmarkPanel->update();
}

void TMainForm::WPRichText1Change() {
    if (!ChangeTrackingOn || InChangeHandler || !EditorOpen)
        return;
    // Every way out of the handler resets the flag.
    const QScopedValueRollback guard(InChangeHandler, true);
    if (!CurrentLabelStorage)
        return;
    if (!WPRichText1->TextFits() && growsBeyondStored()) {
        WPRichText1->revertTo(CurrentLabelStorage->RtfText());
        WPRichText1->setCaretPosition(SavedCaretPosition);
        WPRichText1->setCurrentAttributes(SavedTextAttributes);
        QApplication::beep();
        // The beep is silent on many desktops: the refusal is shown and announced as well.
        showStatus(QStringLiteral("Label %1 is full").arg(SelectedLabel));
        m_nextEditName.clear();
        m_nextEditTyping = false;
        return;
    }
    const RichText before = CurrentLabelStorage->RtfText();
    const RichText after = WPRichText1->RtfText();
    CurrentLabelStorage->setRtfText(after);
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedTextAttributes = WPRichText1->CurrentAttributes();
    const bool modifiedBefore = PageModified;
    SetPageModified(true);
    const bool typing = std::exchange(m_nextEditTyping, false);
    const QString name = std::exchange(m_nextEditName, QString());
    if (!m_restoringUndo && before != after)
        PageUndo->push(new LabelEditStep(this, SelectedLabel, before, after, modifiedBefore,
                                         typing && name.isEmpty(),
                                         name.isEmpty() ? QStringLiteral("Typing") : name));
    repaintPanel();
}

bool TMainForm::growsBeyondStored() const {
    // A label may already hold more than fits (a document from elsewhere, a smaller layout):
    // an edit that does not make it taller, such as deleting, is let through.
    const int width = QuillmarkPanel->page().CurrentLayout().writableWidthThou();
    return WPRichText1->FormattedTextHeightThou() >
           LabelTextLayout(CurrentLabelStorage->RtfText(), width).heightThou();
}

void TMainForm::WPRichText1Click() {
    m_nextEditTyping = false;
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedTextAttributes = WPRichText1->CurrentAttributes();
}

void TMainForm::WPRichText1Enter() {
    syncEditorTools();
    if (WPRichText1->IsEmpty())
        SetDefaultFontNow();
}

void TMainForm::WPRichText1KeyPress(QChar key, bool &consumed) {
    if (key.unicode() == 1) {  // Ctrl+A
        WPRichText1->SelectAll();
        consumed = true;
        return;
    }
    // A run of typing is one undo step; Enter ends it, so a line is taken back at a time.
    m_nextEditTyping = key.unicode() != 13;
}

void TMainForm::SetDefaultFontNow() {
    TextAttributes attributes = WPRichText1->CurrentAttributes();
    attributes.fontNumber = WPRichText1->FontNumber(DefaultFontName);
    attributes.size = UsableFontSize(DefaultFontSize);
    if (DefaultFontBold)
        attributes.style |= TextAttributes::Bold;
    if (DefaultFontItalic)
        attributes.style |= TextAttributes::Italic;
    if (DefaultFontUnderline)
        attributes.style |= TextAttributes::Underline;
    if (DefaultFontStrikeout)
        attributes.style |= TextAttributes::Strikeout;
    attributes.colorNumber = 0;
    const QRgb wanted = colorFromWindows(DefaultFontColor).rgb();
    for (int n = TWPRichText::kColorTableSize - 1; n >= 0; --n) {
        if (TWPRichText::ColorTableEntry(n).rgb() == wanted) {
            attributes.colorNumber = n;
            break;
        }
    }
    if (!WPRichText1->IsEmpty()) {
        // Reformats a selection, if there is one: an edit like any other, judged by the
        // change handler.
        WPRichText1->setCurrentAttributes(attributes);
        return;
    }
    // In an empty label this only chooses the font of what will be typed: no edit, so the page
    // does not become modified by entering a label or choosing a default font.
    {
        const QScopedValueRollback quiet(ChangeTrackingOn, false);
        WPRichText1->setCurrentAttributes(attributes);
    }
    if (EditorOpen)
        SavedTextAttributes = WPRichText1->CurrentAttributes();
}

void TMainForm::ReplicateOnebuttonClick() {
    const int count = QuillmarkPanel->LabelsPerPage();
    const int n = SelectedLabel;
    if (!EditorOpen || n >= count)
        return;
    StoreLabelEditor();
    const PageSnapshot before = QuillmarkPanel->page().snapshot();
    const bool modifiedBefore = PageModified;
    if (TWPRtfStorage *next = QuillmarkPanel->LabelRichText(n + 1))
        next->setRtfText(WPRichText1->RtfText());
    repaintPanel();
    SetPageModified(true);
    pushPageStep(QStringLiteral("Copy to Next Label"), before, modifiedBefore);
    WPRichText1->setFocus(Qt::OtherFocusReason);
    UpdateControlStates();
}

void TMainForm::ReplicateAllbuttonClick() {
    const int count = QuillmarkPanel->LabelsPerPage();
    const int n = SelectedLabel;
    if (!EditorOpen || count < 2)
        return;
    StoreLabelEditor();
    const RichText content = WPRichText1->RtfText();
    // Labels whose own text would be lost are counted and the person asked first.
    int overwritten = 0;
    for (int k = 1; k <= count; ++k) {
        const TWPRtfStorage *storage = QuillmarkPanel->LabelRichText(k);
        if (k != n && storage && !storage->RtfText().IsEmpty() && storage->RtfText() != content)
            ++overwritten;
    }
    if (overwritten > 0 &&
        !ConfirmYesNo(QStringLiteral("Copy label %1 over %2 %3 that %4 text?")
                          .arg(n)
                          .arg(overwritten)
                          .arg(overwritten == 1 ? QStringLiteral("label") : QStringLiteral("labels"),
                               overwritten == 1 ? QStringLiteral("holds") : QStringLiteral("hold")),
                      QStringLiteral("Copy to All Labels"))) {
        WPRichText1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const PageSnapshot before = QuillmarkPanel->page().snapshot();
    const bool modifiedBefore = PageModified;
    for (int k = n + 1; k <= count; ++k)
        if (TWPRtfStorage *storage = QuillmarkPanel->LabelRichText(k))
            storage->setRtfText(content);
    for (int k = 1; k < n; ++k)
        if (TWPRtfStorage *storage = QuillmarkPanel->LabelRichText(k))
            storage->setRtfText(content);
    SetPageModified(true);
    pushPageStep(QStringLiteral("Copy to All Labels"), before, modifiedBefore);
    repaintPanel();
    WPRichText1->setFocus(Qt::OtherFocusReason);
    UpdateControlStates();
}

void TMainForm::Clear1Click() {
    if (!EditorOpen)
        return;
    m_nextEditName = QStringLiteral("Clear Contents");
    WPRichText1->Clear();
    StoreLabelEditor();
    SetPageModified(true);
    repaintPanel();
}

namespace {
// Where the preferences file keeps the symbol picker's last font: [Symbol Selector] Font=NAME.
const QString kSymbolPickerSection = QStringLiteral("Symbol Selector");
const QString kSymbolPickerFontKey = QStringLiteral("Font");
}  // namespace

void TMainForm::GetSymbolbuttonClick() {
    if (!SymbolPicker) {
        // The picker reads every installed font's character map once, here, off the way to
        // the first window.
        const BusyCursor busy;
        SymbolPicker = new TGetSymbol(this);
        // The font last used, from an earlier run too; the picker's own first choice otherwise.
        SymbolPicker->selectFont(
            ProfileFile(IniFileName()).readString(kSymbolPickerSection, kSymbolPickerFontKey, QString()));
        CenterForm(SymbolPicker);
    }
    const int result = SymbolPicker->exec();
    if (SymbolPicker->hasSymbolFonts()) {
        ProfileFile settings(IniFileName());
        const QString font = SymbolPicker->symbolFontName();
        try {
            if (settings.readString(kSymbolPickerSection, kSymbolPickerFontKey, QString()) != font)
                settings.writeString(kSymbolPickerSection, kSymbolPickerFontKey, font);
        } catch (const ProfileWriteError &error) {
            // Only the next run's first font is lost; nothing to trouble the person with.
            qCInfo(lcFiles) << "symbol font not kept:" << error.message();
        }
    }
    if (result == TGetSymbol::mrOk)
        InsertSymbol(SymbolPicker->copiedSymbol());
    if (EditorOpen)
        WPRichText1->setFocus(Qt::OtherFocusReason);
}

void TMainForm::InsertSymbol(const RichText &symbol) {
    if (!EditorOpen || !CurrentLabelStorage)
        return;
    // The picker's own copy goes in, not whatever the clipboard holds by now. Like a paste it
    // raises the change that WPRichText1Change judges: stored and the page marked modified
    // when the label still holds it, undone with a beep when it would overfill the label
    // (and then the page keeps its modified state).
    // The symbol's font is the symbol's alone: what is typed after it goes on in the font in
    // use before, not in a symbol font that shows letters as pictures.
    const TextAttributes typing = WPRichText1->CurrentAttributes();
    m_nextEditName = QStringLiteral("Insert Symbol");
    m_nextEditTyping = false;
    WPRichText1->InsertRichText(symbol);
    m_nextEditName.clear();  // a refused symbol leaves no name for the next edit
    if (!WPRichText1->hasSelection()) {
        const QScopedValueRollback quiet(ChangeTrackingOn, false);
        WPRichText1->setCurrentAttributes(typing);
        SavedTextAttributes = WPRichText1->CurrentAttributes();
    }
    UpdateControlStates();
}
