/*
 * Turns a CodeField (type, data, height, scale, error level, text option) into vector shapes
 * measured in modules, and paints or sizes them. encodeCode checks its key in a mutex-guarded
 * cache of 512 entries; on a miss, encode maps the type to a libzint symbology, checks the digits,
 * and copies the library's vector output into a BarcodeSymbol. Failures are cached too, as an
 * entry with no symbol and an error message. codeSizeTwips multiplies the symbol's module counts
 * by codeModuleTwips. paintCode maps modules onto a box, optionally on whole device dots, and
 * paintSymbol draws them with black fills.
 */
#include "richtext/Barcode.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>

#include <zint.h>

#include <cmath>

namespace {

// Nominal module widths at 100 %: 0.33 mm for linear codes (EAN's own), 0.5 mm for matrix codes.
constexpr qreal kLinearModuleTwips = 0.33 / 25.4 * 1440.0;
// About 28.35 twips per module at 100 %; the linear width works out to about 18.71.
constexpr qreal kMatrixModuleTwips = 0.5 / 25.4 * 1440.0;
constexpr int kDefaultBarHeightTwips = 720;  // half an inch
// Data is checked against this limit after UTF-8 encoding, so a character outside ASCII counts as
// two to four bytes.
constexpr qsizetype kMaxDataBytes = 4096;

// matrix selects the wider module and means no bar height is set, leaving the library to decide
// the symbol's shape.
struct TypeInfo {
    const char *type;
    const char *name;
    bool matrix;
};

// The order here is the order codeTypes returns.
const TypeInfo kTypes[] = {
    {"QR", "QR Code", true},        {"DATAMATRIX", "Data Matrix", true},
    {"CODE128", "Code 128", false}, {"CODE39", "Code 39", false},
    {"EAN13", "EAN-13", false},     {"EAN8", "EAN-8", false},
    {"UPCA", "UPC-A", false},       {"UPCE", "UPC-E", false},
    {"ITF14", "ITF-14", false},     {"NW7", "Codabar (NW-7)", false},
};

// Exact, case-sensitive match on the type key; nullptr for an unknown type, which callers treat as
// matrix-sized or fall back to the raw type as a name.
const TypeInfo *typeInfo(const QString &type) {
    for (const TypeInfo &t : kTypes)
        if (type == QLatin1String(t.type))
            return &t;
    return nullptr;
}

// Only ASCII 0-9 count, and an empty string is not all digits.
bool allDigits(const QString &s) {
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The symbology for the type and data, and the data as the library takes it; 0 with error set
// when the data cannot be that type.
int symbology(const QString &type, QString &data, QString &error) {
    // Accepts exactly without or with digits. For EAN-13, 12 digits lets the library add the check
    // digit, 13 asks it to verify the last one, and any other length gives "EAN-13 needs 12 or 13
    // digits; the 13th is a check digit."
    auto digits = [&](int without, int with, const char *name) {
        if (allDigits(data) && (data.size() == without || data.size() == with))
            return true;
        error = QStringLiteral("%1 needs %2 or %3 digits; the %3th is a check digit.")
                    .arg(QLatin1String(name))
                    .arg(without)
                    .arg(with);
        return false;
    };
    if (type == QLatin1String("QR"))
        return BARCODE_QRCODE;
    if (type == QLatin1String("DATAMATRIX"))
        return BARCODE_DATAMATRIX;
    if (type == QLatin1String("CODE128"))
        return BARCODE_CODE128;
    if (type == QLatin1String("CODE39"))
        return BARCODE_CODE39;
    if (type == QLatin1String("EAN13"))
        return digits(12, 13, "EAN-13") ? (data.size() == 13 ? BARCODE_EANX_CHK : BARCODE_EANX) : 0;
    if (type == QLatin1String("EAN8"))
        return digits(7, 8, "EAN-8") ? (data.size() == 8 ? BARCODE_EANX_CHK : BARCODE_EANX) : 0;
    if (type == QLatin1String("UPCA"))
        return digits(11, 12, "UPC-A") ? (data.size() == 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA) : 0;
    if (type == QLatin1String("UPCE"))
        return digits(7, 8, "UPC-E") ? (data.size() == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE) : 0;
    // ITF-14 takes 13 or 14 digits but uses the same symbology for both lengths.
    if (type == QLatin1String("ITF14"))
        return digits(13, 14, "ITF-14") ? BARCODE_ITF14 : 0;
    if (type == QLatin1String("NW7")) {
        // Codabar needs start and stop characters A-D; plain data gets A...A.
        static const QString ends = QStringLiteral("ABCDabcd");
        // "123" becomes "A123A", while "a123d" is kept as it is. The test looks at both ends, so
        // data with a valid start but no valid stop character is still wrapped.
        if (data.size() < 2 || !ends.contains(data.front()) || !ends.contains(data.back()))
            data = QLatin1Char('A') + data + QLatin1Char('A');
        return BARCODE_CODABAR;
    }
    error = QStringLiteral("\"%1\" is not a code type this program draws.").arg(type);
    return 0;
}

// Every option that changes the output is in the key, so changing the height or scale encodes
// again.
QString cacheKey(const CodeField &code) {
    return code.type + QLatin1Char('\x1f') + code.data + QLatin1Char('\x1f') +
           QString::number(code.heightTwips) + QLatin1Char(',') + QString::number(code.scalePercent) +
           QLatin1Char(',') + QString::number(code.errorLevel) + QLatin1Char(',') +
           QLatin1Char(code.humanReadable ? '1' : '0');
}

// Exactly one of the two is meaningful: a symbol on success, or an empty symbol with an error
// explaining why.
struct CacheEntry {
    std::shared_ptr<const BarcodeSymbol> symbol;
    QString error;
};

QMutex g_cacheMutex;
// Each entry costs 1, so the cache holds up to 512 codes and drops the least recently used.
QCache<QString, CacheEntry> &cache() {
    static QCache<QString, CacheEntry> c(512);
    return c;
}

// Runs without the cache lock. Every early return leaves entry.symbol empty with the reason in
// entry.error.
CacheEntry encode(const CodeField &code) {
    CacheEntry entry;
    // A copy, because symbology may rewrite the data, as it does for Codabar, and the cache key
    // must stay on the caller's text.
    QString data = code.data;
    const int id = symbology(code.type, data, entry.error);
    if (!id)
        return entry;
    const QByteArray utf8 = data.toUtf8();
    if (utf8.isEmpty()) {
        entry.error = QStringLiteral("A code needs data.");
        return entry;
    }
    if (utf8.size() > kMaxDataBytes) {
        entry.error = QStringLiteral("The data is longer than any code holds (%1 bytes).").arg(kMaxDataBytes);
        return entry;
    }
    zint_symbol *s = ZBarcode_Create();
    if (!s) {
        entry.error = QStringLiteral("Out of memory.");
        return entry;
    }
    s->symbology = id;
    s->scale = 0.5f;  // vector units are then modules
    s->input_mode = UNICODE_MODE;
    // Quiet zones are included in the output, so module coordinates and the overall size count the
    // margin as well.
    s->output_options |= BARCODE_QUIET_ZONES;
    s->show_hrt = code.humanReadable ? 1 : 0;
    const TypeInfo *info = typeInfo(code.type);
    if (info && !info->matrix) {
        // Height is converted to modules. The default 720 twips at 100 % is 720 / 18.71, about
        // 38.5 modules, kept between 1 and 2000.
        const int heightTwips = code.heightTwips > 0 ? code.heightTwips : kDefaultBarHeightTwips;
        s->height = float(std::clamp(heightTwips / codeModuleTwips(code), 1.0, 2000.0));
    }
    // Error level 0 becomes library option 1, and so on; a negative level leaves the library's
    // default.
    if (id == BARCODE_QRCODE && code.errorLevel >= 0)
        s->option_1 = code.errorLevel + 1;
    int result =
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    // Results below ZINT_ERROR are warnings, so encoding still goes on to the vector output.
    if (result < ZINT_ERROR)
        result = ZBarcode_Buffer_Vector(s, 0);
    if (result >= ZINT_ERROR || !s->vector) {
        QString reason = QString::fromLatin1(s->errtxt);
        // A wrong check digit: say which digit is right, with the whole corrected data.
        static const QRegularExpression expecting(QStringLiteral("check digit '.', expecting '(\\d)'"));
        const QRegularExpressionMatch wrong = expecting.match(reason);
        const TypeInfo *named = typeInfo(code.type);
        // Example: 13 digits ending in 5, where the library expects 7, gives "EAN-13 needs 12 or
        // 13 digits; the 13th is a check digit: " followed by the first 12 digits and 7.
        if (wrong.hasMatch() && named && allDigits(code.data)) {
            const qsizetype n = code.data.size();
            entry.error = QStringLiteral("%1 needs %2 or %3 digits; the %3th is a check digit: %4")
                              .arg(QLatin1String(named->name))
                              .arg(n - 1)
                              .arg(n)
                              .arg(code.data.left(n - 1) + wrong.captured(1));
            ZBarcode_Delete(s);
            return entry;
        }
        // The library prefixes its messages with a number: "Error 773: ...".
        const qsizetype colon = reason.indexOf(QLatin1String(": "));
        // "Error 773: text" becomes "text"; a message without the prefix or the colon is kept
        // whole.
        if (reason.startsWith(QLatin1String("Error")) && colon > 0)
            reason = reason.mid(colon + 2);
        entry.error =
            QStringLiteral("%1 cannot hold this data: %2")
                .arg(codeTypeName(code.type), reason.isEmpty() ? QStringLiteral("refused") : reason);
        ZBarcode_Delete(s);
        return entry;
    }
    // Shapes are copied out of the library's linked lists so the symbol can be deleted; the shapes
    // are already in modules because of the 0.5 scale.
    auto symbol = std::make_shared<BarcodeSymbol>();
    symbol->widthModules = s->vector->width;
    symbol->heightModules = s->vector->height;
    for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
        if (r->colour != 8)  // white rectangles are the background
            symbol->rectangles.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_hexagon *h = s->vector->hexagons; h; h = h->next)
        symbol->hexagons.append({QPointF(h->x, h->y), h->diameter, h->rotation});
    for (const zint_vector_circle *c = s->vector->circles; c; c = c->next)
        symbol->circles.append({QPointF(c->x, c->y), c->diameter, c->colour != 0});
    for (const zint_vector_string *t = s->vector->strings; t; t = t->next)
        symbol->texts.append({QPointF(t->x, t->y), t->fsize, t->halign,
                              QString::fromUtf8(reinterpret_cast<const char *>(t->text), t->length)});
    ZBarcode_Delete(s);
    entry.symbol = std::move(symbol);
    return entry;
}

// Draws in module units with no pen, so shapes are filled exactly to their edges with no stroke
// widening them.
void paintSymbol(QPainter &painter, const BarcodeSymbol &symbol) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &r : symbol.rectangles)
        painter.fillRect(r, Qt::black);
    for (const BarcodeSymbol::Hexagon &h : symbol.hexagons) {
        QPolygonF hexagon;
        const qreal radius = h.diameter / 2;
        for (int i = 0; i < 6; ++i) {
            // Six vertices 60 degrees apart, starting 30 degrees past the hexagon's rotation, on a
            // circle of half the diameter.
            const qreal angle = (60.0 * i + 30.0 + h.rotation) * M_PI / 180.0;
            hexagon << h.centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        painter.drawPolygon(hexagon);
    }
    for (const BarcodeSymbol::Circle &c : symbol.circles) {
        // The brush is set for every circle, because a white circle must not leave the brush white
        // for the next one.
        painter.setBrush(c.background ? Qt::white : Qt::black);
        painter.drawEllipse(c.centre, c.diameter / 2, c.diameter / 2);
    }
    // Text as outlines of a 100-pixel font scaled down: vector like the bars, and the same at
    // every resolution.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    for (const BarcodeSymbol::Text &t : symbol.texts) {
        QPainterPath path;
        path.addText(QPointF(0, 0), font, t.text);
        // A text of size 10 gives k = 0.1, so an advance of 300 font pixels is 30 modules; centred
        // text then starts 15 modules left of its position.
        const qreal k = t.size / 100.0;
        const qreal width = metrics.horizontalAdvance(t.text) * k;
        const qreal left = t.alignment == 1   ? t.position.x()
                           : t.alignment == 2 ? t.position.x() - width
                                              : t.position.x() - width / 2;
        painter.save();
        // The path was built with its baseline at the origin, so translating to the baseline point
        // and scaling by k places and sizes it.
        painter.translate(left, t.position.y());
        painter.scale(k, k);
        painter.fillPath(path, Qt::black);
        painter.restore();
    }
}

}  // namespace

