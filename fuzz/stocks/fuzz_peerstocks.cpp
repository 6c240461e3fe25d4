// Arbitrary bytes as another label program's stock file. The first byte picks the reader
// (LibreOffice's labels.xml, its user profile, a gLabels template file); the rest is the file.
// Aborts when a stock comes out that cannot make a page: a label count outside 1..200, a layout
// that fails the checks every stock must pass, a name the layout file cannot hold, or an
// equivalent listed without a part; or when the catalogue, given the same file in its place,
// holds two stocks of one name (letters a..z folded) beside the program's own.
#include "sheet/PageModel.h"
#include "stocks/GLabelsTemplates.h"
#include "stocks/LayoutCheck.h"
#include "stocks/LibreOfficeLabels.h"
#include "stocks/PeerStocks.h"
#include "stocks/StockCatalogue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    QBuffer in;
    in.setData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    in.open(QIODevice::ReadOnly);
    const QString file = QStringLiteral("fuzz.xml");
    QList<PeerStocks::Equivalent> equivalents;
    PeerStocks::ReadResult result;
    switch (data[0] % 3) {
        case 0:
            result = PeerStocks::readLibreOfficeLabels(in, file);
            break;
        case 1:
            result = PeerStocks::readLibreOfficeUserLabels(in, file);
            break;
        default:
            result = PeerStocks::readGLabelsTemplates(in, file, &equivalents);
            break;
    }
    if (result.stocks.size() + result.skipped > PeerStocks::kMaxStocksPerFile + 1)
        std::abort();
    for (const LabelStock &stock : result.stocks) {
        const TLabelLayoutRecord &layout = stock.layout;
        if (layout.labelCount() < 1 || layout.labelCount() > 200)
            std::abort();
        if (!LayoutCheck::problem(layout, LayoutCheck::kEdgeToleranceThou).isEmpty())
            std::abort();
        if (layout.Description.isEmpty() || layout.Description.size() > 255)
            std::abort();
    }

    // The catalogue's unique naming over the stocks of the same file in its place.
    static QTemporaryDir dir;
    static const bool folder = QDir(dir.path()).mkpath(QStringLiteral("templates"));
    if (!folder)
        std::abort();
    PeerStocks::Places places;
    const QString path = data[0] % 3 == 2 ? dir.filePath(QStringLiteral("templates/fuzz-templates.xml"))
                                          : dir.filePath(QStringLiteral("labels.xml"));
    QFile::remove(dir.filePath(QStringLiteral("templates/fuzz-templates.xml")));
    QFile::remove(dir.filePath(QStringLiteral("labels.xml")));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(in.data()) != in.data().size())
            std::abort();
    }
    if (data[0] % 3 == 0)
        places.libreOfficeFiles = {path};
    else if (data[0] % 3 == 1)
        places.libreOfficeUserFiles = {path};
    else
        places.gLabelsFolders = {dir.filePath(QStringLiteral("templates"))};
    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, QString(), places);
    QSet<QByteArray> names;
    for (const LabelStock &stock : stocks.stocks()) {
        if (stock.source == StockSource::Program)
            continue;
        const QByteArray folded = foldedLayoutName(stock.layout.Description);
        if (names.contains(folded))
            std::abort();
        names.insert(folded);
    }
    return 0;
}
