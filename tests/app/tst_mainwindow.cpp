// The main window: command states per document state, the caption, zoom steps and keys, Tab.

#include "AppFixture.h"

#include "app/StartPanel.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "richtext/TWPToolBar.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

// Each slot starts a fresh form and checks one behaviour of the main window. The _data slots
// supply rows for the slots of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void noPageDisablesPageCommands();
    void noPageShowsStartPanel();
    void controlStatesPerDocumentState_data();
    void controlStatesPerDocumentState();
    void caption_data();
    void caption();
    void zoomSteps_data();
    void zoomSteps();
    void zoomKeysReachPanelNotEditor();
    void tabMovesBetweenLabelsWithoutWrap();
    void showHintsToggles();
    void everyControlHasAName();
    void picturesShowOnLightAndDarkBars();
    void websiteWithoutABrowserIsTold_data();
    void websiteWithoutABrowserIsTold();
};

// A screen reader says what a control does by its accessible name; a picture button or a list
// without one is read as a bare "push button" or "combo box".
void MainWindowTest::everyControlHasAName() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    int controls = 0;
    // Only buttons, combo boxes and scroll areas that are visible within the form are checked and
    // counted.
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
                             qobject_cast<QAbstractScrollArea *>(widget);
        if (!control || !widget->isVisibleTo(&form))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        // The failure message gives the class name and tooltip, so the unnamed control can be
        // found.
        QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 %2").arg(
                     QString::fromLatin1(widget->metaObject()->className()), widget->toolTip())));
        ++controls;
    }
    QVERIFY(controls >= 20);  // the six picture buttons, the toolbar, the page and the editor
}

// Every picture of the button bar and the formatting toolbar shows on a light and on a dark
// bar: enough of it differs clearly from the bar's colour.
void MainWindowTest::picturesShowOnLightAndDarkBars() {
    AppFixture app;
    TMainForm &form = app.start();
    // Each picture is paired with its tooltip, which names it in failure messages.
    QList<QPair<QString, QIcon>> pictures;
    for (QToolButton *button : {form.ZoomPlusButton, form.ZoomMinusButton, form.Printbutton,
                                form.ReplicateOnebutton, form.ReplicateAllbutton, form.GetSymbolbutton})
        pictures.append({button->toolTip(), button->icon()});
    // Toolbar actions with no icon are left out.
    for (QAction *action : form.WPToolBar1->actions())
        if (!action->icon().isNull())
            pictures.append({action->toolTip(), action->icon()});
    QVERIFY(pictures.size() >= 13);  // six buttons, three alignments, four clipboard commands
    // One light bar colour and one dark bar colour, given as RGB values.
    for (const QColor bar : {QColor(239, 239, 239), QColor(45, 45, 45)}) {
        for (const auto &[name, icon] : pictures) {
            // Each icon is painted at 18 by 18 pixels onto an image filled with the bar colour.
            QImage image(18, 18, QImage::Format_ARGB32);
            image.fill(bar);
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
            painter.end();
            int distinct = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    distinct += qAbs(qGray(image.pixel(x, y)) - qGray(bar.rgb())) >= 90;
            QVERIFY2(
                distinct >= 12,
                qPrintable(
                    QStringLiteral("%1 on %2: %3 pixels stand out").arg(name, bar.name()).arg(distinct)));
        }
    }
}

void MainWindowTest::websiteWithoutABrowserIsTold_data() {
    QTest::addColumn<bool>("browserStarts");
    QTest::newRow("a browser opens") << true;
    QTest::newRow("no browser") << false;
}

// With no web browser to hand the address to, the user is told so and given the address.
void MainWindowTest::websiteWithoutABrowserIsTold() {
    QFETCH(bool, browserStarts);
    AppFixture app;
    TMainForm &form = app.start();
    // The flag is set after start and before the action. It decides whether the scripted attempt
    // to open the address reports success.
    app.script.browserStarts = browserStarts;
    form.VisitOurInternetWebsite1->trigger();
    // The address is recorded in both rows; only the message box differs.
    QCOMPARE(app.script.openedUrls.size(), 1);
    const QUrl address = app.script.openedUrls.first();
    QCOMPARE(address.scheme(), QStringLiteral("https"));
    if (browserStarts) {
        QVERIFY(app.script.boxes.isEmpty());
        return;
    }
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY2(app.script.boxes.first().text.contains(QStringLiteral("No web browser could be opened")),
             qPrintable(app.script.boxes.first().text));
    // The message must contain the full address itself.
    QVERIFY(app.script.boxes.first().text.contains(address.toString()));
}

