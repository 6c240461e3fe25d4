// Printing the 30-up address sheet (a three-line address in every label): the program's part of
// a print job, from the command to the job handed to CUPS, and the same page as a PDF in memory.
// The CUPS figure needs a print queue: bench/run starts a private scheduler with a stopped PDF
// queue (jobs are accepted and held, nothing is printed) and sets CUPS_SERVER.
#include "print/PrinterJob.h"
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"

#include "TestLayouts.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void fillAddressSheet(PageModel &page) {
    const TLabelLayoutRecord layout = TestLayout::grid(3, 10)
                                          .named("Address")
                                          .label(2625, 1000)
                                          .pitch(2750, 1000)
                                          .margins(188, 500)
                                          .page(8500, 11000)
                                          .free(63, 40, 2562, 960);
    page.AddLayout(layout);
    page.ApplyLayout(layout.Description, false);
    for (int n = 1; n <= page.LabelsPerPage(); ++n)
        page.LabelStorage(n)->setRtfText(RichText::fromPlainText(
            QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n)));
    page.PrintSelection.fill(true);
}

// Print command to job handed to CUPS, texts laid out afresh for every job (as when the page
// was never shown); the first job of the process also loads the print system.
void BM_PrintToCupsQueue(benchmark::State &state) {
    const QString queue = QStringLiteral("QuillmarkPDF");
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        state.SkipWithError("no QuillmarkPDF queue (bench/run starts one when it may run cupsd)");
        return;
    }
    PageModel page;
    fillAddressSheet(page);
    QElapsedTimer first;
    first.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    bool firstJob = true;
    for (auto _ : state) {
        PageRenderer renderer;
        printOnPrinter(printer, renderer, page, 1);
        if (firstJob) {
            state.counters["first job incl. print system ms"] = double(first.nsecsElapsed()) / 1e6;
            firstJob = false;
        }
    }
}

// The same sheet with a QR code of its own under every address (target: within 1.5 times the
// text page). Codes are encoded on first use; every label's is different.
void fillQrSheet(PageModel &page) {
    fillAddressSheet(page);
    for (int n = 1; n <= page.LabelsPerPage(); ++n) {
        CodeField code;
        code.type = QStringLiteral("QR");
        code.data = QStringLiteral("https://example.org/q/%1").arg(n);
        code.scalePercent = 40;
        RichText text = page.LabelStorage(n)->RtfText();
        text.paragraphs.last().runs.append(TextRun{text.paragraphs.last().markFormat, LabelObject{code}});
        page.LabelStorage(n)->setRtfText(text);
    }
}

void BM_PdfInMemory(benchmark::State &state) {
    PageModel page;
    if (state.range(0))
        fillQrSheet(page);
    else
        fillAddressSheet(page);
    for (auto _ : state) {
        PageRenderer renderer;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        exportPdf(buffer, renderer, page, 1);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("print 30-up page to the CUPS queue, program's part (target 100 ms)",
                                 BM_PrintToCupsQueue)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("30-up page as PDF in memory, texts laid out afresh", BM_PdfInMemory)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "30-up page with a QR code in each label as PDF in memory (target 1.5 x text)", BM_PdfInMemory)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
