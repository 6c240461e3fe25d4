// The File menu's document commands, driven through the real window with scripted answers to
// its questions, file dialogs and the Select Layout dialog.

#include "AppFixture.h"

#include <QUndoStack>

#include <QScrollArea>
#include <QScrollBar>

#include "platform/ProfileFile.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// Returns the whole file as bytes, or an empty array when the file cannot be opened for reading. A
// missing path or a folder then compares as empty instead of failing the test here.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// Each slot builds its own AppFixture, so every test and every data row starts with a fresh
// window, a fresh script of answers and a fresh working folder.
class DocumentCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void saveAsProposesFreeDefaultNames();
    void saveAsExtensionCheck_data();
    void saveAsExtensionCheck();
    void openRefusesWrongExtension();
    void saveKeepsEditorAndCaret();
    void sixOpensLeaveFiveRecentEntries();
    void deletedRecentFile_data();
    void deletedRecentFile();
    void cancelAfterTheDocumentBecameAFolder();
    void changeLayoutKeepsLabelsWithinCount();
    void clearAllThenCancelBringsLabelsBack();
    void closeWithUnsavedPageAndCancelledSaveAs();
    void failedSaveIsToldAndKeepsPreviousFile();
    void unreadableDocumentIsRefused();
    void newAskedAboutModifiedPage();
};

// The proposed name is the first LF number not yet taken in the folder. With none present it is
// LF000000.QMK, and once an empty file holds that name the next Save As proposes LF000001.QMK.
// After the page has a name of its own, the dialog is offered that name alone, without its folder.
void DocumentCommandsTest::saveAsProposesFreeDefaultNames() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // No saveNames are scripted, so the dialog returns nothing and no file is written; only the
    // recorded request is checked.
    form.mnuSaveAsClick();  // cancelled
    QCOMPARE(app.script.saveRequests.last().fileName, app.folder + QStringLiteral("LF000000.QMK"));
    QCOMPARE(app.script.saveRequests.last().title, QStringLiteral("Save Label Page File"));
    QCOMPARE(app.script.saveRequests.last().filter, QStringLiteral("Label Page File|*.QMK"));
    QCOMPARE(app.script.saveRequests.last().initialFolder, app.folder);

    // An empty file is enough to take the name; its contents are never read.
    QFile(app.folder + QStringLiteral("LF000000.QMK")).open(QIODevice::WriteOnly);
    form.mnuSaveAsClick();
    QCOMPARE(app.script.saveRequests.last().fileName, app.folder + QStringLiteral("LF000001.QMK"));

    const QString elsewhere = app.folder + QStringLiteral("sub/Home.QMK");
    // The sub folder must exist before this save, because the scripted name points inside it.
    QDir(app.folder).mkdir(QStringLiteral("sub"));
    app.script.saveNames = {elsewhere};
    form.mnuSaveAsClick();
    QCOMPARE(form.CurrentFileName, elsewhere);
    form.mnuSaveAsClick();
    QCOMPARE(app.script.saveRequests.last().fileName, QStringLiteral("Home.QMK"));  // name only
}

void DocumentCommandsTest::saveAsExtensionCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("x.qmk") << QStringLiteral("x.qmk") << true;
    QTest::newRow("x.QMKX") << QStringLiteral("x.QMKX") << true;
    QTest::newRow("x.qm") << QStringLiteral("x.qm") << false;
    QTest::newRow("x.txt") << QStringLiteral("x.txt") << false;
}

// A name counts as accepted when the file was written. For a refused name, one Information box
// names the required extension and the Save As dialog is offered again. The script holds only one
// name, so that second request is cancelled, which gives two recorded requests.
void DocumentCommandsTest::saveAsExtensionCheck() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // Only one name is scripted, so any further dialog request in this test gets no name and
    // counts as a cancel.
    app.script.saveNames = {app.folder + name};  // then cancel
    form.mnuSaveAsClick();
    QCOMPARE(QFile::exists(app.folder + name), accepted);
    if (accepted) {
        QCOMPARE(app.script.saveRequests.size(), 1);
        QCOMPARE(form.CurrentFileName, app.folder + name);
        QVERIFY(!form.EditorOpen);  // the editor stays closed after Save As
    } else {
        QCOMPARE(app.script.boxes.size(), 1);
        QCOMPARE(app.script.boxes.first().text, QStringLiteral("File extension must be: QMK"));
        QCOMPARE(app.script.boxes.first().caption, QStringLiteral("Information"));
        QCOMPARE(app.script.saveRequests.size(), 2);  // the dialog came back
    }
}

