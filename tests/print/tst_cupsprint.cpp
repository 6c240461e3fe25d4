// End to end on a real CUPS queue with a PDF printer (started by tests/print/cups-pdf-queue.sh,
// reached through CUPS_SERVER): the program's print command and `qmktool print` hand a job to
// CUPS, and the PDF that arrives in the queue's own folder has one page per copy with each chosen
// label's words inside its print rectangle on the paper, moved by the print offsets as far as
// they say. A job the scheduler refuses, or that finds no scheduler, is an error. Two
// queues with adjustments of their own print the same page apart by exactly the difference, a
// preferences file from before per-printer adjustments prints where it did, and the alignment
// sheet reaches paper with its scales where the printer's adjustments put them.
//
// The PDF printer passes the job through Ghostscript, after which the extracted characters can
// come out as other glyphs while their boxes stay where they were drawn: positions and counts
// are compared here, not text.
#include "AppFixture.h"
#include "PdfRaster.h"
#include "PdfWords.h"

#include "platform/PrintOffsets.h"
#include "print/CurrentPrinter.h"
#include "print/Prelpr.h"
#include "print/PrintPreview.h"
#include "print/PrintSelection.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterJob.h"
#include "print/Printft.h"
#include "richtext/RichText.h"
#include "sheet/PagePrinting.h"

#include <cups/cups.h>

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kQueue = QStringLiteral("QuillmarkPDF");         // the default printer
const QString kQueue2 = QStringLiteral("QuillmarkPDF2");       // a second printer
const QString kRejecting = QStringLiteral("QuillmarkReject");  // rejects jobs
constexpr int kJobTimeoutMs = 90000;
constexpr QSize kA4Pt(595, 842);
constexpr QSize kLetterPt(612, 792);

QString address(int n) {
    return QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n);
}

// The folder where the PDF printer puts the queue's jobs, each as TITLE-job_ID.pdf (set up by
// tests/print/cups-pdf-queue.sh beside the scheduler's socket): this test's own, read by nothing
// else.
QString queueFolder(const QString &queue) {
    return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/out/") + queue;
}