QStringList codeTypes() {
    QStringList types;
    for (const TypeInfo &t : kTypes)
        types.append(QLatin1String(t.type));
    return types;
}

QString codeTypeName(const QString &type) {
    const TypeInfo *info = typeInfo(type);
    return info ? QLatin1String(info->name) : type;
}

// The type's nominal width scaled by percent; zero or negative means 100. A linear code at 50 %
// gets about 9.35 twips per module.
qreal codeModuleTwips(const CodeField &code) {
    const TypeInfo *info = typeInfo(code.type);
    const qreal base = info && !info->matrix ? kLinearModuleTwips : kMatrixModuleTwips;
    return base * (code.scalePercent > 0 ? code.scalePercent : 100) / 100.0;
}

// The lock is released while encoding so other threads are not blocked; two callers that miss at
// once both encode, and the later insert replaces the earlier entry for that key.
std::shared_ptr<const BarcodeSymbol> encodeCode(const CodeField &code, QString *error) {
    const QString key = cacheKey(code);
    {
        QMutexLocker lock(&g_cacheMutex);
        if (const CacheEntry *hit = cache().object(key)) {
            if (error)
                *error = hit->error;
            return hit->symbol;
        }
    }
    CacheEntry entry = encode(code);
    if (error)
        *error = entry.error;
    std::shared_ptr<const BarcodeSymbol> symbol = entry.symbol;
    QMutexLocker lock(&g_cacheMutex);
    // The cache owns the entry; the returned shared pointer keeps the symbol alive even after the
    // entry is evicted.
    cache().insert(key, new CacheEntry(std::move(entry)));
    return symbol;
}

