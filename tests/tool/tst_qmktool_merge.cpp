// qmktool merge run as a process: every sheet of an address list into a PDF, read back with
// pdftotext, the template label it takes, and its errors.
#include "PdfWords.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Same outcome record as in the codes test: status stays -1 after a timeout or abnormal exit.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built qmktool for at most 60 seconds and reads both streams as UTF-8 once it has
// finished.
Run qmktool(const QStringList &args) {
    QProcess process;
    process.start(QStringLiteral(QM_PROGRAM_DIR "/qmktool"), args);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString kLayout = QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)");

// Semicolon-separated list with header Name;Street;City and zero-padded names, so row 7 becomes
// Person007;7 Analytical Row;London and every name is a distinct single word in the PDF.
QByteArray numberedCsv(int rows) {
    QByteArray text = "Name;Street;City\n";
    for (int r = 1; r <= rows; ++r)
        text += QStringLiteral("Person%1;%2 Analytical Row;London\n")
                    .arg(r, 3, 10, QLatin1Char('0'))
                    .arg(r)
                    .toUtf8();
    return text;
}

// Texts of the words pdf gives for page, in its order; the callers count the first sheet as page
// 1.
QStringList wordsOf(const PdfText &pdf, int page) {
    QStringList words;
    for (const PdfWord &word : pdf.wordsOnPage(page))
        words << word.text;
    return words;
}

}  // namespace

class TestQmkToolMerge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everySheetOfTheList();
    void templateLabel();
    void rowsThatDoNotFitAreReported();
    void errors_data();
    void errors();

private:
    QTemporaryDir m_dir;
    // Label 2's fields are written {Name}, {street} and {CITY}, unlike the list's Name, Street and
    // City, so the merges need fields to match columns whatever their case.
    QString m_template;  // label 2 holds the fields, label 1 plain text
    QString m_list;
};

void TestQmkToolMerge::initTestCase() {
    m_template = m_dir.filePath("template.QMK");
    const Run made = qmktool(
        {"new", kLayout, m_template, "--text", "1=Return to sender", "--text", "2={Name}\n{street}, {CITY}"});
    QCOMPARE(made.status, 0);
    m_list = writeFile(m_dir.filePath("list.csv"), numberedCsv(95));
}

void TestQmkToolMerge::everySheetOfTheList() {
    const QString pdf = m_dir.filePath("all.pdf");
    // --start 7 leaves labels 7 to 30, 24 of them, on the first sheet; the other 71 rows fill 30 +
    // 30 + 11, so 4 sheets in all.
    const Run run = qmktool({"merge", m_template, m_list, pdf, "--start", "7", "--nudge", "0,0,0,0"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("4 sheets, 95 labels\n"));
    const PdfText text = readPdfWords(pdf);
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.pages.size(), 4);
    QStringList names;
    for (const PdfWord &word : text.words)
        if (word.text.startsWith("Person"))
            names << word.text;
    QCOMPARE(names.size(), 95);
    // 95 distinct names among the 95 found: every row printed exactly once.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 95);
    // The first sheet from label 7: 24 rows; the template's own labels are not printed.
    QCOMPARE(wordsOf(text, 1).first(), QStringLiteral("Person001"));
    QCOMPARE(wordsOf(text, 1).filter("Person").size(), 24);
    // Rows 1 to 24 took sheet 1, so sheet 2 begins with row 25.
    QCOMPARE(wordsOf(text, 2).first(), QStringLiteral("Person025"));
    QVERIFY(!names.isEmpty() && !wordsOf(text, 1).contains("Return"));
    // {street}, {CITY} puts the comma straight after Row, so pdftotext reads Row, as one word.
    QVERIFY(wordsOf(text, 1).contains("Row,"));  // the template's literal comma

    // Copies repeat the whole run.
    const Run twice = qmktool({"merge", m_template, m_list, pdf, "--copies", "2", "--nudge", "0,0,0,0"});
    QCOMPARE(twice.status, 0);
    QCOMPARE(twice.out, QStringLiteral("4 sheets, 95 labels\n"));
    const PdfText repeated = readPdfWords(pdf);
    QCOMPARE(repeated.pages.size(), 8);
    QCOMPARE(wordsOf(repeated, 5), wordsOf(repeated, 1));
}

