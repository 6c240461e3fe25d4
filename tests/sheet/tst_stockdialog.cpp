// Select Layout with other programs' stocks and the person's own layouts: the stocks join on the
// first opening, the search narrows the list as a person types, a chosen stock makes a page that
// keeps its layout by value, and a new or edited layout is checked, saved and listed.
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "sheet/LayoutEditor.h"
#include "sheet/QMKpanel.h"
#include "sheet/Slayout.h"

#include "TestLayouts.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The name the LibreOffice stock is expected to get from the maker and label entries that
// initTestCase writes to labels.xml. It includes the label's size in millimetres, the count per
// sheet and the page.
const QByteArray kLibreOfficeName = "Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4";

// Succeeds only when the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Rows keep their indexes while the search hides some of them, so this returns the indexes of the
// rows still shown.
QList<int> shownRows(const QListWidget *list) {
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (!list->isRowHidden(row))
            rows.append(row);
    return rows;
}

// Runs action on the next modal dialog of type T once it is up; a dialog that a failed check
// left open is closed, so a failure never hangs the test.
template <typename T>
void whenModal(std::function<void(T &)> action) {
    // The zero-delay timer fires only once the event loop is running again, which is after the
    // caller has gone on to open the dialog. That is why each whenModal comes just before the call
    // that opens the dialog.
    QTimer::singleShot(0, [action] {
        // A QPointer turns null if the action's clicks destroy the dialog, so the visibility check
        // after the action never touches a freed object.
        QPointer<T> dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            // When some other dialog is up, rejecting it ends its modal loop, so the opening call
            // returns and the failure is reported instead of the test waiting forever.
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
            QFAIL("the expected dialog is not up");
        }
        action(*dialog);
        // A dialog the action has already accepted or cancelled is no longer visible and is left
        // alone; only one still open is rejected.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

// The value is in whichever units the editor currently shows, inches or millimetres as UnitsBox
// selects.
void setLength(TEditLayout &editor, TEditLayout::Field field, double value) {
    editor.lengthSpins[field]->setValue(value);
}

}  // namespace

class TestStockDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void stocksJoinOnFirstOpenAndSearchNarrows();
    void newLayoutIsCheckedSavedAndListed();
    void editChangesOnlyTheUsersLayout();
    void failedSaveKeepsTheEditorOpen();
    void alignmentSheetOnlyWhenInstalled();
    void growsAndKeepsItsSize();
    void captionCountsMatchesAndTipsShowWholeNames();
    void searchSelectsTheBestMatch_data();
    void searchSelectsTheBestMatch();

private:
    // Holds the fake stock files, the program folder and the user layout file for the whole test
    // case, and removes them at the end.
    QTemporaryDir m_dir;
    std::unique_ptr<TQMKPagePanel> m_panel;
    // The user's layouts file sits in the temporary program folder.
    QString userFile() const { return m_dir.filePath(QStringLiteral("QMKUSER.LLO")); }
};

// Writes a LibreOffice labels file with one maker, Avery A4, and two labels, L7160 Address and
// 4207 Price Marking. It also writes a gLabels templates folder holding Avery 5163 Shipping
// Labels.
void TestStockDialog::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(
        writeFile(m_dir.filePath(QStringLiteral("labels.xml")),
                  "<manufacturers><manufacturer name=\"Avery A4\"><label id=\"L1\"><name>L7160 Address</name>"
                  "<measure>S;6604;3810;6350;3810;720;1515;3;7;21000;29700</measure></label>"
                  "<label id=\"L2\"><name>4207 Price Marking</name>"
                  "<measure>C;2600;1200;2200;1200;0;0;1;1;2600;1200</measure></label>"
                  "</manufacturer></manufacturers>"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("templates")));
    QVERIFY(
        writeFile(m_dir.filePath(QStringLiteral("templates/us-templates.xml")),
                  "<Glabels-templates><Template brand=\"Avery\" part=\"5163\" size=\"US-Letter\" "
                  "_description=\"Shipping Labels\"><Label-rectangle id=\"0\" width=\"4in\" height=\"2in\">"
                  "<Layout nx=\"2\" ny=\"5\" x0=\"0.15625in\" y0=\"0.5in\" dx=\"4.1875in\" dy=\"2in\"/>"
                  "</Label-rectangle></Template></Glabels-templates>"));
    // The environment variables point the stock readers at these files, and the program folder is
    // redirected to the temporary folder.
    qputenv("QM_LIBREOFFICE_LABELS", m_dir.filePath(QStringLiteral("labels.xml")).toUtf8());
    qputenv("QM_GLABELS_TEMPLATES", m_dir.filePath(QStringLiteral("templates")).toUtf8());
    setProgramFolderForTesting(m_dir.path());
}