void MainWindowTest::noPageDisablesPageCommands() {
    AppFixture app;
    TMainForm &form = app.start();
    QVERIFY(form.QuillmarkPanel->isHidden());
    QVERIFY(!form.WPToolBar1->isEnabled());
    // Every page command must be disabled while no page exists.
    for (QAction *action :
         {form.mnuSaveAs, form.mnuLayoutInfo, form.mnuPrintSetup, form.mnuPrintPage, form.mnuChangeLayout,
          form.mnuClearAllCellContents, form.mnuCancelChanges, form.mnuSave, form.mnuPrintAlignmentSheet})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    for (QToolButton *button : {form.ZoomPlusButton, form.ZoomMinusButton, form.Printbutton,
                                form.ReplicateOnebutton, form.ReplicateAllbutton, form.GetSymbolbutton})
        QVERIFY2(!button->isEnabled(), qPrintable(button->toolTip()));
    QVERIFY(form.Savebutton->isHidden());
    QVERIFY(form.CancelButton->isHidden());
    // Commands that need no page stay enabled.
    for (QAction *action :
         {form.New1, form.Open1, form.DefaultEditorFont1, form.mnuPrinterFindtuning, form.Exit1})
        QVERIFY(action->isEnabled());
    // The layout catalogue is already loaded while no page is shown.
    QCOMPARE(form.QuillmarkPanel->page().LayoutCount(), 62);
}

// The first window without a page tells what to do, with New, Open and the recent files as
// buttons; a page replaces it.
void MainWindowTest::noPageShowsStartPanel() {
    AppFixture app;
    // The recent file's folder is temporary and the file is never created, but the panel must
    // still offer it by name.
    QTemporaryDir docs;
    const QString saved = docs.filePath(QStringLiteral("Christmas cards.qmk"));
    {
        ProfileFile ini(IniFileName());
        ini.writeString(QStringLiteral("MRU"), QStringLiteral("F0"), saved);
    }
    TMainForm &form = app.start();
    QVERIFY(form.Start->isVisible());
    QVERIFY(!form.Start->Hint->text().isEmpty());
    QVERIFY(form.Start->NewButton->isVisible() && form.Start->OpenButton->isVisible());
    QCOMPARE(form.Start->RecentButtons.size(), 1);
    // The button shows only the file name, and the full path appears as its tooltip.
    QCOMPARE(form.Start->RecentButtons[0]->text(), QStringLiteral("Christmas cards.qmk"));
    QCOMPARE(form.Start->RecentButtons[0]->toolTip(), saved);

    // Open asks for a file like the menu command; a refused choice leaves the panel up.
    form.Start->OpenButton->click();
    // openRequests records the file request. No name is scripted as the answer, so no page opens
    // and the panel stays up.
    QCOMPARE(app.script.openRequests.size(), 1);
    QVERIFY(form.Start->isVisible());

    // The first catalogue layout is queued as the answer to the layout choice that New asks for.
    app.chooseLayoutNext(form.QuillmarkPanel->page().LayoutCatalogue().first().Description);
    form.Start->NewButton->click();
    // Events run so that the page replaces the panel before visibility is checked.
    QApplication::processEvents();
    QVERIFY(!form.QuillmarkPanel->isHidden());
    QVERIFY(!form.Start->isVisible());
}

void MainWindowTest::controlStatesPerDocumentState_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("new page, editing") << false << false << true;
    QTest::newRow("unsaved page changed") << false << true << true;
    QTest::newRow("document") << true << false << true;
    QTest::newRow("document changed, editor closed") << true << true << false;
}

void MainWindowTest::controlStatesPerDocumentState() {
    QFETCH(bool, named);
    QFETCH(bool, modified);
    QFETCH(bool, editorOpen);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // Setting the name directly gives a named document without reading a real file.
    if (named)
        form.CurrentFileName = app.folder + QStringLiteral("x.QMK");
    form.SetPageModified(modified);
    if (!editorOpen)
        form.CloseLabelEditor();
    // The states are recomputed by hand after the direct changes above.
    form.UpdateControlStates();

    // Save needs a file name; Save As stays enabled either way.
    QCOMPARE(form.mnuSave->isEnabled(), named);
    QCOMPARE(form.WPToolBar1->isEnabled(), editorOpen);
    QCOMPARE(form.ReplicateOnebutton->isEnabled(), editorOpen);
    QCOMPARE(form.ReplicateAllbutton->isEnabled(), editorOpen);
    QCOMPARE(form.GetSymbolbutton->isEnabled(), editorOpen);
    for (QAction *action : {form.mnuSaveAs, form.mnuLayoutInfo, form.mnuPrintSetup, form.mnuChangeLayout,
                            form.mnuClearAllCellContents})
        QVERIFY(action->isEnabled());
    QVERIFY(form.ZoomPlusButton->isEnabled());
    // Printing follows whether a printer is available, not the document state.
    QCOMPARE(form.mnuPrintPage->isEnabled(), form.PrinterAvailable);
    QCOMPARE(form.Printbutton->isEnabled(), form.PrinterAvailable);
    QCOMPARE(form.mnuCancelChanges->isEnabled(), named);
    // Save shows for any modified page, and Cancel only for a modified page that has a file name.
    QCOMPARE(!form.Savebutton->isHidden(), modified);
    QCOMPARE(!form.CancelButton->isHidden(), modified && named);
}

