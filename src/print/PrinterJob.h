#pragma once
// Printing the page on a real printer: the printer's canvas geometry and one job through the
// page renderer.

#include <QPoint>

class PageModel;
class PageRenderer;
class QPrinter;

// Distance in printer dots from the paper's top-left corner to the printable area's, where the
// canvas origin of a printer that does not print the full page lies.
QPoint physicalOffsets(const QPrinter &printer);

// One job of `copies` pages on printer, as PrintSelectedLabels (sheet/PagePrinting.h) describes.
// The job makes its copies as pages, so the printer's own copy count is set to 1 for it; the
// paper size and orientation are left as they are. Throws PrintError.
void printOnPrinter(QPrinter &printer, PageRenderer &renderer, const PageModel &page, int copies);
