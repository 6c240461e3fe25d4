#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
}  // namespace

double luminance(const QColor &color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background) {
    if (ratio(wanted, background) >= kReadableRatio)
        return wanted;
    // Blend toward white on a dark ground, toward black on a light one, in steps of 1/32: the
    // hue shows as long as it can, and the last step is the pure end colour, which always reads
    // (white on the darkest ground black reaches 21, and no ground is both too light for white and
    // too dark for black at 4.5).
    const QColor end = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    const QColor from = wanted.toRgb();
    QColor blended = from;
    for (int step = 1; step <= 32; ++step) {
        const double t = step / 32.0;
        blended = QColor::fromRgbF(float(from.redF() + (end.redF() - from.redF()) * t),
                                   float(from.greenF() + (end.greenF() - from.greenF()) * t),
                                   float(from.blueF() + (end.blueF() - from.blueF()) * t));
        if (ratio(blended, background) >= kReadableRatio)
            return blended;
    }
    return end;
}

QPalette highlightBar(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        palette.setColor(group, QPalette::Window,
                         readableOn(palette.color(group, QPalette::Highlight), text));
        palette.setColor(group, QPalette::WindowText, text);
    }
    return palette;
}

}  // namespace Contrast
