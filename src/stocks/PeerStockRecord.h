#pragma once
// What the readers of other label programs' files share: one grid of labels made into a layout
// record with the checks every stock passes, the stock's name, and the bookkeeping of a file's
// left-out sheets. Used only by the readers in this folder.

#include "stocks/PeerStocks.h"

#include <QString>
#include <cstdint>

class QXmlStreamReader;

namespace PeerStocks {

// The writable area of the shipped stocks keeps this far from the label's edges.
constexpr std::int64_t kMinSideInsetThou = 60;
constexpr std::int64_t kMinTopBottomInsetThou = 40;
// Largest length accepted before the layout checks: keeps every sum far inside 64 bits.
constexpr double kMaxReadThou = 1e7;

// One grid of labels, lengths in whole thousandths of an inch.
struct Grid {
    std::int64_t labelWidth = 0, labelHeight = 0;
    std::int64_t horizontalPitch = 0, verticalPitch = 0;
    std::int64_t left = 0, top = 0;
    std::int64_t pageWidth = 0, pageHeight = 0;
    std::int64_t insetX = kMinSideInsetThou, insetY = kMinTopBottomInsetThou;
    std::int64_t across = 0, down = 0;
};

// The record of a grid, or the reason it is left out.
QString makeRecord(const Grid &grid, TLabelLayoutRecord &r);

// "Maker product description, W x H unit, N per sheet, paper", cut in its first part to fit the
// filer's string; the label's size given in millimetres for metric paper.
QByteArray stockName(const QString &maker, const QString &product, const QString &description,
                     const TLabelLayoutRecord &layout, double widthMm, double heightMm);

// Counts a sheet left out and logs why.
void noteSkipped(ReadResult &result, const QString &file, const QString &what, const QString &reason);
// True, with the reading ended by an error, when another stock begins after a file has given
// kMaxStocksPerFile (those left out counted too).
bool full(ReadResult &result, const QString &file, QXmlStreamReader &xml);
// Keeps the XML error that ended a file early, with its line, unless an error is already noted.
void noteXmlError(ReadResult &result, const QXmlStreamReader &xml);

}  // namespace PeerStocks
