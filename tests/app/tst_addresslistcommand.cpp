// Fill from Address List in the real main window: the page filled from the selected label with a
// bold field staying bold, the rows that do not fit asked about first, every sheet exported
// without touching the document, lists and templates that cannot be used leaving the page as it
// was, and Insert Field in the editor's context menu.
#include "merge/AddressListDialog.h"
#include "sheet/PageModel.h"

#include "AppFixture.h"
#include "PdfWords.h"
#include "TestFiles.h"

#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Answers the next Fill from Address List dialog: `act` looks at it and presses a button.
// Acts on the dialog once it is up: the list is read on a thread of its own first, while the
// window's events go on, so the dialog comes some events later.
void answerDialog(std::function<void(AddressListDialog &)> act) {
    // A zero-delay timer runs the check from the event loop once the caller has entered the
    // command, so this must be armed before mnuFillFromAddressListClick is called.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<AddressListDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // No modal dialog yet: another zero-delay timer looks again, so this keeps polling on
            // each turn of the event loop until the dialog is up.
            answerDialog(act);
            return;
        }
        act(*dialog);
        // If `act` closed nothing, the dialog is rejected so the command's modal loop returns and
        // the test can go on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The header plus `rows` numbered rows; row 7, for example, is "Person007,7 Analytical
// Row,London", the name padded to three digits.
QByteArray numberedCsv(int rows) {
    QByteArray text = "Name,Street,City\r\n";
    for (int r = 1; r <= rows; ++r)
        text += QStringLiteral("Person%1,%2 Analytical Row,London\r\n")
                    .arg(r, 3, 10, QLatin1Char('0'))
                    .arg(r)
                    .toUtf8();
    return text;
}

// Rich text of every label on the page, 1 to LabelsPerPage, so a whole page can be compared before
// and after a command.
QList<RichText> allLabels(TMainForm &form) {
    QList<RichText> texts;
    for (int n = 1; n <= form.QuillmarkPanel->LabelsPerPage(); ++n)
        texts << form.QuillmarkPanel->LabelRichText(n)->RtfText();
    return texts;
}

}  // namespace

class TestAddressListCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillFromTheSelectedLabel();
    void columnsWhenTheLabelHasNoFields();
    void rowsThatDoNotFitAreAskedAbout();
    void exportAllSheetsLeavesTheDocument();
    void unusableListOrTemplateLeavesThePage_data();
    void unusableListOrTemplateLeavesThePage();
    void insertField();

private:
    std::unique_ptr<AppFixture> app;
};

void TestAddressListCommand::init() {
    app = std::make_unique<AppFixture>();
    app->start();
    app->newPage();
}

void TestAddressListCommand::cleanup() {
    app.reset();
}

void TestAddressListCommand::fillFromTheSelectedLabel() {
    TMainForm &form = *app->form;
    app->clickLabel(2);
    app->type("used");
    // Label 5 is the template: a bold name over the city.
    app->clickLabel(5);
    form.WPRichText1->setBold(true);
    app->type("{Name}");
    form.WPRichText1->setBold(false);
    app->key(Qt::Key_Return);
    app->type("{City}");
    // Cleared here so the later check shows that the fill itself marked the page modified.
    form.SetPageModified(false);

    // The fixture's script hands this path to the next open-file prompt in place of asking a user.
    app->script.openNames = {writeFile(app->folder + "list.csv", numberedCsv(40))};
    int shownStart = 0;
    bool printOffered = false;
    // Runs inside the dialog: records the start label and whether printing all is offered, checks
    // that all 40 rows were read and need 2 sheets, then fills.
    answerDialog([&](AddressListDialog &dialog) {
        shownStart = dialog.StartLabel->value();
        printOffered = dialog.PrintAllButton->isVisibleTo(&dialog);
        QCOMPARE(dialog.Table->rowCount(), 40);
        QVERIFY(dialog.Status->text().contains("2 sheets"));
        dialog.FillButton->click();
    });
    form.mnuFillFromAddressListClick();
    // The start label follows the label selected when the command began, 5, not label 1.
    QCOMPARE(shownStart, 5);
    QVERIFY(printOffered);  // 40 rows, 26 labels from label 5
    QVERIFY(form.PageModified);
    // Label 1, before the start, stays empty and label 2 keeps its typed text, so the fill writes
    // only from the start label on.
    QCOMPARE(app->labelText(1), QString());
    QCOMPARE(app->labelText(2), QStringLiteral("used"));
    QCOMPARE(app->labelText(5), QStringLiteral("Person001\nLondon"));
    // Labels 5 to 30 take rows 1 to 26; rows 27 to 40 belong to a second sheet and do not reach
    // this page.
    QCOMPARE(app->labelText(30), QStringLiteral("Person026\nLondon"));
    const RichText first = form.QuillmarkPanel->LabelRichText(5)->RtfText();
    // Each field keeps the template's formatting: the {Name} run stays bold and the {City} run
    // stays plain.
    QVERIFY(first.paragraphs[0].runs[0].format.bold);
    QVERIFY(!first.paragraphs[1].runs[0].format.bold);
    // The fill raised no message box.
    QVERIFY(app->script.boxes.isEmpty());
}

