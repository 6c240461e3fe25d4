// Typing into labels through the editor laid over the page, driven with keys and clicks.

#include "AppFixture.h"
#include "TestLayouts.h"

#include "richtext/Rtf.h"

#include "app/Preferences.h"
#include "platform/FontDialog.h"
#include "platform/ProfileFile.h"
#include "richtext/TWPToolBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>

namespace {
// Builds a layout with a one-by-one grid, so the page holds exactly one label; its free rectangle
// lies inside the 4000 by 3000 label, and the copy commands then have no other label to write to.
TLabelLayoutRecord oneLabelLayout() {
    return TestLayout::grid(1, 1)
        .named("Single badge")
        .label(4000, 3000)
        .pitch(4000, 3000)
        .margins(250, 250)
        .page(8500, 11000)
        .free(100, 100, 3900, 2900);
}

// Types lines into the editor until a keystroke is refused (the text stops growing).
int typeUntilFull(AppFixture &app, int n) {
    // The count is capped at 40, so the loop ends even if the editor never refuses. Callers treat
    // a result of 40 as a failure.
    int lines = 0;
    for (; lines < 40; ++lines) {
        const QString before = app.labelText(n);
        app.type(QStringLiteral("Line"));
        app.key(Qt::Key_Return);
        // An unchanged label means this round's typing was refused, and the loop breaks before
        // counting it. For example, three rounds that changed the text followed by a refused
        // fourth round return 3.
        if (app.labelText(n) == before)
            break;
    }
    return lines;
}
}  // namespace

// QTEST_MAIN runs each private slot as its own test. A slot whose name ends in _data supplies the
// rows for the slot with the same name without that suffix.
class LabelEditingTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextStaysWhenMovingToAnotherLabel();
    void overflowingKeystrokeIsUndone();
    void overflowingPasteIsRefused();
    void defaultFontOnlyForEmptyLabels();
    void copyToNextAndAll_data();
    void copyToNextAndAll();
    void ctrlASelectsAllAndTypesNothing();
    void editorLiesOverTheFreeRectangle_data();
    void editorLiesOverTheFreeRectangle();
    void clearContents();
    void copyButtonsFollowTheClosedEditor_data();
    void copyButtonsFollowTheClosedEditor();
    void defaultFontIsNoEdit_data();
    void defaultFontIsNoEdit();
    void cancelledFontChoiceIsNotSaved();
    void nonPositiveFontSizeFollowsOneRule_data();
    void nonPositiveFontSizeFollowsOneRule();
    void undoAndRedoGoThroughTheChangeHandling();
    void undoStaysInItsLabel();
    void refusedKeystrokeKeepsTheUndoHistory();
};

void LabelEditingTest::typedTextStaysWhenMovingToAnotherLabel() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // Label 6 is filled through the panel rather than by typing. Moving to it then shows whether
    // the editor loads the stored text, rather than keeping what was typed in label 5.
    form.QuillmarkPanel->LabelRichText(6)->setRtfText(RichText::fromPlainText(QStringLiteral("Six")));
    app.clickLabel(5);
    QCOMPARE(form.SelectedLabel, 5);
    app.type(QStringLiteral("Ada Lovelace"));
    QCOMPARE(app.labelText(5), QStringLiteral("Ada Lovelace"));  // stored at every keystroke
    QVERIFY(form.PageModified);
    app.clickLabel(6);
    QCOMPARE(form.SelectedLabel, 6);
    QCOMPARE(form.QuillmarkPanel->SelectedCell(), 6);
    QCOMPARE(app.labelText(5), QStringLiteral("Ada Lovelace"));
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Six"));
    // The caret is expected at the start of the newly loaded text, not where it stood in label 5.
    QCOMPARE(form.WPRichText1->CaretPosition(), 0);
    // Focus may sit on a child widget inside the editor, so either the editor itself or an
    // ancestor of the focus widget is accepted.
    QVERIFY(form.WPRichText1->hasFocus() || form.WPRichText1->isAncestorOf(QApplication::focusWidget()));
}

