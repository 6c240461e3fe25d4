// The page's undo history: every command that changes labels or the layout is undone and redone
// whole, the Edit menu names the step, and a command that would destroy text asks first.

#include "AppFixture.h"

#include "richtext/RichText.h"

#include <QToolButton>
#include <QUndoStack>
#include <functional>

namespace {

// Every label of the page holds its own text: "Label n".
void fillEveryLabel(TMainForm &form) {
    // The texts are written straight into each label's rich text rather than typed, so the editor
    // is closed first and nothing it holds is left over the page.
    form.CloseLabelEditor();
    // Labels are numbered from 1 up to LabelsPerPage inclusive.
    for (int n = 1; n <= form.QuillmarkPanel->LabelsPerPage(); ++n)
        form.QuillmarkPanel->LabelRichText(n)->setRtfText(
            RichText::fromPlainText(QStringLiteral("Label %1").arg(n)));
}

// Index n - 1 holds label n, so a whole page can be compared in one QCOMPARE before and after undo
// or redo.
QStringList allTexts(AppFixture &app) {
    QStringList texts;
    for (int n = 1; n <= app.form->QuillmarkPanel->LabelsPerPage(); ++n)
        texts << app.labelText(n);
    return texts;
}

// Returns the Description of the first catalogue layout with that many labels, or an empty array
// when none has it, which the caller checks with isEmpty.
QByteArray layoutWithCount(TMainForm &form, int count) {
    for (const TLabelLayoutRecord &layout : form.QuillmarkPanel->page().LayoutCatalogue())
        if (layout.labelCount() == count)
            return layout.Description;
    return {};
}

}  // namespace

class PageUndoTest : public QObject {
    Q_OBJECT
private slots:
    void copyToAllAsksAndIsUndone();
    void changeLayoutTellsWhatIsDroppedAndIsUndone();
    void pageCommandsAreOneStepEach_data();
    void pageCommandsAreOneStepEach();
    void labelEditsAndPageCommandsShareOneHistory();
    void historyEndsWithThePage();
};

// A new page has 30 labels. Label 1 is the source, label 7 already holds "Label 1" and label 9 is
// empty, so 30 - 3 = 27 labels are counted as overwritten in the question.
void PageUndoTest::copyToAllAsksAndIsUndone() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    fillEveryLabel(form);
    // Two labels already hold label 1's text or none: they are not counted as overwritten.
    form.QuillmarkPanel->LabelRichText(7)->setRtfText(RichText::fromPlainText(QStringLiteral("Label 1")));
    form.QuillmarkPanel->LabelRichText(9)->clear();
    // Marks the filled page as the clean baseline, so an undo back to it can be expected to clear
    // PageModified.
    form.SetPageModified(false);
    const QStringList own = allTexts(app);
    // The selected label is the source of the copy.
    app.clickLabel(1);

    // The scripted answer refuses the question. Nothing is recorded then: the texts, the modified
    // flag and the undo stack are all as before.
    app.script.answers = {IDNO};
    form.ReplicateAllbutton->click();
    QCOMPARE(app.script.boxes.size(), 1);
    QCOMPARE(app.script.boxes.last().text, QStringLiteral("Copy label 1 over 27 labels that hold text?"));
    QCOMPARE(allTexts(app), own);
    QVERIFY(!form.PageModified);
    QVERIFY(!form.PageUndo->canUndo());

    app.script.answers = {IDYES};
    form.ReplicateAllbutton->click();
    QCOMPARE(allTexts(app), QStringList(own.size(), QStringLiteral("Label 1")));
    QVERIFY(form.PageModified);
    // The menu item names the last step, with its accelerator mark.
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo Copy to All Labels"));

    // Undoing the only step returns to the clean baseline, so PageModified is false again, and the
    // editor is open on label 1 with its text.
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(allTexts(app), own);
    QVERIFY(!form.PageModified);
    QVERIFY(form.EditorOpen);
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Label 1"));

    // Ctrl+Shift+Z redoes, and the Undo menu item takes the same step back as the key.
    app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(allTexts(app), QStringList(own.size(), QStringLiteral("Label 1")));
    QVERIFY(form.PageModified);
    form.mnuUndo->trigger();
    QCOMPARE(allTexts(app), own);
}

