// The print commands of the main window: Print Page through the print selection runner onto
// the current printer (here writing PDF), the paper question, errors, and Export as PDF.
#include "AppFixture.h"
#include "PdfWords.h"

#include "platform/PrintOffsets.h"
#include "print/CurrentPrinter.h"
#include "print/PrintSelection.h"
#include "print/PrinterJob.h"
#include "richtext/RichText.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

namespace {

// Builds the three-line text for label n. For n = 4 it gives "Ada Lovelace 4", "12 Analytical Row"
// and "London W1A 4AA". That is nine words, which is why the print checks count 9 words per label.
QString address(int n) {
    return QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n);
}

// Answers the print selection dialog: Print (or another result) with these labels and copies,
// and keeps what it was asked.
struct ScriptedSelection {
    // Defaults to Print, so a test only sets this to script Cancel or another close.
    int result = kPrintSelectionResultPrint;
    QList<int> labels;  // checked labels; all when empty
    int copies = 1;
    // Counts how often the runner was called, so tests can prove the dialog was shown exactly
    // once.
    int calls = 0;
    PrintSelectionRequest lastRequest;

    void install() {
        setPrintSelectionRunner([this](const PrintSelectionRequest &request) {
            ++calls;
            lastRequest = request;
            PrintSelectionAnswer answer;
            answer.ModalResult = result;
            // With no labels listed every entry starts checked. Otherwise every entry starts
            // unchecked and only the listed 1-based labels are set, e.g. label 5 sets index 4.
            answer.LabelChecked.fill(labels.isEmpty());
            for (int n : labels)
                answer.LabelChecked[std::size_t(n - 1)] = true;
            answer.Copies = copies;
            return answer;
        });
    }
};

}  // namespace

// Drives the main window's Print Page, Export as PDF and menu-state logic through a fresh fixture
// per test, with the print selection dialog answered by m_selection.
class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printsTheChosenLabelsThroughTheRenderer();
    void nothingPrintedWithoutPrint_data();
    void nothingPrintedWithoutPrint();
    void paperMismatchIsAskedFirst_data();
    void paperMismatchIsAskedFirst();
    void failedJobIsReportedAndEnded();
    void exportPdfWritesWhatPrintWould();
    void exportNeedsAPageButNoPrinter();

private:
    void fillLabels(const QList<int> &labels);
    void printToFile(const QString &path, QPageSize::PageSizeId paper = QPageSize::Letter);

    // Created in init and destroyed in cleanup, so no window state carries from one test to the
    // next.
    std::unique_ptr<AppFixture> m_app;
    ScriptedSelection m_selection;
};

void TestPrintCommands::init() {
    m_app = std::make_unique<AppFixture>();
    m_app->start();
    m_app->newPage();  // the 30-up address sheet on Letter
    // The answers and counters are reset first, then the runner is installed again, so each test
    // starts at Print, all labels, one copy and zero calls.
    m_selection = ScriptedSelection{};
    m_selection.install();
    // Offsets are global, so a nudge set by one test would otherwise reach the next.
    GlobalPrintOffsets = PrintOffsets{};
}

void TestPrintCommands::cleanup() {
    // The runner is removed before the fixture goes, so no later command reaches a lambda that
    // points into this test object.
    setPrintSelectionRunner(nullptr);
    GlobalPrintOffsets = PrintOffsets{};
    m_app.reset();
}

// Puts address(n) as rich text into each listed label; labels not listed stay empty.
void TestPrintCommands::fillLabels(const QList<int> &labels) {
    TQMKPagePanel &panel = *m_app->form->QuillmarkPanel;
    for (int n : labels)
        panel.LabelRichText(n)->setRtfText(RichText::fromPlainText(address(n)));
}

// Points the shared current printer at a PDF file with the given paper in portrait. Every print
// job in these tests therefore lands in path, or fails when path cannot be created.
void TestPrintCommands::printToFile(const QString &path, QPageSize::PageSizeId paper) {
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(QPageLayout::Portrait);
}

