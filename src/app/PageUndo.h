#pragma once
// The steps of the page's undo history. A command does its work first and is then pushed as a
// step already done: its first redo (the one QUndoStack::push makes) does nothing. Undoing puts
// back the labels, the layout and the modified mark as they were; the file name is left alone.

#include "richtext/RichText.h"
#include "sheet/PageModel.h"

#include <QUndoCommand>

class TMainForm;

// A command over the whole page (copy to next or all, Clear All, Change Layout, Fill from
// Address List).
class PageStep : public QUndoCommand {
public:
    PageStep(TMainForm *form, const QString &text, PageSnapshot before, PageSnapshot after,
             bool modifiedBefore);
    void undo() override;
    void redo() override;

private:
    TMainForm *m_form;
    PageSnapshot m_before;
    PageSnapshot m_after;
    bool m_modifiedBefore;
    bool m_done = true;
};

// An edit inside one label. Typing in the same label joins the step before it, so Ctrl+Z takes
// back a run of typing, not a single letter; every other edit is a step of its own.
class LabelEditStep : public QUndoCommand {
public:
    static constexpr int kTypingId = 0x4c45;

    LabelEditStep(TMainForm *form, int label, RichText before, RichText after, bool modifiedBefore,
                  bool typing, const QString &text);
    void undo() override;
    void redo() override;
    int id() const override { return m_typing ? kTypingId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TMainForm *m_form;
    int m_label;
    RichText m_before;
    RichText m_after;
    bool m_modifiedBefore;
    bool m_typing;
    bool m_done = true;
};
