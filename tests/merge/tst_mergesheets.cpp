// An address list on label sheets: how many sheets, filling the page from the starting label,
// the rows that do not fit, and every sheet printed to PDF and read back with pdftotext: each
// name exactly once, at its label, the first sheet from the starting label.
#include "merge/MergeSheets.h"
#include "richtext/LabelFit.h"
#include "richtext/LabelTextLayout.h"
#include "sheet/PageModel.h"
#include "sheet/PagePrinting.h"

#include "PdfWords.h"
#include "TestLayouts.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The catalogue's 30-up address sheet: 3 × 10 labels of 2.625" × 1" on Letter.
TLabelLayoutRecord addressSheet() {
    return TestLayout::address30();
}

// Rows "Person001".."PersonNNN" with a street and a city each: every name one word, found once.
// streets: the first rows' streets instead of "N Analytical Row".
AddressList numberedList(int rows, const QStringList &streets = {}) {
    AddressList list;
    list.columns = {"Name", "Street", "City"};
    list.rows.setWidth(3);
    for (int r = 1; r <= rows; ++r)
        list.rows.append(
            {QStringLiteral("Person%1").arg(r, 3, 10, QLatin1Char('0')),
             streets.value(r - 1, QStringLiteral("%1 Analytical Row").arg(r)), QStringLiteral("London")},
            r + 1);
    return list;
}

MergeTemplate addressTemplate(const AddressList &list) {
    return MergeTemplate(RichText::fromPlainText("{Name}\n{Street}\n{City}"), list.columns);
}

// Label n's outline on the page, in points (no gutters in these layouts).
QRectF labelOutline(const TLabelLayoutRecord &layout, int n) {
    const int row = (n - 1) / layout.NumberAcross;
    const int column = (n - 1) % layout.NumberAcross;
    return QRectF((layout.LeftMargin + column * layout.HorizontalPitch) * 0.072,
                  (layout.TopMargin + row * layout.VerticalPitch) * 0.072, layout.LabelWidth * 0.072,
                  layout.LabelHeight * 0.072);
}

// The label (1..30) whose outline holds the word's box, 0 for none.
int labelHolding(const TLabelLayoutRecord &layout, const QRectF &box) {
    for (int n = 1; n <= layout.NumberAcross * layout.NumberDown; ++n)
        if (labelOutline(layout, n).adjusted(-0.01, -0.01, 0.01, 0.01).contains(box))
            return n;
    return 0;
}

}  // namespace

class TestMergeSheets : public QObject {
    Q_OBJECT
private slots:
    void sheetCount_data();
    void sheetCount();
    void fillFromTheStartingLabel();
    void rowsThatDoNotFit();
    void rowBetweenEditorAndPrintHeightFits();
    void notFittingMessage_data();
    void notFittingMessage();
    void everySheetToPdf_data();
    void everySheetToPdf();
    void copiesRepeatTheWholeRun();
    void overfullRowsPrintTheirWholeLines();
    void refusedJobs();
};

void TestMergeSheets::sheetCount_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("sheets");
    QTest::newRow("95 from label 1") << 95 << 1 << 4;
    QTest::newRow("exactly one sheet") << 30 << 1 << 1;
    QTest::newRow("one row more") << 31 << 1 << 2;
    QTest::newRow("95 from label 7: 24 + 30 + 30 + 11") << 95 << 7 << 4;
    QTest::newRow("97 from label 7: 24 + 30 + 30 + 13") << 97 << 7 << 4;
    QTest::newRow("115 from label 7 needs a fifth sheet") << 115 << 7 << 5;
    QTest::newRow("last label only") << 1 << 30 << 1;
    QTest::newRow("last label, then a new sheet") << 2 << 30 << 2;
    QTest::newRow("no rows") << 0 << 1 << 0;
}

void TestMergeSheets::sheetCount() {
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(int, sheets);
    QCOMPARE(mergedSheetCount(rows, 30, start), sheets);
}