// Restores the global program folder and the static alignment-sheet hook so nothing leaks into
// other test cases.
void TestStockDialog::cleanupTestCase() {
    setProgramFolderForTesting(QString());
    TEditLayout::printAlignmentSheet = nullptr;
}

// The user file is removed both as a file and as a folder, because failedSaveKeepsTheEditorOpen
// creates a folder at that path. Each test then starts with a fresh panel holding two program
// layouts: a 3 by 10 address sheet and a single full sheet.
void TestStockDialog::init() {
    QFile::remove(userFile());
    QDir(userFile()).removeRecursively();
    m_panel = std::make_unique<TQMKPagePanel>();
    m_panel->AddLayout(TestLayout::grid(3, 10)
                           .named("Address 30")
                           .label(2625, 1000)
                           .pitch(2750, 1000)
                           .margins(188, 500)
                           .page(8500, 11000)
                           .free(60, 40, 2565, 960));
    m_panel->AddLayout(TestLayout::grid(1, 1)
                           .named("Full sheet")
                           .label(8000, 10000)
                           .pitch(8000, 10000)
                           .margins(250, 500)
                           .page(8500, 11000)
                           .free(60, 40, 7940, 9960));
}

void TestStockDialog::stocksJoinOnFirstOpenAndSearchNarrows() {
    // Nothing is read before Select Layout opens.
    QVERIFY(!m_panel->stocks().isLoaded());
    // Before the first opening the catalogue holds only the panel's two layouts.
    QCOMPARE(m_panel->page().LayoutCount(), 2);

    QStringList seen;
    whenModal<TSelectLayout>([&seen](TSelectLayout &dialog) {
        // Five stocks are on offer: two program layouts, two LibreOffice labels and one gLabels
        // template. Only four entries appear because 4207 Price Marking, the roll, is not listed.
        QCOMPARE(dialog.LayoutList->count(), 4);  // the roll is left out
        QCOMPARE(dialog.LayoutList->item(0)->text(), QStringLiteral("Address 30"));
        // An entry from another program carries its source in brackets after three spaces; the
        // program's own entries carry no tag.
        QCOMPARE(dialog.LayoutList->item(2)->text(),
                 QString::fromLatin1(kLibreOfficeName) + "   [LibreOffice]");
        QVERIFY(dialog.LayoutList->item(3)->text().endsWith(QStringLiteral("[gLabels]")));

        // Only the LibreOffice L7160 contains this text, and the selection moves to it.
        QTest::keyClicks(dialog.LayoutFilter, QStringLiteral("L7160"));
        QCOMPARE(shownRows(dialog.LayoutList), QList<int>{2});
        QCOMPARE(dialog.LayoutList->currentRow(), 2);  // the selection follows to what is shown
        // StockOrigin names the selected stock's maker and source; the text is checked after the
        // dialog closes.
        seen.append(dialog.StockOrigin->text());
        // The LibreOffice label's 63.5 mm width is described as 2.50 inches.
        QCOMPARE(dialog.ListBox1->item(2)->text(), QStringLiteral("Label Width  :  2.50 inches"));

        dialog.LayoutFilter->clear();
        // This finds only the gLabels Avery 5163, whose label is 4 in by 2 in.
        QTest::keyClicks(dialog.LayoutFilter, QStringLiteral("2 x 4"));
        QCOMPARE(shownRows(dialog.LayoutList), QList<int>{3});
        seen.append(dialog.StockOrigin->text());

        // The arrow keys in the search field step through the entries shown.
        dialog.LayoutFilter->clear();
        // "avery" matches only the two stocks from other programs, not the program's own layouts.
        QTest::keyClicks(dialog.LayoutFilter, QStringLiteral("avery"));
        QCOMPARE(shownRows(dialog.LayoutList), (QList<int>{2, 3}));
        QCOMPARE(dialog.LayoutList->currentRow(), 2);  // the best match: the first of equal rank
        QTest::keyClick(dialog.LayoutFilter, Qt::Key_Down);
        QCOMPARE(dialog.LayoutList->currentRow(), 3);
        QTest::keyClick(dialog.LayoutFilter, Qt::Key_Up);
        QCOMPARE(dialog.LayoutList->currentRow(), 2);
        dialog.LayoutFilter->clear();

        // With a leading space and a word nothing contains, no row is shown, so Ok has nothing to
        // take.
        QTest::keyClicks(dialog.LayoutFilter, QStringLiteral(" zebra"));
        QCOMPARE(shownRows(dialog.LayoutList), QList<int>{});
        QVERIFY(!dialog.okbutton->isEnabled());  // nothing shown, nothing to take

        dialog.LayoutFilter->clear();
        QCOMPARE(shownRows(dialog.LayoutList).size(), 4);
        QVERIFY(dialog.okbutton->isEnabled());
        // Both words must match, which leaves only the LibreOffice L7160; Return in the search
        // field accepts it.
        QTest::keyClicks(dialog.LayoutFilter, QStringLiteral("avery 63.5"));
        QTest::keyClick(dialog.LayoutFilter, Qt::Key_Return);  // Enter takes the entry shown
    });
    // The name returned carries no source tag: it equals kLibreOfficeName.
    const std::optional<QByteArray> name = chooseLayout(nullptr, *m_panel);
    QCOMPARE(seen, (QStringList{QStringLiteral("Maker: Avery A4   Source: LibreOffice"),
                                QStringLiteral("Maker: Avery   Source: gLabels")}));
    QVERIFY(name);
    QCOMPARE(*name, kLibreOfficeName);

    // A page made on it keeps the layout by value: the document opens without the stock.
    m_panel->ApplyLayout(*name, false);
    // The L7160 stock is 3 across by 7 down, so 21 labels.
    QCOMPARE(m_panel->LabelsPerPage(), 21);
    const QString document = m_dir.filePath(QStringLiteral("page.QMK"));
    // The document is read back into a bare PageModel that has no stocks loaded. Its current
    // layout must still equal catalogue entry 2, the stock that joined.
    m_panel->SaveToFile(document);
    PageModel elsewhere;
    elsewhere.LoadFromFile(document);
    QCOMPARE(elsewhere.CurrentLayout(), m_panel->page().LayoutCatalogue()[2]);

    // A second opening reads nothing again.
    whenModal<TSelectLayout>([](TSelectLayout &dialog) { dialog.CancelButton->click(); });
    chooseLayout(nullptr, *m_panel);
    // After the second opening the catalogue still holds 4 layouts: the panel's 2 plus L7160 and
    // 5163, which joined once; the roll never joins.
    QCOMPARE(m_panel->page().LayoutCount(), 4);
}

