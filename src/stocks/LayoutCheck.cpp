/*
 * Judges whether a layout record makes a usable page and names its paper. problem() runs its
 * checks in a fixed order and returns the sentence for the first one that fails. paperSizeCode()
 * maps a page size in thousandths to a paper code, and paperName() turns that code back into
 * words, falling back to the page's own size. The three share no state, and the tolerance given to
 * problem() only loosens the two page-edge checks.
 */
#include "stocks/LayoutCheck.h"

#include "sheet/PageModel.h"

#include <algorithm>
#include <cstdint>

namespace LayoutCheck {

QString problem(const TLabelLayoutRecord &l, int toleranceThou) {
    if (l.NumberAcross < 1 || l.NumberDown < 1)
        return QStringLiteral("There must be at least one label across and one down.");
    // The count is checked before any length, so an oversized grid is reported by its number of
    // labels rather than by its edges.
    if (l.labelCount() > PageModel::kMaxLabels)
        return QStringLiteral("A page holds at most %1 labels; this layout has %2.")
            .arg(PageModel::kMaxLabels)
            .arg(l.labelCount());
    if (l.PageWidth <= 0 || l.PageHeight <= 0 || l.PageWidth > kMaxLengthThou ||
        l.PageHeight > kMaxLengthThou)
        return QStringLiteral("The page must be wider and taller than 0 and at most 100 inches.");
    if (l.LabelWidth <= 0 || l.LabelHeight <= 0)
        return QStringLiteral("The labels need a width and a height.");
    // Every length is bounded before the pitch comparisons and edge sums below use it; a pitch,
    // margin or gutter of exactly 0 passes.
    for (std::int32_t length : {l.LabelWidth, l.LabelHeight, l.HorizontalPitch, l.VerticalPitch, l.LeftMargin,
                                l.TopMargin, l.HorizontalGutter, l.VerticalGutter})
        if (length < 0 || length > kMaxLengthThou)
            return QStringLiteral("Margins, pitches and gutters must lie between 0 and 100 inches.");
    // Labels can only collide when there is a second column, so a single column may have any
    // pitch, 0 included.
    if (l.NumberAcross > 1 && l.HorizontalPitch < l.LabelWidth)
        return QStringLiteral("The labels overlap: the horizontal pitch is smaller than the label width.");
    if (l.NumberDown > 1 && l.VerticalPitch < l.LabelHeight)
        return QStringLiteral("The labels overlap: the vertical pitch is smaller than the label height.");
    // The last column and row carry the gutter whenever it is above 0 (the page's own rule).
    const std::int64_t right = std::int64_t(l.LeftMargin) +
                               std::int64_t(l.NumberAcross - 1) * l.HorizontalPitch +
                               std::max(l.HorizontalGutter, 0) + l.LabelWidth;
    const std::int64_t bottom = std::int64_t(l.TopMargin) + std::int64_t(l.NumberDown - 1) * l.VerticalPitch +
                                std::max(l.VerticalGutter, 0) + l.LabelHeight;
    // The sums are 64-bit so that large counts times large pitches cannot wrap. Example: 3 across
    // at pitch 2750 with width 2625, left margin 188 and no gutter gives right = 188 + 2·2750 + 0
    // + 2625 = 8313, inside an 8500-wide page. With a tolerance of 20, a right of up to 8520 still
    // passes.
    if (right > std::int64_t(l.PageWidth) + toleranceThou)
        return QStringLiteral("The labels reach past the right edge of the page.");
    if (bottom > std::int64_t(l.PageHeight) + toleranceThou)
        return QStringLiteral("The labels reach past the bottom edge of the page.");
    // The writable area must have a positive size within the label: 0 ≤ FreeLeft < FreeRight ≤
    // LabelWidth, and the same for top and bottom.
    if (l.FreeLeft < 0 || l.FreeTop < 0 || l.FreeRight > l.LabelWidth || l.FreeBottom > l.LabelHeight ||
        l.FreeRight <= l.FreeLeft || l.FreeBottom <= l.FreeTop)
        return QStringLiteral("The writable area must lie inside the label.");
    // An empty string means every check passed.
    return QString();
}

int paperSizeCode(std::int64_t w, std::int64_t h) {
    constexpr std::int64_t kTolerance = 10;
    // Both differences are tested rather than an absolute value; for example, 8268 against 8260
    // differs by 8 and counts as near.
    auto near = [](std::int64_t a, std::int64_t b) { return a - b <= kTolerance && b - a <= kTolerance; };
    struct Paper {
        std::int64_t width, height;
        int portrait, landscape;
    };
    // Letter is 8.5 x 11 in; A4 is 210 x 297 mm.
    for (const Paper &paper : {Paper{8500, 11000, 0, 2}, Paper{8268, 11693, 1, 3}}) {
        // The upright size is tried before the turned one. A page of 8275 x 11700 is within 10 of
        // A4 on both sides and gives 1; the same page as 11700 x 8275 gives 3.
        if (near(w, paper.width) && near(h, paper.height))
            return paper.portrait;
        if (near(w, paper.height) && near(h, paper.width))
            return paper.landscape;
    }
    // Any other size gets -1, and the record keeps its own width and height.
    return -1;
}

QString paperName(const TLabelLayoutRecord &layout) {
    switch (layout.PaperSize) {
        case 0:
            return QStringLiteral("Letter");
        case 1:
            return QStringLiteral("A4");
        case 2:
            return QStringLiteral("Letter Landscape");
        case 3:
            return QStringLiteral("A4 Landscape");
        default:
            // Any other code, -1 included, shows the page's own size in inches, with 'g' dropping
            // trailing zeros: 4000 x 6000 thousandths reads "4 x 6 in".
            return QStringLiteral("%1 x %2 in")
                .arg(QString::number(layout.PageWidth / 1000.0, 'g', 6),
                     QString::number(layout.PageHeight / 1000.0, 'g', 6));
    }
}

}  // namespace LayoutCheck