void TestMergeSheets::fillFromTheStartingLabel() {
    PageModel page;
    page.AddLayout(addressSheet());
    page.ApplyLayout(addressSheet().Description, false);
    for (int n = 1; n <= 30; ++n)
        page.LabelStorage(n)->setRtfText(RichText::fromPlainText(QStringLiteral("kept %1").arg(n)));

    // A short list from label 5: labels before and after its rows keep their text.
    const AddressList few = numberedList(3);
    QCOMPARE(fillPageFromList(page, addressTemplate(few), few, 5), 3);
    for (int n = 1; n <= 30; ++n) {
        const QString text = page.LabelStorage(n)->RtfText().toPlainText();
        if (n >= 5 && n <= 7)
            QCOMPARE(text, QStringLiteral("Person00%1\n%1 Analytical Row\nLondon").arg(n - 4));
        else
            QCOMPARE(text, QStringLiteral("kept %1").arg(n));
    }

    // A long list fills to the last label and no further.
    const AddressList many = numberedList(95);
    QCOMPARE(fillPageFromList(page, addressTemplate(many), many, 6), 25);
    QCOMPARE(page.LabelStorage(5)->RtfText().toPlainText().section('\n', 0, 0), QStringLiteral("Person001"));
    QCOMPARE(page.LabelStorage(6)->RtfText().toPlainText().section('\n', 0, 0), QStringLiteral("Person001"));
    QCOMPARE(page.LabelStorage(30)->RtfText().toPlainText().section('\n', 0, 0), QStringLiteral("Person025"));

    // A starting label not on the page fills nothing.
    QCOMPARE(fillPageFromList(page, addressTemplate(many), many, 31), 0);
}

// A row taller than the editor's height but within the print rectangle prints whole: it is not
// said to be cut.
void TestMergeSheets::rowBetweenEditorAndPrintHeightFits() {
    const TLabelLayoutRecord layout = addressSheet();
    auto oneRow = [](const QString &name) {
        AddressList list;
        list.columns = {"Name"};
        list.rows.setWidth(1);
        list.rows.append({name}, 2);
        return list;
    };
    const MergeTemplate merge(RichText::fromPlainText("{Name}"), QStringList{"Name"});
    // Grow the text one line at a time until it passes the editor's height.
    QString name = QStringLiteral("Line");
    const int editorHeight = editorFitHeightThou(layout.writableHeightThou());
    while (LabelTextLayout(merge.fill({name}), layout.writableWidthThou()).fits(editorHeight))
        name += QStringLiteral("\nLine");
    QVERIFY2(
        LabelTextLayout(merge.fill({name}), layout.writableWidthThou()).fits(labelPrintHeightThou(layout)),
        "the first line past the editor's height must still be within the print rectangle");
    QCOMPARE(rowsNotFitting(merge, oneRow(name), layout, 1, 1), QList<int>{});
    // Two lines more are cut by printing, and said to be.
    QCOMPARE(rowsNotFitting(merge, oneRow(name + QStringLiteral("\nLine\nLine")), layout, 1, 1),
             QList<int>{1});
}

void TestMergeSheets::rowsThatDoNotFit() {
    // Seven lines in 10 pt do not fit 0.92 inch; a long street wraps but still fits in two lines.
    const AddressList list =
        numberedList(6, {"1 Analytical Row", "1\n2\n3\n4\n5\n6\n7", "3 Analytical Row", "4 Analytical Row",
                         QStringLiteral("Flat 3, The Old Rectory, 12 Analytical Row"), QString(2000, u'x')});
    const QList<int> rows = rowsNotFitting(addressTemplate(list), list, addressSheet(), 1, 6);
    QCOMPARE(rows, (QList<int>{2, 6}));
    // Counted from a later row, and not past the end of the list.
    QCOMPARE(rowsNotFitting(addressTemplate(list), list, addressSheet(), 3, 100), QList<int>{6});
}

void TestMergeSheets::notFittingMessage_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("one") << QList<int>{5} << "Row 5 does not fit its label.";
    QTest::newRow("two") << QList<int>{5, 17} << "Rows 5 and 17 do not fit their labels.";
    QTest::newRow("three") << QList<int>{5, 17, 40} << "Rows 5, 17 and 40 do not fit their labels.";
    QList<int> many;
    for (int r = 1; r <= 15; ++r)
        many << r * 2;
    QTest::newRow("a long list is shortened")
        << many << "Rows 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24 and 3 more do not fit their labels.";
}

void TestMergeSheets::notFittingMessage() {
    QFETCH(QList<int>, rows);
    QFETCH(QString, message);
    QCOMPARE(::notFittingMessage(rows), message);
}

void TestMergeSheets::everySheetToPdf_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("sheets");
    QTest::newRow("95 rows from label 1") << 95 << 1 << 4;
    QTest::newRow("95 rows from label 7") << 95 << 7 << 4;
    QTest::newRow("2 rows from the last label") << 2 << 30 << 2;
}