// Opens at its design size and can be made larger: the lists take the room, the buttons keep to
// the edges, and the next opening has the size the person left, from the preferences file.
void TestStockDialog::growsAndKeepsItsSize() {
    // The preferences file is removed so the first opening has no kept size and uses the design
    // size.
    const QString ini = IniFileName();
    QFile::remove(ini);
    QSize design;
    QRect listBefore, listAfter, descriptionAfter, helpAfter;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        design = dialog.size();
        // The minimum size equals the design size, so the dialog can grow but never shrink below
        // it.
        QCOMPARE(dialog.minimumSize(), design);
        QVERIFY(dialog.maximumSize().width() > design.width() + 200);
        listBefore = dialog.LayoutList->geometry();
        // The dialog grows by 200 wide and 150 high.
        dialog.resize(design + QSize(200, 150));  // within the 800 x 600 offscreen screen
        listAfter = dialog.LayoutList->geometry();
        descriptionAfter = dialog.ListBox1->geometry();
        helpAfter = dialog.Helpbutton->geometry();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    QCOMPARE(design, QSize(542, 349));
    QCOMPARE(listBefore, QRect(14, 30, 510, 145));
    // The layout list takes all the extra room: 510 to 710 wide and 145 to 295 high.
    QCOMPARE(listAfter, QRect(14, 30, 710, 295));
    // The description grows in width only; it stays 96 high.
    QCOMPARE(descriptionAfter, QRect(15, 349, 709, 96));
    // The Help button keeps to the right edge: it sits at 437 with a width of 89, so its right
    // edge was 525 and moves by the 200 the dialog grew.
    QCOMPARE(helpAfter.right(), 437 + 89 - 1 + 200);

    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Closing saves the size under its own section: 542 + 200 = 742 wide and 349 + 150 = 499 high.
    QVERIFY2(text.contains("[Select Layout]") && text.contains("Width=742") && text.contains("Height=499"),
             text.constData());

    QSize reopened;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        reopened = dialog.size();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    QCOMPARE(reopened, QSize(742, 499));

    // A kept size beyond the screen opens at the screen's size.
    {
        // Kept in its own block so the settings object is gone before the next opening reads the
        // file.
        ProfileFile settings(ini);
        settings.writeInteger(QStringLiteral("Select Layout"), QStringLiteral("Width"), 30000);
    }
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        reopened = dialog.size();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    // A width of 30000 is cut to the primary screen's available width.
    QCOMPARE(reopened.width(), QGuiApplication::primaryScreen()->availableSize().width());
    // A kept size below the design size opens at the design size.
    {
        ProfileFile settings(ini);
        settings.writeInteger(QStringLiteral("Select Layout"), QStringLiteral("Width"), 100);
        // Values below the design size, even a negative height, give way to the 542 x 349 design
        // size.
        settings.writeInteger(QStringLiteral("Select Layout"), QStringLiteral("Height"), -5);
    }
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        reopened = dialog.size();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    QCOMPARE(reopened, QSize(542, 349));
    // Removed so other tests open at the design size.
    QFile::remove(ini);
}

