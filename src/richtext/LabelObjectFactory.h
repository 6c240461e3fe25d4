#pragma once
// Making pictures and codes to insert into a label, and naming them for a listing. Insertion
// checks what reading a document cannot: a picture file must be an image Qt reads whole, of at
// most kMaxPicturePixels pixels; a code's data must be encodable by its type.

#include "richtext/LabelObject.h"

#include <QString>

#include <optional>

class RichText;

// Stored picture bytes a document may hold in all (each label's copy counted), 6 MiB: a
// document is read only up to 16 MiB, and hex doubles picture bytes in the RTF.
constexpr qint64 kMaxDocumentPictureBytes = 6 * 1024 * 1024;

// A picture from an image file's bytes, widthTwips wide (0: the image's own size, from its
// resolution or else 96 pixels per inch), proportions kept. PNG and JPEG keep their bytes; other
// formats Qt reads are converted once to PNG at 600 pixels per inch of the printed size. Nothing,
// with *error set to the reason, when the bytes are no readable image.
std::optional<PictureData> pictureFromFile(const QByteArray &bytes, int widthTwips, QString *error);

// A code of type (case ignored) holding data, with the picture that word processors show in its
// place; nothing, with *error set, when the type is unknown or the data cannot be that type.
std::optional<CodeField> makeCode(const QString &type, const QString &data, QString *error);

// Shrinks the object, proportions kept, to fit within the given size (twips) when it is larger.
void fitObject(LabelObject &object, qreal maxWidthTwips, qreal maxHeightTwips);

// "[picture 40 × 40 PNG, 0.50 × 0.50 in]" or "[QR: https://example.org/q/1]".
QString describeObject(const LabelObject &object);

// Stored picture bytes of a text (pictures and codes' result pictures).
qint64 pictureBytes(const RichText &text);