// The file exists but is empty, and its lower-case qmkx name is refused by Open even though Save
// As accepts QMKX. Nothing is opened: there is no current name and no editor.
void DocumentCommandsTest::openRefusesWrongExtension() {
    AppFixture app;
    TMainForm &form = app.start();
    QFile(app.folder + QStringLiteral("x.qmkx")).open(QIODevice::WriteOnly);
    app.script.openNames = {app.folder + QStringLiteral("x.qmkx")};
    form.Open1Click();
    QCOMPARE(app.script.openRequests.first().title, QStringLiteral("Open Label Page File"));
    QCOMPARE(app.script.boxes.size(), 1);
    QCOMPARE(app.script.boxes.first().text, QStringLiteral("Must be a Label Page File (*.QMK)"));
    QVERIFY(form.CurrentFileName.isEmpty());
    QVERIFY(!form.EditorOpen);
}

// The caret is set to 2, and the click handler is called so the editor takes up that position.
// Ctrl+S then saves to the name given by Save As with no dialog. Afterwards the editor must still
// be open on label 3 with the caret at 2. A separate PageModel rereads the file to show the text
// reached disk.
void DocumentCommandsTest::saveKeepsEditorAndCaret() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.script.saveNames = {app.folder + QStringLiteral("a.QMK")};
    form.mnuSaveAsClick();
    app.clickLabel(3);
    app.type(QStringLiteral("abcdef"));
    form.WPRichText1->setCaretPosition(2);
    form.WPRichText1Click();
    app.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.PageModified);
    QVERIFY(form.EditorOpen);
    QCOMPARE(form.SelectedLabel, 3);
    QCOMPARE(form.WPRichText1->CaretPosition(), 2);
    PageModel reread;
    reread.LoadFromFile(app.folder + QStringLiteral("a.QMK"));
    QCOMPARE(reread.LabelStorage(3)->RtfText().toPlainText(), QStringLiteral("abcdef"));
}

// Six documents are saved from one page and then opened in turn. Each open puts its file at the
// top of a five-entry recent list, so doc1 falls off: &1 is doc6 and &5 is doc2. Reopening doc3
// moves it to the top without a duplicate, and the list stays at five. The list is also written
// under MRU in QMKML.ini as F0 to F4, with F0 the most recent.
void DocumentCommandsTest::sixOpensLeaveFiveRecentEntries() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files << app.folder + QStringLiteral("doc%1.QMK").arg(i);
        // Saving through the panel skips the dialogs, so none of these files is in the recent list
        // before the opens below.
        form.QuillmarkPanel->SaveToFile(files.last());
    }
    for (const QString &file : files) {
        app.script.openNames = {file};
        form.Open1Click();
        QCOMPARE(form.CurrentFileName, file);
    }
    QStringList captions = recentCaptions(form);
    QCOMPARE(captions.size(), 5);
    QCOMPARE(captions.first(), QStringLiteral("&1 ") + files[5]);
    QCOMPARE(captions.last(), QStringLiteral("&5 ") + files[1]);

    // files[2] is already in the list, in the fourth place.
    app.script.openNames = {files[2]};
    form.Open1Click();
    captions = recentCaptions(form);
    QCOMPARE(captions.size(), 5);
    QCOMPARE(captions.first(), QStringLiteral("&1 ") + files[2]);
    QCOMPARE(captions.filter(files[2]).size(), 1);

    ProfileFile ini(app.folder + QStringLiteral("QMKML.ini"));
    const QStringList lines = ini.readSectionLines(QStringLiteral("MRU"));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), QStringLiteral("F0=") + files[2]);
    QVERIFY(lines.last().startsWith(QStringLiteral("F4=")));
}

void DocumentCommandsTest::deletedRecentFile_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("file deleted") << false;
    QTest::newRow("file replaced by a folder of its name") << true;
}

