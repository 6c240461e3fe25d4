// End to end on a real CUPS queue with a PDF printer (started by tests/print/cups-pdf-queue.sh,
// reached through CUPS_SERVER): the program's print command and `qmktool print` hand a job to
// CUPS, and the PDF that arrives in ~/PDF has one page per copy with each chosen label's words
// inside its print rectangle on the paper, moved by the print offsets as far as they say.
//
// The PDF printer passes the job through Ghostscript, after which the extracted characters can
// come out as other glyphs while their boxes stay where they were drawn: positions and counts
// are compared here, not text.
#include "AppFixture.h"
#include "PdfWords.h"

#include "platform/PrintOffsets.h"
#include "print/CurrentPrinter.h"
#include "print/PrintSelection.h"
#include "print/PrinterAvailability.h"
#include "print/PrinterJob.h"
#include "richtext/RichText.h"
#include "sheet/PagePrinting.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>

namespace {

const QString kQueue = QStringLiteral("QuillmarkPDF");
constexpr int kJobTimeoutMs = 90000;

QString address(int n) {
    return QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n);
}

QString outputFolder() {
    return QDir::home().filePath(QStringLiteral("PDF"));
}

// Every PDF in the output folder with its modification time: the PDF printer names its files
// after the job number, which starts again with each scheduler, so a job's file may replace one
// of an earlier run.
using PdfFiles = QMap<QString, QDateTime>;

PdfFiles pdfsNow() {
    PdfFiles files;
    for (QDirIterator it(outputFolder(), {QStringLiteral("*.pdf")}, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        files.insert(path, QFileInfo(path).lastModified());
    }
    return files;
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

// Waits until the queue is empty and the job's PDF, new or rewritten since `before`, has arrived.
QString waitForPdf(const PdfFiles &before) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kJobTimeoutMs) {
        if (lpstat({QStringLiteral("-o"), kQueue}).trimmed().isEmpty()) {
            QStringList arrived;
            const PdfFiles now = pdfsNow();
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (!before.contains(it.key()) || before.value(it.key()) != it.value())
                    arrived << it.key();
            if (arrived.size() == 1)
                return arrived.first();
        }
        QThread::msleep(200);
    }
    return {};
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

}  // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void printCommandLandsInTheLabels();
    void qmktoolPrintMovesTextByTheOffsets();

private:
    // Checks one arrived job: pages, and every chosen label's nine words inside its print
    // rectangle on paper (layout at dpi with the offsets, physical offsets 0: paper positions).
    void checkJob(const QString &pdfPath, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                  const QList<int> &labels, int copies, PdfText *read = nullptr);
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
                             const PrintOffsets &offsets, const QList<int> &labels, int copies,
                             PdfText *read) {
    QVERIFY2(!pdfPath.isEmpty(),
             qPrintable(QStringLiteral("no PDF arrived in %1 within %2 s; scheduler log:\n%3")
                            .arg(outputFolder())
                            .arg(kJobTimeoutMs / 1000)
                            .arg(schedulerLog())));
    m_consumed << pdfPath;
    const PdfText pdf = readPdfWords(pdfPath);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), copies);
    // The queue's paper stays what it is (A4) whatever the layout's.
    QCOMPARE(pdf.pages[0].toSize(), QSize(595, 842));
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
    const PdfFiles before = pdfsNow();

    form.mnuPrintPageClick();

    setPrintSelectionRunner(nullptr);
    GlobalPrintOffsets = PrintOffsets{};
    QCOMPARE(app.script.boxes.size(), 1);
    QVERIFY(app.script.boxes[0].text.startsWith(
        QStringLiteral("The layout is for Letter Portrait paper, the printer "
                       "is set to A4 Portrait.")));
    QVERIFY(!BusyCursorIsOn());
    checkJob(waitForPdf(before), panel.page().CurrentLayout(), PrintOffsets{40, -30, 6, 9}, chosen, 3);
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
        const PdfFiles before = pdfsNow();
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
        QVERIFY2(print.exitCode() == 0, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral(
                     "The layout is for Letter Portrait paper, the printer is set to A4 Portrait.")),
                 qPrintable(err));
        const PrintOffsets offsets = withNudge ? PrintOffsets{100, 50, 10, 5} : PrintOffsets{};
        checkJob(waitForPdf(before), layout, offsets, chosen, 2, withNudge ? &nudged : &plain);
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

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
