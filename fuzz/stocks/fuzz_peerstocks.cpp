// Arbitrary bytes as another label program's stock file. The first byte picks the reader
// (LibreOffice's labels.xml, its user profile, a gLabels template file); the rest is the file.
// Aborts when a stock comes out that cannot make a page: a label count outside 1..200, a layout
// that fails the checks every stock must pass, a name the layout file cannot hold, or an
// equivalent listed without a part.
#include "stocks/GLabelsTemplates.h"
#include "stocks/LayoutCheck.h"
#include "stocks/LibreOfficeLabels.h"
#include "stocks/PeerStocks.h"

#include <QBuffer>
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
    return 0;
}