// 30 labels with label 25 emptied leaves 29 with text. The 10-label layout keeps labels 1 to 10,
// so labels 11 to 30 are dropped: 20, less the empty label 25, gives 19.
void PageUndoTest::changeLayoutTellsWhatIsDroppedAndIsUndone() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    fillEveryLabel(form);
    form.QuillmarkPanel->LabelRichText(25)->clear();
    // The scripted file name answers the Save As dialog. The save gives the page a file name and
    // clears PageModified.
    app.script.saveNames = {app.folder + QStringLiteral("page.QMK")};
    form.mnuSaveAsClick();
    QVERIFY(!form.PageModified);
    const QStringList own = allTexts(app);
    const QByteArray thirtyUp = form.QuillmarkPanel->LayoutDescription();
    const QByteArray tenUp = layoutWithCount(form, 10);
    QVERIFY(!tenUp.isEmpty());

    // The layout choice is scripted again before each of the two commands.
    app.chooseLayoutNext(tenUp);
    app.script.answers = {IDNO};
    form.mnuChangeLayoutClick();
    QCOMPARE(app.script.boxes.last().text,
             QStringLiteral(
                 "The new layout has 10 labels: the text of 19 labels will be dropped. Change the layout?"));
    // Declining leaves the layout, the texts and the file name as they were.
    QCOMPARE(form.QuillmarkPanel->LayoutDescription(), thirtyUp);
    QCOMPARE(allTexts(app), own);
    QCOMPARE(form.CurrentFileName, app.folder + QStringLiteral("page.QMK"));

    app.chooseLayoutNext(tenUp);
    app.script.answers = {IDYES};
    form.mnuChangeLayoutClick();
    QCOMPARE(form.QuillmarkPanel->LabelsPerPage(), 10);
    // An accepted layout change leaves the page without a file name.
    QVERIFY(form.CurrentFileName.isEmpty());

    // Undo goes back to the state after the save, so PageModified is false again.
    form.mnuUndo->trigger();
    QCOMPARE(form.QuillmarkPanel->LayoutDescription(), thirtyUp);
    QCOMPARE(allTexts(app), own);
    QVERIFY(!form.PageModified);
    // The file name is not the page's content: undo leaves it as the command left it.
    QVERIFY(form.CurrentFileName.isEmpty());
    // The panel is laid out for the 30 labels again: label 30 can be clicked and edited.
    app.clickLabel(30);
    QCOMPARE(form.SelectedLabel, 30);
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Label 30"));

    form.mnuRedo->trigger();
    QCOMPARE(form.QuillmarkPanel->LabelsPerPage(), 10);
    QVERIFY(form.PageModified);
    QCOMPARE(form.SelectedLabel, 1);  // label 30 is gone
}

// Each row gives a command, the step name expected after "&Undo ", and a label it changes while
// label 3 is selected.
void PageUndoTest::pageCommandsAreOneStepEach_data() {
    QTest::addColumn<std::function<void(AppFixture &)>>("command");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("changedLabel");  // a label the command changes
    // With label 3 selected, copying to the next label writes label 4.
    QTest::newRow("copy to next") << std::function<void(AppFixture &)>(
                                         [](AppFixture &app) { app.form->ReplicateOnebutton->click(); })
                                  << QStringLiteral("Copy to Next Label") << 4;
    // Clear All asks first, so the lambda scripts the answer itself, just before it runs the
    // command.
    QTest::newRow("clear all") << std::function<void(AppFixture &)>([](AppFixture &app) {
        app.script.answers = {IDYES};
        app.form->mnuClearAllCellContentsClick();
    }) << QStringLiteral("Clear All")
                               << 12;
    QTest::newRow("clear contents") << std::function<void(AppFixture &)>(
                                           [](AppFixture &app) { app.form->Clear1->trigger(); })
                                    << QStringLiteral("Clear Contents") << 3;
}

