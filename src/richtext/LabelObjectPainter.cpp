/*
 * Sizes and paints label objects inside QTextDocuments through one QTextObjectInterface handler,
 * shared by every document that calls registerLabelObjects. The handler reads the LabelObject from
 * the character's format. It sizes the object from twips into reference units and paints it
 * through paintObject, which draws codes with paintCode and pictures from pixels returned by
 * pictureImage. Decoded images are kept in a process-wide cache keyed by their bytes and guarded
 * by a mutex, so a picture decodes once while it stays cached.
 */
#include "richtext/LabelObjectPainter.h"

#include "richtext/Barcode.h"
#include "richtext/LabelTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

// Decoded pictures, by their bytes; cost in kilobytes of pixels.
constexpr int kImageCacheKiB = 32 * 1024;

// Guards every access to the cache; decoding runs outside the lock, so two threads may decode the
// same bytes, and the later insert replaces the earlier one.
QMutex g_imageMutex;
QCache<QByteArray, QImage> &imageCache() {
    static QCache<QByteArray, QImage> cache(kImageCacheKiB);
    return cache;
}

QImage decode(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Unlike insertion, a header without a size is refused here too.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

class Handler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override {
        const QSizeF twips = objectSizeTwips(format.property(kLabelObjectProperty).value<LabelObject>());
        // 1440 twips make one inch, which is kReferenceUnitsPerInch reference units.
        return twips * (kReferenceUnitsPerInch / 1440.0);
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &format) override {
        paintObject(*painter, format.property(kLabelObjectProperty).value<LabelObject>(), rect);
    }
};

Handler *handler() {
    static Handler *instance = new Handler;  // lives as long as the program
    return instance;
}

}  // namespace

QSizeF objectSizeTwips(const LabelObject &object) {
    if (const PictureData *picture = object.picture())
        return picture->sizeTwips();
    if (const CodeField *code = object.code())
        return codeSizeTwips(*code);
    return {};
}

QImage pictureImage(const PictureData &picture) {
    // Metafiles are never decoded; their null image leads to the grey box.
    if (!picture.isBitmap() || picture.bytes.isEmpty())
        return {};
    {
        QMutexLocker lock(&g_imageMutex);
        if (const QImage *hit = imageCache().object(picture.bytes))
            return *hit;
    }
    const QImage image = decode(picture.bytes);
    QMutexLocker lock(&g_imageMutex);
    // The cost is at least 1 KiB and capped at the cache's capacity, so even a very large image is
    // stored. A failed decode's null image is cached as well, so unreadable bytes are not decoded
    // again.
    const int cost = int(std::max<qint64>(1, image.sizeInBytes() / 1024));
    imageCache().insert(picture.bytes, new QImage(image), std::min(cost, kImageCacheKiB));
    return image;
}

void paintObject(QPainter &painter, const LabelObject &object, const QRectF &rect) {
    if (const CodeField *code = object.code()) {
        const QPaintEngine *engine = painter.paintEngine();
        // Paper means a PDF engine or a printer device; everything else is drawn as for the
        // screen.
        const bool paper = engine && (engine->type() == QPaintEngine::Pdf ||
                                      painter.device()->devType() == QInternal::Printer);
        paintCode(painter, *code, rect, paper);
        return;
    }
    const PictureData *picture = object.picture();
    if (!picture)
        return;
    const QImage image = pictureImage(*picture);
    if (image.isNull()) {
        // Metafiles and pictures that cannot be read: a grey box of their size.
        painter.save();
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        painter.setBrush(QColor(0xd0, 0xd0, 0xd0));
        painter.drawRect(rect);
        painter.restore();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A PNG reaches a PDF as its own pixels, compressed without loss; a JPEG stays a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering, picture->kind == PictureData::Kind::Png);
    painter.drawImage(rect, image);
    painter.restore();
}

void registerLabelObjects(QTextDocument &doc) {
    // Each document registers the same single handler for kLabelObjectType.
    doc.documentLayout()->registerHandler(kLabelObjectType, handler());
}

#include "LabelObjectPainter.moc"
