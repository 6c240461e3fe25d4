#include "print/Miniature.h"

#include "sheet/PageGeometry.h"

#include <algorithm>
#include <cmath>

namespace Miniature {
namespace {

constexpr int kFifthInchDivisor = 5000;

int clampCoordinate(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, -PageGeometry::kCoordinateLimit, PageGeometry::kCoordinateLimit));
}

int usablePpi(int ppi) {
    return ppi > 0 ? ppi : PageGeometry::kFallbackPixelsPerInch;
}

// Windows' rule: left and top inside, right and bottom outside; a rectangle turned inside out
// (a negative label size) contains nothing.
bool containsPoint(const QRect &rect, QPoint point) {
    return rect.x() <= point.x() && point.x() < rect.x() + rect.width() && rect.y() <= point.y() &&
           point.y() < rect.y() + rect.height();
}

}  // namespace

int S(std::int64_t thou, int ppi) {
    // Lengths are 32-bit and resolutions small: the product fits in 64 bits, and C++ division
    // truncates toward zero.
    return clampCoordinate(thou * usablePpi(ppi) / kFifthInchDivisor);
}

int S(double thou, int ppi) {
    if (!std::isfinite(thou))
        return 0;
    // For a whole number of thousandths the quotient is exact or at least 1/5000 away from the
    // next integer, far beyond a double's error at these magnitudes: truncation matches S above.
    const double scaled = std::trunc(thou * usablePpi(ppi) / kFifthInchDivisor);
    return int(std::clamp<double>(scaled, -PageGeometry::kCoordinateLimit, PageGeometry::kCoordinateLimit));
}

int Sheet::labelCount() const {
    if (NumberAcross <= 0 || NumberDown <= 0)
        return 0;
    return int(std::min<std::int64_t>(std::int64_t(NumberAcross) * NumberDown, kMaxLabels));
}

LabelRectTable DetermineRectangles(const Sheet &sheet, int ppi) {
    LabelRectTable rects{};
    const int count = sheet.labelCount();
    const int left = S(std::int64_t(sheet.LeftMargin), ppi) + kPageOffset;
    const int top = S(std::int64_t(sheet.TopMargin), ppi) + kPageOffset;
    const std::int64_t columnStep = S(std::int64_t(sheet.HorizontalPitch), ppi);
    const std::int64_t rowStep = S(std::int64_t(sheet.VerticalPitch), ppi);
    const int gutterX = sheet.HorizontalGutter > 0 ? S(sheet.HorizontalGutter, ppi) : 0;
    const int gutterY = sheet.VerticalGutter > 0 ? S(sheet.VerticalGutter, ppi) : 0;
    const int width = S(std::int64_t(sheet.LabelWidth), ppi);
    const int height = S(std::int64_t(sheet.LabelHeight), ppi);
    for (int index = 0; index < count; ++index) {
        const int r = index / sheet.NumberAcross;
        const int c = index % sheet.NumberAcross;
        std::int64_t x = left + c * columnStep;
        if (c + 1 > sheet.NumberAcross / 2)
            x += gutterX;
        std::int64_t y = top + r * rowStep;
        if (r + 1 > sheet.NumberDown / 2)
            y += gutterY;
        rects[index] = PageGeometry::fromEdges(clampCoordinate(x), clampCoordinate(y),
                                               clampCoordinate(x + width), clampCoordinate(y + height));
    }
    return rects;
}

QRect pageOutline(const Sheet &sheet, int ppi) {
    return PageGeometry::fromEdges(kPageOffset, kPageOffset,
                                   S(std::int64_t(sheet.PageWidth), ppi) + kPageOffset,
                                   S(std::int64_t(sheet.PageHeight), ppi) + kPageOffset);
}

QList<int> labelsAt(const Sheet &sheet, const LabelRectTable &rects, QPoint point) {
    QList<int> hits;
    const int count = sheet.labelCount();
    for (int rowStart = 0; rowStart < count; rowStart += sheet.NumberAcross) {
        const int rowEnd = std::min(rowStart + sheet.NumberAcross, count);
        for (int index = rowStart; index < rowEnd; ++index) {
            if (containsPoint(rects[index], point)) {
                hits.append(index);
                break;
            }
        }
    }
    return hits;
}

}  // namespace Miniature
