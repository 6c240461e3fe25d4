#pragma once
// Readable colours whatever the desktop's palette: the contrast ratio of two colours as the web
// accessibility guidelines define it (1 for equal colours, 21 for black on white), and a colour of
// the wanted hue made light or dark enough to be read on a given background.

#include <QColor>
#include <QPalette>

namespace Contrast {

// Text must reach this ratio against its background to be read comfortably (WCAG AA).
constexpr double kReadableRatio = 4.5;

// Relative luminance, 0 (black) to 1 (white), of an sRGB colour; alpha is ignored.
double luminance(const QColor &color);

// (lighter + 0.05) / (darker + 0.05), in 1..21.
double ratio(const QColor &a, const QColor &b);

// `wanted` itself when it already reads on `background`; otherwise the same hue, lightened on a
// dark background or darkened on a light one, just far enough to reach kReadableRatio (black or
// white at the end of the road).
QColor readableOn(const QColor &wanted, const QColor &background);

// A caption bar in the palette's selection colours (window text on window ground): the
// highlighted text on the highlight, the highlight darkened or lightened as far as the text
// needs (a common light scheme's white on mid blue reads at only 3.7:1).
QPalette highlightBar(QPalette palette);

}  // namespace Contrast
