#pragma once
// Whether a label's text fits: the one rule of the editor, the merge and printing. Text fits a
// height when the bottom of its last line lies within it. The height differs by use:
// - the editor and the merge's warning: the writable area less one reference pixel
//   (editorFitHeightThou), as the screen keeps it free;
// - paper: the print rectangle, which reaches a tenth of an inch below the writable area
//   (printFitHeightThou), so a line the editor just refused is still printed whole.

#include <QtGlobal>

// How far the print rectangle reaches below the writable area, thousandths of an inch.
constexpr int kPrintOverhangThou = 100;

// Lengths in one unit, any unit. The slack absorbs the rounding of line positions (whole 64ths
// of a reference unit) converted between units.
constexpr bool textFitsHeight(qreal textHeight, qreal height) {
    return textHeight <= height + 1e-6;
}

// The height the editor lets text take in a writable area writableHeightThou high. An area
// without height gives a negative height, which nothing fits.
constexpr int editorFitHeightThou(int writableHeightThou) {
    return writableHeightThou - 1000 / 96;
}

// The height of the print rectangle of a writable area writableHeightThou high.
constexpr int printFitHeightThou(int writableHeightThou) {
    return writableHeightThou + kPrintOverhangThou;
}
