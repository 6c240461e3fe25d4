/*
 * Builds pictures and codes for insertion, shrinks pictures to a space, and describes and measures
 * objects. pictureFromFile reads the bytes through QImageReader and refuses unknown formats and
 * images over kMaxPicturePixels, checking both before and after decoding. It then sets a goal size
 * in twips: PNG and JPEG keep their bytes, and every other format is re-encoded as PNG. makeCode
 * checks the type against codeTypes and, unless the data holds merge fields, encodes it and paints
 * a 300-per-inch greyscale PNG as the code's result picture. pictureBytes sums the stored bytes of
 * every run's object.
 */
#include "richtext/LabelObjectFactory.h"

#include "richtext/Barcode.h"
#include "richtext/RichText.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

// Pixels per inch of printed size at which SVG is drawn again.
constexpr qreal kConvertedDotsPerInch = 600;
constexpr qreal kResultDotsPerInch = 300;  // the picture shown in a code's place

QByteArray pngBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rounds to whole twips kept within 1..kMaxObjectTwips, so 0.3 becomes 1 and 70000 becomes 65535.
int clampTwips(qreal twips) {
    return int(std::clamp<qreal>(std::round(twips), 1, kMaxObjectTwips));
}

}  // namespace

std::optional<PictureData> pictureFromFile(const QByteArray &bytes, int widthTwips, QString *error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // No file name is given, so the format is detected from the content; an empty format means no
    // image handler recognised it.
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    if (format.isEmpty() || !reader.canRead()) {
        *error = QStringLiteral("The file is not a picture this program reads.");
        return std::nullopt;
    }
    // The header's size is checked first, so a huge image is refused before decoding; a header
    // without a size passes on to the check after decoding.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        *error = QStringLiteral("The picture has %1 × %2 pixels, more than the 40 megapixels a label takes.")
                     .arg(size.width())
                     .arg(size.height());
        return std::nullopt;
    }
    const QImage image = reader.read();
    // This second check catches images whose header gave no size.
    if (image.isNull() || qint64(image.width()) * image.height() > kMaxPicturePixels) {
        *error = QStringLiteral("The picture cannot be read: %1.").arg(reader.errorString());
        return std::nullopt;
    }
    // The printed size: as asked, else from the file's resolution, else 96 pixels per inch.
    const qreal dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    // A dpi of 1 or less falls back to 96. For example, 3780 dots per metre gives about 96 dpi, so
    // a 200-pixel-wide image is 200 × 1440 / 96 = 3000 twips wide.
    const qreal naturalWidth = image.width() * 1440.0 / (dpi > 1 ? dpi : 96.0);
    const qreal width = widthTwips > 0 ? widthTwips : naturalWidth;
    // Height follows the pixel aspect: a width of 3000 twips for a 200 × 100 image gives 1500
    // twips.
    const qreal height = width * image.height() / image.width();
    PictureData picture;
    picture.goalWidth = clampTwips(width);
    picture.goalHeight = clampTwips(height);
    if (format == "png" || format == "jpeg" || format == "jpg") {
        picture.kind = format == "png" ? PictureData::Kind::Png : PictureData::Kind::Jpeg;
        // The file's bytes are kept exactly as given; only the pixel sizes come from the decoded
        // image.
        picture.bytes = bytes;
        picture.widthPx = image.width();
        picture.heightPx = image.height();
        return picture;
    }
    // Drawn formats (SVG) are drawn again at 600 per inch; bitmaps are kept at their pixels
    // unless that is coarser.
    QSize pixels(qMax(1, qRound(picture.goalWidth / 1440.0 * kConvertedDotsPerInch)),
                 qMax(1, qRound(picture.goalHeight / 1440.0 * kConvertedDotsPerInch)));
    QImage converted;
    // Only SVG is read again, scaled to the print size at 600 per inch, so a goal of 1440 twips
    // becomes 600 pixels.
    if (format == "svg" || format == "svgz") {
        QBuffer again;
        again.setData(bytes);
        again.open(QIODevice::ReadOnly);
        QImageReader scaled(&again);
        scaled.setScaledSize(pixels);
        converted = scaled.read();
    } else {
        // Other readable formats are re-encoded at the pixels they decoded to.
        converted = image;
    }
    if (converted.isNull()) {
        *error = QStringLiteral("The picture cannot be read.");
        return std::nullopt;
    }
    // The goal size set above is kept; only the bytes and pixel sizes come from the converted
    // image.
    picture.kind = PictureData::Kind::Png;
    picture.bytes = pngBytes(converted);
    picture.widthPx = converted.width();
    picture.heightPx = converted.height();
    return picture;
}