QString lpstat(const QStringList &args) {
    QProcess process;
    process.start(QStringLiteral("lpstat"), args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString schedulerLog() {
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    QFile log(QFileInfo(socket).absolutePath() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no scheduler log)");
    return QString::fromUtf8(log.readAll().right(3000));
}

// The job id in a report "... as job N..."; 0 when there is none.
int jobIdIn(const QString &report) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("as job (\\d+)")).match(report);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Waits until the scheduler has completed job `id` on queue and its PDF is there; the PDF's path,
// or empty when it did not arrive in time.
QString waitForJobPdf(const QString &queue, int id) {
    if (id <= 0)
        return {};
    const QString pending = QStringLiteral("%1-%2 ").arg(queue).arg(id);
    const QString pattern = QStringLiteral("*-job_%1.pdf").arg(id);
    QString found;
    const bool arrived = QTest::qWaitFor(
        [&] {
            if (lpstat({QStringLiteral("-o"), queue}).contains(pending))
                return false;
            QDirIterator it(queueFolder(queue), {pattern}, QDir::Files);
            found = it.hasNext() ? it.next() : QString();
            return !found.isEmpty();
        },
        kJobTimeoutMs);
    return arrived ? found : QString();
}

// The words' centres of one page that lie in area (points).
int wordsIn(const PdfText &pdf, int page, const QRectF &area) {
    int count = 0;
    for (const PdfWord &word : pdf.wordsOnPage(page))
        count += area.contains(word.box.center()) ? 1 : 0;
    return count;
}

QRectF toPoints(const PrintRect &rect, int dpi) {
    const QRect r = rect.toQRect();
    return QRectF(r.x() * 72.0 / dpi, r.y() * 72.0 / dpi, r.width() * 72.0 / dpi, r.height() * 72.0 / dpi);
}

// Mean centre of the words of one page inside area.
QPointF centreIn(const PdfText &pdf, int page, const QRectF &area) {
    QPointF sum;
    int count = 0;
    for (const PdfWord &word : pdf.wordsOnPage(page)) {
        if (area.contains(word.box.center())) {
            sum += word.box.center();
            ++count;
        }
    }
    return count ? sum / count : QPointF(-1, -1);
}

const QString kAddressLayout = QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)");

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// How far each label's words moved from one PDF to the other, against the move expected in
// 1200-dpi dots for its column and row.
void compareShifts(const PdfText &from, const PdfText &to, const TLabelLayoutRecord &layout,
                   const PrintOffsets &fromOffsets, const PrintOffsets &toOffsets, const QList<int> &labels,
                   const std::function<QPoint(int column, int row)> &expectedDots) {
    const auto fromRects = PrintGeometry::DeterminePrintRectangles(layout, fromOffsets, 1200, 1200, QPoint());
    const auto toRects = PrintGeometry::DeterminePrintRectangles(layout, toOffsets, 1200, 1200, QPoint());
    for (int n : labels) {
        const int row = (n - 1) / layout.NumberAcross;
        const int column = (n - 1) % layout.NumberAcross;
        const QPointF shift = centreIn(to, 1, toPoints(toRects[std::size_t(n - 1)], 1200)) -
                              centreIn(from, 1, toPoints(fromRects[std::size_t(n - 1)], 1200));
        const QPointF expected = QPointF(expectedDots(column, row)) * 72.0 / 1200;
        QVERIFY2(qAbs(shift.x() - expected.x()) < 0.1 && qAbs(shift.y() - expected.y()) < 0.1,
                 qPrintable(QStringLiteral("label %1 moved (%2, %3) pt, expected (%4, %5)")
                                .arg(n)
                                .arg(shift.x())
                                .arg(shift.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
}

// The ticks of a scale across a left edge whose 0 lies at zero (inches on the paper): 41 of them,
// 0.01 inch apart, 0 on the edge.
void checkScaleTicks(const QString &pdf, QPointF zero) {
    const PdfRaster r = renderPdfRegion(pdf, 1, 600, QRectF(zero.x() - 0.21, zero.y() - 0.03, 0.42, 0.03));
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QList<double> ticks;
    for (double px : darkRuns(r.image, true, r.row(zero.y() - 0.015)))
        ticks << r.xInches(px);
    QCOMPARE(ticks.size(), 41);
    for (int k = -20; k <= 20; ++k)
        QVERIFY2(qAbs(ticks[k + 20] - (zero.x() + k / 100.0)) < 0.0025,
                 qPrintable(QStringLiteral("tick %1 at %2 inch, expected %3")
                                .arg(k)
                                .arg(ticks[k + 20])
                                .arg(zero.x() + k / 100.0)));
}

struct Run {
    int exitCode = -1;
    QString err;
    QString out;
};

Run runTool(const QString &tool, const QStringList &args) {
    QProcess process;
    process.start(tool, args);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

}  // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void printCommandLandsInTheLabels();
    void printThroughTheSelectionDialog();
    void qmktoolPrintMovesTextByTheOffsets();
    void eachPrinterPrintsWithItsOwnAdjustments();
    void qmktoolTakesThePrintersAdjustments();
    void fineTuningAdjustsThePrinterInUse();
    void alignmentCommandPrintsTheSheet();
    void setupOnAnotherPrinterPreviewsItsAdjustments();
    void queueDefaultsDoNotMoveTheLabels_data();
    void queueDefaultsDoNotMoveTheLabels();
    void printSetupChoosesThePrinterAndCopies();
    void withoutPrinterThePrintCommandsSayWhy();
    void refusedJobIsAnError_data();
    void refusedJobIsAnError();

private:
    // Checks one arrived job: pages, and every chosen label's nine words inside its print
    // rectangle on paper (layout at dpi with the offsets, physical offsets 0: paper positions).
    void checkJob(const QString &pdfPath, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                  const QList<int> &labels, int copies, PdfText *read = nullptr, QSize paperPt = kA4Pt);
    QStringList m_consumed;
};

void TestCupsPrint::initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
             "CUPS_SERVER is not set: run through ctest, whose fixture starts the private scheduler");
    QVERIFY2(lpstat({QStringLiteral("-r")}).contains(QStringLiteral("is running")),
             "the private CUPS scheduler is not running");
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(kQueue),
             "QPrinterInfo does not list the PDF queue");
    QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
    QVERIFY(CheckPrinterAvailable());
}

void TestCupsPrint::cleanup() {
    for (const QString &path : m_consumed)
        QFile::remove(path);
    m_consumed.clear();
}

void TestCupsPrint::checkJob(const QString &pdfPath, const TLabelLayoutRecord &layout,
                             const PrintOffsets &offsets, const QList<int> &labels, int copies, PdfText *read,
                             QSize paperPt) {
    QVERIFY2(!pdfPath.isEmpty(), qPrintable(QStringLiteral("no PDF arrived within %1 s; scheduler log:\n%2")
                                                .arg(kJobTimeoutMs / 1000)
                                                .arg(schedulerLog())));
    m_consumed << pdfPath;
    const PdfText pdf = readPdfWords(pdfPath);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), copies);
    // The queue's paper stays what it is whatever the layout's.
    for (const QSizeF &page : pdf.pages)
        QCOMPARE(page.toSize(), paperPt);
    const int dpi = 1200;
    const auto rects = PrintGeometry::DeterminePrintRectangles(layout, offsets, dpi, dpi, QPoint());
    for (int p = 1; p <= copies; ++p) {
        QCOMPARE(pdf.wordsOnPage(p).size(), labels.size() * 9);
        for (int n : labels)
            QVERIFY2(wordsIn(pdf, p, toPoints(rects[std::size_t(n - 1)], dpi)) == 9,
                     qPrintable(QStringLiteral("page %1, label %2").arg(p).arg(n)));
    }
    if (read)
        *read = pdf;
}

