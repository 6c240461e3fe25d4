#pragma once
// The checks a layout must pass to make a usable page, shared by the readers of other label
// programs' stocks and the layout editor: a grid of 1..200 labels of positive size, inside a
// page of sensible size, none overlapping the next, with a writable area inside each label.

#include "sheet/LayoutRecord.h"

#include <QString>
#include <cstdint>

namespace LayoutCheck {

// A page or label side beyond this (100 inches) is taken as a mistake, not a label stock.
constexpr int kMaxLengthThou = 100000;
// Measurements from other programs are rounded to whole thousandths and are sometimes a hair
// past the page edge: a label may reach this far beyond the page and still count as inside.
constexpr int kEdgeToleranceThou = 20;

// The first problem a person would need to fix, as a sentence; empty when the layout is usable.
// toleranceThou: how far a label may stand past the page edge.
QString problem(const TLabelLayoutRecord &layout, int toleranceThou = 0);

// The paper code of a page size: 0 Letter, 1 A4, 2 Letter Landscape, 3 A4 Landscape, each
// within 10 thousandths; -1 for any other page, which keeps its own size.
int paperSizeCode(std::int64_t pageWidthThou, std::int64_t pageHeightThou);
// "Letter", "A4", "Letter Landscape", "A4 Landscape", or "W x H in" for another page.
QString paperName(const TLabelLayoutRecord &layout);

}  // namespace LayoutCheck
