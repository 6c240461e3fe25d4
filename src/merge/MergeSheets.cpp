/*
 * Puts an address list's rows on label sheets. fillPageFromList writes rows into a page's own
 * labels. printMergedSheets paints every sheet onto a paged device by refilling one in-memory
 * PageModel per sheet and handing it to PageRenderer. checkJob guards both the print and the PDF
 * paths before any page is begun, and mergedSheetCount sizes the run: the first sheet starts at
 * job.startLabel and each later sheet starts at label 1. rowsNotFitting and rowsWithBadCodes check
 * a list ahead of time, and notFittingMessage turns the rows that were cut into one sentence.
 */
#include "merge/MergeSheets.h"

#include "richtext/LabelFit.h"
#include "richtext/LabelTextLayout.h"
#include "sheet/PageModel.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"
#include "sheet/PrintGeometry.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace {

// Refuses with PrintError before anything is drawn when the template or list is missing, when the
// layout's label count is outside 1..PageModel::kMaxLabels, or when the start label is not one of
// the page's labels.
void checkJob(const MergeJob &job) {
    if (!job.merge || !job.list)
        throw PrintError(QStringLiteral("There is no address list to print."));
    const std::int64_t count = job.layout.labelCount();
    if (count < 1 || count > PageModel::kMaxLabels)
        throw PrintError(QStringLiteral("The layout has no labels to print on."));
    if (job.startLabel < 1 || job.startLabel > count)
        throw PrintError(QStringLiteral("The starting label %1 is not on the page, which has labels 1 to %2.")
                             .arg(job.startLabel)
                             .arg(count));
}

}  // namespace

int labelPrintHeightThou(const TLabelLayoutRecord &layout) {
    return printFitHeightThou(layout.writableHeightThou());
}

int templateLabelOf(const PageModel &page, int requested) {
    if (requested >= 1 && requested <= page.LabelsPerPage())
        return requested;
    // Scans from label 1 and takes the first label that has storage and whose text holds at least
    // one {field}.
    for (int n = 1; n <= page.LabelsPerPage(); ++n)
        if (const TWPRtfStorage *storage = page.LabelStorage(n);
            storage && !templateFields(storage->RtfText()).isEmpty())
            return n;
    return 0;
}

int mergedSheetCount(int rows, int labelsPerPage, int startLabel) {
    if (rows <= 0 || labelsPerPage <= 0)
        return 0;
    // first is the number of labels left on the first sheet; an out-of-range start is clamped to
    // label 1 or the last label. For example, 30 labels, start 25 and 40 rows give first = 6 and 1
    // + (34 + 29) / 30 = 3 sheets.
    const int first = labelsPerPage - std::clamp(startLabel, 1, labelsPerPage) + 1;
    if (rows <= first)
        return 1;
    return 1 + (rows - first + labelsPerPage - 1) / labelsPerPage;
}

QList<int> rowsNotFitting(const MergeTemplate &merge, const AddressList &list,
                          const TLabelLayoutRecord &layout, int first, int count) {
    QList<int> rows;
    // The range is cut at the list's end, and a first below 1 is raised to row 1 by the loop, so
    // any first and count are accepted.
    const int last = std::min<qsizetype>(qsizetype(first) + count - 1, list.rows.size());
    // One layout takes every row's text in turn: a list of thousands is measured without a new
    // document for each row.
    std::unique_ptr<LabelTextLayout> measure;
    const int fitHeight = labelPrintHeightThou(layout);
    for (int r = std::max(first, 1); r <= last; ++r) {
        const RichText text = merge.fill(list.rows[r - 1]);
        if (text.IsEmpty())
            continue;
        if (measure)
            measure->setText(text);
        else
            measure = std::make_unique<LabelTextLayout>(text, layout.writableWidthThou());
        if (!measure->fits(fitHeight))
            rows.append(r);
    }
    return rows;
}

QStringList rowsWithBadCodes(const MergeTemplate &merge, const AddressList &list, int limit) {
    QStringList problems;
    for (qsizetype r = 0; r < list.rows.size() && problems.size() < limit; ++r) {
        const QString problem = merge.codeProblem(list.rows[r]);
        if (!problem.isEmpty())
            problems.append(QStringLiteral("Row %1: %2").arg(r + 1).arg(problem));
    }
    return problems;
}

QString notFittingMessage(const QList<int> &rows) {
    constexpr int kShown = 12;
    if (rows.isEmpty())
        return {};
    if (rows.size() == 1)
        return QStringLiteral("Row %1 does not fit its label.").arg(rows.first());
    QStringList numbers;
    // Up to 12 rows: all but the last are joined by commas and the last follows "and". More rows:
    // the first 12 are named, then "and N more", so 15 rows end with "and 3 more".
    const qsizetype shown = rows.size() <= kShown ? rows.size() - 1 : kShown;
    for (qsizetype i = 0; i < shown; ++i)
        numbers.append(QString::number(rows[i]));
    const QString tail = rows.size() <= kShown ? QStringLiteral(" and %1").arg(rows.last())
                                               : QStringLiteral(" and %1 more").arg(rows.size() - shown);
    return QStringLiteral("Rows %1%2 do not fit their labels.").arg(numbers.join(QStringLiteral(", ")), tail);
}