void TestCupsPrint::printCommandLandsInTheLabels() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();  // the 30-up address sheet
    QVERIFY(form.PrinterAvailable);
    QVERIFY(form.mnuPrintPage->isEnabled());
    TQMKPagePanel &panel = *form.QuillmarkPanel;
    for (int n = 1; n <= 30; ++n)
        panel.LabelRichText(n)->setRtfText(RichText::fromPlainText(address(n)));
    const QList<int> chosen{1, 2, 6, 15, 28, 30};
    setPrintSelectionRunner([&](const PrintSelectionRequest &) {
        PrintSelectionAnswer answer;
        answer.ModalResult = kPrintSelectionResultPrint;
        for (int n : chosen)
            answer.LabelChecked[std::size_t(n - 1)] = true;
        answer.Copies = 3;
        return answer;
    });
    GlobalPrintOffsets = PrintOffsets{40, -30, 6, 9};
    app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
    CurrentPrinter().setPrinterName(kQueue);

    form.mnuPrintPageClick();

    setPrintSelectionRunner(nullptr);
    GlobalPrintOffsets = PrintOffsets{};
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY(app.script.boxes[0].text.startsWith(
        QStringLiteral("The layout is for Letter Portrait paper, the printer "
                       "is set to A4 Portrait.")));
    QVERIFY(!BusyCursorIsOn());
    const QString sent = form.statusBar()->currentMessage();
    QVERIFY2(sent.startsWith(QStringLiteral("Sent to QuillmarkPDF as job ")), qPrintable(sent));
    checkJob(waitForJobPdf(kQueue, jobIdIn(sent)), panel.page().CurrentLayout(), PrintOffsets{40, -30, 6, 9},
             chosen, 3);
}

// The real print selection and print dialogs, driven by clicks as a person would.
void TestCupsPrint::printThroughTheSelectionDialog() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();  // the 30-up address sheet
    TQMKPagePanel &panel = *form.QuillmarkPanel;
    for (int n = 1; n <= 30; ++n)
        panel.LabelRichText(n)->setRtfText(RichText::fromPlainText(address(n)));
    GlobalPrintOffsets = PrintOffsets{25, -15, 4, 7};
    app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
    CurrentPrinter().setPrinterName(kQueue);

    // The real dialogs, driven by clicks: None, three labels in the miniature, Setup with the
    // standard print dialog set to 3 copies, Print.
    int setupCopies = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TLabelPrintPrep *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the print selection dialog is up");
        QTest::mouseClick(dialog->Selectnone, Qt::LeftButton);
        for (int n : {2, 5, 30})
            QTest::mouseClick(dialog->PaintBox1, Qt::LeftButton, {},
                              dialog->LabelRects[std::size_t(n - 1)].center());
        QTimer::singleShot(0, [&] {
            auto *setup = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY2(setup, "the standard print dialog is up");
            auto *copies = setup->findChild<QSpinBox *>(QStringLiteral("copies"));
            QVERIFY2(copies, "the print dialog has its copies box");
            copies->setValue(3);
            setup->accept();
        });
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        setupCopies = dialog->PrintDialog1.Copies;
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->done(2);
    });
    form.mnuPrintPageClick();

    GlobalPrintOffsets = PrintOffsets{};
    QCOMPARE(setupCopies, 3);
    // The printer is not left to make copies of its own: the job's three pages are the copies.
    QCOMPARE(CurrentPrinter().copyCount(), 1);
    QCOMPARE(app.script.boxes.size(), 1);  // the paper question, nothing else
    checkJob(waitForJobPdf(kQueue, jobIdIn(form.statusBar()->currentMessage())), panel.page().CurrentLayout(),
             PrintOffsets{25, -15, 4, 7}, {2, 5, 30}, 3);
}