void LabelEditingTest::overflowingKeystrokeIsUndone() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(2);
    const int lines = typeUntilFull(app, 2);
    QVERIFY2(lines >= 2 && lines < 40, "the 1-inch label takes a few lines, then refuses");
    // TextFits must still hold after the last refused round, so the refusal rolled the label back
    // to text that fits.
    QVERIFY(form.WPRichText1->TextFits());
    const RichText stored = form.QuillmarkPanel->LabelRichText(2)->RtfText();
    // The caret and attributes the form saved for the full label become the reference that a
    // refused keystroke must restore.
    const int caret = form.SavedCaretPosition;
    const TextAttributes attributes = form.SavedTextAttributes;

    // The modified flag is cleared first, so the check at the end shows that a refused keystroke
    // does not set it.
    form.SetPageModified(false);
    // Both the Return and the x are expected to be refused. The editor text, stored text, caret
    // and attributes must then equal the captured ones.
    app.key(Qt::Key_Return);
    app.type(QStringLiteral("x"));
    QCOMPARE(form.WPRichText1->RtfText(), stored);
    QCOMPARE(form.QuillmarkPanel->LabelRichText(2)->RtfText(), stored);
    QCOMPARE(form.WPRichText1->CaretPosition(), caret);
    QCOMPARE(form.WPRichText1->CurrentAttributes(), attributes);
    QVERIFY(!form.PageModified);
    // The form must not still report itself inside the change handler after the refusal.
    QVERIFY(!form.InChangeHandler);
}

void LabelEditingTest::overflowingPasteIsRefused() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(4);
    app.type(QStringLiteral("Keep me"));
    form.SetPageModified(false);
    QString tall;
    // Thirty lines go well past what one label holds, so the paste can only be refused whole.
    for (int i = 0; i < 30; ++i)
        tall += QStringLiteral("pasted line %1\n").arg(i);
    // The text is offered both as RTF and as plain text, so the paste is refused whichever format
    // the editor reads. setMimeData passes ownership of the object to the clipboard, so it is not
    // deleted here.
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), writeRtf(RichText::fromPlainText(tall)));
    mime->setText(tall);
    QApplication::clipboard()->setMimeData(mime);
    form.WPRichText1->PasteFromClipboard();
    QCOMPARE(app.labelText(4), QStringLiteral("Keep me"));
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Keep me"));
    // A refused paste leaves the earlier text in place and the page unmodified, because the flag
    // was cleared just before the paste.
    QVERIFY(!form.PageModified);
}

void LabelEditingTest::defaultFontOnlyForEmptyLabels() {
    AppFixture app;
    TMainForm &form = app.start();
    // The default font is set on the form before the page is created, so a label entered empty
    // takes these settings.
    form.DefaultFontName = QStringLiteral("Times New Roman");
    form.DefaultFontSize = 14;
    form.DefaultFontBold = true;
    form.DefaultFontStrikeout = true;
    form.DefaultFontColor = 0x0000ff;  // red
    app.newPage();
    RichText existing = RichText::fromPlainText(QStringLiteral("Old"));
    // Label 8 gets stored text beforehand, so it counts as non-empty and must not take the default
    // font.
    form.QuillmarkPanel->LabelRichText(8)->setRtfText(existing);

    app.clickLabel(7);
    app.type(QStringLiteral("New"));
    const TextRun typed = form.QuillmarkPanel->LabelRichText(7)->RtfText().paragraphs.first().runs.first();
    QCOMPARE(typed.format.family, QStringLiteral("Times New Roman"));
    // halfPoints holds twice the point size, so 14 points is stored as 28.
    QCOMPARE(typed.format.halfPoints, 28);
    QVERIFY(typed.format.bold);
    QVERIFY(typed.format.strikeout);
    QVERIFY(!typed.format.italic);
    QCOMPARE(QColor(typed.format.color), QColor(Qt::red));

    app.clickLabel(8);
    QCOMPARE(form.WPRichText1->RtfText(), existing);
    const TextAttributes attributes = form.WPRichText1->CurrentAttributes();
    // The label that already had text keeps its own font, Arial at 10 points, regardless of the
    // default chosen above.
    QCOMPARE(form.WPRichText1->FontName(attributes.fontNumber), QStringLiteral("Arial"));
    QCOMPARE(attributes.size, 10);
}

