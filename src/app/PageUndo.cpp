/*
 * Carries out the page's undo steps by handing stored states back to the main window's restore
 * methods. Each step starts marked done, so the redo made by the stack's push is skipped; later
 * redos restore the after state as modified. Typing steps merge into one.
 */
#include "app/PageUndo.h"

#include "app/Main.h"

#include <utility>

PageStep::PageStep(TMainForm *form, const QString &text, PageSnapshot before, PageSnapshot after,
                   bool modifiedBefore)
    : QUndoCommand(text),
      m_form(form),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_modifiedBefore(modifiedBefore) {}

void PageStep::undo() {
    m_form->restorePageState(m_before, m_modifiedBefore);
}

void PageStep::redo() {
    // The first call clears m_done and returns, so only the push's redo is skipped.
    if (std::exchange(m_done, false))
        return;
    m_form->restorePageState(m_after, true);
}

LabelEditStep::LabelEditStep(TMainForm *form, int label, RichText before, RichText after, bool modifiedBefore,
                             bool typing, const QString &text)
    : QUndoCommand(text),
      m_form(form),
      m_label(label),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_modifiedBefore(modifiedBefore),
      m_typing(typing) {}

void LabelEditStep::undo() {
    m_form->restoreLabelText(m_label, m_before, m_modifiedBefore);
}

void LabelEditStep::redo() {
    if (std::exchange(m_done, false))
        return;
    m_form->restoreLabelText(m_label, m_after, true);
}

bool LabelEditStep::mergeWith(const QUndoCommand *other) {
    const auto *next = static_cast<const LabelEditStep *>(other);
    // Typing "ab" then "c" in one label merges only when the new step's before equals "ab"; this
    // step keeps its original before.
    if (!m_typing || !next->m_typing || next->m_label != m_label || next->m_before != m_after)
        return false;
    m_after = next->m_after;
    return true;
}
