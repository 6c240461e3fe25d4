#pragma once
// A label job handed to CUPS ourselves, so that its fate is known: the sheet is painted to PDF on
// the printer's paper (the canvas origin at the paper's corner, as an export), then created,
// sent and closed through libcups. Qt's own CUPS engine drops the scheduler's answer, so a job
// CUPS refused would look printed.
//
// The options that decide where labels land are set by every job here, whatever the queue's or
// the user's defaults, so the page reaches paper exactly as painted: see labelJobOptions.

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

using CupsOptions = QList<QPair<QByteArray, QByteArray>>;

// What a label job asks of the printer. The one place a printer with media of its own (a roll
// label printer) would choose its medium: `media` is the paper the page was painted for.
struct LabelJobSettings {
    QPageLayout paper;  // the printer's paper and orientation, as painted
    int pages = 1;      // pages in the document, each sent once
    int dpi = 0;        // the resolution painted at; 0: the printer's own
};

// The placement options of a label job: the paper as media, one page per sheet, no fitting or
// scaling, every page, no page set, no mirroring, one-sided, no turning of the page, one copy
// (the copies are pages of the document). These come last and so win over any other option.
CupsOptions labelJobOptions(const LabelJobSettings &settings);

// The options a person chose that do not move the labels (tray, media type, colour), from the
// printer object's own print-system options (Print Setup); placement options among them are
// dropped here, labelJobOptions sets them.
CupsOptions personalOptions(const QPrinter &printer);

// Paints the job with `paint` (which returns the number of pages it painted) on a PDF of the
// printer's paper at its resolution, then hands it to CUPS titled `title`. Returns the job id
// CUPS gave. Throws PrintError with the scheduler's reason when the job is refused (queue not
// accepting, no such queue, scheduler gone) or cannot be completed; a partly sent job is
// cancelled. A printer object set to write a PDF file is painted on directly (job id 0).
int printThroughCups(QPrinter &printer, const QString &title,
                     const std::function<int(QPagedPaintDevice &device)> &paint);

// Hands a finished PDF to CUPS on `queue`; the job id, or PrintError as above.
int submitPdfJob(const QString &queue, const QString &title, const QByteArray &pdf,
                 const CupsOptions &options);
