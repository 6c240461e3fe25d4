// Other label programs' stocks: reading their full lists when Select Layout first opens (target
// under 30 ms for both), and the search over 4,000 stocks at each keystroke (target under 5 ms),
// in the model and in the dialog's list.
//
// The installed lists are read where this machine has them (LibreOffice's labels.xml, gLabels'
// templates); BM_ReadGeneratedPeers reads lists of the same size written here, so the figure
// exists on a machine without either program.
#include "sheet/PageModel.h"
#include "sheet/QMKpanel.h"
#include "sheet/Slayout.h"
#include "stocks/PeerStocks.h"
#include "stocks/StockCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About as many as each of the two programs lists.
constexpr int kGeneratedStocks = 2000;
// What the search is timed over.
constexpr int kSearchedStocks = 4000;

// A labels.xml and a gLabels template file of `count` sheets each.
PeerStocks::Places generatedPlaces(const QTemporaryDir &dir, int count = kGeneratedStocks) {
    QByteArray lo = "<?xml version='1.0' encoding='UTF-8'?>\n<manufacturers>\n";
    QByteArray gl = "<?xml version=\"1.0\"?>\n<Glabels-templates>\n";
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0)
            lo += (i ? "</manufacturer>\n" : "") + QByteArray("<manufacturer name=\"Maker ") +
                  QByteArray::number(i / 100) + "\">\n";
        const QByteArray width = QByteArray::number(5000 + i % 1500);
        lo += "<label id=\"L" + QByteArray::number(i) + "\"><name>P" + QByteArray::number(10000 + i) +
              " Address</name><measure>S;6604;3810;" + width +
              ";3810;720;1515;3;7;21000;29700</measure></label>\n";
        gl += "<Template brand=\"Brand" + QByteArray::number(i % 40) + "\" part=\"T" + QByteArray::number(i) +
              "\" size=\"A4\" _description=\"Labels\"><Meta category=\"label\"/><Label-rectangle id=\"0\" "
              "width=\"" +
              QByteArray::number(50 + i % 13) +
              "mm\" height=\"38.1mm\" round=\"2mm\"><Markup-margin size=\"1mm\"/>"
              "<Layout nx=\"3\" ny=\"7\" x0=\"7.2mm\" y0=\"15.15mm\" dx=\"66.04mm\" "
              "dy=\"38.1mm\"/></Label-rectangle>"
              "</Template>\n";
    }
    lo += "</manufacturer>\n</manufacturers>\n";
    gl += "</Glabels-templates>\n";
    QDir().mkpath(dir.filePath(QStringLiteral("templates")));
    QFile loFile(dir.filePath(QStringLiteral("labels.xml")));
    QFile glFile(dir.filePath(QStringLiteral("templates/generated-templates.xml")));
    if (!loFile.open(QIODevice::WriteOnly) || loFile.write(lo) != lo.size() ||
        !glFile.open(QIODevice::WriteOnly) || glFile.write(gl) != gl.size())
        return {};
    return PeerStocks::Places{
        {dir.filePath(QStringLiteral("labels.xml"))}, {}, {dir.filePath(QStringLiteral("templates"))}};
}

void readPeers(benchmark::State &state, const PeerStocks::Places &places) {
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<LabelStock> stocks = PeerStocks::readAll(places);
        // Kept through the const overload: the "+m,r" one of this benchmark library loses the
        // variable's value with GCC 12.
        benchmark::DoNotOptimize(stocks.constData());
        count = stocks.size();
    }
    if (count == 0)
        state.SkipWithError("no stocks found");
    state.counters["stocks"] = double(count);
}

// The catalogue a person searches: the installed stocks, topped up to 4,000 with generated ones.
const StockCatalogue &searchedCatalogue() {
    static QTemporaryDir dir;
    static StockCatalogue stocks = [] {
        PeerStocks::Places places = PeerStocks::defaultPlaces();
        const int installed = int(PeerStocks::readAll(places).size());
        if (installed < kSearchedStocks) {
            const PeerStocks::Places more = generatedPlaces(dir, (kSearchedStocks - installed + 1) / 2);
            places.libreOfficeFiles += more.libreOfficeFiles;
            places.gLabelsFolders += more.gLabelsFolders;
        }
        StockCatalogue catalogue;
        PageModel page;
        catalogue.load(page, QString(), places);
        return catalogue;
    }();
    return stocks;
}

// What a person types, one keystroke at a time.
const QStringList &keystrokes() {
    static const QStringList typed = [] {
        QStringList prefixes;
        for (const QString &query :
             {QStringLiteral("avery 63.5"), QStringLiteral("2 x 4"), QStringLiteral("l7160")})
            for (qsizetype n = 1; n <= query.size(); ++n)
                prefixes.append(query.left(n));
        return prefixes;
    }();
    return typed;
}

}  // namespace

static void BM_ReadInstalledPeers(benchmark::State &state) {
    readPeers(state, PeerStocks::defaultPlaces());
}
BENCHMARK(BM_ReadInstalledPeers)->Unit(benchmark::kMillisecond);
// The same with the CPU time of both workers added up: on a machine of two idle cores the wait
// is about half of it.
BENCHMARK(BM_ReadInstalledPeers)
    ->Name("BM_ReadInstalledPeers/both_workers_cpu")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

static void BM_ReadGeneratedPeers(benchmark::State &state) {
    QTemporaryDir dir;
    readPeers(state, generatedPlaces(dir));
}
BENCHMARK(BM_ReadGeneratedPeers)->Unit(benchmark::kMillisecond);

// The search alone, per keystroke (the time is the mean over the typed prefixes).
static void BM_SearchKeystroke(benchmark::State &state) {
    const StockCatalogue &stocks = searchedCatalogue();
    const QStringList &typed = keystrokes();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stocks.search(typed[i++ % typed.size()]).size());
    }
    state.counters["stocks"] = double(stocks.stocks().size());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

// Select Layout's filter field over the same stocks: search, then showing and hiding list rows
// and the description of the entry selected.
static void BM_DialogFilterKeystroke(benchmark::State &state) {
    TQMKPagePanel panel;
    for (const LabelStock &stock : searchedCatalogue().stocks())
        panel.AddLayout(stock.layout);
    TSelectLayout dialog;
    dialog.PagePanel = &panel;
    dialog.fillLayoutList();
    dialog.LayoutList->setCurrentRow(0);
    dialog.show();
    QApplication::processEvents();
    const QStringList &typed = keystrokes();
    qsizetype i = 0;
    for (auto _ : state) {
        dialog.LayoutFilter->setText(typed[i++ % typed.size()]);
        QApplication::processEvents();
    }
    state.counters["stocks"] = double(dialog.LayoutList->count());
}
BENCHMARK(BM_DialogFilterKeystroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
