#include "sheet/AlignmentSheet.h"

#include "richtext/LabelFit.h"

#include "sheet/PagePrinting.h"
#include "sheet/PrintGeometry.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

using AlignmentSheet::kNumberedEveryHundredths;
using AlignmentSheet::kScaleReachHundredths;

// Sizes on paper, inches unless said otherwise. The tick pen is thin enough to leave a clear gap
// between ticks 0.01 inch apart, and thick enough to survive a 300 dpi printer (one dot).
constexpr double kTickPenPt = 0.3;
constexpr double kOutlinePenPt = 0.6;
constexpr double kDashPenPt = 0.4;
constexpr double kMinorTick = 0.025;
constexpr double kNumberedTick = 0.05;
constexpr double kZeroPointer = 0.09;  // the 0 tick also runs across the base line this far
constexpr double kNumberGap = 0.012;
constexpr double kNumberPt = 5.0;
constexpr double kSignPt = 7.0;
constexpr double kSafeEdge = 0.17;  // most printers cannot print nearer the paper's edge
constexpr double kMinTextPt = 5.0;
constexpr double kMaxTextPt = 7.0;

QFont fontOfPoints(double points, int dpiY, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    // Pixel size: the painter's device may claim any logical resolution; dots are what count.
    font.setPixelSize(std::max(1, int(std::lround(points / 72.0 * dpiY))));
    font.setBold(bold);
    return font;
}

