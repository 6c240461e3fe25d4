#pragma once
// Every sheet of an address list on a real printer: one job through the page renderer, handed to
// CUPS as the page's own print job (print/PrinterJob.h) is.

#include "merge/MergeSheets.h"

#include <QString>

class QPrinter;

// One job of every sheet (and its copies as pages), titled `title` (the list's name); the
// printer's paper size and orientation are used as they are. The job id CUPS gave goes to
// *jobId when given. Throws PrintError with the reason when the job is refused.
MergeOutcome printMergedSheetsOnPrinter(QPrinter &printer, const MergeJob &job, const QString &title,
                                        int *jobId = nullptr);