void TestAddressListCommand::columnsWhenTheLabelHasNoFields() {
    TMainForm &form = *app->form;
    app->script.openNames = {
        writeFile(app->folder + "list.csv", "Name,Company,City\nAda,,London\nGrace,Navy,Arlington\n")};
    answerDialog([](AddressListDialog &dialog) {
        // A label with no fields makes the dialog offer its column list, and printing all is
        // hidden.
        QVERIFY(dialog.ColumnList->isVisibleTo(&dialog));
        QVERIFY(!dialog.PrintAllButton->isVisibleTo(&dialog));
        // City first, then Name; Company left out.
        dialog.ColumnList->item(1)->setCheckState(Qt::Unchecked);
        // Company, item 1, is unchecked above; City at row 2 then moves up twice, to row 0.
        dialog.ColumnList->setCurrentRow(2);
        dialog.UpButton->click();
        dialog.UpButton->click();
        dialog.FillButton->click();
    });
    form.mnuFillFromAddressListClick();
    // Each row fills one label with one line per checked column in the chosen order; label 3 stays
    // empty as the list has only two rows.
    QCOMPARE(app->labelText(1), QStringLiteral("London\nAda"));
    QCOMPARE(app->labelText(2), QStringLiteral("Arlington\nGrace"));
    QCOMPARE(app->labelText(3), QString());
    // In the editor's default font.
    const CharFormat format = form.QuillmarkPanel->LabelRichText(1)->RtfText().paragraphs[0].runs[0].format;
    // halfPoints holds twice the point size, so a 10-point default font would show as 20.
    QCOMPARE(format.family, form.DefaultFontName);
    QCOMPARE(format.halfPoints, form.DefaultFontSize * 2);
}

void TestAddressListCommand::rowsThatDoNotFitAreAskedAbout() {
    TMainForm &form = *app->form;
    app->type("{Name}");
    form.SetPageModified(false);
    const QList<RichText> before = allLabels(form);
    // The quoted value spans eight lines, so row 2 is one value of eight lines; rows 1 and 3 are
    // one short line each.
    const QString list =
        writeFile(app->folder + "long.csv", "Name\nAda\n\"1\n2\n3\n4\n5\n6\n7\n8\"\nGrace\n");
    // No: nothing is filled.
    app->script.openNames = {list};
    // IDNO answers the box asking about rows that do not fit.
    app->script.answers = {IDNO};
    bool shownAgain = false;
    answerDialog([&shownAgain](AddressListDialog &dialog) {
        dialog.FillButton->click();
        // After the "No" the dialog comes back with the list and choices kept.
        answerDialog([&shownAgain](AddressListDialog &again) {
            // Three rows, Ada, the eight-line value and Grace, show that the quoted newlines did
            // not split the row.
            shownAgain = again.Table->rowCount() == 3;
            again.reject();
        });
    });
    form.mnuFillFromAddressListClick();
    QVERIFY(shownAgain);
    QCOMPARE(app->script.boxes.size(), 1);
    QVERIFY2(app->script.boxes[0].text.startsWith("Row 2 does not fit its label."),
             qPrintable(app->script.boxes[0].text));
    // After "No" every label and the modified flag are as they were before the command.
    QCOMPARE(allLabels(form), before);
    QVERIFY(!form.PageModified);
    // Yes: filled, the long row keeping its whole text.
    app->script.openNames = {list};
    app->script.answers = {IDYES};
    answerDialog([](AddressListDialog &dialog) { dialog.FillButton->click(); });
    form.mnuFillFromAddressListClick();
    // Row 2 is written whole, all eight lines, even though it does not fit.
    QCOMPARE(app->labelText(2), QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    QCOMPARE(app->labelText(3), QStringLiteral("Grace"));
    QVERIFY(form.PageModified);
}

void TestAddressListCommand::exportAllSheetsLeavesTheDocument() {
    TMainForm &form = *app->form;
    app->clickLabel(7);
    app->type("{Name}");
    app->key(Qt::Key_Return);
    app->type("{Street}");
    form.SetPageModified(false);
    const QList<RichText> before = allLabels(form);
    const QString pdf = app->folder + "all.pdf";
    // 95 rows from label 7: 24 on the first sheet (labels 7 to 30), then 30 per sheet, so 24 + 30
    // + 30 + 11 over four pages.
    app->script.openNames = {writeFile(app->folder + "list.csv", numberedCsv(95))};
    app->script.saveNames = {pdf};
    answerDialog([](AddressListDialog &dialog) { dialog.ExportAllButton->click(); });
    form.mnuFillFromAddressListClick();
    QVERIFY2(app->script.boxes.isEmpty(), qPrintable(app->script.boxes.value(0).text));
    QCOMPARE(app->script.saveRequests.value(0).title, QStringLiteral("Export All Sheets as PDF"));
    // The export writes only the PDF; the labels and modified flag stay as they were.
    QCOMPARE(allLabels(form), before);
    QVERIFY(!form.PageModified);

    const PdfText words = readPdfWords(pdf);
    QVERIFY2(words.ok, qPrintable(words.error));
    QCOMPARE(words.pages.size(), 4);  // 24 + 30 + 30 + 11
    QStringList names;
    for (const PdfWord &word : words.words)
        if (word.text.startsWith("Person"))
            names << word.text;
    QCOMPARE(names.size(), 95);
    // The set has as many names as the list, so no row appears twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 95);
    QCOMPARE(words.wordsOnPage(1).first().text, QStringLiteral("Person001"));
    // Page 2 starts with row 25, straight after the 24 rows of page 1.
    QCOMPARE(words.wordsOnPage(2).first().text, QStringLiteral("Person025"));
}

void TestAddressListCommand::unusableListOrTemplateLeavesThePage_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("dialog");      // the list was read and the dialog shown
    QTest::addColumn<QString>("message");  // the box, or the dialog's status
    QTest::newRow("binary file") << "{Name}" << QByteArray("Name\nAda\n\x01\x02\x03", 12) << false
                                 << "This file is not an address list: line 3 holds binary data.";
    QTest::newRow("unclosed quote") << "{Name}" << QByteArray("Name,City\n\"Ada,London\nGrace,Arlington\n")
                                    << false
                                    << "Line 2: a quoted value begins here but its closing quote is missing";
    // Here the list itself reads fine but the label names a column it lacks, so the dialog does
    // open and reports this in its status with Fill disabled.
    QTest::newRow("field naming no column") << "{Nmae}" << QByteArray("Name,City\nAda,London\n") << true
                                            << "The label's field {Nmae} names no column of the list.";
}