QPen penOfPoints(double points, int dpi, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(Qt::black);
    pen.setWidthF(points / 72.0 * dpi);
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// One scale. along: +x (a scale across a left edge) or +y (across a top edge); zero: the printed
// edge's point where the scale crosses it, dots. Ticks stand on the "before" side of the base
// line (above, or left); even-numbered labels sit beyond them, the others on the far side, so
// that numbers 0.05 inch apart never touch.
// Returns the area the scale covers.
QRectF paintScale(QPainter &painter, QPointF zero, bool horizontal, int dpiX, int dpiY) {
    const double alongDpi = horizontal ? dpiX : dpiY;
    const double acrossDpi = horizontal ? dpiY : dpiX;
    auto point = [&](double alongInch, double acrossInch) {
        const double a = alongInch * alongDpi;
        const double c = acrossInch * acrossDpi;
        return horizontal ? zero + QPointF(a, c) : zero + QPointF(c, a);
    };
    const double reach = kScaleReachHundredths / 100.0;
    const QFont numberFont = fontOfPoints(kNumberPt, dpiY, true);
    const QFontMetricsF metrics(numberFont);
    const double numberAcross =
        (horizontal ? metrics.height() : metrics.horizontalAdvance(QStringLiteral("20"))) / acrossDpi;
    const double signAcross = kSignPt / 72.0;

    // A white ground first, so that outlines and dashes do not run through the ticks.
    const double before = kNumberedTick + kNumberGap + numberAcross;
    const double after = std::max(kZeroPointer, kNumberGap + numberAcross);
    const QRectF ground =
        QRectF(point(-reach - 0.05, -before - 0.01), point(reach + 0.05, after + 0.01)).normalized();
    painter.fillRect(ground, Qt::white);

    painter.setPen(penOfPoints(kTickPenPt, int(acrossDpi)));
    painter.drawLine(point(-reach, 0), point(reach, 0));
    for (int k = -kScaleReachHundredths; k <= kScaleReachHundredths; ++k) {
        const double at = k / 100.0;
        const double length = k % kNumberedEveryHundredths == 0 ? kNumberedTick : kMinorTick;
        painter.drawLine(point(at, 0), point(at, -length));
    }
    painter.drawLine(point(0, 0), point(0, kZeroPointer));

    painter.setFont(numberFont);
    painter.setPen(Qt::black);
    for (int k = -kScaleReachHundredths; k <= kScaleReachHundredths; k += kNumberedEveryHundredths) {
        const QString text = QString::number(std::abs(k));
        const bool beyondTicks = ((k / kNumberedEveryHundredths) % 2) == 0;
        const double at = k / 100.0;
        // A box around the number's place, the number centred in it.
        const double from = beyondTicks ? -(kNumberedTick + kNumberGap + numberAcross) : kNumberGap;
        const double halfAlong = 0.05;
        const QRectF box =
            QRectF(point(at - halfAlong, from), point(at + halfAlong, from + numberAcross)).normalized();
        const Qt::Alignment align =
            horizontal ? Qt::AlignCenter : Qt::AlignVCenter | (beyondTicks ? Qt::AlignRight : Qt::AlignLeft);
        painter.drawText(box, align, text);
    }
    // Which way is plus: "-" before the scale's start, "+" after its end.
    painter.setFont(fontOfPoints(kSignPt, dpiY, true));
    const double halfSign = signAcross / 2;
    painter.drawText(QRectF(point(-reach - 0.05, -halfSign), point(-reach - 0.005, halfSign)).normalized(),
                     Qt::AlignCenter, QStringLiteral("\u2212"));
    painter.drawText(QRectF(point(reach + 0.005, -halfSign), point(reach + 0.05, halfSign)).normalized(),
                     Qt::AlignCenter, QStringLiteral("+"));
    return ground;
}

QString signedThou(int value) {
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

QString instructions(const TLabelLayoutRecord &layout, const PrintOffsets &offsets, const QString &printer) {
    return QStringLiteral(
               "Alignment sheet: %1 \u2014 %2 \u2014 adjustments (1/1000 inch): top %3, left %4, vertical "
               "spacing %5, horizontal spacing %6.\n"
               "Print on plain paper. Lay it on a sheet of the labels, edges together, against a window. On "
               "the scales at the first (top left) and the last (bottom right) label, read where the real "
               "label's edges lie, in 1/100 inch (+ right and down). Enter the four readings in Printer Fine "
               "Tuning, Calibrate from Sheet. Solid: where the labels print; dashed: their writable area.")
        .arg(layout.name(),
             printer.isEmpty() ? QStringLiteral("PDF") : QStringLiteral("printer %1").arg(printer),
             signedThou(offsets.TopMarginNudge), signedThou(offsets.LeftMarginNudge),
             signedThou(offsets.VerticalSpacing), signedThou(offsets.HorizontalSpacing));
}

// The widest part of band that no obstacle covers.
QRectF clearPart(QRectF band, const QList<QRectF> &obstacles, double gap) {
    for (const QRectF &obstacle : obstacles) {
        if (!band.intersects(obstacle))
            continue;
        const QRectF before(QPointF(band.left(), band.top()), QPointF(obstacle.left() - gap, band.bottom()));
        const QRectF after(QPointF(obstacle.right() + gap, band.top()), QPointF(band.right(), band.bottom()));
        band = before.width() >= after.width() ? before : after;
    }
    return band;
}

// The largest font from kMaxTextPt down to kMinTextPt with which text fits box; 0 when none does.
double fittingPoints(const QString &text, const QRectF &box, int dpiY) {
    for (double points = kMaxTextPt; points >= kMinTextPt; points -= 0.5) {
        const QFontMetricsF metrics(fontOfPoints(points, dpiY));
        const QRectF needed =
            metrics.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        if (needed.height() <= box.height() && needed.width() <= box.width() + 0.5)
            return points;
    }
    return 0;
}

void paintInstructions(QPainter &painter, const QString &text, const QRectF &paper, const QRectF &labels,
                       const QList<QRectF> &scales, const QList<QRectF> &inside, int dpiX, int dpiY) {
    const double safeX = kSafeEdge * dpiX;
    const double safeY = kSafeEdge * dpiY;
    const double clearY = 0.06 * dpiY;
    const double left = paper.left() + safeX;
    const double right = paper.right() - safeX;
    // The free band above the labels and the one below, then a writable area as a last resort
    // (plain paper: nothing else is printed there).
    QList<QRectF> places{
        clearPart(QRectF(QPointF(left, paper.top() + safeY), QPointF(right, labels.top() - clearY)), scales,
                  clearY),
        clearPart(QRectF(QPointF(left, labels.bottom() + clearY), QPointF(right, paper.bottom() - safeY)),
                  scales, clearY)};
    std::sort(places.begin(), places.end(), [](const QRectF &a, const QRectF &b) {
        return a.height() * a.width() > b.height() * b.width();
    });
    const QRectF printable = paper.adjusted(safeX, safeY, -safeX, -safeY);
    for (const QRectF &area : inside)
        places += clearPart(area.intersected(printable), scales, clearY);
    for (const QRectF &place : places) {
        if (place.width() <= 0 || place.height() <= 0)
            continue;
        const double points = fittingPoints(text, place, dpiY);
        if (points <= 0)
            continue;
        painter.setFont(fontOfPoints(points, dpiY));
        painter.setPen(Qt::black);
        painter.drawText(place, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
}

}  // namespace

void paintAlignmentSheet(QPainter &painter, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                         const AlignmentSheetDevice &device) {
    const int dpiX = device.dpiX;
    const int dpiY = device.dpiY;
    if (dpiX <= 0 || dpiY <= 0)
        return;
    using PrintGeometry::T;
    const std::vector<QPoint> origins =
        PrintGeometry::DetermineLabelOrigins(layout, offsets, dpiX, dpiY, device.physicalOffset);
    const std::vector<PrintRect> print =
        PrintGeometry::DeterminePrintRectangles(layout, offsets, dpiX, dpiY, device.physicalOffset);
    const QSize labelDots(T(layout.LabelWidth, dpiX), T(layout.LabelHeight, dpiY));
    // The print rectangle reaches a tenth of an inch below the writable area; the sheet shows the
    // writable area itself.
    const int overhang = dpiY * kPrintOverhangThou / 1000;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QRectF labels;
    QList<QRectF> writable;
    const QPen outline = penOfPoints(kOutlinePenPt, dpiX);
    QPen dashed = penOfPoints(kDashPenPt, dpiX);
    dashed.setDashPattern({0.05 * dpiX / dashed.widthF(), 0.035 * dpiX / dashed.widthF()});
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const QRectF label(origins[i], labelDots);
        painter.setPen(outline);
        painter.drawRect(label);
        const QRectF free(QPointF(print[i].Left, print[i].Top),
                          QPointF(print[i].Right, print[i].Bottom - overhang));
        painter.setPen(dashed);
        painter.drawRect(free);
        labels = labels.united(label);
        writable.append(free);
    }
    QList<QRectF> scales;
    if (!origins.empty()) {
        for (const QPoint &origin : {origins.front(), origins.back()}) {
            scales << paintScale(painter, QPointF(origin.x(), origin.y() + labelDots.height() / 2.0), true,
                                 dpiX, dpiY);
            scales << paintScale(painter, QPointF(origin.x() + labelDots.width() / 2.0, origin.y()), false,
                                 dpiX, dpiY);
        }
    }
    const QRectF paper(QPointF(-device.physicalOffset), QSizeF(device.paperDots));
    // Failing a free margin, inside a label (plain paper: nothing else is printed there): the
    // middle one, clear of the scales of the first and last; with one or two labels, the first,
    // beside its scales.
    QList<QRectF> inside;
    if (!writable.isEmpty())
        inside << (writable.size() > 2 ? writable[writable.size() / 2] : writable.first());
    paintInstructions(painter, instructions(layout, offsets, device.printerName), paper, labels, scales,
                      inside, dpiX, dpiY);
    painter.restore();
}

void printAlignmentSheet(QPagedPaintDevice &device, const TLabelLayoutRecord &layout,
                         const PrintOffsets &offsets, QPoint physicalOffset, const QString &printerName) {
    PagedJob job(device);
    AlignmentSheetDevice sheet;
    sheet.dpiX = job.dpiX();
    sheet.dpiY = job.dpiY();
    sheet.physicalOffset = physicalOffset;
    sheet.paperDots = device.pageLayout().fullRectPixels(sheet.dpiX).size();
    sheet.printerName = printerName;
    paintAlignmentSheet(job.painter(), layout, offsets, sheet);
    job.finish();
}

void exportAlignmentPdf(QIODevice &out, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                        int dpi) {
    const std::unique_ptr<QPdfWriter> writer = layoutPdfWriter(out, layout, dpi);
    writer->setTitle(QStringLiteral("Alignment sheet: %1").arg(layout.name()));
    printAlignmentSheet(*writer, layout, offsets, QPoint(0, 0), QString());
}

void exportAlignmentPdf(const QString &path, const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                        int dpi) {
    writePdfFile(path, [&](QIODevice &file) { exportAlignmentPdf(file, layout, offsets, dpi); });
}
