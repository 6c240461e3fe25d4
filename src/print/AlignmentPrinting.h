#pragma once
// Printing a layout's alignment sheet (sheet/AlignmentSheet.h) on a printer, and the command
// that shows it first: the main window's Print Alignment Sheet, and any dialog that wants the
// sheet of a layout that is not the page's (Select Layout).

#include "platform/PrintOffsets.h"
#include "sheet/LayoutRecord.h"

#include <optional>

class QPrinter;
class QWidget;

// One job of one page on printer with the sheet of layout, moved by offsets, handed to CUPS
// (print/CupsJob.h) titled "Alignment sheet"; the paper size and orientation are used as they
// are. Returns the job id; throws PrintError with the reason when the job is refused.
int printAlignmentOnPrinter(QPrinter &printer, const TLabelLayoutRecord &layout, const PrintOffsets &offsets);

// The sheet of layout on the current printer with that printer's adjustments: a preview with a
// Print button, the paper-mismatch question, then the job. Without a printer it says so and
// prints nothing; a failed job is reported in a message box. The job id of a job CUPS took,
// nothing otherwise.
std::optional<int> printAlignmentSheet(const TLabelLayoutRecord &layout, QWidget *parent);
