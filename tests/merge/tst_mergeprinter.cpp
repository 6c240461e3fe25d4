// Every sheet of a list on a QPrinter (its PDF output standing in for a printer): the printer's
// own copy count left at 1 while the job makes its sheets and copies as pages, each name once.
#include "merge/MergePrinter.h"
#include "sheet/PagePrinting.h"

#include "PdfWords.h"
#include "TestLayouts.h"

#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestMergePrinter : public QObject {
    Q_OBJECT
private slots:
    void everySheetOnAPrinter();
};

// Forty rows on a 3 × 10 grid fill one sheet of 30 and ten labels of a second, so the job makes 2
// sheets; with job.copies at 2 the printer receives 4 pages.
void TestMergePrinter::everySheetOnAPrinter() {
    AddressList list;
    list.columns = {"Name", "City"};
    list.rows.setWidth(2);
    for (int r = 1; r <= 40; ++r)
        list.rows.append({QStringLiteral("Person%1").arg(r, 3, 10, QLatin1Char('0')), "London"}, r + 1);
    const MergeTemplate merge(RichText::fromPlainText("{Name}\n{City}"), list.columns);
    MergeJob job;
    job.layout = TestLayout::grid(3, 10)
                     .named("Address")
                     .label(2625, 1000)
                     .pitch(2750, 1000)
                     .margins(188, 500)
                     .page(8500, 11000)
                     .free(63, 40, 2562, 960)
                     .paper(0);
    job.merge = &merge;
    job.list = &list;
    job.copies = 2;

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printer.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // The printer is asked for 3 copies, but the check below expects a count of 1 after the job,
    // because the copies are made as pages from job.copies instead.
    printer.setCopyCount(3);
    const MergeOutcome outcome = printMergedSheetsOnPrinter(printer, job);
    QCOMPARE(outcome.sheets, 2);
    QCOMPARE(printer.copyCount(), 1);

    const PdfText pdf = readPdfWords(dir.filePath("printer.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // 2 sheets × 2 copies = 4 pages.
    QCOMPARE(pdf.pages.size(), 4);
    QStringList names;
    for (const PdfWord &word : pdf.words)
        if (word.page <= 2 && word.text.startsWith("Person"))
            names << word.text;
    QCOMPARE(names.size(), 40);
    // Forty names that also make a set of 40 means each row printed exactly once, with none
    // missing and none doubled.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 40);
}

QTEST_MAIN(TestMergePrinter)
#include "tst_mergeprinter.moc"
