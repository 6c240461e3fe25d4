/*
 * Exposes a TWPRichText editor to screen readers through the widget that receives its keys.
 * exposeLabelEditorText installs a factory once and tags the view with a property that points to
 * the editor. When Qt builds the view's accessible interface, the factory finds that property and
 * creates an AccessibleLabelEditor. That object reads the text, caret, selection and formats from
 * the editor's document. The editor is held through a QPointer, so each method falls back to an
 * empty or default answer once the editor is gone, and the owner must call the two notify
 * functions after edits and caret moves, since nothing here watches the document.
 */
#include "richtext/LabelEditorAccessible.h"

#include "richtext/TWPRichText.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The factory recognises a view only by this property, so the view's tag and the factory's lookup
// must both use this one constant.
const char *const kEditorProperty = "quillmarkLabelEditor";

class AccessibleLabelEditor : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    AccessibleLabelEditor(QWidget *view, TWPRichText *editor)
        : QAccessibleWidget(view, QAccessible::EditableText), m_editor(editor) {}

    // Only the text interface is added here; every other interface type is answered by the widget
    // base.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (!m_editor)
            return QAccessibleWidget::text(t);
        // The name comes from the editor, not from the view, so a reader announces what the editor
        // calls itself.
        if (t == QAccessible::Name)
            return m_editor->accessibleName();
        if (t == QAccessible::Value)
            return plainText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A missing editor counts as read-only, and readOnly is always the inverse of editable.
        s.editable = m_editor && !m_editor->ReadOnly();
        s.readOnly = !s.editable;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // ---- QAccessibleTextInterface: offsets are the document's positions ----
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        // Only one selection ever exists: any other index, or no selection, leaves both offsets at
        // 0. Otherwise the offsets are ordered whatever the direction, so anchor 7 and caret 3
        // give start 3 and end 7.
        if (selectionIndex != 0 || !m_editor || !m_editor->hasSelection())
            return;
        const int anchor = m_editor->selectionAnchor();
        const int caret = m_editor->CaretPosition();
        *startOffset = std::min(anchor, caret);
        *endOffset = std::max(anchor, caret);
    }
    int selectionCount() const override { return m_editor && m_editor->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    // Collapses the selection by putting the caret where it already is.
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0 && m_editor)
            m_editor->setCaretPosition(m_editor->CaretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0 && m_editor)
            m_editor->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return m_editor ? m_editor->CaretPosition() : 0; }
    void setCursorPosition(int position) override {
        if (m_editor)
            m_editor->setCaretPosition(position);
    }
    // Offsets index the plain text; an end past the text is cut by mid, so text "abc" with offsets
    // 1 and 10 gives "bc", and a start past the end gives an empty string.
    QString text(int startOffset, int endOffset) const override {
        const QString all = plainText();
        if (startOffset < 0 || endOffset < startOffset)
            return {};
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(plainText().size()); }
    QRect characterRect(int offset) const override {
        Q_UNUSED(offset);
        // The caret's place is drawn by the view; a reader that needs boxes gets the label's.
        return rect();
    }
    // -1 tells the reader that no offset is known at any point.
    int offsetAtPoint(const QPoint &point) const override {
        Q_UNUSED(point);
        return -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Q_UNUSED(startIndex);
        Q_UNUSED(endIndex);  // the whole label is always in view
    }
    // Both offsets start equal to offset, so an offset that matches no fragment reports an empty
    // range. Otherwise the first fragment of the block that holds offset supplies the range and
    // format: a fragment at 10 of length 5 gives offset 12 the range 10..15, described as, for
    // example, font-family:"Arial";font-size:10pt;font-weight:bold.
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = offset;
        if (!m_editor)
            return {};
        const QTextDocument &doc = m_editor->document();
        // characterCount includes the final paragraph separator, so the last accepted offset is
        // that separator's position.
        if (offset < 0 || offset >= doc.characterCount())
            return {};
        const QTextBlock block = doc.findBlock(offset);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (offset < fragment.position() || offset >= fragment.position() + fragment.length())
                continue;
            *startOffset = fragment.position();
            *endOffset = fragment.position() + fragment.length();
            const QTextCharFormat format = fragment.charFormat();
            QStringList parts;
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty())
                parts << QStringLiteral("font-family:\"%1\"").arg(families.first());
            // A size of zero means the format sets none, and no font-size is written.
            if (format.fontPointSize() > 0)
                parts << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
            if (format.fontWeight() >= QFont::Bold)
                parts << QStringLiteral("font-weight:bold");
            if (format.fontItalic())
                parts << QStringLiteral("font-style:italic");
            if (format.fontUnderline())
                parts << QStringLiteral("text-underline-style:solid");
            // A colour is written only when the fragment sets a foreground brush of its own.
            if (format.foreground().style() != Qt::NoBrush)
                parts << QStringLiteral("color:%1").arg(format.foreground().color().name());
            return parts.join(QLatin1Char(';'));
        }
        return {};
    }

private:
    QString plainText() const { return m_editor ? m_editor->document().toPlainText() : QString(); }

    QPointer<TWPRichText> m_editor;
};

// Returns null for anything but a widget tagged with the editor property, leaving such objects to
// Qt's other factories and defaults.
QAccessibleInterface *labelEditorFactory(const QString &className, QObject *object) {
    Q_UNUSED(className);
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *editor = object->property(kEditorProperty).value<TWPRichText *>();
    if (!editor)
        return nullptr;
    // Qt takes ownership of the returned interface.
    return new AccessibleLabelEditor(static_cast<QWidget *>(object), editor);
}

}  // namespace

void exposeLabelEditorText(QWidget *view, TWPRichText *editor) {
    // The function-local static runs the lambda on the first call only, so the factory is
    // installed once however many editors are exposed.
    static const bool installed = [] {
        QAccessible::installFactory(labelEditorFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The factory reads this tag only when it is asked to build the view's interface.
    view->setProperty(kEditorProperty, QVariant::fromValue(editor));
}

void notifyLabelTextChanged(QWidget *view, const TWPRichText &editor) {
    // Builds no event when no accessibility client is listening.
    if (!QAccessible::isActive())
        return;
    // Reports the whole text as inserted at offset 0 with nothing removed, rather than the span
    // that changed.
    QAccessibleTextUpdateEvent event(view, 0, QString(), editor.document().toPlainText());
    QAccessible::updateAccessibility(&event);
}

void notifyLabelCaretMoved(QWidget *view, const TWPRichText &editor) {
    if (!QAccessible::isActive())
        return;
    // The position is a document position, the same offset cursorPosition reports.
    QAccessibleTextCursorEvent event(view, editor.CaretPosition());
    QAccessible::updateAccessibility(&event);
}