void TestQmkToolMerge::templateLabel() {
    const QString pdf = m_dir.filePath("one.pdf");
    // Comma-separated, where the first list uses semicolons; the second merge below must read both
    // as columns.
    const QString list = writeFile(m_dir.filePath("two.csv"), "Name,Street,City\nAda,12 Row,London\n");
    // A label without fields as the template is refused.
    const Run plain = qmktool({"merge", m_template, list, pdf, "--template", "1", "--nudge", "0,0,0,0"});
    QCOMPARE(plain.status, 1);
    QCOMPARE(plain.err, QStringLiteral("qmktool: The label holds no field such as {Name}.\n"));
    QVERIFY(!QFile::exists(pdf));
    // A page without fields: every column on a line of its own.
    const QString empty = m_dir.filePath("empty.QMK");
    QCOMPARE(qmktool({"new", kLayout, empty}).status, 0);
    // The new page has no labels with fields, so each row's values print one per line, without the
    // header row.
    const Run columns = qmktool({"merge", empty, list, pdf, "--nudge", "0,0,0,0"});
    QCOMPARE(columns.status, 0);
    QCOMPARE(columns.out, QStringLiteral("1 sheet, 1 label\n"));
    QCOMPARE(wordsOf(readPdfWords(pdf), 1), (QStringList{"Ada", "12", "Row", "London"}));
}

void TestQmkToolMerge::rowsThatDoNotFitAreReported() {
    // The quoted Street holds seven lines, so with the template Ada's label needs eight; the run
    // still succeeds, prints both rows and warns about row 1, counted among data rows.
    const QString list = writeFile(m_dir.filePath("long.csv"),
                                   "Name,Street,City\nAda,\"1\n2\n3\n4\n5\n6\n7\",London\n"
                                   "Grace,1 Way,Arlington\n");
    const Run run = qmktool({"merge", m_template, list, m_dir.filePath("long.pdf"), "--nudge", "0,0,0,0"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("1 sheet, 2 labels\n"));
    QCOMPARE(run.err,
             QStringLiteral("qmktool: Row 1 does not fit its label: only the lines that fit are printed.\n"));
}

void TestQmkToolMerge::errors_data() {
    QTest::addColumn<QStringList>("args");  // after "merge TEMPLATE", with LIST and OUT where wanted
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray good = "Name,Street,City\nAda,12 Row,London\n";
    // Status 2 marks a wrong command line, 1 a failure while reading the list or writing the
    // output.
    QTest::newRow("too few arguments") << QStringList{"LIST"} << good << 2 << "usage: qmktool";
    QTest::newRow("start beyond the page")
        << QStringList{"LIST", "OUT", "--start", "31"} << good << 2
        << "qmktool: --start: label 31 is not on the page, which has labels 1 to 30";
    QTest::newRow("no copies") << QStringList{"LIST", "OUT", "--copies", "0"} << good << 2
                               << "qmktool: --copies wants a whole number of at least 1, not \"0\"";
    QTest::newRow("bad nudge") << QStringList{"LIST", "OUT", "--nudge", "1,2"} << good << 2
                               << "qmktool: --nudge wants four whole numbers";
    QTest::newRow("missing list") << QStringList{"/nonexistent/list.csv", "OUT"} << good << 1
                                  << "qmktool: /nonexistent/list.csv: Cannot open file /nonexistent/list.csv";
    QTest::newRow("list with a row too wide")
        << QStringList{"LIST", "OUT"} << QByteArray("Name,City\nAda,London\nGrace,1 Way, Arlington\n") << 1
        << "Line 3 has 3 values, but line 1 names 2 columns.";
    QTest::newRow("field naming no column")
        << QStringList{"LIST", "OUT"} << QByteArray("Name,Town\nAda,London\n") << 1
        << "qmktool: The label's field {street} names no column of the list. Its columns are: Name, Town.";
    QTest::newRow("output folder missing") << QStringList{"LIST", "/nonexistent/out.pdf"} << good << 1
                                           << "qmktool: Cannot create file /nonexistent/out.pdf";
}

void TestQmkToolMerge::errors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, list);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString out = m_dir.filePath("never.pdf");
    const QString listPath = writeFile(m_dir.filePath("errors.csv"), list);
    // Anchored patterns replace only arguments that are exactly LIST or OUT; the /nonexistent
    // paths are left as given.
    args.replaceInStrings(QRegularExpression("^LIST$"), listPath);
    args.replaceInStrings(QRegularExpression("^OUT$"), out);
    const Run run = qmktool(QStringList{"merge", m_template} + args);
    QCOMPARE(run.status, status);
    // Only a fragment is compared, so the usage row needs just the start of the usage text.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // No error row may leave the output file behind.
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestQmkToolMerge)
#include "tst_qmktool_merge.moc"
