#pragma once
// An address list on label sheets: one row per label, the first sheet from a starting label
// (the rest of a partly used sheet), every later sheet from label 1.
//
// Filling puts the rows on the page itself. Printing and the PDF export of all sheets make each
// sheet in memory on a page of their own, one after the other, and paint it through the page
// renderer: memory does not grow with the number of sheets, and the document is not touched.

#include "merge/AddressList.h"
#include "merge/MergeTemplate.h"
#include "platform/PrintOffsets.h"
#include "sheet/LayoutRecord.h"

#include <QList>
#include <QPoint>
#include <QString>

class PageModel;
class QIODevice;
class QPagedPaintDevice;

// The height printing gives a label's text, thousandths of an inch (printFitHeightThou): the
// print rectangle reaches a tenth of an inch below the writable area. A merged row is said not
// to fit only when printing would cut its lines.
int labelPrintHeightThou(const TLabelLayoutRecord &layout);

// The label whose text is the template: `requested` when it is a label of the page (a "Template
// label" of 1..LabelsPerPage), else the first label that holds a field; 0 when none does, and
// the list's columns then make the text. The starting label plays no part: the program and
// qmktool merge make the same sheets from the same page.
int templateLabelOf(const PageModel &page, int requested);

// Sheets needed for `rows` rows when the first sheet begins at startLabel (1..labelsPerPage).
int mergedSheetCount(int rows, int labelsPerPage, int startLabel);

// The rows (numbered from 1, as the list shows them) among the `count` rows from row `first`
// whose label text printing would cut (see labelPrintHeightThou).
QList<int> rowsNotFitting(const MergeTemplate &merge, const AddressList &list,
                          const TLabelLayoutRecord &layout, int first, int count);
// The rows among all of the list whose codes cannot be drawn from their values, each as
// "Row 5: EAN-13 needs 12 or 13 digits; ..." (at most `limit` of them).
QStringList rowsWithBadCodes(const MergeTemplate &merge, const AddressList &list, int limit = 12);
// "Row 5 does not fit its label." / "Rows 5, 17 and 40 do not fit their labels." (a long list is
// shortened: "Rows 1, 2, ... and 37 more do not fit their labels.").
QString notFittingMessage(const QList<int> &rows);

// Fills labels startLabel.. of the page with the rows, one per label, until the page or the list
// ends; later labels and those before startLabel are kept. Every text is made before the page
// changes, so a failure leaves the page as it was. Returns the number of rows placed.
int fillPageFromList(PageModel &page, const MergeTemplate &merge, const AddressList &list, int startLabel);

struct MergeJob {
    TLabelLayoutRecord layout;
    PrintOffsets offsets;  // the four print offsets, as for printing the page
    const MergeTemplate *merge = nullptr;
    const AddressList *list = nullptr;
    int startLabel = 1;
    int copies = 1;  // the whole run of sheets this many times, one set after the other
};

struct MergeOutcome {
    int sheets = 0;      // in one set
    int labels = 0;      // in one set
    QList<int> rowsCut;  // rows (from 1) whose text did not fit: their labels show the lines that fit
};

// Every sheet on device, as the print job of a page does it (PrintSelectedLabels): the same
// print rectangles, offsets and whole-line cut; physicalOffset in device dots. Labels before
// the starting label on the first sheet print nothing. Throws PrintError.
MergeOutcome printMergedSheets(QPagedPaintDevice &device, const MergeJob &job, QPoint physicalOffset);
// The same as a PDF on the layout's paper, as exportPdf makes it. The file is replaced only
// once the PDF is complete. Throws PrintError.
MergeOutcome exportMergedSheetsPdf(QIODevice &out, const MergeJob &job, int dpi = 1200);
MergeOutcome exportMergedSheetsPdf(const QString &path, const MergeJob &job, int dpi = 1200);
