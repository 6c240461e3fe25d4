/*
 * Builds an icon whose disabled state is the same picture drawn at kDisabledOpacity onto a
 * transparent pixmap of equal size and pixel ratio.
 */
#include "platform/DrawnIcon.h"

#include <QPainter>

namespace DrawnIcon {

QIcon fromPixmap(const QPixmap &picture) {
    QIcon icon(picture);
    QPixmap faded(picture.size());
    faded.setDevicePixelRatio(picture.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

}  // namespace DrawnIcon