void PageUndoTest::pageCommandsAreOneStepEach() {
    QFETCH(std::function<void(AppFixture &)>, command);
    QFETCH(QString, step);
    QFETCH(int, changedLabel);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    fillEveryLabel(form);
    form.SetPageModified(false);
    const QStringList own = allTexts(app);
    app.clickLabel(3);
    command(app);
    // own.value(changedLabel - 1) turns the label number into its list index.
    QVERIFY(app.labelText(changedLabel) != own.value(changedLabel - 1));
    QVERIFY(form.PageModified);
    // A command that changes many labels is still a single entry on the stack.
    QCOMPARE(form.PageUndo->count(), 1);
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo ") + step);
    const QStringList changed = allTexts(app);
    form.mnuUndo->trigger();
    QCOMPARE(allTexts(app), own);
    QVERIFY(!form.PageModified);
    form.mnuRedo->trigger();
    QCOMPARE(allTexts(app), changed);
    QVERIFY(form.PageModified);
}

// Typing is a step like a command: Ctrl+Z in label 5 first takes back the copy made from it,
// then the typing, and a line at a time.
void PageUndoTest::labelEditsAndPageCommandsShareOneHistory() {
    // Label 5 is typed as three steps: "Ada", the line break and "Lovelace". Undo takes them back
    // one at a time after the copy.
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.clickLabel(5);
    app.type(QStringLiteral("Ada"));
    app.key(Qt::Key_Return);
    app.type(QStringLiteral("Lovelace"));
    form.ReplicateOnebutton->click();
    QCOMPARE(app.labelText(6), QStringLiteral("Ada\nLovelace"));
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo Copy to Next Label"));
    app.key(Qt::Key_Z, Qt::ControlModifier);
    // Undoing the copy empties label 6 but leaves its source, label 5, unchanged.
    QCOMPARE(app.labelText(6), QString());
    QCOMPARE(app.labelText(5), QStringLiteral("Ada\nLovelace"));
    QCOMPARE(form.mnuUndo->text(), QStringLiteral("&Undo Typing"));
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(5), QStringLiteral("Ada\n"));
    // Undo also updates the open editor, not only the stored label.
    QCOMPARE(form.WPRichText1->RtfText().toPlainText(), QStringLiteral("Ada\n"));
    app.key(Qt::Key_Z, Qt::ControlModifier);
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(5), QString());
    // With every step undone, the page is as new again, so it is unmodified.
    QVERIFY(!form.PageModified);
    // Ctrl+Y redoes the first typing step only, giving "Ada".
    app.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(app.labelText(5), QStringLiteral("Ada"));
    // Undo from another label goes back to the label it changes.
    app.clickLabel(9);
    app.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.labelText(5), QString());
    // The undo moves the selection to label 5.
    QCOMPARE(form.SelectedLabel, 5);
}

// Opening a file or starting a new page empties the undo history, and the Undo menu item is then
// disabled.
void PageUndoTest::historyEndsWithThePage() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("one"));
    app.script.saveNames = {app.folder + QStringLiteral("one.QMK")};
    form.mnuSaveAsClick();
    app.type(QStringLiteral(" more"));
    QVERIFY(form.PageUndo->canUndo());
    // IDNO answers the save-changes question, so the typed " more" is dropped and the saved "one"
    // is read back.
    app.script.answers = {IDNO};  // do not save
    app.script.openNames = {app.folder + QStringLiteral("one.QMK")};
    form.Open1Click();
    QCOMPARE(app.labelText(1), QStringLiteral("one"));
    QVERIFY(!form.PageUndo->canUndo());
    QVERIFY(!form.mnuUndo->isEnabled());
    app.type(QStringLiteral("x"));
    QVERIFY(form.PageUndo->canUndo());
    // The new page asks again about the unsaved "x". IDNO discards it, and the history is empty
    // afterwards.
    app.script.answers = {IDNO};
    app.newPage();
    QVERIFY(!form.PageUndo->canUndo());
}

QTEST_MAIN(PageUndoTest)
#include "tst_pageundo.moc"