void TestPrintCommands::printsTheChosenLabelsThroughTheRenderer() {
    // Labels 1, 2, 3, 4 and 30 are filled and 1, 3, 4 and 5 are chosen, so only 1, 3 and 4 carry
    // text onto paper. With two copies that gives 2 pages of 3 × 9 = 27 words.
    fillLabels({1, 2, 3, 4, 30});
    m_selection.labels = {1, 3, 4, 5};  // 5 is empty
    m_selection.copies = 2;
    GlobalPrintOffsets = PrintOffsets{100, -20, 0, 5};
    const QString path = m_app->dir.filePath("printed.pdf");
    printToFile(path);
    TMainForm &form = *m_app->form;

    form.mnuPrintPageClick();

    QCOMPARE(m_selection.calls, 1);
    PageModel &page = form.QuillmarkPanel->page();
    QCOMPARE(m_selection.lastRequest.page, &page);
    QCOMPARE(m_selection.lastRequest.printer, &CurrentPrinter());
    QCOMPARE(m_selection.lastRequest.offsets, (PrintOffsets{100, -20, 0, 5}));
    // The layout and the printer are both Letter, so no paper question should be shown.
    QVERIFY(m_app->script.boxes.isEmpty());  // Letter on Letter: nothing to ask
    QVERIFY(!BusyCursorIsOn());
    // The job keeps the offsets that were in force when it was printed.
    QCOMPARE(page.JobOffsets, (PrintOffsets{100, -20, 0, 5}));
    // Label 5 was chosen although it is empty; label 2 was filled but not chosen.
    QVERIFY(page.PrintSelection[4] && !page.PrintSelection[1]);

    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 2);
    // Paper positions: the print rectangles (canvas) plus the printer's physical offsets.
    const int dpi = CurrentPrinter().resolution();
    const QPoint physical = physicalOffsets(CurrentPrinter());
    // The expected label areas are recomputed from the same layout, the job's offsets, the
    // printer's resolution and its physical offsets. The check therefore follows whatever the
    // geometry code yields.
    const auto rects =
        PrintGeometry::DeterminePrintRectangles(page.CurrentLayout(), page.JobOffsets, dpi, dpi, physical);
    for (int p = 1; p <= 2; ++p) {
        QCOMPARE(pdf.wordsOnPage(p).size(), 3 * 9);
        for (int n : {1, 3, 4}) {
            QRectF area = rects[std::size_t(n - 1)].toQRect().translated(physical);
            // Dots become PDF points at 72 per inch, e.g. 600 dots at 300 dpi become 144 points.
            // The 0.01-point margin absorbs rounding.
            area = QRectF(area.topLeft() * 72.0 / dpi, area.size() * 72.0 / dpi)
                       .adjusted(-0.01, -0.01, 0.01, 0.01);
            int inside = 0;
            for (const PdfWord &word : pdf.wordsOnPage(p))
                inside += area.contains(word.box) ? 1 : 0;
            // All nine words of each chosen label must fall inside that label's own area.
            QCOMPARE(inside, 9);
        }
    }
}

void TestPrintCommands::nothingPrintedWithoutPrint_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("selectionTaken");
    // Rows 2 and 0 close the dialog without Print, so the page keeps its old selection. The Print
    // rows with zero or negative copies take the new selection but must still write no file.
    QTest::newRow("Cancel") << 2 << 1 << false;
    QTest::newRow("closed another way") << 0 << 1 << false;
    QTest::newRow("Print with no copies") << int(kPrintSelectionResultPrint) << 0 << true;
    QTest::newRow("Print with a negative count") << int(kPrintSelectionResultPrint) << -3 << true;
}

void TestPrintCommands::nothingPrintedWithoutPrint() {
    QFETCH(int, result);
    QFETCH(int, copies);
    QFETCH(bool, selectionTaken);
    fillLabels({1});
    PageModel &page = m_app->form->QuillmarkPanel->page();
    page.PrintSelection.fill(true);
    m_selection.result = result;
    m_selection.copies = copies;
    m_selection.labels = {2};
    const QString path = m_app->dir.filePath("none.pdf");
    printToFile(path);
    m_app->form->mnuPrintPageClick();
    QCOMPARE(m_selection.calls, 1);
    QVERIFY(!QFile::exists(path));
    // All entries were set true beforehand and the script checks only label 2. Index 0 therefore
    // stays true only when the selection was not taken.
    QCOMPARE(page.PrintSelection[0], !selectionTaken);
    QVERIFY(!BusyCursorIsOn());

    // No print selection dialog at all: nothing is printed either.
    setPrintSelectionRunner(nullptr);
    m_app->form->mnuPrintPageClick();
    QVERIFY(!QFile::exists(path));
}

void TestPrintCommands::paperMismatchIsAskedFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the sheet") << int(IDNO);
    QTest::newRow("Yes prints anyway") << int(IDYES);
}

void TestPrintCommands::paperMismatchIsAskedFirst() {
    QFETCH(int, answer);
    fillLabels({1});
    const QString path = m_app->dir.filePath("a4.pdf");
    // The layout is Letter and the printer is A4, which must raise exactly one question before any
    // output.
    printToFile(path, QPageSize::A4);
    m_app->script.answers = {answer};
    m_app->form->mnuPrintPageClick();
    QCOMPARE(m_app->script.boxes.size(), 1);
    QCOMPARE(
        m_app->script.boxes[0].text,
        QStringLiteral(
            "The layout is for Letter Portrait paper, the printer is set to A4 Portrait. Print anyway?"));
    QCOMPARE(m_app->script.boxes[0].caption, QStringLiteral("Quillmark"));
    QCOMPARE(QFile::exists(path), answer == IDYES);
    if (answer == IDYES) {
        // The printer keeps its paper: the page is A4 whatever the layout says.
        const PdfText pdf = readPdfWords(path);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        // A4 in points is 595 × 842, so the printed page follows the printer's paper and not the
        // layout's.
        QCOMPARE(pdf.pages.value(0).toSize(), QSize(595, 842));
        QCOMPARE(CurrentPrinter().pageLayout().pageSize().id(), QPageSize::A4);
    }
}