// Two opens make gone.QMK the second entry. Once it is deleted, choosing that entry reports it
// with a carriage return between the name and "no longer exists". The entry is dropped, and
// keep.QMK stays open. The second half rebuilds the window from the same folder. It shows that the
// pruned list was stored and that the most recent document opens at start with label 1 selected
// and the editor open.
void DocumentCommandsTest::deletedRecentFile() {
    QFETCH(bool, folder);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    const QString keep = app.folder + QStringLiteral("keep.QMK");
    const QString gone = app.folder + QStringLiteral("gone.QMK");
    form.QuillmarkPanel->SaveToFile(keep);
    form.QuillmarkPanel->SaveToFile(gone);
    app.script.openNames = {gone, keep};
    form.Open1Click();
    form.Open1Click();
    QFile::remove(gone);
    if (folder)
        QVERIFY(QDir(app.folder).mkdir(QStringLiteral("gone.QMK")));
    QCOMPARE(recentCaptions(form).size(), 2);
    recentAction(form, 1)->trigger();  // "&2 .../gone.QMK"
    QCOMPARE(app.script.boxes.last().text,
             QStringLiteral("File: ") + gone + QChar(13) + QStringLiteral("no longer exists"));
    QCOMPARE(recentCaptions(form), QStringList{QStringLiteral("&1 ") + keep});
    QCOMPARE(form.CurrentFileName, keep);  // the page stays as it was

    // Resetting destroys the window; start() then builds a new one that reads the preferences the
    // first one wrote.
    app.form.reset();
    TMainForm &again = app.start();
    QCOMPARE(recentCaptions(again), QStringList{QStringLiteral("&1 ") + keep});
    QCOMPARE(again.CurrentFileName, keep);  // the most recent document opens at start
    QCOMPARE(again.SelectedLabel, 1);
    QVERIFY(again.EditorOpen);
    QVERIFY(!again.PageModified);
}

// The page is saved, edited, and then its file is replaced by a folder of the same name. Cancel
// answered with yes would return to the saved file. Since that file is gone, a message names the
// path and the page is closed: no current name, and the panel is hidden.
void DocumentCommandsTest::cancelAfterTheDocumentBecameAFolder() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    const QString path = app.folder + QStringLiteral("page.QMK");
    app.script.saveNames = {path};
    form.mnuSaveAsClick();
    app.clickLabel(1);
    app.type(QStringLiteral("changed"));
    QFile::remove(path);
    QVERIFY(QDir(app.folder).mkdir(QStringLiteral("page.QMK")));
    app.script.answers = {IDYES};
    form.CancelButton->click();
    QCOMPARE(app.script.boxes.last().text,
             QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
    QVERIFY(form.CurrentFileName.isEmpty());
    QVERIFY(form.QuillmarkPanel->isHidden());
}

// Labels 1 to 30 get their own numbers while the editor is closed. The first catalogue layout with
// ten labels is the target. Changing to it, with yes to dropping text, keeps labels 1 to 10. The
// page also loses its file name and title and counts as modified. Changing back to thirty-up does
// not restore labels 11 to 30; their text is gone for good.
void DocumentCommandsTest::changeLayoutKeepsLabelsWithinCount() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    form.CloseLabelEditor();
    for (int n = 1; n <= 30; ++n)
        form.QuillmarkPanel->LabelRichText(n)->setRtfText(RichText::fromPlainText(QString::number(n)));
    app.script.saveNames = {app.folder + QStringLiteral("page.QMK")};
    form.mnuSaveAsClick();
    // The search stops at the first match; if the catalogue had no ten-label layout, the check
    // below fails.
    QByteArray tenUp;
    for (const TLabelLayoutRecord &layout : form.QuillmarkPanel->page().LayoutCatalogue())
        if (layout.labelCount() == 10) {
            tenUp = layout.Description;
            break;
        }
    QVERIFY(!tenUp.isEmpty());
    // Kept before the change so the original layout can be chosen again afterwards.
    const QByteArray thirtyUp = form.QuillmarkPanel->LayoutDescription();

    app.chooseLayoutNext(tenUp);
    app.script.answers = {IDYES};  // the text of labels 11 to 30 is dropped
    form.mnuChangeLayoutClick();
    QCOMPARE(form.QuillmarkPanel->LabelsPerPage(), 10);
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(app.labelText(n), QString::number(n));
    QVERIFY(form.CurrentFileName.isEmpty());
    QVERIFY(form.PageModified);
    QVERIFY(!form.windowTitle().contains(QStringLiteral("page.QMK")));

    app.chooseLayoutNext(thirtyUp);
    // No answer is scripted here: growing from ten labels to thirty has no text to drop.
    form.mnuChangeLayoutClick();
    QCOMPARE(form.QuillmarkPanel->LabelsPerPage(), 30);
    QCOMPARE(app.labelText(10), QStringLiteral("10"));
    for (int n = 11; n <= 30; ++n)
        QCOMPARE(app.labelText(n), QString());
}

