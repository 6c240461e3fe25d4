#pragma once
// Where each label's text lands on the printer page, as pure arithmetic of (layout, print
// offsets, printer resolution, printer physical offsets). Every conversion is an exact integer
// quotient truncated toward zero, and each print offset is added to its layout length before
// that one conversion, so a nudge smaller than a printer dot still counts once it adds up
// (T(251 + 1, 600) = 151, where T(251, 600) + T(1, 600) would give 150).
//
// Printing, the PDF export and the print preview all take their rectangles from here.

#include "platform/PrintOffsets.h"
#include "sheet/LayoutRecord.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

// A print rectangle in printer dots relative to the canvas origin (the printable area's
// top-left corner), as edges: the text is painted from (Left, Top) into a box
// Right - Left + 1 wide and Bottom - Top + 1 high.
struct PrintRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int width() const { return Right - Left + 1; }
    int height() const { return Bottom - Top + 1; }
    QRect toQRect() const { return QRect(Left, Top, width(), height()); }
    bool operator==(const PrintRect &) const = default;
};

namespace PrintGeometry {

// Results are clamped to ±kCoordinateLimit so that no layout or offset read from a file can
// overflow the sums below (2^24 dots are 14000 inches at 1200 dpi).
constexpr int kCoordinateLimit = 1 << 24;

// v thousandths of an inch at dpi dots per inch: trunc(v × dpi / 1000).
int T(std::int64_t thou, int dpi);

// Where each label's top-left corner lands, in dots relative to the canvas origin, by the rule
// that places the print rectangles (which are these corners plus the converted free area).
// Index = label number - 1; at most maxLabels entries.
std::vector<QPoint> DetermineLabelOrigins(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                          int dpiX, int dpiY, QPoint physicalOffset, int maxLabels = 200);

// The print rectangle of every label of the layout, index = label number - 1 (row by row, left
// to right), NumberAcross × NumberDown entries but never more than maxLabels. physicalOffset is
// the printable area's distance from the paper's top-left corner in dots; it is subtracted so
// that the rectangles are canvas coordinates. The bottom reaches dpiY div 10 below the
// converted free bottom.
std::vector<PrintRect> DeterminePrintRectangles(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                                int dpiX, int dpiY, QPoint physicalOffset,
                                                int maxLabels = 200);

}  // namespace PrintGeometry