void MainWindowTest::caption_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("magnification");
    QTest::addColumn<QString>("expected");
    // With no name the caption is the program name, five spaces and the magnification. A saved
    // file puts its bare name in brackets between them.
    QTest::newRow("no document at 100") << QString() << 100 << QStringLiteral("Quillmark     [100%]");
    QTest::newRow("unsaved at 80") << QString() << 80 << QStringLiteral("Quillmark     [80%]");
    QTest::newRow("saved at 80") << QStringLiteral("/home/u/Labels/Home.QMK") << 80
                                 << QStringLiteral("Quillmark   [Home.QMK]    [80%]");
}

void MainWindowTest::caption() {
    QFETCH(QString, file);
    QFETCH(int, magnification);
    QFETCH(QString, expected);
    AppFixture app;
    TMainForm &form = app.start();
    form.QuillmarkPanel->setMagnification(magnification);
    form.CurrentFileName = file;
    // The caption is refreshed by hand because the name was set directly.
    form.UpdateCaption();
    QCOMPARE(form.windowTitle(), expected);
}

void MainWindowTest::zoomSteps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<int>("to");
    // Zoom steps by 10 between 60 and 100, and a step at either limit does nothing. From 95 the
    // step lands on 105, and zooming in from there is refused.
    QTest::newRow("in at 100 does nothing") << 100 << true << 100;
    QTest::newRow("out at 60 does nothing") << 60 << false << 60;
    QTest::newRow("in from 80") << 80 << true << 90;
    QTest::newRow("out from 100") << 100 << false << 90;
    QTest::newRow("in from 95 overshoots") << 95 << true << 105;
    QTest::newRow("in from 105 does nothing") << 105 << true << 105;
}

void MainWindowTest::zoomSteps() {
    QFETCH(int, from);
    QFETCH(bool, zoomIn);
    QFETCH(int, to);
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    form.QuillmarkPanel->setMagnification(from);
    form.UpdateCaption();
    // An open editor on label 3 lets the test check that zooming brings it back over the same
    // label.
    app.clickLabel(3);
    QVERIFY(form.EditorOpen);
    if (zoomIn)
        form.ZoomPlusButtonClick();
    else
        form.ZoomMinusButtonClick();
    QCOMPARE(form.QuillmarkPanel->Magnification(), to);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmark     [%1%]").arg(to));
    // The editor comes back over the same label (and a step at a limit leaves it alone).
    QVERIFY(form.EditorOpen);
    QCOMPARE(form.SelectedLabel, 3);
}

void MainWindowTest::zoomKeysReachPanelNotEditor() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    app.type(QStringLiteral("ab"));
    const QString before = app.labelText(1);
    // PageUp and PageDown each change the zoom by one step while the editor has focus: 100 goes to
    // 90 and back. The label text must not change.
    app.key(Qt::Key_PageUp);
    QCOMPARE(form.QuillmarkPanel->Magnification(), 90);
    app.key(Qt::Key_PageDown);
    QCOMPARE(form.QuillmarkPanel->Magnification(), 100);
    QCOMPARE(app.labelText(1), before);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmark     [100%]"));
    // Typing goes on where the caret was before the zoom.
    app.key(Qt::Key_Left);
    app.key(Qt::Key_PageUp);
    app.type(QStringLiteral("X"));
    QCOMPARE(app.labelText(1), QStringLiteral("aXb"));
}

void MainWindowTest::tabMovesBetweenLabelsWithoutWrap() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    // The number of the last label equals the page's label count.
    const int last = form.QuillmarkPanel->LabelsPerPage();
    app.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(form.SelectedLabel, 1);  // no wrap back from label 1
    app.key(Qt::Key_Tab);
    QCOMPARE(form.SelectedLabel, 2);
    QCOMPARE(app.labelText(2), QString());  // no tab character typed
    app.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(form.SelectedLabel, 1);
    app.clickLabel(last);
    app.key(Qt::Key_Tab);
    QCOMPARE(form.SelectedLabel, last);  // no wrap forward from the last label
    QCOMPARE(app.labelText(last), QString());
}

void MainWindowTest::showHintsToggles() {
    AppFixture app;
    TMainForm &form = app.start();
    QVERIFY(form.ShowHints);
    form.mnushowHint->trigger();
    QVERIFY(!form.ShowHints);
    QVERIFY(!form.mnushowHint->isChecked());
    // Saved at once, so the next run starts without hints.
    app.form.reset();
    TMainForm &again = app.start();
    QVERIFY(!again.ShowHints);
    QVERIFY(!again.mnushowHint->isChecked());
}

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot of
// MainWindowTest.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