// After Save As, Clear All with yes empties the labels but keeps the file name, and the Save and
// Cancel buttons are shown. A yes to the CANCEL question then brings back the saved text, clears
// the modified flag and reopens the editor on label 1.
void DocumentCommandsTest::clearAllThenCancelBringsLabelsBack() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("first"));
    app.script.saveNames = {app.folder + QStringLiteral("c.QMK")};
    form.mnuSaveAsClick();
    app.script.answers = {IDYES};
    form.mnuClearAllCellContentsClick();
    QCOMPARE(app.script.boxes.last().text, QStringLiteral("Clear all contents?"));
    QCOMPARE(app.labelText(1), QString());
    QCOMPARE(form.CurrentFileName, app.folder + QStringLiteral("c.QMK"));
    QVERIFY(!form.Savebutton->isHidden());
    QVERIFY(!form.CancelButton->isHidden());
    app.script.answers = {IDYES};
    form.CancelButton->click();
    QCOMPARE(app.script.boxes.last().text, QStringLiteral("Cancel all changes?"));
    QCOMPARE(app.script.boxes.last().caption, QStringLiteral("CANCEL"));
    QCOMPARE(app.labelText(1), QStringLiteral("first"));
    QVERIFY(!form.PageModified);
    QCOMPARE(form.SelectedLabel, 1);
    QVERIFY(form.EditorOpen);
}

// Message boxes use up the scripted answers in order. The single yes answers "Save changes?", and
// the Save As dialog that follows has no scripted name, so it is cancelled. The window still
// closes, and no QMK file is left in the folder.
void DocumentCommandsTest::closeWithUnsavedPageAndCancelledSaveAs() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("unsaved"));
    app.script.answers = {IDYES};  // "Save changes?" then the Save As dialog is cancelled
    QVERIFY(form.close());
    QCOMPARE(app.script.boxes.first().text, QStringLiteral("Save changes?"));
    QCOMPARE(app.script.boxes.size(), 1);
    QCOMPARE(app.script.saveRequests.size(), 1);
    QVERIFY(QDir(app.folder).entryList({QStringLiteral("*.QMK")}).isEmpty());
}

// First a good save is made. Then the target becomes a folder, so Save fails: the page stays
// modified, the message begins with "Unable to save" and the path, and the Save button remains.
// Next, Save As into a folder that does not exist fails; it must not join the recent list, and
// keep.QMK must keep its old bytes. Last, a close with a failing save and no to discarding leaves
// the window open.
void DocumentCommandsTest::failedSaveIsToldAndKeepsPreviousFile() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("version one"));
    const QString path = app.folder + QStringLiteral("keep.QMK");
    app.script.saveNames = {path};
    form.mnuSaveAsClick();
    const QByteArray saved = readAll(path);
    // These bytes are used to rebuild the file later and to compare after the failed Save As.
    QVERIFY(!saved.isEmpty());

    // Make the folder refuse new files: the save goes through a temporary file beside the target.
    app.clickLabel(1);
    app.type(QStringLiteral(" and two"));
    QFile::remove(path);
    QDir(app.folder).mkdir(QStringLiteral("keep.QMK"));  // the target is now a folder
    const QString blocked = path;
    form.mnuSaveClick();
    QVERIFY(form.PageModified);
    QVERIFY(app.script.boxes.last().text.startsWith(QStringLiteral("Unable to save ") + blocked));
    QVERIFY(!form.Savebutton->isHidden());

    // A failed Save As does not join the recent files, and at close the user may stay.
    QDir(app.folder).rmdir(QStringLiteral("keep.QMK"));
    QFile restored(path);
    QVERIFY(restored.open(QIODevice::WriteOnly));
    restored.write(saved);
    restored.close();
    // The nodir folder is never created, so this save cannot succeed.
    const QString other = app.folder + QStringLiteral("nodir/other.QMK");
    app.script.saveNames = {other};
    form.mnuSaveAsClick();
    QVERIFY(!recentCaptions(form).join(QLatin1Char(' ')).contains(QStringLiteral("other.QMK")));
    QCOMPARE(readAll(path), saved);  // the previous file is intact

    QFile::remove(path);
    QDir(app.folder).mkdir(QStringLiteral("keep.QMK"));
    // One answer for each of the two questions the close asks, in the order they are asked.
    app.script.answers = {IDYES, IDNO};  // save? yes; the save fails; discard and close? no
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QVERIFY(form.PageModified);
}

