#pragma once
// gLabels' template files.

#include "stocks/PeerStocks.h"

#include <cstdint>
#include <optional>

class QIODevice;

namespace PeerStocks {

// A gLabels template file (Glabels-templates of Template elements). Templates that only name an
// equivalent ("equiv") are returned in equivalents as (brand, part, equivalent part).
struct Equivalent {
    QString brand, part, equivalentPart;
};
ReadResult readGLabelsTemplates(QIODevice &in, const QString &file, QList<Equivalent> *equivalents = nullptr);

// A gLabels length ("12.5mm", "1in", "9pt", "2pc", "1.2cm", a bare number in points) in
// thousandths of an inch, unrounded; nothing for an unknown unit, a negative or absurd value.
std::optional<double> gLabelsLengthThou(const QString &text);
// The same length times factor (1 or 2), rounded to whole thousandths half away from zero on the exact
// decimal value the file writes ("0.5075in" is 508). Nothing for what is not a plain decimal
// number with at most 18 digits and one of those units.
std::optional<std::int64_t> gLabelsRoundedThou(const QString &text, int factor = 1);

}  // namespace PeerStocks
