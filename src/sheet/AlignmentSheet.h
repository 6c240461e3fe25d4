#pragma once
// The alignment sheet: one page for plain paper that shows where a layout's labels print, by the
// same geometry (PrintGeometry) and the same print adjustments as the labels' text. Every label
// gets its outline (solid) and its writable area (dashed). The first label (top left) and the
// last (bottom right) each get two scales, one crossing the label's left edge and one crossing
// its top edge at the middle of that edge: ticks every 0.01 inch from -0.20 to +0.20, numbered
// every 0.05 in hundredths, 0 on the printed edge, + to the right and down. Laid over a sheet of
// the labels against a window, the scales tell how far each real label edge lies from the
// printed one; the fine-tuning dialog turns the four readings into adjustments
// (sheet/Calibration.h). Short instructions go into the page's largest free margin.
//
// No widgets and no print system: the PDF export, printing and the print preview all paint it
// through paintAlignmentSheet.

#include "platform/PrintOffsets.h"
#include "sheet/LayoutRecord.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// The device the sheet is painted for.
struct AlignmentSheetDevice {
    int dpiX = 1200, dpiY = 1200;
    // Dots from the paper's top-left corner to the canvas origin, which printing subtracts.
    QPoint physicalOffset;
    QSize paperDots;      // the whole sheet of paper, in dots
    QString printerName;  // named in the instructions; empty for a PDF file
};

namespace AlignmentSheet {
constexpr int kScaleReachHundredths = 20;  // the scales run from -0.20 to +0.20 inch
constexpr int kNumberedEveryHundredths = 5;
}  // namespace AlignmentSheet

// Paints the sheet in canvas coordinates (dots, origin at the printable area's corner).
void paintAlignmentSheet(QPainter &painter, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                         const AlignmentSheetDevice &device);

// One job of one page on device with the sheet; physical offsets and printer name as given.
// Throws PrintError (sheet/PagePrinting.h) when the device refuses to begin or to finish.
void printAlignmentSheet(QPagedPaintDevice &device, const TLabelLayoutRecord &layout,
                         const PrintOffsets &offsets, QPoint physicalOffset, const QString &printerName);

// The sheet as a PDF on the layout's paper, the whole sheet printable. Throws PrintError (no
// usable paper, a write that fails); a file is replaced only once the PDF is complete.
void exportAlignmentPdf(QIODevice &out, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                        int dpi = 1200);
void exportAlignmentPdf(const QString &path, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                        int dpi = 1200);
