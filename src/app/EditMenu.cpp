// TMainForm: the Edit menu and the page's undo history.
//
// Every command that changes the page's text or layout is a step of one history, so nothing typed
// is lost by one click: a command over the page keeps the page as it was before (PageStep), an
// edit inside the label being edited keeps that label's text (LabelEditStep).

#include "app/Main.h"

#include "app/PageUndo.h"
#include "sheet/QMKpanel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QUndoStack>
#include <climits>

void TMainForm::createEditMenu() {
    PageUndo = new QUndoStack(this);
    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuUndo = PageUndo->createUndoAction(this, QStringLiteral("&Undo"));
    mnuUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    mnuRedo = PageUndo->createRedoAction(this, QStringLiteral("&Redo"));
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    EditMenu->addAction(mnuUndo);
    EditMenu->addAction(mnuRedo);
    EditMenu->addSeparator();
    // The editor takes its clipboard keys itself; the menu shows them and works from anywhere.
    mnuCut = EditMenu->addAction(QStringLiteral("Cu&t"), this, [this] {
        if (EditorOpen) {
            m_nextEditName = QStringLiteral("Cut");
            WPRichText1->CutToClipboard();
        }
    });
    mnuCut->setShortcut(QKeySequence::Cut);
    mnuCopy = EditMenu->addAction(QStringLiteral("&Copy"), this, [this] {
        if (EditorOpen)
            WPRichText1->CopyToClipboard();
    });
    mnuCopy->setShortcut(QKeySequence::Copy);
    mnuPaste = EditMenu->addAction(QStringLiteral("&Paste"), this, [this] {
        if (EditorOpen) {
            m_nextEditName = QStringLiteral("Paste");
            WPRichText1->PasteFromClipboard();
        }
    });
    mnuPaste->setShortcut(QKeySequence::Paste);
    mnuSelectAll = EditMenu->addAction(QStringLiteral("Select &All"), this, [this] {
        if (EditorOpen)
            WPRichText1->SelectAll();
    });
    mnuSelectAll->setShortcut(QKeySequence::SelectAll);
    EditMenu->addSeparator();
    mnuCopyToNext =
        EditMenu->addAction(QStringLiteral("Copy to &Next Label"), this, &TMainForm::ReplicateOnebuttonClick);
    mnuCopyToAll =
        EditMenu->addAction(QStringLiteral("Copy to A&ll Labels"), this, &TMainForm::ReplicateAllbuttonClick);
    EditMenu->addSeparator();
    mnuInsertSymbol =
        EditMenu->addAction(QStringLiteral("Insert &Symbol..."), this, &TMainForm::GetSymbolbuttonClick);
    mnuEditInsertPicture =
        EditMenu->addAction(QStringLiteral("Insert P&icture..."), this, &TMainForm::mnuInsertPictureClick);
    mnuEditInsertCode =
        EditMenu->addAction(QStringLiteral("Insert Co&de..."), this, &TMainForm::mnuInsertCodeClick);
    // Insert Field joins this menu once the editor's context menu has made it.

    // Ctrl+Z in the label goes to the page's history, not to the editor's own.
    WPRichText1->setUndoHandler([this](bool redo) {
        if (redo)
            PageUndo->redo();
        else
            PageUndo->undo();
    });
}

void TMainForm::pushPageStep(const QString &text, const PageSnapshot &before, bool modifiedBefore) {
    PageUndo->push(new PageStep(this, text, before, QuillmarkPanel->page().snapshot(), modifiedBefore));
}

void TMainForm::clearUndoHistory() {
    PageUndo->clear();
}

void TMainForm::restorePageState(const PageSnapshot &state, bool modified) {
    const QScopedValueRollback restoring(m_restoringUndo, true);
    CloseLabelEditor();
    QuillmarkPanel->restore(state);
    SetPageModified(modified);
    const int count = QuillmarkPanel->LabelsPerPage();
    if (SelectedLabel < 1 || SelectedLabel > count)
        SelectedLabel = count >= 1 ? 1 : 0;
    QuillmarkPanel->setSelectedCell(SelectedLabel);
    repaintPanel();
    reopenEditorOnSelectedLabel();
    UpdateControlStates();
}

void TMainForm::restoreLabelText(int label, const RichText &text, bool modified) {
    const QScopedValueRollback restoring(m_restoringUndo, true);
    TWPRtfStorage *storage = QuillmarkPanel->LabelRichText(label);
    if (!storage)
        return;
    // The editor goes to the label that changes, so the person sees what was undone.
    if (!EditorOpen || SelectedLabel != label) {
        CloseLabelEditor();
        storage->setRtfText(text);
        SelectedLabel = label;
        QuillmarkPanel->setSelectedCell(label);
        QuillmarkPanel->ActivateLabel(label);
    } else {
        const QScopedValueRollback quiet(ChangeTrackingOn, false);
        storage->setRtfText(text);
        WPRichText1->setRtfText(text);
    }
    if (EditorOpen && SelectedLabel == label) {
        WPRichText1->setCaretPosition(INT_MAX);
        SavedCaretPosition = WPRichText1->CaretPosition();
        SavedTextAttributes = WPRichText1->CurrentAttributes();
    }
    SetPageModified(modified);
    repaintPanel();
    UpdateControlStates();
}
