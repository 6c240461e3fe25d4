// Address-book exports as people make them: the column set is recognised, a ready address
// template is proposed, and a 5160 page fills with three- and four-line addresses that nobody
// wrote a template for. An unknown list has only its address columns ticked.
#include "merge/AddressListDialog.h"
#include "merge/ExportColumns.h"
#include "merge/MergeSheets.h"
#include "richtext/LabelFit.h"
#include "richtext/LabelTextLayout.h"
#include "sheet/PageModel.h"

#include "TestLayouts.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString listFile(const char *name) {
    // Joins a fixture name to the test data's lists folder.
    return QStringLiteral(QM_TEST_DATA "/lists/") + QLatin1String(name);
}

// The catalogue's 30-up address sheet: 3 × 10 labels of 2.625" × 1" on Letter.
TLabelLayoutRecord addressSheet() {
    // Sizes are in thousandths of an inch, so 2625 is 2.625". Across: 188 + 2 × 2750 + 2625 = 8313
    // of the 8500 width. Down: 500 + 10 × 1000 = 10500 of 11000.
    return TestLayout::grid(3, 10)
        .named("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)")
        .label(2625, 1000)
        .pitch(2750, 1000)
        .margins(188, 500)
        .page(8500, 11000)
        .free(63, 40, 2562, 960)
        .paper(0);
}

}  // namespace

class TestExportColumns : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void fillsAnAddressSheet_data();
    void fillsAnAddressSheet();
    void addressColumns_data();
    void addressColumns();
    void dialogProposesTheTemplate();
    void dialogTicksOnlyAddressColumns();
};

// An empty source and text mean that no known export was recognised and nothing is proposed.
void TestExportColumns::proposal_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    // Fields on one address line are joined by spaces and lines by '\n'. Each brace holds a column
    // name exactly as the list spells it.
    QTest::newRow("older Google names")
        << QStringList{"Name",
                       "Given Name",
                       "Additional Name",
                       "Family Name",
                       "Organization 1 - Name",
                       "Address 1 - Street",
                       "Address 1 - City",
                       "Address 1 - Region",
                       "Address 1 - Postal Code",
                       "Address 1 - Country"}
        << "Google Contacts"
        << "{Given Name} {Additional Name} {Family Name}\n{Organization 1 - Name}\n{Address 1 - Street}\n"
           "{Address 1 - City} {Address 1 - Region} {Address 1 - Postal Code}\n{Address 1 - Country}";
    QTest::newRow("vCards") << QStringList{"Name",   "Organization", "Street", "City",
                                           "Region", "Postal Code",  "Country"}
                            << "vCards"
                            << "{Name}\n{Organization}\n{Street}\n{City} {Region} {Postal Code}\n{Country}";
    // Columns are recognised regardless of case, and the template keeps the list's lower-case
    // spelling.
    QTest::newRow("columns in other case")
        << QStringList{"first name", "last name", "home street", "home city"} << "Outlook"
        << "{first name} {last name}\n{home street}\n{home city}";
    QTest::newRow("a list of our own") << QStringList{"Name", "Street", "City"} << ""
                                       << "";
}

// Only the columns are set, so the proposal depends on the column names alone, not on any row.
void TestExportColumns::proposal() {
    QFETCH(QStringList, columns);
    QFETCH(QString, source);
    QFETCH(QString, text);
    AddressList list;
    list.columns = columns;
    const AddressTemplateProposal proposal = proposeAddressTemplate(list);
    QCOMPARE(proposal.source, source);
    QCOMPARE(proposal.text, text);
}

void TestExportColumns::fillsAnAddressSheet_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("labels");
    // Empty fields drop out along with their spaces, and a line whose fields are all empty
    // disappears. Zoë has no organization line and keeps four lines.
    QTest::newRow("Google Contacts")
        << listFile("google-contacts.csv") << "Google Contacts"
        << QStringList{
               "Jane Roe\nAcme Tools\n12 Main St\nSpringfield IL 62701",
               "太郎 山田\n丸の内1-2-3\n千代田区 東京都 100-0005\n日本",
               "Иван Сергеевич Петров\nООО «Ромашка»\nул. Ленина, д. 5\nМосква 101000",
               "Zoë Müller\nGartenstraße 4\nBerlin 10115\nGermany",
           };
    QTest::newRow("Outlook") << listFile("outlook.csv") << "Outlook"
                             << QStringList{
                                    "John Q. Public\nContoso Ltd\n1 Harbor Way\nRedmond WA 98052",
                                    "Γιώργος Παπαδόπουλος\nΟδός Αιόλου 10\nΑθήνα 105 51\nΕλλάδα",
                                    "小明 王\n北京贸易有限公司\n朝阳区建国路88号\n北京 100022",
                                    "Ana García\nCalle Mayor 7\nMadrid 28013\nSpain",
                                };
    // Søren's row has no country, so his label has three lines.
    QTest::newRow("Thunderbird, home addresses")
        << listFile("thunderbird.csv") << "Thunderbird"
        << QStringList{"Ole Nordmann\nStorgata 1\nOslo 0155\nNorway",
                       "Søren Kierkegaard\nNytorv 2\nKøbenhavn 1450"};
}