void TestAddressListCommand::unusableListOrTemplateLeavesThePage() {
    QFETCH(QString, label);
    QFETCH(QByteArray, list);
    QFETCH(bool, dialog);
    QFETCH(QString, message);
    TMainForm &form = *app->form;
    app->type(label);
    form.SetPageModified(false);
    const QList<RichText> before = allLabels(form);
    app->script.openNames = {writeFile(app->folder + "list.csv", list)};
    QString status;
    bool fillEnabled = true;
    // No answer is armed when the list is refused, as then no dialog comes and only a message box
    // is recorded.
    if (dialog)
        answerDialog([&](AddressListDialog &shown) {
            status = shown.Status->text();
            fillEnabled = shown.FillButton->isEnabled();
            shown.FillButton->click();
        });
    form.mnuFillFromAddressListClick();
    if (dialog) {
        QVERIFY(app->script.boxes.isEmpty());
        QVERIFY2(status.startsWith(message), qPrintable(status));
        QVERIFY(!fillEnabled);
    } else {
        QCOMPARE(app->script.boxes.size(), 1);
        QVERIFY2(app->script.boxes[0].text.contains(message), qPrintable(app->script.boxes[0].text));
        // The box also names the file that was refused.
        QVERIFY(app->script.boxes[0].text.contains("list.csv"));
    }
    QCOMPARE(allLabels(form), before);
    QVERIFY(!form.PageModified);
}

void TestAddressListCommand::insertField() {
    TMainForm &form = *app->form;
    // Offered only once a list has been chosen in this run.
    QVERIFY(!form.mnuInsertField->menuAction()->isVisible());
    // A vCard list holding one card, for which the dialog is simply dismissed.
    app->script.openNames = {writeFile(app->folder + "list.vcf", "BEGIN:VCARD\nFN:Ada\nEND:VCARD\n")};
    answerDialog([](AddressListDialog &dialog) { dialog.reject(); });
    form.mnuFillFromAddressListClick();
    QVERIFY(form.mnuInsertField->menuAction()->isVisible());
    QStringList offered;
    for (QAction *action : form.mnuInsertField->actions())
        offered << action->text();
    // A vCard list offers the whole fixed vCard column set, in that order.
    QCOMPARE(offered, kVCardColumns);

    app->clickLabel(3);
    app->type("To: ");
    // Triggering the action inserts the field as {name} at the caret, between the two typed texts.
    form.mnuInsertField->actions().at(5)->trigger();  // Postal Code
    app->type("!");
    QCOMPARE(app->labelText(3), QStringLiteral("To: {Postal Code}!"));
    QVERIFY(form.PageModified);
}

QTEST_MAIN(TestAddressListCommand)
#include "tst_addresslistcommand.moc"