void LabelEditingTest::copyToNextAndAll_data() {
    // oneLabelPage picks the one-label layout, from is the label copied, toAll picks Copy to All
    // rather than Copy to Next, and changes says whether the page must become modified.
    QTest::addColumn<bool>("oneLabelPage");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("toAll");
    QTest::addColumn<bool>("changes");
    QTest::newRow("next from label 4") << false << 4 << false << true;
    // Label 30 is the last label of this layout, so Copy to Next has no target and leaves the page
    // unmodified. Copy to All from the same label still fills the others.
    QTest::newRow("next from the last label") << false << 30 << false << false;
    QTest::newRow("all from the last label") << false << 30 << true << true;
    QTest::newRow("all from label 1") << false << 1 << true << true;
    QTest::newRow("all on a one-label page") << true << 1 << true << false;
    QTest::newRow("next on a one-label page") << true << 1 << false << false;
}

void LabelEditingTest::copyToNextAndAll() {
    QFETCH(bool, oneLabelPage);
    QFETCH(int, from);
    QFETCH(bool, toAll);
    QFETCH(bool, changes);
    AppFixture app;
    TMainForm &form = app.start();
    if (oneLabelPage)
        form.QuillmarkPanel->AddLayout(oneLabelLayout());
    // The name of the added layout is passed only for the one-label rows; the other rows pass an
    // empty name.
    app.newPage(oneLabelPage ? QByteArray("Single badge") : QByteArray());
    const int count = form.QuillmarkPanel->LabelsPerPage();
    app.clickLabel(from);
    app.type(QStringLiteral("Copy me"));
    // Making the whole text bold gives the source formatting of its own, so the equality check
    // below covers formatting as well as text.
    form.WPRichText1->SelectAll();
    form.WPRichText1->setBold(true);
    const RichText source = form.QuillmarkPanel->LabelRichText(from)->RtfText();
    // Clearing the flag lets PageModified show whether the copy command itself changed anything.
    form.SetPageModified(false);

    if (toAll)
        form.ReplicateAllbuttonClick();
    else
        form.ReplicateOnebuttonClick();

    QCOMPARE(form.PageModified, changes);
    // After copying, the editor must still be open on the source label.
    QCOMPARE(form.SelectedLabel, from);
    QVERIFY(form.EditorOpen);
    for (int n = 1; n <= count; ++n) {
        // A label should equal the source only if it is the source, or if the command changed the
        // page and the label is any label (Copy to All) or the one right after the source. For
        // example, Copy to Next from 4 makes labels 4 and 5 match and leaves every other label
        // different.
        const bool expected = n == from || (changes && (toAll || n == from + 1));
        QCOMPARE(form.QuillmarkPanel->LabelRichText(n)->RtfText() == source, expected);
    }
}

void LabelEditingTest::ctrlASelectsAllAndTypesNothing() {
    AppFixture app;
    app.start();
    app.newPage();
    // No label is clicked, so this typing lands in label 1, which the checks below read.
    app.type(QStringLiteral("select me"));
    // Ctrl+A must select the text rather than insert a character, so the label text is unchanged
    // right after it.
    app.key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(app.labelText(1), QStringLiteral("select me"));
    app.type(QStringLiteral("Z"));  // replaces the whole selection
    QCOMPARE(app.labelText(1), QStringLiteral("Z"));
}

void LabelEditingTest::editorLiesOverTheFreeRectangle_data() {
    // Two magnifications check that the editor's placement and zoom follow the page's scale.
    QTest::addColumn<int>("magnification");
    QTest::newRow("60 %") << 60;
    QTest::newRow("100 %") << 100;
}

void LabelEditingTest::editorLiesOverTheFreeRectangle() {
    QFETCH(int, magnification);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    form.QuillmarkPanel->setMagnification(magnification);
    // Pending events from the magnification change are handled before the click and the geometry
    // reads.
    QApplication::processEvents();
    app.clickLabel(9);
    const QRect free = form.QuillmarkPanel->cellRects(9).rFree;
    // The editor is expected one pixel right of and below the free rectangle, offset by the
    // panel's position, and one pixel larger each way. For example, a free rectangle at (40,60)
    // sized 100 by 50, with the panel at (0,30), gives (41,91) sized 101 by 51.
    const QRect expected(free.left() + form.QuillmarkPanel->x() + 1,
                         free.top() + form.QuillmarkPanel->y() + 1, free.width() + 1, free.height() + 1);
    QCOMPARE(form.WPRichText1->geometry(), expected);
    QCOMPARE(form.WPRichText1->Zooming(), magnification);
}