void TestCupsPrint::qmktoolPrintMovesTextByTheOffsets() {
    QTemporaryDir dir;
    const QString qmk = dir.filePath(QStringLiteral("page.QMK"));
    QStringList args{QStringLiteral("new"),
                     QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)"), qmk};
    for (int n = 1; n <= 30; ++n)
        args << QStringLiteral("--text") << QStringLiteral("%1=%2").arg(n).arg(address(n));
    QProcess make;
    make.start(QStringLiteral(QM_PROGRAM_DIR "/qmktool"), args);
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);
    PageModel page;
    page.LoadFromFile(qmk);
    const TLabelLayoutRecord layout = page.CurrentLayout();

    // One job without offsets and one with them; labels and copies from the command line.
    const QList<int> chosen{1, 3, 5, 6, 7, 30};
    PdfText plain;
    PdfText nudged;
    for (const bool withNudge : {false, true}) {
        QStringList printArgs{QStringLiteral("print"),
                              qmk,
                              QStringLiteral("--printer"),
                              kQueue,
                              QStringLiteral("--labels"),
                              QStringLiteral("1,3,5-7,30"),
                              QStringLiteral("--copies"),
                              QStringLiteral("2"),
                              QStringLiteral("--nudge"),
                              withNudge ? QStringLiteral("100,50,10,5") : QStringLiteral("0,0,0,0")};
        QProcess print;
        print.start(QStringLiteral(QM_PROGRAM_DIR "/qmktool"), printArgs);
        QVERIFY(print.waitForFinished(60000));
        const QString err = QString::fromUtf8(print.readAllStandardError());
        const QString out = QString::fromUtf8(print.readAllStandardOutput());
        QVERIFY2(print.exitCode() == 0, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral(
                     "The layout is for Letter Portrait paper, the printer is set to A4 Portrait.")),
                 qPrintable(err));
        const PrintOffsets offsets = withNudge ? PrintOffsets{100, 50, 10, 5} : PrintOffsets{};
        QVERIFY2(out.startsWith(QStringLiteral("qmktool: sent to QuillmarkPDF as job ")), qPrintable(out));
        checkJob(waitForJobPdf(kQueue, jobIdIn(out)), layout, offsets, chosen, 2,
                 withNudge ? &nudged : &plain);
        if (QTest::currentTestFailed())
            return;
    }
    // Top +100 moves every label T(600) - T(500) = 120 dots down, left +50 T(238) - T(188) = 60
    // dots right; the spacings add 12 dots per row (T(1010) - T(1000)) and 6 per column
    // (T(2755) - T(2750)), growing across and down the page.
    const auto rects = PrintGeometry::DeterminePrintRectangles(layout, {}, 1200, 1200, QPoint());
    const auto moved =
        PrintGeometry::DeterminePrintRectangles(layout, {100, 50, 10, 5}, 1200, 1200, QPoint());
    for (int n : chosen) {
        const int row = (n - 1) / 3;
        const int column = (n - 1) % 3;
        const QPointF shift = centreIn(nudged, 1, toPoints(moved[std::size_t(n - 1)], 1200)) -
                              centreIn(plain, 1, toPoints(rects[std::size_t(n - 1)], 1200));
        const QPointF expected = QPointF(60 + 6 * column, 120 + 12 * row) * 72.0 / 1200;
        QVERIFY2(qAbs(shift.x() - expected.x()) < 0.1 && qAbs(shift.y() - expected.y()) < 0.1,
                 qPrintable(QStringLiteral("label %1 moved (%2, %3) pt, expected (%4, %5)")
                                .arg(n)
                                .arg(shift.x())
                                .arg(shift.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
}

// Two printers, one page: QuillmarkPDF has no adjustments of its own and prints with the
// [Printer] keys of a file written before printers had their own (so where it always did);
// QuillmarkPDF2 has its own section. The same labels land apart by exactly the difference.
void TestCupsPrint::eachPrinterPrintsWithItsOwnAdjustments() {
    QVERIFY(QPrinterInfo::availablePrinterNames().contains(kQueue2));
    AppFixture app;
    writeFile(app.folder + QStringLiteral("QMKML.ini"),
              "[Printer]\r\nTopMarginNudge=20\r\nLeftMarginNudge=-10\r\nVerticalSpacing=0\r\n"
              "HorizontalSpacing=0\r\n"
              "[Printer:QuillmarkPDF2]\r\nTopMarginNudge=120\r\nLeftMarginNudge=50\r\nVerticalSpacing=10\r\n"
              "HorizontalSpacing=5\r\n");
    TMainForm &form = app.start();
    app.newPage();
    TQMKPagePanel &panel = *form.QuillmarkPanel;
    for (int n = 1; n <= 30; ++n)
        panel.LabelRichText(n)->setRtfText(RichText::fromPlainText(address(n)));
    const QList<int> chosen{1, 3, 16, 28, 30};
    setPrintSelectionRunner([&](const PrintSelectionRequest &request) {
        // The preview would show the adjustments of the printer in use.
        [&] { QCOMPARE(request.offsets, printOffsetsFor(CurrentPrinter().printerName())); }();
        PrintSelectionAnswer answer;
        answer.ModalResult = kPrintSelectionResultPrint;
        for (int n : chosen)
            answer.LabelChecked[std::size_t(n - 1)] = true;
        return answer;
    });
    const PrintOffsets shared{20, -10, 0, 0};
    const PrintOffsets own{120, 50, 10, 5};
    PdfText onFirst;
    PdfText onSecond;
    for (const QString &queue : {kQueue, kQueue2}) {
        app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
        CurrentPrinter().setPrinterName(queue);
        form.mnuPrintPageClick();
        checkJob(waitForJobPdf(queue, jobIdIn(form.statusBar()->currentMessage())),
                 panel.page().CurrentLayout(), queue == kQueue ? shared : own, chosen, 1,
                 queue == kQueue ? &onFirst : &onSecond);
        if (QTest::currentTestFailed())
            break;
    }
    setPrintSelectionRunner(nullptr);
    CurrentPrinter().setPrinterName(kQueue);
    GlobalPrinterOffsets.clear();
    GlobalPrintOffsets = PrintOffsets{};
    if (QTest::currentTestFailed())
        return;
    // Top 120 - 20 = 100 thousandths: 120 dots down; left 50 - (-10) = 60: 72 dots right
    // (T(238) - T(178) at 1200 dpi); 12 dots more a row, 6 more a column.
    compareShifts(onFirst, onSecond, panel.page().CurrentLayout(), shared, own, chosen,
                  [](int column, int row) { return QPoint(72 + 6 * column, 120 + 12 * row); });
}

// qmktool run from a folder of its own, with a preferences file that gives the default printer
// and QuillmarkPDF2 adjustments of their own: a PDF takes the default printer's, --nudge
// 0,0,0,0 none, and the alignment sheet printed on QuillmarkPDF2 has its scales where that
// printer's adjustments put the last label.
void TestCupsPrint::qmktoolTakesThePrintersAdjustments() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    for (const char *name : {"qmktool", "qmktool_print.so", "QMKML.LLO"})
        QVERIFY(QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/") + QLatin1String(name),
                            folder + QLatin1String(name)));
    QFile::setPermissions(folder + QStringLiteral("qmktool"),
                          QFile::permissions(QStringLiteral(QM_PROGRAM_DIR "/qmktool")));
    writeFile(folder + QStringLiteral("QMKML.ini"),
              "[Printer]\nTopMarginNudge=20\nLeftMarginNudge=-10\nVerticalSpacing=0\nHorizontalSpacing=0\n"
              "[Printer:QuillmarkPDF]\nTopMarginNudge=60\nLeftMarginNudge=30\nVerticalSpacing=0\n"
              "HorizontalSpacing=0\n"
              "[Printer:QuillmarkPDF2]\nTopMarginNudge=120\nLeftMarginNudge=50\nVerticalSpacing=10\n"
              "HorizontalSpacing=5\n");
    const QString tool = folder + QStringLiteral("qmktool");
    const QString qmk = dir.filePath(QStringLiteral("page.QMK"));
    QStringList args{QStringLiteral("new"), kAddressLayout, qmk};
    for (int n = 1; n <= 30; ++n)
        args << QStringLiteral("--text") << QStringLiteral("%1=%2").arg(n).arg(address(n));
    QCOMPARE(runTool(tool, args).exitCode, 0);

    // The PDF export: the default printer's own adjustments, or none with --nudge 0,0,0,0.
    const QString plainPdf = dir.filePath(QStringLiteral("plain.pdf"));
    const QString defaultPdf = dir.filePath(QStringLiteral("default.pdf"));
    Run run = runTool(
        tool, {QStringLiteral("pdf"), qmk, plainPdf, QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runTool(tool, {QStringLiteral("pdf"), qmk, defaultPdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    PageModel page;
    page.LoadFromFile(qmk);
    const TLabelLayoutRecord layout = page.CurrentLayout();
    const PdfText plain = readPdfWords(plainPdf);
    const PdfText nudged = readPdfWords(defaultPdf);
    QVERIFY(plain.ok && nudged.ok);
    // Top 60: 72 dots down; left 30: T(218) - T(188) = 261 - 225 = 36 dots right; no spacing.
    compareShifts(plain, nudged, layout, PrintOffsets{}, PrintOffsets{60, 30, 0, 0}, {1, 2, 3, 29, 30},
                  [](int, int) { return QPoint(36, 72); });
    if (QTest::currentTestFailed())
        return;

    // The alignment sheet on the second printer: the last label's left edge at
    // T(188 + 50) + 2 × T(2750 + 5) = 285 + 6612 dots, its top at T(500 + 120) + 9 × T(1000 + 10)
    // = 744 + 10908 dots; the scale crosses the edge half way down (600 dots lower).
    run = runTool(tool, {QStringLiteral("alignment"), kAddressLayout, QStringLiteral("--printer"), kQueue2});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString pdf = waitForJobPdf(kQueue2, jobIdIn(run.out));
    QVERIFY2(!pdf.isEmpty(), qPrintable(schedulerLog()));
    m_consumed << pdf;
    checkScaleTicks(pdf, QPointF((285 + 6612) / 1200.0, (744 + 10908 + 600) / 1200.0));
}

// The fine-tuning command on the second queue: it names the queue, opens on the shared values
// (the queue has none of its own yet), and Ok gives the queue a section of its own while
// [Printer] and the default queue keep theirs.
void TestCupsPrint::fineTuningAdjustsThePrinterInUse() {
    AppFixture app;
    const QString ini = app.folder + QStringLiteral("QMKML.ini");
    writeFile(ini,
              "[Printer]\r\nTopMarginNudge=20\r\nLeftMarginNudge=-10\r\nVerticalSpacing=0\r\n"
              "HorizontalSpacing=0\r\n");
    TMainForm &form = app.start();
    CurrentPrinter().setPrinterName(kQueue2);
    QString line;
    QList<int> opened;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintFineTune *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        line = dialog->PrinterLine->text();
        opened = {dialog->WorkingTopMarginNudge, dialog->WorkingLeftMarginNudge};
        dialog->WorkingTopMarginNudge = 35;
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    form.mnuPrinterFindtuningClick();
    CurrentPrinter().setPrinterName(kQueue);
    QCOMPARE(line, QStringLiteral("Adjusting printer: QuillmarkPDF2"));
    QCOMPARE(opened, (QList<int>{20, -10}));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains("[Printer]\r\nTopMarginNudge=20\r\nLeftMarginNudge=-10\r\n"), bytes.constData());
    QVERIFY2(bytes.contains("[Printer:QuillmarkPDF2]\r\nTopMarginNudge=35\r\nLeftMarginNudge=-10\r\n"
                            "VerticalSpacing=0\r\nHorizontalSpacing=0\r\n"),
             bytes.constData());
    QCOMPARE(printOffsetsFor(kQueue), (PrintOffsets{20, -10, 0, 0}));
    GlobalPrinterOffsets.clear();
    GlobalPrintOffsets = PrintOffsets{};
}

// Print Alignment Sheet on the second queue: a preview with the queue's adjustments, Print, and
// the sheet on paper with the last label's scale where those adjustments put it.
void TestCupsPrint::alignmentCommandPrintsTheSheet() {
    AppFixture app;
    writeFile(app.folder + QStringLiteral("QMKML.ini"),
              "[Printer:QuillmarkPDF2]\r\nTopMarginNudge=120\r\nLeftMarginNudge=50\r\nVerticalSpacing=10\r\n"
              "HorizontalSpacing=5\r\n");
    TMainForm &form = app.start();
    app.newPage();  // the 30-up address sheet
    QCOMPARE(form.mnuPrintAlignmentSheet->text(), QStringLiteral("Print Ali&gnment Sheet..."));
    QVERIFY(form.mnuPrintAlignmentSheet->isEnabled());
    CurrentPrinter().setPrinterName(kQueue2);
    QString title;
    QString offsetsLine;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<TPrintPreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        title = preview->windowTitle();
        offsetsLine = preview->OffsetsLine->text();
        QTest::mouseClick(preview->PrintButton, Qt::LeftButton);
    });
    app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
    form.mnuPrintAlignmentSheet->trigger();
    CurrentPrinter().setPrinterName(kQueue);
    GlobalPrinterOffsets.clear();
    QCOMPARE(title, QStringLiteral("Alignment Sheet"));
    QVERIFY2(offsetsLine.contains(
                 QStringLiteral("top +120, left +50, vertical spacing +10, horizontal spacing +5")),
             qPrintable(offsetsLine));
    QCOMPARE(app.script.boxes.size(), 1);  // the paper question, no error
    const QString pdf = waitForJobPdf(kQueue2, jobIdIn(form.statusBar()->currentMessage()));
    QVERIFY2(!pdf.isEmpty(), qPrintable(schedulerLog()));
    m_consumed << pdf;
    checkScaleTicks(pdf, QPointF((285 + 6612) / 1200.0, (744 + 10908 + 600) / 1200.0));
}

// Setup in the print selection dialog picks the second queue: the preview then shows that
// queue's adjustments, not those of the printer the dialog opened with.
void TestCupsPrint::setupOnAnotherPrinterPreviewsItsAdjustments() {
    GlobalPrintOffsets = PrintOffsets{20, -10, 0, 0};
    GlobalPrinterOffsets = {{kQueue2, {120, 50, 10, 5}}};
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    TLabelPrintPrep d;
    d.PrintDialog1.Printer = &printer;
    d.PreviewOffsets = printOffsetsFor(kQueue);
    QString next = kQueue2;
    d.PrintDialog1.exec = [&](QWidget *, QPrinter &p) {
        p.setPrinterName(next);
        return true;
    };
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    QCOMPARE(printer.printerName(), kQueue2);
    QCOMPARE(d.PreviewOffsets, (PrintOffsets{120, 50, 10, 5}));
    next = kQueue;
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    QCOMPARE(d.PreviewOffsets, (PrintOffsets{20, -10, 0, 0}));
    GlobalPrinterOffsets.clear();
    GlobalPrintOffsets = PrintOffsets{};
}

// Queues whose defaults would move or drop labels: Letter paper with two pages per sheet, and
// fit-to-page with the page range 1. qmktool print and the program's Print give the queue's own
// paper without a paper question when the layout's agrees, one page per copy, every label's words
// inside its print rectangle.
void TestCupsPrint::queueDefaultsDoNotMoveTheLabels_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QSize>("paperPt");
    QTest::newRow("Letter, two pages per sheet") << QStringLiteral("QuillmarkLetterUp2") << kLetterPt;
    QTest::newRow("fit to page, page range 1") << QStringLiteral("QuillmarkFitRange") << kA4Pt;
}

void TestCupsPrint::queueDefaultsDoNotMoveTheLabels() {
    QFETCH(QString, queue);
    QFETCH(QSize, paperPt);
    const bool letter = paperPt == kLetterPt;
    QTemporaryDir dir;
    const QString qmk = dir.filePath(QStringLiteral("Addresses.QMK"));
    QStringList args{QStringLiteral("new"), kAddressLayout, qmk};
    for (int n = 1; n <= 30; ++n)
        args << QStringLiteral("--text") << QStringLiteral("%1=%2").arg(n).arg(address(n));
    const QString tool = QStringLiteral(QM_PROGRAM_DIR "/qmktool");
    QCOMPARE(runTool(tool, args).exitCode, 0);
    PageModel page;
    page.LoadFromFile(qmk);
    const QList<int> all = [] {
        QList<int> labels;
        for (int n = 1; n <= 30; ++n)
            labels << n;
        return labels;
    }();

    const Run run = runTool(
        tool, {QStringLiteral("print"), qmk, QStringLiteral("--printer"), queue, QStringLiteral("--copies"),
               QStringLiteral("3"), QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.err.contains(QStringLiteral("The layout is for")), !letter);
    const QString pdf = waitForJobPdf(queue, jobIdIn(run.out));
    checkJob(pdf, page.CurrentLayout(), PrintOffsets{}, all, 3, nullptr, paperPt);
    if (QTest::currentTestFailed())
        return;
    // Titled with the document's file name: the PDF printer names its file after the title.
    QVERIFY2(QFileInfo(pdf).fileName().contains(QStringLiteral("Addresses")), qPrintable(pdf));

    // The program, on the same queue.
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    for (int n = 1; n <= 30; ++n)
        form.QuillmarkPanel->LabelRichText(n)->setRtfText(RichText::fromPlainText(address(n)));
    setPrintSelectionRunner([](const PrintSelectionRequest &) {
        PrintSelectionAnswer answer;
        answer.ModalResult = kPrintSelectionResultPrint;
        answer.LabelChecked.fill(true);
        answer.Copies = 2;
        return answer;
    });
    CurrentPrinter().setPrinterName(queue);
    usePrintersOwnPaper(CurrentPrinter());
    if (!letter)
        app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
    form.mnuPrintPageClick();
    setPrintSelectionRunner(nullptr);
    CurrentPrinter().setPrinterName(kQueue);
    usePrintersOwnPaper(CurrentPrinter());
    QCOMPARE(app.script.boxes.size(), letter ? 0 : 1);
    checkJob(waitForJobPdf(queue, jobIdIn(form.statusBar()->currentMessage())), page.CurrentLayout(),
             PrintOffsets{}, all, 2, nullptr, paperPt);
}

// File > Print Setup is the print dialog: it chooses the printer, and its copy count is the one
// Labels Print starts with (and the other way round).
void TestCupsPrint::printSetupChoosesThePrinterAndCopies() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    CurrentPrinter().setPrinterName(kQueue);
    QTimer::singleShot(0, [&] {
        auto *setup = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY2(setup, "the standard print dialog is up");
        auto *printers = setup->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY2(printers, "the print dialog lists the printers");
        printers->setCurrentIndex(printers->findText(kQueue2));
        auto *copies = setup->findChild<QSpinBox *>(QStringLiteral("copies"));
        QVERIFY2(copies, "the print dialog has its copies box");
        copies->setValue(4);
        setup->accept();
    });
    form.mnuPrintSetupClick();
    const QString chosen = CurrentPrinter().printerName();
    CurrentPrinter().setPrinterName(kQueue);
    QCOMPARE(chosen, kQueue2);
    QCOMPARE(CurrentPrinter().copyCount(), 1);
    int offered = 0;
    setPrintSelectionRunner([&](const PrintSelectionRequest &request) {
        offered = request.copies;
        PrintSelectionAnswer answer;
        return answer;  // Cancel
    });
    form.mnuPrintPageClick();
    setPrintSelectionRunner(nullptr);
    QCOMPARE(offered, 4);
}

// With no scheduler to ask there is no printer: Print is greyed out and, like Print Setup, says
// why and points to Export as PDF.
void TestCupsPrint::withoutPrinterThePrintCommandsSayWhy() {
    AppFixture app;
    TMainForm &form = app.start();
    app.newPage();
    QTemporaryDir dir;
    cupsSetServer(dir.filePath(QStringLiteral("cups.sock")).toUtf8().constData());
    form.PrinterAvailable = CheckPrinterAvailable();
    form.UpdateControlStates();
    cupsSetServer(nullptr);
    QVERIFY(!form.PrinterAvailable);
    QVERIFY(!form.mnuPrintPage->isEnabled());
    for (const QString &tip : {form.mnuPrintPage->toolTip(), form.mnuPrintSetup->toolTip(),
                               form.Printbutton->toolTip(), form.mnuPrintPage->statusTip()})
        QVERIFY2(tip.contains(QStringLiteral("No printer")) && tip.contains(QStringLiteral("Export as PDF")),
                 qPrintable(tip));
    form.PrinterAvailable = CheckPrinterAvailable();
    form.UpdateControlStates();
    QVERIFY(form.PrinterAvailable);
    QCOMPARE(form.Printbutton->toolTip(), QStringLiteral("Print the page"));
}

// A queue that rejects jobs, and a scheduler that is not there (a socket nothing listens on): the
// program says why in an error message, ends the busy cursor and reports nothing sent; qmktool
// print and alignment exit 1 with the reason on standard error.
void TestCupsPrint::refusedJobIsAnError_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("schedulerStopped");
    QTest::addColumn<QString>("reason");
    QTest::newRow("queue rejecting jobs") << kRejecting << false << QStringLiteral("not accepting jobs");
    QTest::newRow("scheduler stopped") << kQueue << true << QString();
}