void TestMergeSheets::everySheetToPdf() {
    QFETCH(int, rows);
    QFETCH(int, start);
    QFETCH(int, sheets);
    const AddressList list = numberedList(rows);
    const MergeTemplate merge = addressTemplate(list);
    MergeJob job;
    job.layout = addressSheet();
    job.merge = &merge;
    job.list = &list;
    job.startLabel = start;
    QTemporaryDir dir;
    const QString path = dir.filePath("all.pdf");
    const MergeOutcome outcome = exportMergedSheetsPdf(path, job);
    QCOMPARE(outcome.sheets, sheets);
    QCOMPARE(outcome.labels, rows);
    QVERIFY(outcome.rowsCut.isEmpty());

    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), sheets);
    // Every name exactly once, in the label its row falls on: row r (from 0) is label
    // start + r on the first sheet, and the rows after the first sheet run from label 1.
    QHash<QString, QList<PdfWord>> names;
    for (const PdfWord &word : pdf.words)
        if (word.text.startsWith(QLatin1String("Person")))
            names[word.text].append(word);
    QCOMPARE(names.size(), rows);
    const int firstSheet = 30 - start + 1;
    for (int r = 0; r < rows; ++r) {
        const QString name = QStringLiteral("Person%1").arg(r + 1, 3, 10, QLatin1Char('0'));
        QCOMPARE(names.value(name).size(), 1);
        const PdfWord &word = names[name].first();
        const int sheet = r < firstSheet ? 1 : 2 + (r - firstSheet) / 30;
        const int label = r < firstSheet ? start + r : 1 + (r - firstSheet) % 30;
        QCOMPARE(word.page, sheet);
        QCOMPARE(labelHolding(job.layout, word.box), label);
    }
    // Nothing at all in the labels before the starting label of the first sheet.
    for (const PdfWord &word : pdf.wordsOnPage(1))
        QVERIFY2(labelHolding(job.layout, word.box) >= start, qPrintable(word.text));
}

void TestMergeSheets::copiesRepeatTheWholeRun() {
    const AddressList list = numberedList(40);
    const MergeTemplate merge = addressTemplate(list);
    MergeJob job;
    job.layout = addressSheet();
    job.merge = &merge;
    job.list = &list;
    job.copies = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath("copies.pdf");
    QCOMPARE(exportMergedSheetsPdf(path, job).sheets, 2);
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 4);
    auto words = [&pdf](int page) {
        QStringList out;
        for (const PdfWord &w : pdf.wordsOnPage(page))
            out << w.text;
        return out;
    };
    QVERIFY(words(1).contains("Person001") && words(2).contains("Person040"));
    QCOMPARE(words(3), words(1));
    QCOMPARE(words(4), words(2));
}

void TestMergeSheets::overfullRowsPrintTheirWholeLines() {
    const AddressList list = numberedList(
        3, {"1 Analytical Row", "Line1\nLine2\nLine3\nLine4\nLine5\nLine6\nLine7\nLine8\nLine9"});
    const MergeTemplate merge = addressTemplate(list);
    MergeJob job;
    job.layout = addressSheet();
    job.merge = &merge;
    job.list = &list;
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.pdf");
    const MergeOutcome outcome = exportMergedSheetsPdf(path, job);
    QCOMPARE(outcome.rowsCut, QList<int>{2});
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QStringList printed;
    for (const PdfWord &w : pdf.words) {
        printed << w.text;
        QVERIFY2(labelHolding(job.layout, w.box) > 0, qPrintable(w.text));  // nothing below its label
    }
    QVERIFY(printed.contains("Person002") && printed.contains("Line4"));
    QVERIFY(!printed.contains("Line9"));
    QVERIFY(printed.contains("Person003"));
}

void TestMergeSheets::refusedJobs() {
    const AddressList list = numberedList(3);
    const MergeTemplate merge = addressTemplate(list);
    MergeJob job;
    job.layout = addressSheet();
    job.merge = &merge;
    job.list = &list;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    job.startLabel = 31;
    QVERIFY_THROWS_EXCEPTION(PrintError, exportMergedSheetsPdf(buffer, job));
    job.startLabel = 1;
    job.copies = 0;
    QVERIFY_THROWS_EXCEPTION(PrintError, exportMergedSheetsPdf(buffer, job));
    job.copies = 1;
    job.layout.PaperSize = 9;
    job.layout.PageWidth = 0;
    QVERIFY_THROWS_EXCEPTION(PrintError, exportMergedSheetsPdf(buffer, job));
    // A file that cannot be made is reported, and an existing file is kept when the export fails.
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(PrintError, exportMergedSheetsPdf(dir.filePath("missing/x.pdf"), job));
    const QString existing = dir.filePath("existing.pdf");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("before");
    file.close();
    QVERIFY_THROWS_EXCEPTION(PrintError, exportMergedSheetsPdf(existing, job));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("before"));
}

QTEST_MAIN(TestMergeSheets)
#include "tst_mergesheets.moc"