// The file holds bytes the reader is expected to refuse. With an unsaved page open, "Save
// changes?" is answered no, and then the open fails. The message must be longer than its fixed
// start, because the reader's reason follows it. The earlier page keeps its text, modified flag,
// editor and undo history, and the bad file does not enter the recent list.
void DocumentCommandsTest::unreadableDocumentIsRefused() {
    AppFixture app;
    TMainForm &form = app.start();
    const QString path = app.folder + QStringLiteral("bad.QMK");
    QFile bad(path);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray::fromHex("0102010221000106") + QByteArray(3, 'x'));
    bad.close();
    app.newPage();
    app.type(QStringLiteral("kept"));
    app.script.answers = {IDNO};  // not saved: the typing is still only on screen
    app.script.openNames = {path};
    form.Open1Click();
    // Pending events are processed so the checks below see the window after any queued work has
    // run.
    QApplication::processEvents();
    // The reader's reason follows the message, and the page that was open stays open.
    const QString message = app.script.boxes.last().text;
    const QString start = QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ") +
                          QChar(13) + QStringLiteral("corrupted, possibly not a File Folder Label file\n\n");
    QVERIFY2(message.startsWith(start) && message.size() > start.size(), qPrintable(message));
    QVERIFY(form.CurrentFileName.isEmpty());
    QVERIFY(!form.QuillmarkPanel->isHidden());
    QCOMPARE(app.labelText(1), QStringLiteral("kept"));
    QVERIFY(form.PageModified);
    QVERIFY(form.EditorOpen);
    QVERIFY(form.PageUndo->canUndo());
    QVERIFY(recentCaptions(form).isEmpty());

    // With no page open before, there is still none.
    app.newPage();
    // Hiding the panel and closing the editor give the state with no page shown. In that state,
    // the failed open must leave the panel hidden.
    form.QuillmarkPanel->hide();
    form.CloseLabelEditor();
    app.script.openNames = {path};
    form.Open1Click();
    QVERIFY(form.QuillmarkPanel->isHidden());
    QVERIFY(!form.EditorOpen);
    app.newPage();  // the panel is usable after the failure
    QCOMPARE(form.QuillmarkPanel->LabelsPerPage(), 30);
}

// Choosing the current layout and answering no to "Save changes?" throws away the typing and
// starts a blank, unmodified page, with label 1 selected and the editor open. With the layout
// dialog cancelled, no box is shown at all, so the layout is chosen before any save question is
// asked.
void DocumentCommandsTest::newAskedAboutModifiedPage() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("typed"));
    app.chooseLayoutNext(form.QuillmarkPanel->LayoutDescription());
    app.script.answers = {IDNO};
    form.New1Click();
    QCOMPARE(app.script.boxes.last().text, QStringLiteral("Save changes?"));
    QCOMPARE(app.labelText(1), QString());
    QVERIFY(!form.PageModified);
    QCOMPARE(form.SelectedLabel, 1);
    QVERIFY(form.EditorOpen);

    app.type(QStringLiteral("again"));
    app.chooseLayoutNext(QByteArray());  // Cancel in the dialog: nothing at all happens
    const int boxes = app.script.boxes.size();
    form.New1Click();
    QCOMPARE(app.script.boxes.size(), boxes);
    QCOMPARE(app.labelText(1), QStringLiteral("again"));
}

QTEST_MAIN(DocumentCommandsTest)
#include "tst_documentcommands.moc"
