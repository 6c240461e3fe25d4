/*
 * Draws the icon from one list of rectangles, either painted into an image scaled from the 18-unit
 * grid to the pixel size, or written as SVG text whose viewBox is that grid. Both paths walk
 * parts() in the same order, so later rectangles cover earlier ones alike in the PNG and the SVG.
 */
#include "app/ApplicationIcon.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <vector>

namespace {
constexpr qreal kGrid = 18;  // the drawing's units across and down

// Every part of the drawing is an outlined, filled rectangle; the painter and the SVG writer
// both walk this one list.
struct Part {
    QRectF rect;
    qreal radius;  // corner radius, 0 for square corners
    QColor fill;
    QColor outline;
};

std::vector<Part> parts() {
    std::vector<Part> result;
    // The sheet runs from y 0.5 to 17.5; its one-unit outline is centred on that edge, so the
    // stroke spans 0 to 18 and fills the grid exactly.
    result.push_back({QRectF(2.5, 0.5, 13, 17), 0, Qt::white, QColor(80, 80, 80)});
    // Rows sit 4 units apart at y 2, 6, 10 and 14, each 3 tall, so the last one ends at 17; only
    // row 1, the second, gets the yellow fill.
    for (int row = 0; row < 4; ++row)
        result.push_back({QRectF(4, 2 + row * 4, 10, 3), 1.5,
                          row == 1 ? QColor(255, 230, 120) : QColor(235, 240, 255), QColor(90, 90, 90)});
    return result;
}

QByteArray number(qreal value) {
    // Six significant digits with 'g' writes 2.5 as "2.5" and 144 as "144", with no trailing
    // zeros.
    return QByteArray::number(value, 'g', 6);
}
}  // namespace

namespace ApplicationIcon {
QImage image(int size) {
    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 48 pixels each unit is 48 / 18 ≈ 2.67 pixels, and the one-unit pen scales with it.
    painter.scale(size / kGrid, size / kGrid);
    for (const Part &part : parts()) {
        painter.setPen(QPen(part.outline, 1));
        painter.setBrush(part.fill);
        if (part.radius > 0)
            painter.drawRoundedRect(part.rect, part.radius, part.radius);
        else
            painter.drawRect(part.rect);
    }
    painter.end();
    return result;
}

QByteArray svg() {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        number(kGrid * 8) + "\" height=\"" + number(kGrid * 8) + "\" viewBox=\"0 0 " + number(kGrid) + ' ' +
        number(kGrid) + "\">\n";
    for (const Part &part : parts()) {
        out += "  <rect x=\"" + number(part.rect.x()) + "\" y=\"" + number(part.rect.y()) + "\" width=\"" +
               number(part.rect.width()) + "\" height=\"" + number(part.rect.height()) + '"';
        if (part.radius > 0)
            out += " rx=\"" + number(part.radius) + "\" ry=\"" + number(part.radius) + '"';
        out += " fill=\"" + part.fill.name(QColor::HexRgb).toLatin1() + "\" stroke=\"" +
               part.outline.name(QColor::HexRgb).toLatin1() + "\" stroke-width=\"1\"/>\n";
    }
    out += "</svg>\n";
    return out;
}
}  // namespace ApplicationIcon
