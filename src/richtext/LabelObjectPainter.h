#pragma once
// Pictures and codes inside a label document: each is an inline object of the document (a
// character of object type kLabelObjectType carrying the LabelObject in kLabelObjectProperty),
// sized and drawn by one handler that every label document registers.

#include "richtext/LabelObject.h"

#include <QImage>
#include <QMetaType>
#include <QTextFormat>

class QPainter;
class QTextDocument;

Q_DECLARE_METATYPE(LabelObject)

constexpr int kLabelObjectType = QTextFormat::UserObject + 0x51;
constexpr int kLabelObjectProperty = QTextFormat::UserProperty + 0x52;

// The object's laid-out size in twips.
QSizeF objectSizeTwips(const LabelObject &object);

// Paints the object into rect (painter units). Codes snap their modules to whole device dots
// on paper (a PDF or a printer); pictures are drawn from their own pixels.
void paintObject(QPainter &painter, const LabelObject &object, const QRectF &rect);

// The picture's pixels, decoded once and shared while it is in use (so that a PDF embeds one
// image however many labels show it); a null image when the bytes are no picture Qt reads.
QImage pictureImage(const PictureData &picture);

// Makes doc size and draw label objects.
void registerLabelObjects(QTextDocument &doc);
