/*
 * Turns a label layout, print offsets, printer resolution and physical offsets into per-label
 * positions in printer dots. Both public functions share one placement loop, so origins and print
 * rectangles follow the same row, column and gutter rules and differ only in what they add to each
 * corner.
 */
#include "sheet/PrintGeometry.h"

#include "richtext/LabelFit.h"

#include <algorithm>

namespace PrintGeometry {
namespace {

// Clamping in 64 bits before narrowing means the int conversion never drops high bits.
int clampCoordinate(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

// Layout fields and offsets are 32-bit and resolutions small, so every product fits in 64 bits;
// C++ integer division truncates toward zero, as the conversion requires.
int T(std::int64_t thou, int dpi) {
    // For example, T(1500, 600) = 900000 / 1000 = 900, and T(-1, 600) = -600 / 1000 = 0.
    return clampCoordinate(thou * dpi / 1000);
}

namespace {

// Calls place(x, y) with every label's top-left corner in dots, unclamped, in label order.
template <typename Place>
void placeLabels(const TLabelLayoutRecord &layout, const PrintOffsets &offsets, int dpiX, int dpiY,
                 QPoint physicalOffset, int maxLabels, Place place) {
    // A negative maxLabels counts as 0, so nothing is placed.
    const std::int64_t count = std::min<std::int64_t>(layout.labelCount(), std::max(maxLabels, 0));
    if (count <= 0)
        return;
    // Each step is converted once, so every column moves by the same whole number of dots and
    // rounding does not pile up across the sheet.
    const std::int64_t columnStep = T(std::int64_t(layout.HorizontalPitch) + offsets.HorizontalSpacing, dpiX);
    const std::int64_t rowStep = T(std::int64_t(layout.VerticalPitch) + offsets.VerticalSpacing, dpiY);
    const std::int64_t firstLeft = T(std::int64_t(layout.LeftMargin) + offsets.LeftMarginNudge, dpiX);
    const std::int64_t firstTop = T(std::int64_t(layout.TopMargin) + offsets.TopMarginNudge, dpiY);
    const int gapX = T(layout.HorizontalGutter, dpiX);
    const int gapY = T(layout.VerticalGutter, dpiY);
    // With one column (or row) the half is 0, so the single column gets the gutter.
    const int halfAcross = layout.NumberAcross / 2;
    const int halfDown = layout.NumberDown / 2;
    std::int64_t placed = 0;
    for (int r = 0; r < layout.NumberDown && placed < count; ++r) {
        // The count check stops placement partway through a row.
        for (int c = 0; c < layout.NumberAcross && placed < count; ++c, ++placed) {
            std::int64_t x = c * columnStep + firstLeft - physicalOffset.x();
            // Columns from index halfAcross onward get the gutter: with 4 across, columns 2 and 3
            // shift; with 3 across, columns 1 and 2 do.
            if (c + 1 > halfAcross && gapX > 0)
                x += gapX;
            std::int64_t y = r * rowStep + firstTop - physicalOffset.y();
            if (r + 1 > halfDown && gapY > 0)
                y += gapY;
            place(x, y);
        }
    }
}

}  // namespace

std::vector<QPoint> DetermineLabelOrigins(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                          int dpiX, int dpiY, QPoint physicalOffset, int maxLabels) {
    std::vector<QPoint> origins;
    placeLabels(layout, offsets, dpiX, dpiY, physicalOffset, maxLabels, [&](std::int64_t x, std::int64_t y) {
        // Each coordinate is clamped on its own, so a far corner is pinned to the limit.
        origins.emplace_back(clampCoordinate(x), clampCoordinate(y));
    });
    return origins;
}

std::vector<PrintRect> DeterminePrintRectangles(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                                int dpiX, int dpiY, QPoint physicalOffset, int maxLabels) {
    const int freeLeft = T(layout.FreeLeft, dpiX);
    const int freeTop = T(layout.FreeTop, dpiY);
    const int freeRight = T(layout.FreeRight, dpiX);
    const int freeBottom = T(layout.FreeBottom, dpiY);
    // The overhang is taken from dpiY directly rather than through T, and only the bottom edge
    // gets it.
    const int overhang = dpiY * kPrintOverhangThou / 1000;
    std::vector<PrintRect> rects;
    placeLabels(layout, offsets, dpiX, dpiY, physicalOffset, maxLabels, [&](std::int64_t x, std::int64_t y) {
        // The free-area edges are added in 64 bits before clamping, so a corner near the limit
        // cannot overflow.
        rects.push_back(PrintRect{clampCoordinate(x + freeLeft), clampCoordinate(y + freeTop),
                                  clampCoordinate(x + freeRight),
                                  clampCoordinate(y + freeBottom + std::int64_t(overhang))});
    });
    return rects;
}

}  // namespace PrintGeometry