std::optional<CodeField> makeCode(const QString &type, const QString &data, QString *error) {
    CodeField code;
    // The type is normalised, so " qr " becomes "QR", but the error message shows the type as
    // given.
    code.type = type.trimmed().toUpper();
    code.data = data;
    if (!codeTypes().contains(code.type)) {
        *error = QStringLiteral("\"%1\" is not a code type; the types are %2.")
                     .arg(type, codeTypes().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // Data holding merge fields is checked when it is filled.
    const bool merged = data.contains(QLatin1Char('{')) && data.contains(QLatin1Char('}'));
    if (!merged && !encodeCode(code, error))
        return std::nullopt;
    if (merged)
        return code;
    const QSizeF twips = codeSizeTwips(code);
    // Pixels follow the twips at 300 per inch, so a code 1440 twips wide becomes 300 pixels.
    QImage image(qMax(1, qRound(twips.width() / 1440 * kResultDotsPerInch)),
                 qMax(1, qRound(twips.height() / 1440 * kResultDotsPerInch)), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    // Stores the 300-per-inch resolution, about 11811 dots per metre, in the PNG.
    image.setDotsPerMeterX(qRound(kResultDotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(kResultDotsPerInch / 0.0254));
    {
        // The painter is scoped so that it has finished before the image is encoded.
        QPainter painter(&image);
        // The last argument draws the code as for paper, with its modules on whole dots.
        paintCode(painter, code, QRectF(QPointF(0, 0), image.size()), true);
    }
    code.result.kind = PictureData::Kind::Png;
    code.result.bytes = pngBytes(image);
    code.result.widthPx = image.width();
    code.result.heightPx = image.height();
    code.result.goalWidth = clampTwips(twips.width());
    code.result.goalHeight = clampTwips(twips.height());
    return code;
}

void fitObject(LabelObject &object, qreal maxWidthTwips, qreal maxHeightTwips) {
    PictureData *picture = std::get_if<PictureData>(&object.value);
    if (!picture)
        return;  // a code's size follows its modules; it is given a smaller scale instead
    const QSizeF size = picture->sizeTwips();
    // The factor is the smallest of 1 and the two ratios. A 2880 × 1440 picture fitted to 1440 ×
    // 1440 gets 0.5 and becomes 1440 × 720. A maximum of zero or less gives 0 or less, and the
    // picture is left unchanged.
    const qreal k = std::min({1.0, maxWidthTwips / size.width(), maxHeightTwips / size.height()});
    if (k >= 1.0 || k <= 0)
        return;
    picture->goalWidth = clampTwips(size.width() * k);
    picture->goalHeight = clampTwips(size.height() * k);
    // The old scale is already inside the new goal size, so it is reset; keeping it would apply it
    // twice.
    picture->scaleX = picture->scaleY = 100;
}

QString describeObject(const LabelObject &object) {
    if (const CodeField *code = object.code())
        return QStringLiteral("[%1: %2]").arg(code->type, code->data);
    const PictureData *picture = object.picture();
    if (!picture)
        return {};
    // Indexed by Kind, in its declared order.
    static const char *const kinds[] = {"PNG", "JPEG", "WMF", "EMF"};
    const QSizeF twips = picture->sizeTwips();
    // Inches with two decimals, so 720 twips gives 0.50.
    const QString inches = QStringLiteral("%1 × %2 in")
                               .arg(twips.width() / 1440, 0, 'f', 2)
                               .arg(twips.height() / 1440, 0, 'f', 2);
    // Metafiles are listed without pixel sizes.
    if (!picture->isBitmap())
        return QStringLiteral("[picture %1, %2]").arg(QLatin1String(kinds[int(picture->kind)]), inches);
    return QStringLiteral("[picture %1 × %2 %3, %4]")
        .arg(picture->widthPx)
        .arg(picture->heightPx)
        .arg(QLatin1String(kinds[int(picture->kind)]), inches);
}

qint64 pictureBytes(const RichText &text) {
    qint64 total = 0;
    for (const Paragraph &p : text.paragraphs)
        for (const TextRun &run : p.runs) {
            if (!run.object)
                continue;
            if (const PictureData *picture = run.object->picture())
                total += picture->bytes.size();
            else if (const CodeField *code = run.object->code())
                total += code->result.bytes.size();
        }
    return total;
}