// While a search narrows the list its caption says how many stocks match; every entry's tip
// holds its whole name, which the list may cut short.
void TestStockDialog::captionCountsMatchesAndTipsShowWholeNames() {
    QString before, during, after, tip;
    int total = 0;
    bool descriptionTipsWhole = false;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        total = dialog.LayoutList->count();
        before = dialog.Label1->text();
        // setText runs the search without key events.
        dialog.LayoutFilter->setText(QStringLiteral("address"));
        during = dialog.Label1->text();
        tip = dialog.LayoutList->item(0)->toolTip();
        // The description's lines, cut short by its narrow columns, show whole in their tips.
        descriptionTipsWhole = dialog.ListBox1->count() > 0;
        for (int i = 0; i < dialog.ListBox1->count(); ++i)
            descriptionTipsWhole &= dialog.ListBox1->item(i)->toolTip() == dialog.ListBox1->item(i)->text();
        dialog.LayoutFilter->clear();
        after = dialog.Label1->text();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    QCOMPARE(before, QStringLiteral("Available Layouts"));
    QVERIFY(total >= 4);
    // While narrowed, the caption reads "N of total", where total is the whole list count read
    // before searching.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ of %1$").arg(total)).match(during).hasMatch(),
             qPrintable(during));
    // "address" does not match every entry, so the count shown must be below the total.
    QVERIFY(!during.startsWith(QStringLiteral("%1 of").arg(total)));
    QCOMPARE(after, QStringLiteral("Available Layouts"));
    // The first entry, Address 30, matches "address", and its tip starts with its whole name.
    QVERIFY2(tip.startsWith(QStringLiteral("Address 30")), qPrintable(tip));
    QVERIFY(descriptionTipsWhole);
}

// Typing a search selects its best match, whatever was selected before, so Enter takes it: the
// program's own entry before another program's stock of the same size or number, a whole
// product number before one it is part of.
void TestStockDialog::searchSelectsTheBestMatch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("size in mm: the program's own L7160") << "63.5 x 38.1 mm"
                                                         << "L7160 Address, 63.5 x 38.1 mm";
    QTest::newRow("product number L7160: the program's own") << "L7160"
                                                             << "L7160 Address, 63.5 x 38.1 mm";
    QTest::newRow("5160: the whole number, not 51600") << "5160"
                                                       << "Avery 5160 Address, 1 x 2 5/8 in";
    QTest::newRow("5163: only another program has it") << "5163"
                                                       << "Avery 5163 Shipping Labels";
}

