#include "merge/MergePrinter.h"

#include "print/CupsJob.h"
#include "sheet/PagePrinting.h"

#include <QPrinter>

MergeOutcome printMergedSheetsOnPrinter(QPrinter &printer, const MergeJob &job, const QString &title,
                                        int *jobId) {
    MergeOutcome outcome;
    const int id = printThroughCups(printer, title, [&](QPagedPaintDevice &device) {
        // The job's PDF covers the whole paper: its canvas origin is the paper's corner.
        outcome = printMergedSheets(device, job, QPoint(0, 0));
        return outcome.sheets * job.copies;
    });
    if (jobId)
        *jobId = id;
    return outcome;
}
