#pragma once
// What a screen reader meets in the label editor: an editable text named as the editor is
// ("Label 5 of 30"), offering the label's text, the caret, the selection and the character
// format at an offset through QAccessibleTextInterface.

class QWidget;
class TWPRichText;

// Makes `view` (the editor's keyboard surface) answer for `editor` over the accessibility
// interfaces; installed once per process, for every editor.
void exposeLabelEditorText(QWidget *view, TWPRichText *editor);
// Tell listening screen readers that the text or the caret of the editor changed.
void notifyLabelTextChanged(QWidget *view, const TWPRichText &editor);
void notifyLabelCaretMoved(QWidget *view, const TWPRichText &editor);