void LabelEditingTest::clearContents() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("gone"));
    form.SetPageModified(false);
    // The menu action itself is triggered, so the path is the same as choosing it from the menu.
    form.Clear1->trigger();
    QCOMPARE(app.labelText(1), QString());
    // The label must be empty as rich text too, not just as plain text.
    QVERIFY(form.QuillmarkPanel->LabelRichText(1)->RtfText().IsEmpty());
    QVERIFY(form.PageModified);
}

// Closing the editor by any path takes the copy commands with it: none may act on the label
// that was being edited.
void LabelEditingTest::copyButtonsFollowTheClosedEditor_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("Clear All on a modified page") << QStringLiteral("clear all");
    QTest::newRow("Open with a wrong extension") << QStringLiteral("wrong extension");
    QTest::newRow("a recent file that is gone") << QStringLiteral("missing recent file");
}

// Each row closes the editor by a different path. Label 1 holds text, so the copy commands would
// have something to copy if they still acted.
void LabelEditingTest::copyButtonsFollowTheClosedEditor() {
    QFETCH(QString, path);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("Old text"));
    QVERIFY(form.ReplicateOnebutton->isEnabled());
    // Clear All marks the page modified, which changes nothing on a page modified already; the
    // other two paths leave an unmodified page unmodified.
    if (path != QStringLiteral("clear all"))
        form.SetPageModified(false);
    if (path == QStringLiteral("clear all")) {
        // IDYES is queued as the scripted answer to the confirmation that Clear All asks for.
        app.script.answers.push_back(IDYES);
        form.mnuClearAllCellContentsClick();
    } else if (path == QStringLiteral("wrong extension")) {
        // The scripted open dialog returns a name with a .txt extension.
        app.script.openNames.push_back(app.folder + QStringLiteral("notes.txt"));
        form.Open1Click();
    } else {
        // gone.QMK is never created in the test folder, so this recent-file click names a missing
        // file.
        form.RecentFileClick(nullptr, app.folder + QStringLiteral("gone.QMK"));
    }
    QVERIFY(!form.EditorOpen);
    QVERIFY(!form.WPToolBar1->isEnabled());
    for (QToolButton *button : {form.ReplicateOnebutton, form.ReplicateAllbutton, form.GetSymbolbutton})
        QVERIFY2(!button->isEnabled(), qPrintable(button->toolTip()));
    for (QAction *action : {form.Clear1, form.CopyContentstoNextLabel1, form.CopyContentstoAllLabels1})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    // Even asked directly, the commands do nothing without an open editor.
    const QString second = app.labelText(2), third = app.labelText(3);
    // Calling the slots directly bypasses the disabled buttons and menu items, so this checks the
    // guard inside the commands themselves.
    form.ReplicateOnebuttonClick();
    form.ReplicateAllbuttonClick();
    QCOMPARE(app.labelText(2), second);
    QCOMPARE(app.labelText(3), third);
}

namespace {
// Answers the next modal dialog (the font dialog) after letting the test change it.
void answerFontDialog(bool accept, std::function<void(TFontDialog &)> change = {}) {
    // A zero-delay timer fires once the event loop turns. The modal dialog's own loop, started by
    // the caller, turns it, so the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [accept, change] {
        auto *dialog = qobject_cast<TFontDialog *>(QApplication::activeModalWidget());
        // A failing QVERIFY only returns from the lambda, but the failure is still recorded
        // against the running test.
        QVERIFY2(dialog, "the font dialog is up");
        if (change)
            change(*dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}
}  // namespace

// Giving an empty label its default font changes no text: the page stays unmodified until the
// user types.
void LabelEditingTest::defaultFontIsNoEdit_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("entering the label") << QStringLiteral("enter");
    QTest::newRow("Default Editor Font confirmed") << QStringLiteral("confirm");
    QTest::newRow("Default Editor Font cancelled") << QStringLiteral("cancel");
    QTest::newRow("page background and back") << QStringLiteral("background");
}