void TestPrintCommands::failedJobIsReportedAndEnded() {
    fillLabels({1});
    // The output folder does not exist, so starting the job fails.
    printToFile(m_app->dir.filePath("no/such/folder/out.pdf"));
    bool busyWhileReported = true;
    // Records whether the busy cursor was on at the moment the error was shown. The check that
    // follows requires it to have been turned off before the report.
    struct Watch : ScriptedInteraction {
        bool *busy = nullptr;
        int messageBox(const QString &text, const QString &caption, int flags) override {
            *busy = BusyCursorIsOn();
            return ScriptedInteraction::messageBox(text, caption, flags);
        }
    } watch;
    watch.busy = &busyWhileReported;
    setUserInteraction(&watch);
    m_app->form->mnuPrintPageClick();
    // The fixture's own scripted interaction is put back before the checks, so no later box
    // reaches the local watch.
    setUserInteraction(&m_app->script);
    QCOMPARE(watch.boxes.size(), 1);
    QCOMPARE(watch.boxes[0].text, QStringLiteral("The print job could not be started."));
    QVERIFY(watch.boxes[0].flags & MB_ICONERROR);
    QVERIFY(!busyWhileReported);
    QVERIFY(!BusyCursorIsOn());
    QVERIFY(!QApplication::overrideCursor());

    // The next job on a working output goes through.
    const QString path = m_app->dir.filePath("after.pdf");
    printToFile(path);
    m_app->form->mnuPrintPageClick();
    QVERIFY(QFile::exists(path));
}

void TestPrintCommands::exportPdfWritesWhatPrintWould() {
    fillLabels({1, 2, 30});
    m_selection.labels = {2, 30};
    m_selection.copies = 3;
    GlobalPrintOffsets.LeftMarginNudge = 50;
    // The A4 printer file must stay unwritten and the export must be Letter at 612 × 792 points.
    // Together these show the export uses neither the printer's output nor its paper.
    printToFile(m_app->dir.filePath("unused.pdf"), QPageSize::A4);  // the printer plays no part
    const QString path = m_app->dir.filePath("export.pdf");

    // An empty name stands for a cancelled save dialog, and nothing may be written.
    m_app->script.saveNames = {QString()};  // cancelled: nothing written
    m_app->form->mnuExportPdfClick();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_app->script.saveRequests.size(), 1);
    QCOMPARE(m_app->script.saveRequests[0].defaultSuffix, QStringLiteral("pdf"));
    QVERIFY(m_app->script.saveRequests[0].promptOverwrite);

    m_app->script.saveNames = {path};
    m_app->form->mnuExportPdfClick();
    QVERIFY(m_app->script.boxes.isEmpty());  // no paper question: the PDF takes the layout's paper
    QVERIFY(!QFile::exists(m_app->dir.filePath("unused.pdf")));
    const PdfText pdf = readPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // Labels 2 and 30 are chosen and filled, with three copies, so there are 3 pages of 2 × 9
    // words.
    QCOMPARE(pdf.pages.size(), 3);
    QCOMPARE(pdf.pages[0].toSize(), QSize(612, 792));
    for (int p = 1; p <= 3; ++p)
        QCOMPARE(pdf.wordsOnPage(p).size(), 2 * 9);

    // Every word where the model's own export of that page puts it.
    PageRenderer renderer;
    const QString direct = m_app->dir.filePath("direct.pdf");
    // The model's own export with three copies is the reference, and word boxes are compared one
    // by one in reading order.
    exportPdf(direct, renderer, m_app->form->QuillmarkPanel->page(), 3);
    const PdfText expected = readPdfWords(direct);
    QCOMPARE(pdf.words.size(), expected.words.size());
    for (qsizetype i = 0; i < pdf.words.size(); ++i)
        QCOMPARE(pdf.words[i].box, expected.words[i].box);
}

void TestPrintCommands::exportNeedsAPageButNoPrinter() {
    TMainForm &form = *m_app->form;
    // Without a printer only Print Page is disabled. Export needs a page, so hiding the panel must
    // then disable it as well.
    form.PrinterAvailable = false;
    form.UpdateControlStates();
    QVERIFY(form.mnuExportPdf->isEnabled());
    QVERIFY(!form.mnuPrintPage->isEnabled());
    form.QuillmarkPanel->hide();
    form.UpdateControlStates();
    QVERIFY(!form.mnuExportPdf->isEnabled());
}

// Generates main, which runs each private slot with init before it and cleanup after it.
QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