int fillPageFromList(PageModel &page, const MergeTemplate &merge, const AddressList &list, int startLabel) {
    const int count = page.LabelsPerPage();
    if (startLabel < 1 || startLabel > count)
        return 0;
    // Rows from labels startLabel to the page's end, or fewer when the list is shorter: 30 labels,
    // start 25 and 100 rows place 6.
    const int placed = int(std::min<qsizetype>(count - startLabel + 1, list.rows.size()));
    QList<RichText> texts;
    texts.reserve(placed);
    for (int r = 0; r < placed; ++r)
        texts.append(merge.fill(list.rows[r]));
    // Reached only after every fill has succeeded, so a MergeError thrown by fill leaves the page
    // untouched.
    for (int r = 0; r < placed; ++r)
        page.LabelStorage(startLabel + r)->setRtfText(texts[r]);
    return placed;
}

MergeOutcome printMergedSheets(QPagedPaintDevice &device, const MergeJob &job, QPoint physicalOffset) {
    checkJob(job);
    MergeOutcome outcome;
    // No copies or no rows returns an empty outcome before any page is begun.
    if (job.copies < 1 || job.list->rows.isEmpty())
        return outcome;
    // One page in memory, refilled for every sheet.
    PageModel sheet;
    sheet.AddLayout(job.layout);
    sheet.ApplyLayout(job.layout.Description, false);
    sheet.JobOffsets = job.offsets;
    // Every label is selected; labels that must print nothing are emptied in the loop instead of
    // being deselected.
    sheet.PrintSelection.fill(true);
    const int perPage = sheet.LabelsPerPage();
    const int rows = int(job.list->rows.size());
    outcome.sheets = mergedSheetCount(rows, perPage, job.startLabel);
    outcome.labels = rows;
    const int fitHeight = labelPrintHeightThou(job.layout);

    PagedJob paged(device);
    const int dpiX = paged.dpiX();
    const int dpiY = paged.dpiY();
    // Computed once for the device's resolution and reused on every page.
    const std::vector<PrintRect> rects = PrintGeometry::DeterminePrintRectangles(
        job.layout, job.offsets, dpiX, dpiY, physicalOffset, PageModel::kMaxLabels);
    PageRenderer renderer;
    const int pages = outcome.sheets * job.copies;
    for (int copy = 0; copy < job.copies; ++copy) {
        // Reset for each copy, so every set prints the list again from its first row.
        int row = 0;
        for (int s = 0; s < outcome.sheets; ++s) {
            const int pageNumber = copy * outcome.sheets + s + 1;
            paged.beginPage(pageNumber, pages);
            const int from = s == 0 ? job.startLabel : 1;
            for (int n = 1; n <= perPage; ++n) {
                TWPRtfStorage *storage = sheet.LabelStorage(n);
                // Labels before the start on the first sheet, and those after the list runs out,
                // are emptied so the previous sheet's text is not printed again.
                if (n < from || row >= rows) {
                    if (!storage->RtfText().IsEmpty())
                        storage->clear();
                    continue;
                }
                storage->setRtfText(job.merge->fill(job.list->rows[row]));
                ++row;
                // Measured only in the first set, so each cut row is listed once; row has already
                // been advanced, so the number counts from 1.
                if (copy == 0) {
                    const LabelTextLayout *layout = renderer.textLayout(sheet, n);
                    if (layout && !layout->fits(fitHeight))
                        outcome.rowsCut.append(row);
                }
            }
            renderer.paintPrintPage(paged.painter(), sheet, sheet.PrintSelection, rects, dpiX, dpiY);
        }
    }
    paged.finish();
    return outcome;
}

MergeOutcome exportMergedSheetsPdf(QIODevice &out, const MergeJob &job, int dpi) {
    checkJob(job);
    const std::unique_ptr<QPdfWriter> writer = layoutPdfWriter(out, job.layout, dpi);
    if (job.copies < 1)
        throw PrintError(QStringLiteral("At least one copy is needed for a PDF."));
    // Offset zero because the PDF page covers the whole paper.
    return printMergedSheets(*writer, job, QPoint(0, 0));
}

MergeOutcome exportMergedSheetsPdf(const QString &path, const MergeJob &job, int dpi) {
    MergeOutcome outcome;
    writePdfFile(path, [&](QIODevice &file) { outcome = exportMergedSheetsPdf(file, job, dpi); });
    return outcome;
}