void LabelEditingTest::defaultFontIsNoEdit() {
    QFETCH(QString, how);
    AppFixture app;
    TMainForm &form = app.start();
    // Size 14 is set on the form only and is never stored. The dialog rows reload the stored 10
    // points, while the other rows type at 14.
    form.DefaultFontSize = 14;
    app.newPage();
    app.clickLabel(2);
    QVERIFY(!form.PageModified);
    if (how == QStringLiteral("confirm") || how == QStringLiteral("cancel")) {
        answerFontDialog(how == QStringLiteral("confirm"));
        form.DefaultEditorFont1Click();
    } else if (how == QStringLiteral("background")) {
        TQMKPagePanel &panel = *form.QuillmarkPanel;
        // Point (2,2) is taken to lie in the page margin, outside every label.
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // the page's margin
        QWidget *viewport = form.WPRichText1->findChild<QAbstractScrollArea *>()->viewport();
        // Clicking the centre of the editor's viewport goes back into the label being edited.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
    }
    QApplication::processEvents();
    QVERIFY(!form.PageModified);
    // The Save button shows only for a modified page, so it must stay hidden here.
    QVERIFY(!form.Savebutton->isVisibleTo(&form));
    app.type(QStringLiteral("x"));
    QVERIFY(form.PageModified);
    const TextRun typed = form.QuillmarkPanel->LabelRichText(2)->RtfText().paragraphs.first().runs.first();
    // The font command reads the stored preferences first (here the default 10 points).
    const bool dialog = how == QStringLiteral("confirm") || how == QStringLiteral("cancel");
    // 20 half-points is 10 points and 28 is 14 points.
    QCOMPARE(typed.format.halfPoints, dialog ? 20 : 28);
}

// Only a confirmed choice becomes the default font; what was changed in a cancelled dialog is
// neither written by a later save nor given to new labels.
void LabelEditingTest::cancelledFontChoiceIsNotSaved() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // The cancelled dialog is given size 36 and bold before it is rejected. Any leak of these
    // values would show in the form's size, in the ini file or in the text typed next.
    answerFontDialog(false, [](TFontDialog &dialog) {
        dialog.sizeBox()->setCurrentText(QStringLiteral("36"));
        dialog.boldBox()->setChecked(true);
    });
    form.DefaultEditorFont1Click();
    QCOMPARE(form.DefaultFontSize, 10);
    form.mnushowHint->trigger();  // saves the preferences
    // The ini must hold the unchanged default: size 10 and bold 0.
    const ProfileFile ini(IniFileName());
    QCOMPARE(ini.readString(QStringLiteral("Default Font"), QStringLiteral("Size"), {}),
             QStringLiteral("10"));
    QCOMPARE(ini.readString(QStringLiteral("Default Font"), QStringLiteral("Bold"), {}), QStringLiteral("0"));
    app.clickLabel(3);
    app.type(QStringLiteral("x"));
    const TextRun typed = form.QuillmarkPanel->LabelRichText(3)->RtfText().paragraphs.first().runs.first();
    // 20 half-points is the unchanged 10-point default, and the text must not be bold.
    QCOMPARE(typed.format.halfPoints, 20);
    QVERIFY(!typed.format.bold);

    // A confirmed choice is saved and used.
    answerFontDialog(true,
                     [](TFontDialog &dialog) { dialog.sizeBox()->setCurrentText(QStringLiteral("12")); });
    // This time the dialog sets 12 and is accepted. The ini is read straight afterwards with no
    // other save command, so the size must already be stored.
    form.DefaultEditorFont1Click();
    QCOMPARE(form.DefaultFontSize, 12);
    QCOMPARE(
        ProfileFile(IniFileName()).readString(QStringLiteral("Default Font"), QStringLiteral("Size"), {}),
        QStringLiteral("12"));
}

// A stored size of 0 or below stands for the default 10 points, both for the text of empty
// labels and for what the next save writes.
void LabelEditingTest::nonPositiveFontSizeFollowsOneRule_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-4");
}

