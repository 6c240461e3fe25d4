#pragma once
// Adjustments from the readings of a printed alignment sheet (sheet/AlignmentSheet.h). At the
// first label (top left) and the last (bottom right) a person reads how far the real label's
// left and top edges lie from the printed ones, in hundredths of an inch, + to the right and
// down. The first label's readings are what every label is off by: they go into the margin
// nudges. What the last label is off beyond that has grown column by column and row by row:
// divided by NumberAcross - 1 and NumberDown - 1 it goes into the spacings. With one column (or
// one row) there is nothing to divide by and that spacing stays as it is.
//
// The sheet was printed with the adjustments in use, so the readings are what is still wrong:
// they are added to those adjustments.

#include "platform/PrintOffsets.h"

struct AlignmentReadings {
    int firstAcross = 0;  // hundredths of an inch, + when the real edge lies to the right
    int firstDown = 0;    // + when the real edge lies lower
    int lastAcross = 0;
    int lastDown = 0;
};

struct CalibrationResult {
    PrintOffsets offsets;
    // True when a value went beyond what the fine-tuning dialog can set (±limit) and was cut
    // back to it.
    bool clamped = false;
};

// printedWith: the adjustments the sheet was printed with; limit: the largest magnitude of an
// adjustment (thousandths). Spacing corrections are rounded to the nearest thousandth, halves
// away from zero; columns or rows below 2 leave that spacing unchanged.
CalibrationResult calibrateFromReadings(const PrintOffsets &printedWith, const AlignmentReadings &readings,
                                        int numberAcross, int numberDown, int limit = 500);
