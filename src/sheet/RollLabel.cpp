/*
 * Decides from a layout's geometry alone whether it is a single roll label, and turns such a label
 * long side across. isRollLabel requires one label across and down and a page whose shorter side
 * is at most kMaxRollWidthThou, then checks each direction with pageIsLabel; longSideAcross relies
 * on isRollLabel to choose which layouts it turns.
 */
#include "sheet/RollLabel.h"

#include <algorithm>
#include <utility>

namespace RollLabel {
namespace {

// Whether, along one direction, the label fills the page up to its gap on either side.
bool pageIsLabel(std::int64_t label, std::int64_t pitch, std::int64_t margin, std::int64_t page) {
    // Worked example: label 4000, pitch 4100, margin 50, page 4100 gives gap 105 and after 50,
    // both margins within -5..105, so true; a pitch below the label clamps the gap to the slack
    // alone.
    const std::int64_t gap = std::max<std::int64_t>(pitch - label, 0) + kEdgeSlackThou;
    const std::int64_t after = page - margin - label;
    return label > 0 && margin >= -kEdgeSlackThou && margin <= gap && after >= -kEdgeSlackThou &&
           after <= gap;
}

}  // namespace

bool isRollLabel(const TLabelLayoutRecord &layout) {
    return layout.NumberAcross == 1 && layout.NumberDown == 1 &&
           std::min(layout.PageWidth, layout.PageHeight) <= kMaxRollWidthThou &&
           pageIsLabel(layout.LabelWidth, layout.HorizontalPitch, layout.LeftMargin, layout.PageWidth) &&
           pageIsLabel(layout.LabelHeight, layout.VerticalPitch, layout.TopMargin, layout.PageHeight);
}

TLabelLayoutRecord longSideAcross(const TLabelLayoutRecord &layout) {
    if (!isRollLabel(layout) || layout.LabelWidth >= layout.LabelHeight)
        return layout;
    // Every width and height pair swaps together, so the turned layout still passes isRollLabel.
    TLabelLayoutRecord turned = layout;
    std::swap(turned.LabelWidth, turned.LabelHeight);
    std::swap(turned.HorizontalPitch, turned.VerticalPitch);
    std::swap(turned.LeftMargin, turned.TopMargin);
    std::swap(turned.PageWidth, turned.PageHeight);
    std::swap(turned.FreeLeft, turned.FreeTop);
    std::swap(turned.FreeRight, turned.FreeBottom);
    std::swap(turned.NumberAcross, turned.NumberDown);
    std::swap(turned.HorizontalGutter, turned.VerticalGutter);
    return turned;
}

}  // namespace RollLabel