void TestCupsPrint::refusedJobIsAnError() {
    QFETCH(QString, queue);
    QFETCH(bool, schedulerStopped);
    QFETCH(QString, reason);
    const QString expected = QStringLiteral("The printer \"%1\" did not take the job: ").arg(queue);
    QTemporaryDir dir;
    const QString deadSocket = dir.filePath(QStringLiteral("cups.sock"));

    // The program: Print on the refusing queue.
    {
        AppFixture app;
        TMainForm &form = app.start();
        app.newPage();
        form.QuillmarkPanel->LabelRichText(1)->setRtfText(RichText::fromPlainText(address(1)));
        setPrintSelectionRunner([](const PrintSelectionRequest &) {
            PrintSelectionAnswer answer;
            answer.ModalResult = kPrintSelectionResultPrint;
            answer.LabelChecked[0] = true;
            return answer;
        });
        CurrentPrinter().setPrinterName(queue);
        app.script.answers = {IDYES};  // Letter layout, A4 queue: print anyway
        if (schedulerStopped)
            cupsSetServer(deadSocket.toUtf8().constData());
        form.mnuPrintPageClick();
        cupsSetServer(nullptr);  // back to CUPS_SERVER
        setPrintSelectionRunner(nullptr);
        CurrentPrinter().setPrinterName(kQueue);
        QVERIFY(!BusyCursorIsOn());
        QVERIFY(!form.statusBar()->currentMessage().contains(QStringLiteral("Sent")));
        QCOMPARE(app.script.boxes.size(), 2);  // the paper question, then the error
        const QString message = app.script.boxes[1].text;
        QVERIFY2(message.startsWith(expected) && message.size() > expected.size() + 3, qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // qmktool: the page and the alignment sheet.
    const QString qmk = dir.filePath(QStringLiteral("page.QMK"));
    QCOMPARE(
        runTool(QStringLiteral(QM_PROGRAM_DIR "/qmktool"),
                {QStringLiteral("new"), kAddressLayout, qmk, QStringLiteral("--text"), QStringLiteral("1=x")})
            .exitCode,
        0);
    const QString tool = QStringLiteral(QM_PROGRAM_DIR "/qmktool");
    for (const QStringList &args :
         {QStringList{QStringLiteral("print"), qmk, QStringLiteral("--printer"), queue},
          QStringList{QStringLiteral("alignment"), kAddressLayout, QStringLiteral("--printer"), queue}}) {
        QProcess process;
        if (schedulerStopped) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("CUPS_SERVER"), deadSocket);
            process.setProcessEnvironment(env);
        }
        process.start(tool, args);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 1, qPrintable(args.first() + QStringLiteral(": ") + err));
        QVERIFY2(err.contains(reason), qPrintable(err));
        QVERIFY(!process.readAllStandardOutput().contains("sent to"));
        if (!schedulerStopped)
            QVERIFY2(err.contains(expected), qPrintable(err));
    }
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