void TestStockDialog::searchSelectsTheBestMatch() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // Adds three program layouts that compete with the stocks. 51600 contains the digits 5160 and
    // must rank below the whole number. Avery 5160 is the whole number. The program's L7160 shares
    // its product number and millimetre size with the LibreOffice stock.
    m_panel->AddLayout(TestLayout::grid(4, 20)
                           .named("Avery 51600 Mini, 0.5 x 1.75 in")
                           .label(1750, 500)
                           .pitch(2000, 500)
                           .margins(300, 500)
                           .page(8500, 11000)
                           .free(40, 40, 1710, 460));
    m_panel->AddLayout(TestLayout::grid(3, 10)
                           .named("Avery 5160 Address, 1 x 2 5/8 in")
                           .label(2625, 1000)
                           .pitch(2750, 1000)
                           .margins(188, 500)
                           .page(8500, 11000)
                           .free(60, 40, 2565, 960));
    m_panel->AddLayout(TestLayout::grid(3, 7)
                           .named("L7160 Address, 63.5 x 38.1 mm")
                           .label(2500, 1500)
                           .pitch(2600, 1500)
                           .margins(280, 600)
                           .page(8268, 11693)
                           .free(60, 40, 2440, 1460));
    QString shownFirst;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        // The person had moved to the other program's L7160 before searching.
        const QList<QListWidgetItem *> peer =
            dialog.LayoutList->findItems(QStringLiteral("Avery A4 L7160"), Qt::MatchStartsWith);
        QVERIFY(!peer.isEmpty());
        dialog.LayoutList->setCurrentItem(peer.first());
        QTest::keyClicks(dialog.LayoutFilter, typed);
        // The current row is recorded before Enter. With nothing selected the empty string fails
        // the startsWith check below.
        shownFirst = dialog.LayoutList->currentItem() ? dialog.LayoutList->currentItem()->text() : QString();
        QTest::keyClick(dialog.LayoutFilter, Qt::Key_Return);
    });
    const std::optional<QByteArray> chosen = chooseLayout(nullptr, *m_panel);
    QVERIFY2(shownFirst.startsWith(expected), qPrintable(shownFirst));
    QVERIFY(chosen);
    // Only the start of the name is compared: the gLabels name for 5163 goes on past the expected
    // text.
    QCOMPARE(QString::fromLatin1(*chosen).left(expected.size()), expected);
}

