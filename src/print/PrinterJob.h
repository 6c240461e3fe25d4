#pragma once
// Printing the page on a real printer: the printer's canvas geometry and one job through the
// page renderer.

#include <QPoint>
#include <QString>

class PageModel;
class PageRenderer;
class QPrinter;

// Distance in printer dots from the paper's top-left corner to the printable area's, where the
// canvas origin of a printer that does not print the full page lies.
QPoint physicalOffsets(const QPrinter &printer);

// One job of `copies` pages on printer, as PrintSelectedLabels (sheet/PagePrinting.h) describes,
// handed to CUPS titled `title` (print/CupsJob.h). The job makes its copies as pages and asks for
// one copy; the printer's paper size and orientation are used as they are. Returns the job id
// CUPS gave (0 for no copies, when nothing is sent). Throws PrintError with the reason when the
// printer or the scheduler refuses the job.
int printOnPrinter(QPrinter &printer, PageRenderer &renderer, const PageModel &page, int copies,
                   const QString &title = QString());