// An unencodable code is sized as a 720-twip square. Otherwise, for example, 95 modules at about
// 18.71 twips give about 1777 twips, kept between 1 and kMaxObjectTwips.
QSizeF codeSizeTwips(const CodeField &code) {
    const std::shared_ptr<const BarcodeSymbol> symbol = encodeCode(code);
    const qreal module = codeModuleTwips(code);
    if (!symbol)
        return QSizeF(720, 720);
    return QSizeF(std::clamp<qreal>(symbol->widthModules * module, 1, kMaxObjectTwips),
                  std::clamp<qreal>(symbol->heightModules * module, 1, kMaxObjectTwips));
}

void paintCode(QPainter &painter, const CodeField &code, const QRectF &box, bool snapToDots) {
    const std::shared_ptr<const BarcodeSymbol> symbol = encodeCode(code);
    painter.save();
    // A failed or empty symbol is shown as a grey box of the same size rather than nothing.
    if (!symbol || symbol->widthModules <= 0 || symbol->heightModules <= 0) {
        painter.fillRect(box, QColor(0xc0, 0xc0, 0xc0));
        painter.restore();
        return;
    }
    const qreal moduleX = box.width() / symbol->widthModules;
    const qreal moduleY = box.height() / symbol->heightModules;
    const QTransform device = painter.worldTransform();
    // Snapping needs a map made only of translation and positive scaling; rotation, shear or
    // mirroring falls through to plain scaling.
    const bool axisAligned = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    if (snapToDots && axisAligned) {
        // Whole device dots per module, the code centred in its box on a whole dot.
        const qreal dotsX = std::max<qreal>(1, std::floor(moduleX * device.m11() + 1e-6));
        const qreal dotsY = std::max<qreal>(1, std::floor(moduleY * device.m22() + 1e-6));
        const QRectF boxDots = device.mapRect(box);
        // The code is centred on whole dots: 95 modules of 7 dots is 665 dots, so in a 740-dot box
        // the left edge moves in 37.5 dots, rounded.
        const qreal left = std::round(boxDots.left() + (boxDots.width() - dotsX * symbol->widthModules) / 2);
        const qreal top = std::round(boxDots.top() + (boxDots.height() - dotsY * symbol->heightModules) / 2);
        // Replaces the whole world transform, so one painter unit is now one module drawn as dotsX
        // by dotsY device dots.
        painter.setWorldTransform(QTransform(dotsX, 0, 0, dotsY, left, top));
    } else {
        // Stretches the modules to fill the box exactly, so module widths may be fractional.
        painter.translate(box.topLeft());
        painter.scale(moduleX, moduleY);
    }
    // Antialiasing is off so that module edges, which fall on whole dots when snapped, print as
    // solid bars without grey fringes.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintSymbol(painter, *symbol);
    painter.restore();
}