void LabelEditingTest::nonPositiveFontSizeFollowsOneRule() {
    QFETCH(QString, stored);
    AppFixture app;
    // The size is written to the ini before start, so the form finds it while it starts up.
    ProfileFile(IniFileName()).writeString(QStringLiteral("Default Font"), QStringLiteral("Size"), stored);
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("x"));
    const TextRun typed = form.QuillmarkPanel->LabelRichText(1)->RtfText().paragraphs.first().runs.first();
    // 20 half-points is the 10-point default, used in place of the stored 0 or negative size.
    QCOMPARE(typed.format.halfPoints, 20);
    // The page is marked unmodified before close(). The ini read afterwards expects the size to
    // have been rewritten as 10.
    form.SetPageModified(false);
    form.close();
    QCOMPARE(
        ProfileFile(IniFileName()).readString(QStringLiteral("Default Font"), QStringLiteral("Size"), {}),
        QStringLiteral("10"));
}

// Undo and redo run through the same change handling as typing: every step is stored into the
// label and marks the page modified. Redo answers to both of the usual keys.
void LabelEditingTest::undoAndRedoGoThroughTheChangeHandling() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(4);
    app.type(QStringLiteral("Ada"));
    app.key(Qt::Key_Return);
    app.type(QStringLiteral("Lovelace"));
    // The Return splits the text into two paragraphs, which labelText reads back joined by a
    // newline.
    const QString full = QStringLiteral("Ada\nLovelace");
    QCOMPARE(app.labelText(4), full);

    form.SetPageModified(false);
    app.key(Qt::Key_Z, Qt::ControlModifier);
    const QString undone = app.labelText(4);
    // The undone text must be a strict prefix of the full text; how much one Ctrl+Z takes back is
    // left open.
    QVERIFY2(undone != full && full.startsWith(undone), qPrintable(undone));
    // After undo, the editor and the stored label must hold the same rich text.
    QCOMPARE(form.WPRichText1->RtfText(), form.QuillmarkPanel->LabelRichText(4)->RtfText());
    QVERIFY(form.PageModified);

    form.SetPageModified(false);
    // Ctrl+Shift+Z is the first redo key; Ctrl+Y below is the second.
    app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(app.labelText(4), full);
    QVERIFY(form.PageModified);

    // Undoing again gives Ctrl+Y something to redo.
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(4), undone);
    form.SetPageModified(false);
    app.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(app.labelText(4), full);
    QVERIFY(form.PageModified);
    QCOMPARE(form.WPRichText1->RtfText(), form.QuillmarkPanel->LabelRichText(4)->RtfText());
}

// One history for the page: Ctrl+Z in label 5 takes back the typing in label 4 there, and the
// editor stays with the label it changed; redo brings it back.
void LabelEditingTest::undoStaysInItsLabel() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(4);
    app.type(QStringLiteral("Four"));
    app.clickLabel(5);
    // The undo is pressed while label 5 is being edited. Label 4's typing must vanish, and the
    // editor must move back to label 4.
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(4), QString());
    QCOMPARE(form.SelectedLabel, 4);
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QString());
    app.key(Qt::Key_Y, Qt::ControlModifier);
    // Redo must restore label 4 and leave label 5 empty, even though the undo began in label 5.
    QCOMPARE(app.labelText(5), QString());
    QCOMPARE(app.labelText(4), QStringLiteral("Four"));
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Four"));
}

// A refused keystroke takes back only itself: the user can still undo what was typed before,
// and redoing the refused edit is refused again.
void LabelEditingTest::refusedKeystrokeKeepsTheUndoHistory() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(2);
    const int lines = typeUntilFull(app, 2);
    QVERIFY(lines >= 2 && lines < 40);
    const QString full = app.labelText(2);
    // The last Enter was refused; an undo now takes back the last accepted typing.
    app.key(Qt::Key_Z, Qt::ControlModifier);
    const QString undone = app.labelText(2);
    QVERIFY2(undone != full && full.startsWith(undone), qPrintable(undone));
    // Redo brings back the full text, so the refusal left the redo of accepted typing intact.
    app.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(app.labelText(2), full);
    form.SetPageModified(false);
    app.key(Qt::Key_Y, Qt::ControlModifier);  // the refused Enter: refused again
    QCOMPARE(app.labelText(2), full);
    // The refused redo must leave text that fits and a page that is still unmodified.
    QVERIFY(form.WPRichText1->TextFits());
    QVERIFY(!form.PageModified);
}

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot of
// LabelEditingTest.
QTEST_MAIN(LabelEditingTest)
#include "tst_labelediting.moc"
