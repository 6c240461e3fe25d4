#pragma once
// The formatting toolbar bound to one label editor (its UpdateObject): font name, size and
// colour lists, bold/italic/underline toggles, left/right/centre alignment, and copy, cut,
// paste and select all. Every command acts on the editor's selection or insertion point, and
// the controls show the attributes at the editor's caret. 26 pixels high, disabled until the
// owner enables it.

#include <QToolBar>

class QAction;
class QComboBox;
class TWPRichText;

class TWPToolBar : public QToolBar {
    Q_OBJECT
public:
    enum Command { Bold, Italic, Underline, AlignLeft, AlignRight, AlignCenter, Copy, Cut, Paste, SelectAll };
    static constexpr int kCommandCount = SelectAll + 1;

    explicit TWPToolBar(TWPRichText *editor = nullptr, QWidget *parent = nullptr);

    TWPRichText *UpdateObject() const { return m_editor; }
    void setUpdateObject(TWPRichText *editor);

    QAction *action(Command command) const { return m_actions[command]; }
    QComboBox *fontNameBox() const;                          // the installed families, each once
    QComboBox *fontSizeBox() const { return m_fontSize; }    // points, from 8
    QComboBox *fontColorBox() const { return m_fontColor; }  // the 16 basic colours

    // Shows the attributes at the editor's caret; runs whenever the editor reports a change.
    void updateFromEditor();

protected:
    void changeEvent(QEvent *event) override;

private:
    void run(Command command, bool checked);
    void giveKeyboardBack();
    // The face a caret's family is drawn with, for a family the list does not hold.
    QString faceInUse(const QString &family);

    TWPRichText *m_editor = nullptr;
    QAction *m_actions[kCommandCount] = {};
    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QComboBox *m_fontColor = nullptr;
    QString m_lastFamily, m_lastFaceInUse;
    bool m_applyingPalette = false;
    QMetaObject::Connection m_editorConnection;
    QMetaObject::Connection m_destroyedConnection;
};
