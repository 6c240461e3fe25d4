#pragma once
// Labels for a roll label printer, told from a layout's geometry alone: no stored field says
// that a layout is a roll, so the layouts of every file read and write as before.
//
// A roll label is one label whose page is the label, with at most its gap around it (the pitch
// less the label's size, on each side), on a page whose shorter side a label printer feeds:
// at most kMaxRollWidthThou. That last rule keeps a full-sheet label on Letter or A4 a sheet.

#include "sheet/LayoutRecord.h"

#include <cstdint>

namespace RollLabel {

// The widest roll of the label printers in use (4 in and 4 1/8 in heads, 62 mm and 102 mm rolls)
// with room to spare: 4.25 in.
constexpr std::int32_t kMaxRollWidthThou = 4250;
// Stocks read from millimetres are rounded to whole thousandths: this much either way still
// counts as the label's edge.
constexpr std::int32_t kEdgeSlackThou = 5;

bool isRollLabel(const TLabelLayoutRecord &layout);

// The roll label turned long side across, as addresses are written on it: width and height
// swapped with every pair of lengths that goes with them (pitches, margins, page, writable
// area, counts, gutters). Any other layout, or a roll label already long side across (or
// square), comes back unchanged. The name is left as it is.
TLabelLayoutRecord longSideAcross(const TLabelLayoutRecord &layout);

}  // namespace RollLabel
