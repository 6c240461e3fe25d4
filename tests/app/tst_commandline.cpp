// A document named on the command line: opened by a new copy in place of the most recent one,
// or handed to the running copy, which asks about its own modified page first.

#include "AppFixture.h"

#include <QDialog>

class CommandLineTest : public QObject {
    Q_OBJECT

    // Saves a new page with one typed label as `name` in the program folder.
    static QString savePage(AppFixture &app, const QString &name, const QString &text) {
        app.newPage();
        app.type(text);
        const QString path = app.folder + name;
        // saveNames answers the Save As prompt, so the new page becomes the current document under
        // that path and enters the recent list.
        app.script.saveNames = {path};
        app.form->mnuSaveAsClick();
        return path;
    }

private slots:
    void newCopyOpensTheNamedDocument() {
        AppFixture app;
        app.start();
        const QString named = savePage(app, QStringLiteral("named.QMK"), QStringLiteral("named"));
        const QString recent = savePage(app, QStringLiteral("recent.QMK"), QStringLiteral("recent"));
        // Closing must succeed since both pages were saved; a new main window then stands in for a
        // new copy of the program.
        QVERIFY(app.form->close());
        app.form.reset();

        app.form = std::make_unique<TMainForm>();
        // The name is handed over before show and FormActivate, in the order of a start-up, and
        // processEvents lets anything queued by it run.
        app.form->openFromCommandLine(named);
        app.form->show();
        app.form->FormActivate();
        QApplication::processEvents();
        QCOMPARE(app.form->CurrentFileName, named);
        QCOMPARE(app.labelText(1), QStringLiteral("named"));
        QVERIFY(!app.form->PageModified);
        // The named file becomes the first recent entry, with its "&1 " prefix, and the last file
        // saved is still in the list.
        QCOMPARE(recentCaptions(*app.form).first(), QStringLiteral("&1 ") + named);
        QVERIFY(recentCaptions(*app.form).join(u'\n').contains(recent));
    }

    void missingNamedDocumentAtStartIsTold() {
        AppFixture app;
        app.form = std::make_unique<TMainForm>();
        const QString missing = app.folder + QStringLiteral("gone.QMK");
        app.form->openFromCommandLine(missing);
        app.form->show();
        app.form->FormActivate();
        QApplication::processEvents();
        QCOMPARE(app.script.boxes.size(), 1);
        QCOMPARE(app.script.boxes.first().text,
                 QStringLiteral("File ") + missing + QStringLiteral(" no longer exists"));
        // The missing file is told once, no document becomes current and the page panel stays
        // hidden.
        QVERIFY(app.form->CurrentFileName.isEmpty());
        QVERIFY(app.form->QuillmarkPanel->isHidden());
    }

    void handedOverDocumentAsksAboutTheModifiedPage_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("save first") << int(IDYES);
        QTest::newRow("discard") << int(IDNO);
    }
    void handedOverDocumentAsksAboutTheModifiedPage() {
        QFETCH(int, answer);
        AppFixture app;
        TMainForm &form = app.start();
        const QString other = savePage(app, QStringLiteral("other.QMK"), QStringLiteral("other"));
        const QString current = savePage(app, QStringLiteral("current.QMK"), QStringLiteral("first"));
        app.clickLabel(1);
        // Ctrl+End moves the caret to the end of the label, so " edit" is appended to "first".
        app.key(Qt::Key_End, Qt::ControlModifier);
        app.type(QStringLiteral(" edit"));
        QVERIFY(form.PageModified);
        // Boxes from the saves are cleared so only those of the hand-over are counted.
        app.script.boxes.clear();

        app.script.answers = {answer};
        form.openFromCommandLine(other);
        QCOMPARE(app.script.boxes.size(), 1);
        QCOMPARE(app.script.boxes.first().text, QStringLiteral("Save changes?"));
        // Either answer goes on to open the handed-over file, unmodified.
        QCOMPARE(form.CurrentFileName, other);
        QCOMPARE(app.labelText(1), QStringLiteral("other"));
        QVERIFY(!form.PageModified);

        // What the answer did to the page that was left.
        form.openFromCommandLine(current);
        QCOMPARE(app.labelText(1), answer == IDYES ? QStringLiteral("first edit") : QStringLiteral("first"));
    }

    void handedOverMissingDocumentKeepsThePage() {
        AppFixture app;
        TMainForm &form = app.start();
        app.newPage();
        app.type(QStringLiteral("unsaved"));
        const QString missing = app.folder + QStringLiteral("gone.QMK");
        form.openFromCommandLine(missing);
        QCOMPARE(app.script.boxes.size(), 1);  // no save question for nothing to open
        QCOMPARE(app.script.boxes.first().text,
                 QStringLiteral("File ") + missing + QStringLiteral(" no longer exists"));
        // With nothing to open the page stays, still modified, with its unsaved text.
        QVERIFY(form.PageModified);
        QCOMPARE(app.labelText(1), QStringLiteral("unsaved"));
    }

    void handedOverDocumentWaitsForAnOpenDialog() {
        AppFixture app;
        TMainForm &form = app.start();
        const QString named = savePage(app, QStringLiteral("named.QMK"), QStringLiteral("named"));
        app.newPage();
        QDialog dialog(&form);
        dialog.setModal(true);
        dialog.show();
        // Waits until the dialog really is the active modal widget before handing over.
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        form.openFromCommandLine(named);
        QCoreApplication::processEvents();        // whatever the hand-over queued at once has run
        QVERIFY(form.CurrentFileName.isEmpty());  // the page did not change under the dialog
        dialog.accept();
        // Once the dialog is closed the waiting open runs; QTRY polls until it has.
        QTRY_COMPARE(form.CurrentFileName, named);
        QCOMPARE(app.labelText(1), QStringLiteral("named"));
    }
};

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