void TestStockDialog::newLayoutIsCheckedSavedAndListed() {
    QStringList problems;
    TLabelLayoutRecord made;
    bool editable = false;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        // Row 0 is a program layout, so Edit is off; only the person's own layouts can be edited.
        QVERIFY(!dialog.EditLayoutButton->isEnabled());  // the program's own layout
        // The editor handler is queued before the button that opens the editor is clicked, so it
        // fires inside the editor's modal loop.
        whenModal<TEditLayout>([&](TEditLayout &editor) {
            // Starts from the selected layout under a new name.
            QCOMPARE(editor.NameEdit->text(), QStringLiteral("My Address 30"));
            QCOMPARE(editor.AcrossSpin->value(), 3);
            QVERIFY(editor.SaveButton->isEnabled());

            // The name check ignores letter case: "address 30" collides with "Address 30".
            editor.NameEdit->setText(QStringLiteral("address 30"));  // taken, in any letter case
            problems.append(editor.ProblemLabel->text());
            editor.NameEdit->setText(QStringLiteral("Jam jars"));
            // 20 across by 11 down makes 220 labels, over the limit of 200, so Save turns off.
            editor.AcrossSpin->setValue(20);
            editor.DownSpin->setValue(11);
            problems.append(editor.ProblemLabel->text());
            QVERIFY(!editor.SaveButton->isEnabled());
            editor.AcrossSpin->setValue(2);
            editor.DownSpin->setValue(3);
            // 2 across by 3 down gives 6 labels in the miniature.
            QCOMPARE(editor.Miniature->layout().labelCount(), 6);  // the miniature follows
            // A 2.0 in pitch is less than the 2.625 in label width, so neighbouring labels
            // overlap.
            setLength(editor, TEditLayout::HorizontalPitchField, 2.0);
            problems.append(editor.ProblemLabel->text());
            setLength(editor, TEditLayout::HorizontalPitchField, 3.0);
            // With a 6 in left margin and a 3 in pitch, the second label ends at 6 + 3 + 2.625 =
            // 11.625 in, past the 8.5 in page.
            setLength(editor, TEditLayout::LeftMarginField, 6.0);
            problems.append(editor.ProblemLabel->text());
            // The miniature shows the labels past the page, outlined in red.
            const QImage picture = editor.Miniature->grab().toImage();
            bool redOutline = false;
            // Stops at the first strongly red pixel, the colour of the outline drawn around labels
            // past the page.
            for (int y = 0; y < picture.height() && !redOutline; ++y)
                for (int x = 0; x < picture.width() && !redOutline; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    redOutline = c.red() > 200 && c.green() < 80 && c.blue() < 80;
                }
            QVERIFY(redOutline);

            // Millimetres: 2.625 in shows as 66.67 mm, and 20 mm is 787 thousandths; the
            // layout is held in thousandths, so the round trip through millimetres is exact.
            editor.UnitsBox->setCurrentIndex(1);
            // 2.625 in × 25.4 = 66.675 mm, shown to two places as 66.67; switching back gives
            // exactly 2.625, since the value is held in thousandths.
            QCOMPARE(editor.lengthSpins[TEditLayout::LabelWidthField]->value(), 66.67);
            editor.UnitsBox->setCurrentIndex(0);
            QCOMPARE(editor.lengthSpins[TEditLayout::LabelWidthField]->value(), 2.625);
            editor.UnitsBox->setCurrentIndex(1);
            // 20 mm / 25.4 = 0.787 in, stored as 787 thousandths.
            setLength(editor, TEditLayout::LeftMarginField, 20.0);
            editor.PaperBox->setCurrentIndex(1);  // A4
            // On A4 with no problem reported: 787 + 3000 + 2625 = 6412 thousandths, within the
            // 8268 page width.
            QCOMPARE(editor.ProblemLabel->text(), QString());
            made = editor.layout();
            editor.SaveButton->click();
        });
        // Clicking opens the editor modally; the handler queued above drives it and saves.
        dialog.NewLayoutButton->click();
        // The saved layout is listed and selected with the [user] tag, and Edit is then enabled
        // for it.
        QCOMPARE(dialog.LayoutList->currentItem()->text(), QStringLiteral("Jam jars   [user]"));
        editable = dialog.EditLayoutButton->isEnabled();
        dialog.okbutton->click();
    });
    const std::optional<QByteArray> name = chooseLayout(nullptr, *m_panel);
    // The problems appear in the order they were collected: the taken name, too many labels,
    // overlap, and labels past the edge.
    QCOMPARE(problems,
             (QStringList{QStringLiteral("Another layout is already called \"address 30\"."),
                          QStringLiteral("A page holds at most 200 labels; this layout has 220."),
                          QStringLiteral("The labels overlap: the horizontal pitch is smaller than the "
                                         "label width."),
                          QStringLiteral("The labels reach past the right edge of the page.")}));
    QVERIFY(editable);
    QCOMPARE(name, std::optional<QByteArray>("Jam jars"));
    QCOMPARE(made.LeftMargin, 787);
    QCOMPARE(made.PaperSize, 1);
    QCOMPARE(made.PageWidth, 8268);
    // Listed after the program's layouts, saved to the user's file.
    QCOMPARE(m_panel->page().LayoutCatalogue()[2], made);
    QCOMPARE(readUserLayouts(userFile()), QList<TLabelLayoutRecord>{made});
    m_panel->ApplyLayout(*name, false);
    // Applying the new layout gives 2 × 3 = 6 labels.
    QCOMPARE(m_panel->LabelsPerPage(), 6);
}

