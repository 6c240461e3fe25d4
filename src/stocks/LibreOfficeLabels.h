#pragma once
// LibreOffice's label list: the labels.xml it ships and the user's own labels in its
// configuration.

#include "stocks/PeerStocks.h"

#include <cstdint>

class QIODevice;

namespace PeerStocks {

// LibreOffice's labels.xml: manufacturer elements of label elements with a name and a measure
// "C/S;hDist;vDist;width;height;left;upper;cols;rows;pageWidth;pageHeight" (1/100 mm).
ReadResult readLibreOfficeLabels(QIODevice &in, const QString &file);
// The user's own labels in LibreOffice's registrymodifications.xcu (Office.Labels items).
ReadResult readLibreOfficeUserLabels(QIODevice &in, const QString &file);
// Hundredths of a millimetre in thousandths of an inch, rounded to nearest, halves away from 0.
std::int64_t hundredthsMmToThou(std::int64_t hundredthsMm);

}  // namespace PeerStocks
