#pragma once
// The print selection dialog's miniature of the page, as arithmetic: one fifth of actual size,
// S(v) = trunc(v × pixels per inch / 5000), the page drawn from (10, 10) of the picture. Pure
// functions, so the rules are tested without a window.
//
// Rectangles hold Windows edges as (left, top, right - left, bottom - top): right and bottom lie
// outside the label (see PageGeometry::fromEdges).

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>

namespace Miniature {

// Room for this many labels; a page holds at most 200.
constexpr int kMaxLabels = 501;
// Where the page's top left corner lies in the picture.
constexpr int kPageOffset = 10;
// Largest side the picture may ask for, so a page size read from a damaged file cannot make
// the dialog allocate without bound.
constexpr int kMaxSide = 8192;

// v thousandths of an inch in miniature pixels, truncated toward zero (negative too).
int S(std::int64_t thou, int ppi);
// The same for a length given as floating point (the gutters), truncated toward zero.
int S(double thou, int ppi);

// What the miniature is drawn from: the layout's lengths in thousandths of an inch.
struct Sheet {
    int LabelHeight = 0, LabelWidth = 0;
    int NumberAcross = 0, NumberDown = 0;
    int TopMargin = 0, LeftMargin = 0;
    int HorizontalPitch = 0, VerticalPitch = 0;
    int PageWidth = 0, PageHeight = 0;
    double HorizontalGutter = 0, VerticalGutter = 0;

    // Labels on the page, 0 for a nonsensical count, never above kMaxLabels.
    int labelCount() const;
};

using LabelRectTable = std::array<QRect, kMaxLabels>;

// Each label's rectangle in picture coordinates, index row × NumberAcross + column. The pitch is
// scaled first, then multiplied by the index; the gutter is added for columns (rows) past half
// the count when it is above 0, so a single column gets it too. Entries past labelCount() are
// empty.
LabelRectTable DetermineRectangles(const Sheet &sheet, int ppi);

// The page's outline from (10, 10) to (S(PageWidth) + 10, S(PageHeight) + 10).
QRect pageOutline(const Sheet &sheet, int ppi);

// The labels a press at point toggles: in each row, the first label from the left whose
// rectangle contains it. Top row first.
QList<int> labelsAt(const Sheet &sheet, const LabelRectTable &rects, QPoint point);

}  // namespace Miniature