void TestStockDialog::editChangesOnlyTheUsersLayout() {
    TLabelLayoutRecord mine = TestLayout::grid(2, 2)
                                  .named("Mine")
                                  .label(1000, 1000)
                                  .pitch(2000, 2000)
                                  .margins(500, 500)
                                  .page(8500, 11000)
                                  .free(60, 40, 940, 960);
    // Saved before the dialog opens, so it is read in and listed at row 2 after the program
    // layouts.
    saveUserLayouts(userFile(), {mine});
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        QCOMPARE(dialog.LayoutList->item(2)->text(), QStringLiteral("Mine   [user]"));
        dialog.LayoutList->setCurrentRow(2);
        QVERIFY(dialog.EditLayoutButton->isEnabled());
        whenModal<TEditLayout>([](TEditLayout &editor) {
            QCOMPARE(editor.NameEdit->text(), QStringLiteral("Mine"));
            // A layout's own name does not count as taken when its editor opens.
            QCOMPARE(editor.ProblemLabel->text(), QString());  // its own name is not "taken"
            editor.NameEdit->setText(QStringLiteral("Mine, wider"));
            editor.AcrossSpin->setValue(3);
            editor.SaveButton->click();
        });
        dialog.EditLayoutButton->click();
        // Five entries: two program layouts, the edited one replacing Mine rather than joining
        // beside it, and the two stocks.
        QCOMPARE(dialog.LayoutList->count(), 5);
        QCOMPARE(dialog.LayoutList->currentItem()->text(), QStringLiteral("Mine, wider   [user]"));
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    const QList<TLabelLayoutRecord> saved = readUserLayouts(userFile());
    // The user file still holds one layout, now renamed and 3 across, and the catalogue entry
    // matches it.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].name(), QStringLiteral("Mine, wider"));
    QCOMPARE(saved[0].NumberAcross, 3);
    QCOMPARE(m_panel->page().LayoutCatalogue()[2], saved[0]);
    // No layout under the old name remains.
    QVERIFY(!m_panel->page().firstLayoutNamed("Mine"));
}

void TestStockDialog::failedSaveKeepsTheEditorOpen() {
    // A folder where the file should be: it cannot be written.
    QVERIFY(QDir().mkpath(userFile()));
    QString problem;
    bool stillOpen = false;
    whenModal<TSelectLayout>([&](TSelectLayout &dialog) {
        whenModal<TEditLayout>([&](TEditLayout &editor) {
            editor.SaveButton->click();
            problem = editor.ProblemLabel->text();
            stillOpen = editor.isVisible();
            // The editor is closed here after its state is read, since a failed save keeps it
            // open.
            editor.reject();
        });
        dialog.NewLayoutButton->click();
        dialog.CancelButton->click();
    });
    chooseLayout(nullptr, *m_panel);
    QVERIFY2(problem.startsWith(QStringLiteral("The layout could not be saved:")), qPrintable(problem));
    QVERIFY(stillOpen);
    // The failed save adds nothing to the catalogue and leaves the folder where it was.
    QVERIFY(!m_panel->page().firstLayoutNamed("My Address 30"));  // nothing joined the catalogue
    QVERIFY(QFileInfo(userFile()).isDir());
}

void TestStockDialog::alignmentSheetOnlyWhenInstalled() {
    // With no hook installed, the alignment button is hidden.
    TEditLayout::printAlignmentSheet = nullptr;
    {
        TEditLayout editor;
        // isVisibleTo checks against the editor itself, which is never shown.
        QVERIFY(!editor.AlignmentButton->isVisibleTo(&editor));
    }
    QList<TLabelLayoutRecord> printed;
    TEditLayout::printAlignmentSheet = [&printed](const TLabelLayoutRecord &layout, QWidget *) {
        printed.append(layout);
    };
    TEditLayout editor;
    editor.setLayout(m_panel->page().LayoutCatalogue()[0]);
    // The hook receives the layout as edited, 2 across, though it was never saved.
    editor.AcrossSpin->setValue(2);  // the layout as typed, not yet saved
    QVERIFY(editor.AlignmentButton->isVisibleTo(&editor));
    editor.AlignmentButton->click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].NumberAcross, 2);
    QCOMPARE(printed[0].Description, QByteArray("Address 30"));
    // Reset so the hook's reference to the local list outlives no test.
    TEditLayout::printAlignmentSheet = nullptr;
}

QTEST_MAIN(TestStockDialog)
#include "tst_stockdialog.moc"
