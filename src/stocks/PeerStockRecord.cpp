#include "stocks/PeerStockRecord.h"

#include "platform/Log.h"
#include "sheet/RollLabel.h"
#include "stocks/LayoutCheck.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace PeerStocks {
namespace {

// Longest name in bytes: the filer writes a name as a string of up to 255 bytes.
constexpr qsizetype kMaxNameBytes = 200;

QString trimmedNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// "63.5 x 38.1 mm" on metric paper, "2.625 x 1 in" on Letter paper.
QString sizeText(const TLabelLayoutRecord &layout, double widthMm, double heightMm) {
    if (layout.PaperSize == 0 || layout.PaperSize == 2)
        return QStringLiteral("%1 x %2 in")
            .arg(trimmedNumber(layout.LabelWidth / 1000.0, 3), trimmedNumber(layout.LabelHeight / 1000.0, 3));
    return QStringLiteral("%1 x %2 mm").arg(trimmedNumber(widthMm, 2), trimmedNumber(heightMm, 2));
}

}  // namespace

// The record of a grid, or the reason it is left out.
QString makeRecord(const Grid &grid, TLabelLayoutRecord &r) {
    if (grid.across < 1 || grid.down < 1 || grid.across * grid.down > 200)
        return QStringLiteral("%1 x %2 labels").arg(grid.across).arg(grid.down);
    for (std::int64_t length :
         {grid.labelWidth, grid.labelHeight, grid.horizontalPitch, grid.verticalPitch, grid.left, grid.top,
          grid.pageWidth, grid.pageHeight, grid.insetX, grid.insetY})
        if (length < 0 || length > LayoutCheck::kMaxLengthThou)
            return QStringLiteral("a length out of range");
    r.LabelWidth = std::int32_t(grid.labelWidth);
    r.LabelHeight = std::int32_t(grid.labelHeight);
    // A single column or row has no pitch of its own in some files: the label's size serves.
    r.HorizontalPitch =
        std::int32_t(grid.across == 1 && grid.horizontalPitch == 0 ? grid.labelWidth : grid.horizontalPitch);
    r.VerticalPitch =
        std::int32_t(grid.down == 1 && grid.verticalPitch == 0 ? grid.labelHeight : grid.verticalPitch);
    r.LeftMargin = std::int32_t(grid.left);
    r.TopMargin = std::int32_t(grid.top);
    r.PageWidth = std::int32_t(grid.pageWidth);
    r.PageHeight = std::int32_t(grid.pageHeight);
    r.PaperSize = LayoutCheck::paperSizeCode(grid.pageWidth, grid.pageHeight);
    r.FreeLeft = std::int32_t(grid.insetX);
    r.FreeRight = std::int32_t(grid.labelWidth - grid.insetX);
    r.FreeTop = std::int32_t(grid.insetY);
    r.FreeBottom = std::int32_t(grid.labelHeight - grid.insetY);
    r.NumberAcross = std::int32_t(grid.across);
    r.NumberDown = std::int32_t(grid.down);
    const QString problem = LayoutCheck::problem(r, LayoutCheck::kEdgeToleranceThou);
    // Other programs describe a roll label as their printer feeds it, narrow side first;
    // addresses are written along it.
    if (problem.isEmpty())
        r = RollLabel::longSideAcross(r);
    return problem;
}

QByteArray stockName(const QString &maker, const QString &product, const QString &description,
                     const TLabelLayoutRecord &layout, double widthMm, double heightMm) {
    // The size in the name reads as the label is laid out, turned or not.
    if ((layout.LabelWidth > layout.LabelHeight) != (widthMm > heightMm))
        std::swap(widthMm, heightMm);
    QStringList words;
    for (const QString &word : {maker, product, description})
        if (!word.trimmed().isEmpty())
            words.append(word.simplified());
    QString head = words.join(u' ');
    const QString tail = QStringLiteral(", %1, %2 per sheet, %3")
                             .arg(sizeText(layout, widthMm, heightMm))
                             .arg(layout.labelCount())
                             .arg(LayoutCheck::paperName(layout));
    QByteArray name = TLabelLayoutRecord::encodeName(head + tail);
    while (name.size() > kMaxNameBytes && !head.isEmpty()) {
        head.chop(std::max<qsizetype>(1, (name.size() - kMaxNameBytes)));
        name = TLabelLayoutRecord::encodeName(head.trimmed() + tail);
    }
    return name;
}

void noteSkipped(ReadResult &result, const QString &file, const QString &what, const QString &reason) {
    ++result.skipped;
    qCDebug(lcReaders) << file << "left out" << what << ':' << reason;
}

bool full(ReadResult &result, const QString &file, QXmlStreamReader &xml) {
    if (result.stocks.size() + result.skipped < kMaxStocksPerFile)
        return false;
    result.error = QStringLiteral("more than %1 stocks").arg(kMaxStocksPerFile);
    qCInfo(lcReaders) << file << "stopped reading after" << kMaxStocksPerFile << "stocks";
    xml.raiseError(result.error);
    return true;
}

void noteXmlError(ReadResult &result, const QXmlStreamReader &xml) {
    if (xml.hasError() && result.error.isEmpty())
        result.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
}

}  // namespace PeerStocks
