#pragma once
// Every sheet of an address list on a real printer: the printer's canvas geometry and one job
// through the page renderer, as the page's own print job (print/PrinterJob.h) does it.

#include "merge/MergeSheets.h"

class QPrinter;

// The printer's own copy count is set to 1, as the job makes its copies as pages; the paper
// size and orientation are left as they are. Throws PrintError.
MergeOutcome printMergedSheetsOnPrinter(QPrinter &printer, const MergeJob &job);
