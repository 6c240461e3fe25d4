// The Symbol Selector's creation, which reads every installed font's character map, as the
// first use of the "Insert a Symbol" button meets it: created and shown over a window that is
// already up (so Qt's own font list is loaded, as in the running program).

#include "platform/Identity.h"
#include "platform/SymbolFonts.h"
#include "symbols/getsym.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace {

void createAndShow(TGetSymbol &picker) {
    picker.show();
    QApplication::processEvents();
    picker.hide();
}

// The first creation in the process: the font scan it triggers is the one a user waits for.
void BM_FirstPicker(benchmark::State &state) {
    for (auto _ : state) {
        TGetSymbol picker;
        createAndShow(picker);
        state.counters["fonts"] = picker.SymbolSets->count();
    }
}

// Later runs scan the fonts again each time, to see the figure beyond one sample.
void BM_PickerWithFreshScan(benchmark::State &state) {
    for (auto _ : state) {
        TGetSymbol picker(scanSymbolFontFamilies(), nullptr);
        createAndShow(picker);
    }
}

void BM_FontScan(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(scanSymbolFontFamilies());
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetApplicationIdentity();
    QLabel window(QStringLiteral("The program's window"));
    window.show();
    QApplication::processEvents();
    benchmark::RegisterBenchmark(
        "first Symbol Selector created and shown, font scan included (target 100 ms)", BM_FirstPicker)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Symbol Selector created and shown with a fresh font scan (target 100 ms)",
                                 BM_PickerWithFreshScan)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("symbol font scan alone", BM_FontScan)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