void TestExportColumns::fillsAnAddressSheet() {
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(QStringList, labels);
    const AddressList list = readAddressListFile(file);
    const AddressTemplateProposal proposal = proposeAddressTemplate(list);
    QCOMPARE(proposal.source, source);
    const MergeTemplate merge(proposal.richText(CharFormat{}), list.columns);

    PageModel page;
    page.AddLayout(addressSheet());
    page.ApplyLayout(addressSheet().Description, false);
    // Filling starts at label 1. The count returned equals the rows, since every row fits on the
    // 30-label page.
    QCOMPARE(fillPageFromList(page, merge, list, 1), int(labels.size()));
    for (int n = 1; n <= labels.size(); ++n) {
        const RichText text = page.LabelStorage(n)->RtfText();
        QCOMPARE(text.toPlainText(), labels[n - 1]);
        QVERIFY(text.paragraphs.size() == 3 || text.paragraphs.size() == 4);
        // Within the editor's own height, so the person can edit every label as it came.
        const TLabelLayoutRecord &layout = page.CurrentLayout();
        // Measured against the writable width and the editor's own fit height, not the full label.
        QVERIFY2(LabelTextLayout(text, layout.writableWidthThou())
                     .fits(editorFitHeightThou(layout.writableHeightThou())),
                 qPrintable(labels[n - 1]));
    }
    // The label after the last address stays empty: nothing is filled twice or past the list.
    QVERIFY(page.LabelStorage(int(labels.size()) + 1)->RtfText().IsEmpty());
}

void TestExportColumns::addressColumns_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("address");
    // Some look address-like yet are excluded, such as "Address 1 - Formatted", "Business Address
    // PO Box" and "Display Name".
    const QList<std::pair<const char *, bool>> cases = {
        {"First Name", true},
        {"Middle Name", true},
        {"Company", true},
        {"Business Street 2", true},
        {"Home Postal Code", true},
        {"Work ZipCode", true},
        {"Address 1 - Region", true},
        {"Country", true},
        {"Town", true},
        {"E-mail Address", false},
        {"E-mail Type", false},
        {"Business Phone", false},
        {"Birthday", false},
        {"Anniversary", false},
        {"Gender", false},
        {"Priority", false},
        {"Sensitivity", false},
        {"Notes", false},
        {"Display Name", false},
        {"Nickname", false},
        {"Address 1 - Formatted", false},
        {"Web Page", false},
        {"Business Address PO Box", false},
    };
    // Each row is named after its column, so a failure names the column.
    for (const auto &[name, address] : cases)
        QTest::newRow(name) << QString::fromUtf8(name) << address;
}

void TestExportColumns::addressColumns() {
    QFETCH(QString, column);
    QFETCH(bool, address);
    QCOMPARE(isAddressColumn(column), address);
}

void TestExportColumns::dialogProposesTheTemplate() {
    const AddressList list = readAddressListFile(listFile("outlook.csv"));
    PageModel page;
    page.AddLayout(addressSheet());
    page.ApplyLayout(addressSheet().Description, false);
    AddressListDialog dialog(list, QStringLiteral("outlook.csv"), page, 1, CharFormat{});
    // Built from the Outlook columns in the list's own spelling, including "Business
    // Country/Region".
    QCOMPARE(
        dialog.AddressTemplate->toPlainText(),
        QStringLiteral("{First Name} {Middle Name} {Last Name}\n{Company}\n{Business Street}\n"
                       "{Business City} {Business State} {Business Postal Code}\n{Business Country/Region}"));
    QVERIFY(!dialog.AddressTemplate->isHidden());
    // An empty optional means the template cannot be used; the first row fills to four lines.
    std::optional<MergeTemplate> merge = dialog.mergeTemplate();
    QVERIFY(merge);
    QCOMPARE(merge->fill(list.rows[0]).toPlainText(),
             QStringLiteral("John Q. Public\nContoso Ltd\n1 Harbor Way\nRedmond WA 98052"));

    // The person's own edit is what the labels get; a field the list lacks is refused with why.
    dialog.AddressTemplate->setPlainText(QStringLiteral("{Last Name}, {First Name}"));
    merge = dialog.mergeTemplate();
    QVERIFY(merge);
    QCOMPARE(merge->fill(list.rows[0]).toPlainText(), QStringLiteral("Public, John"));
    // {Surname} is not a column of this list, so no template is given, the problem names the
    // field, and Fill is disabled.
    dialog.AddressTemplate->setPlainText(QStringLiteral("{Surname}"));
    QVERIFY(!dialog.mergeTemplate());
    QVERIFY(dialog.templateProblem().contains(QStringLiteral("{Surname}")));
    QVERIFY(!dialog.FillButton->isEnabled());
}

void TestExportColumns::dialogTicksOnlyAddressColumns() {
    AddressList list;
    list.columns = {"Name", "Phone", "Street", "Member since", "City", "Notes"};
    list.rows.setWidth(list.columns.size());
    list.rows.append({"Ann", "555 0100", "1 High St", "0/0/00", "York", "False"}, 2);
    PageModel page;
    page.AddLayout(addressSheet());
    page.ApplyLayout(addressSheet().Description, false);
    AddressListDialog dialog(list, QStringLiteral("members.csv"), page, 1, CharFormat{});
    // These columns match no known export, so no template is proposed and its editor is hidden.
    QVERIFY(dialog.AddressTemplate->isHidden());
    QStringList ticked;
    for (int i = 0; i < dialog.ColumnList->count(); ++i)
        if (dialog.ColumnList->item(i)->checkState() == Qt::Checked)
            ticked.append(dialog.ColumnList->item(i)->text());
    // Phone, Member since and Notes stay unticked, matching isAddressColumn, for which "Notes" is
    // not an address column.
    QCOMPARE(ticked, (QStringList{"Name", "Street", "City"}));
}

QTEST_MAIN(TestExportColumns)
#include "tst_exportcolumns.moc"
