/*
 * Reads label sheet definitions from LibreOffice label catalogues, LibreOffice user registry files
 * and gLabels template files. It turns each sheet into a LabelStock whose layout record is in
 * thousandths of an inch. Each reader parses XML into a Grid, makeRecord checks it and fills the
 * record, and stockName builds the display name; a sheet that fails is counted as skipped, with a
 * logged reason. readAll gathers the files named by Places and reads them on up to two threads
 * into per-file slots. It then joins the results in file order and attaches gLabels equivalent
 * part numbers as aliases.
 */
#include "sheet/PeerStocks.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "sheet/LayoutCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamReader>

#include <atomic>
#include <cmath>
#include <thread>

namespace PeerStocks {
namespace {

// The writable area of the shipped stocks keeps this far from the label's edges.
constexpr std::int64_t kMinSideInsetThou = 60;
// Both minimums are the Grid's default insets and the floor under any gLabels margin or shape
// inset.
constexpr std::int64_t kMinTopBottomInsetThou = 40;
// Largest length accepted before the layout checks: keeps every sum far inside 64 bits.
constexpr double kMaxReadThou = 1e7;
// A text margin inside a circle of radius r stays inside it when inset by r(1 - 1/sqrt 2).
constexpr double kInscribedInset = 0.29289321881345254;
// Longest name in bytes: the filer writes a name as a string of up to 255 bytes.
constexpr qsizetype kMaxNameBytes = 200;

// One grid of labels, lengths in whole thousandths of an inch.
struct Grid {
    // Pitches run from one label's start to the next; left and top place the first label from the
    // paper's corner.
    std::int64_t labelWidth = 0, labelHeight = 0;
    std::int64_t horizontalPitch = 0, verticalPitch = 0;
    std::int64_t left = 0, top = 0;
    std::int64_t pageWidth = 0, pageHeight = 0;
    // These defaults stand for LibreOffice labels, which carry no margin; gLabels templates
    // replace them with values from the shape.
    std::int64_t insetX = kMinSideInsetThou, insetY = kMinTopBottomInsetThou;
    // Counts of labels across and down; makeRecord accepts from 1 to 200 labels in total.
    std::int64_t across = 0, down = 0;
};

// Fixed-decimal text with trailing zeros removed: with 3 decimals, 1.0 gives "1.000", then "1.",
// then "1", and 38.10 at 2 decimals gives 38.1.
QString trimmedNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Zeros are stripped only after a decimal point, so 100 keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// "63.5 x 38.1 mm" on metric paper, "2.625 x 1 in" on Letter paper.
QString sizeText(const TLabelLayoutRecord &layout, double widthMm, double heightMm) {
    // Codes 0 and 2 are the Letter codes in layoutPaper, so inches come from the record. Other
    // papers use the millimetres as read rather than values converted back from thousandths.
    if (layout.PaperSize == 0 || layout.PaperSize == 2)
        return QStringLiteral("%1 x %2 in")
            .arg(trimmedNumber(layout.LabelWidth / 1000.0, 3), trimmedNumber(layout.LabelHeight / 1000.0, 3));
    return QStringLiteral("%1 x %2 mm").arg(trimmedNumber(widthMm, 2), trimmedNumber(heightMm, 2));
}

// The record of a grid, or the reason it is left out.
QString makeRecord(const Grid &grid, TLabelLayoutRecord &r) {
    // Counts are checked first; 10 across by 30 down gives 300 and is left out with the reason "10
    // x 30 labels".
    if (grid.across < 1 || grid.down < 1 || grid.across * grid.down > 200)
        return QStringLiteral("%1 x %2 labels").arg(grid.across).arg(grid.down);
    // Every length must lie in 0 to kMaxLengthThou before the narrowing casts to 32 bits below.
    for (std::int64_t length :
         {grid.labelWidth, grid.labelHeight, grid.horizontalPitch, grid.verticalPitch, grid.left, grid.top,
          grid.pageWidth, grid.pageHeight, grid.insetX, grid.insetY})
        if (length < 0 || length > LayoutCheck::kMaxLengthThou)
            return QStringLiteral("a length out of range");
    r.LabelWidth = std::int32_t(grid.labelWidth);
    r.LabelHeight = std::int32_t(grid.labelHeight);
    // A single column or row has no pitch of its own in some files: the label's size serves.
    r.HorizontalPitch =
        std::int32_t(grid.across == 1 && grid.horizontalPitch == 0 ? grid.labelWidth : grid.horizontalPitch);
    // The same rule applies down the sheet: a single row with pitch 0 takes the label height as
    // its pitch.
    r.VerticalPitch =
        std::int32_t(grid.down == 1 && grid.verticalPitch == 0 ? grid.labelHeight : grid.verticalPitch);
    r.LeftMargin = std::int32_t(grid.left);
    r.TopMargin = std::int32_t(grid.top);
    r.PageWidth = std::int32_t(grid.pageWidth);
    r.PageHeight = std::int32_t(grid.pageHeight);
    // The paper code is derived from the page size, not read from the file.
    r.PaperSize = LayoutCheck::paperSizeCode(grid.pageWidth, grid.pageHeight);
    // The writable area is the label inset on each side; a label 2625 wide with inset 60 gives
    // FreeLeft 60 and FreeRight 2565.
    r.FreeLeft = std::int32_t(grid.insetX);
    r.FreeRight = std::int32_t(grid.labelWidth - grid.insetX);
    r.FreeTop = std::int32_t(grid.insetY);
    r.FreeBottom = std::int32_t(grid.labelHeight - grid.insetY);
    r.NumberAcross = std::int32_t(grid.across);
    r.NumberDown = std::int32_t(grid.down);
    // A final check on the whole record: an empty result means accepted, and anything else is the
    // reason the stock is left out.
    return LayoutCheck::problem(r, LayoutCheck::kEdgeToleranceThou);
}

// Builds "maker product description, size, count per sheet, paper", then shortens the head until
// the encoded name fits kMaxNameBytes.
QByteArray stockName(const QString &maker, const QString &product, const QString &description,
                     const TLabelLayoutRecord &layout, double widthMm, double heightMm) {
    QStringList words;
    // Blank parts are dropped and inner whitespace is collapsed, so the join never produces double
    // spaces.
    for (const QString &word : {maker, product, description})
        if (!word.trimmed().isEmpty())
            words.append(word.simplified());
    QString head = words.join(u' ');
    const QString tail = QStringLiteral(", %1, %2 per sheet, %3")
                             .arg(sizeText(layout, widthMm, heightMm))
                             .arg(layout.labelCount())
                             .arg(LayoutCheck::paperName(layout));
    QByteArray name = TLabelLayoutRecord::encodeName(head + tail);
    // Each pass chops at least one character from the head, or as many as there are excess bytes.
    // The tail with size, count and paper is kept whole. The loop repeats until the encoded name
    // fits or the head is empty.
    while (name.size() > kMaxNameBytes && !head.isEmpty()) {
        head.chop(std::max<qsizetype>(1, (name.size() - kMaxNameBytes)));
        name = TLabelLayoutRecord::encodeName(head.trimmed() + tail);
    }
    return name;
}

// ---- LibreOffice ----

std::optional<std::int64_t> nonNegative(QStringView text) {
    // Accepts a whole number from 0 to 100,000,000 after trimming. Decimals, text and negative
    // numbers give nothing.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > 100'000'000)
        return std::nullopt;
    return value;
}

// One LibreOffice label ("name" and "measure") as a stock, or the reason it is left out.
QString libreOfficeStock(const QString &maker, const QString &name, const QString &measure,
                         const QString &file, LabelStock &stock) {
    // The measure is a semicolon list: a type letter, then ten numbers, all in hundredths of a
    // millimetre except the two counts. C marks continuous stock and S marks a sheet.
    const QStringList parts = measure.split(u';');
    if (parts.isEmpty() || parts[0].trimmed() == u"C")
        return QStringLiteral("continuous");
    // Fields past the eleventh are ignored.
    if (parts[0].trimmed() != u"S" || parts.size() < 11)
        return QStringLiteral("measure \"%1\" not understood").arg(measure.left(80));
    // v[0] stays unused so that each index matches its field position in parts.
    std::int64_t v[11] = {};
    for (int i = 1; i < 11; ++i) {
        const std::optional<std::int64_t> value = nonNegative(parts[i]);
        if (!value)
            return QStringLiteral("measure \"%1\" not understood").arg(measure.left(80));
        v[i] = *value;
    }
    Grid grid;
    // A pitch of 6600 hundredths of a millimetre (66 mm) becomes (660000 + 127) / 254 = 2598 thou.
    grid.horizontalPitch = hundredthsMmToThou(v[1]);
    grid.verticalPitch = hundredthsMmToThou(v[2]);
    grid.labelWidth = hundredthsMmToThou(v[3]);
    grid.labelHeight = hundredthsMmToThou(v[4]);
    grid.left = hundredthsMmToThou(v[5]);
    grid.top = hundredthsMmToThou(v[6]);
    grid.across = v[7];
    grid.down = v[8];
    grid.pageWidth = hundredthsMmToThou(v[9]);
    grid.pageHeight = hundredthsMmToThou(v[10]);
    // The stock is reset before makeRecord fills its layout, so a reused stock carries nothing
    // over.
    stock = LabelStock();
    const QString reason = makeRecord(grid, stock.layout);
    if (!reason.isEmpty())
        return reason;
    // The first word of the name becomes the product, while the whole name still goes into the
    // description.
    const QString simplified = name.simplified();
    const qsizetype space = simplified.indexOf(u' ');
    stock.product = space < 0 ? simplified : simplified.left(space);
    stock.maker = maker.simplified();
    stock.source = StockSource::LibreOffice;
    stock.file = file;
    // Sizes for the name come straight from the hundredths, so 6350 gives 63.5 mm.
    stock.layout.Description =
        stockName(stock.maker, simplified, QString(), stock.layout, v[3] / 100.0, v[4] / 100.0);
    return QString();
}

void noteSkipped(ReadResult &result, const QString &file, const QString &what, const QString &reason) {
    ++result.skipped;
    qCDebug(lcReaders) << file << "left out" << what << ':' << reason;
}

// A file is stopped once its stocks and skipped entries together reach kMaxStocksPerFile.
bool full(ReadResult &result, const QString &file, QXmlStreamReader &xml) {
    if (result.stocks.size() + result.skipped < kMaxStocksPerFile)
        return false;
    result.error = QStringLiteral("more than %1 stocks").arg(kMaxStocksPerFile);
    qCInfo(lcReaders) << file << "stopped reading after" << kMaxStocksPerFile << "stocks";
    // raiseError makes atEnd true, so the caller's loop ends. result.error is set first, so the
    // later branch that records parse errors keeps this message.
    xml.raiseError(result.error);
    return true;
}

// ---- gLabels ----

struct PaperId {
    // Each gLabels paper name is matched exactly against a template's size attribute, with sizes
    // in millimetres.
    const char16_t *id;
    double widthMm, heightMm;
};
// The paper names gLabels' templates use, by size.
constexpr PaperId kGLabelsPapers[] = {
    {u"A3", 297, 420},
    {u"A4", 210, 297},
    {u"A5", 148, 210},
    {u"A6", 105, 148},
    {u"SRA3", 320, 450},
    {u"B5", 176, 250},
    {u"US-Letter", 215.9, 279.4},
    {u"US-Legal", 215.9, 355.6},
};

std::int64_t roundThou(double thou) {
    // Rounds half away from zero, so 2598.5 becomes 2599.
    return std::llround(thou);
}

// Only the first shape's attributes, Layout elements and margin are kept; readTemplateShape counts
// any further shapes.
struct TemplateShape {
    QString element;                      // "Label-rectangle", ...
    QXmlStreamAttributes attributes;      // of the Label-* element
    std::optional<double> marginThou;     // Markup-margin
    QList<QXmlStreamAttributes> layouts;  // its Layout elements
};

QString gLabelsStock(const QXmlStreamAttributes &templ, const TemplateShape &shape, const QString &file,
                     LabelStock &stock) {
    // An absent attribute counts as zero, and a present one that does not parse gives nothing,
    // which the callers report.
    auto length = [](const QXmlStreamAttributes &attributes, QLatin1String name) -> std::optional<double> {
        if (!attributes.hasAttribute(name))
            return 0.0;
        return gLabelsLengthThou(attributes.value(name).toString());
    };
    if (shape.element == u"Label-continuous")
        return QStringLiteral("continuous");
    // Exactly one Layout is needed, because one grid maps to one record.
    if (shape.layouts.size() != 1)
        return shape.layouts.isEmpty() ? QStringLiteral("no layout") : QStringLiteral("several layouts");

    // The page.
    Grid grid;
    const QString paper = templ.value(QLatin1String("size")).toString();
    std::optional<double> pageWidth, pageHeight;
    // A known name gives the size; US-Letter is 215.9 mm, which is 8500 thou.
    for (const PaperId &known : kGLabelsPapers)
        if (paper == QStringView(known.id)) {
            pageWidth = known.widthMm / 25.4 * 1000;
            pageHeight = known.heightMm / 25.4 * 1000;
        }
    // Unknown names fall back to the template's own width and height; without both of them the
    // template is left out.
    if (!pageWidth) {
        if (!templ.hasAttribute(QLatin1String("width")) || !templ.hasAttribute(QLatin1String("height")))
            return QStringLiteral("paper \"%1\" unknown").arg(paper.left(40));
        pageWidth = gLabelsLengthThou(templ.value(QLatin1String("width")).toString());
        pageHeight = gLabelsLengthThou(templ.value(QLatin1String("height")).toString());
        if (!pageWidth || !pageHeight)
            return QStringLiteral("page size not understood");
    }

    // The label's outline, and how far in its round edge lies.
    std::optional<double> width, height;
    double shapeInsetX = 0, shapeInsetY = 0;
    const QXmlStreamAttributes &a = shape.attributes;
    if (shape.element == u"Label-rectangle") {
        width = length(a, QLatin1String("width"));
        height = length(a, QLatin1String("height"));
        const std::optional<double> corner = length(a, QLatin1String("round"));
        if (!corner)
            return QStringLiteral("corner not understood");
        // The text box is inset by r × 0.2929 for a corner of radius r. A 125 thou corner gives
        // about 36.6 thou, which the 60 and 40 minimums then override.
        shapeInsetX = shapeInsetY = *corner * kInscribedInset;
    } else if (shape.element == u"Label-round" || shape.element == u"Label-cd") {
        const std::optional<double> radius = length(a, QLatin1String("radius"));
        if (!radius)
            return QStringLiteral("radius not understood");
        // A round label's outline is its diameter.
        width = height = 2 * *radius;
        // A CD label may be clipped to a card: its width and height then give the outline.
        if (shape.element == u"Label-cd" && a.hasAttribute(QLatin1String("width")) &&
            a.hasAttribute(QLatin1String("height"))) {
            width = length(a, QLatin1String("width"));
            height = length(a, QLatin1String("height"));
        }
        // The inset still follows the radius even when a card's width and height give the outline.
        shapeInsetX = shapeInsetY = *radius * kInscribedInset;
    } else if (shape.element == u"Label-ellipse") {
        width = length(a, QLatin1String("width"));
        height = length(a, QLatin1String("height"));
        if (width && height) {
            // An ellipse is inset on each axis by its semi-axis times the factor, so a width of
            // 2000 gives 292.9 thou across.
            shapeInsetX = *width / 2 * kInscribedInset;
            shapeInsetY = *height / 2 * kInscribedInset;
        }
    } else {
        return QStringLiteral("shape %1 not a grid of labels").arg(shape.element.left(40));
    }
    if (!width || !height)
        return QStringLiteral("label size not understood");

    const QXmlStreamAttributes &l = shape.layouts.first();
    bool okAcross = false, okDown = false;
    // nx and ny must parse as whole numbers; makeRecord checks their range.
    const qlonglong across = l.value(QLatin1String("nx")).toLongLong(&okAcross);
    const qlonglong down = l.value(QLatin1String("ny")).toLongLong(&okDown);
    if (!okAcross || !okDown)
        return QStringLiteral("layout counts not understood");
    grid.across = across;
    grid.down = down;
    const std::optional<double> x0 = length(l, QLatin1String("x0")), y0 = length(l, QLatin1String("y0")),
                                dx = length(l, QLatin1String("dx")), dy = length(l, QLatin1String("dy"));
    if (!x0 || !y0 || !dx || !dy)
        return QStringLiteral("layout lengths not understood");
    // Page sizes from the known papers and the doubled radius did not pass the per-value limit of
    // gLabelsLengthThou, so every value is checked here before rounding to integers.
    for (double value : {*pageWidth, *pageHeight, *width, *height, *x0, *y0, *dx, *dy})
        if (value > kMaxReadThou)
            return QStringLiteral("a length out of range");
    grid.pageWidth = roundThou(*pageWidth);
    grid.pageHeight = roundThou(*pageHeight);
    grid.labelWidth = roundThou(*width);
    grid.labelHeight = roundThou(*height);
    grid.left = roundThou(*x0);
    grid.top = roundThou(*y0);
    grid.horizontalPitch = roundThou(*dx);
    grid.verticalPitch = roundThou(*dy);
    const double margin = shape.marginThou.value_or(0);
    // The inset is the larger of the markup margin and the shape inset, rounded up and never below
    // the minimum. A margin of 100 with a 36.6 corner gives 100 on both axes.
    grid.insetX =
        std::max<std::int64_t>(kMinSideInsetThou, std::llround(std::ceil(std::max(margin, shapeInsetX))));
    grid.insetY = std::max<std::int64_t>(kMinTopBottomInsetThou,
                                         std::llround(std::ceil(std::max(margin, shapeInsetY))));

    stock = LabelStock();
    const QString reason = makeRecord(grid, stock.layout);
    if (!reason.isEmpty())
        return reason;
    QString brand = templ.value(QLatin1String("brand")).toString().simplified();
    QString part = templ.value(QLatin1String("part")).toString().simplified();
    // When both are empty, the name attribute is split at its first space, so "Brand 1234" gives
    // brand Brand and part 1234; a single word becomes the part alone.
    if (brand.isEmpty() && part.isEmpty()) {
        // Older files name a template "Brand Part" in one attribute.
        const QString name = templ.value(QLatin1String("name")).toString().simplified();
        const qsizetype space = name.indexOf(u' ');
        brand = space < 0 ? QString() : name.left(space);
        part = space < 0 ? name : name.mid(space + 1);
    }
    // The underscore form of the attribute is tried first.
    QString description = templ.value(QLatin1String("_description")).toString();
    if (description.isEmpty())
        description = templ.value(QLatin1String("description")).toString();
    stock.maker = brand;
    stock.product = part;
    stock.source = StockSource::GLabels;
    stock.file = file;
    stock.layout.Description =
        stockName(brand, part, description, stock.layout, *width * 0.0254, *height * 0.0254);
    return QString();
}

// Reads one Template element's children up to its end.
TemplateShape readTemplateShape(QXmlStreamReader &xml, QStringList &aliases, int &shapes) {
    TemplateShape shape;
    // The Template element itself counts as depth 1, its Label-* children sit at 2, and their
    // Layout and Markup-margin children at 3. The loop ends when the Template's end element brings
    // the depth to 0.
    int depth = 1;
    bool inShape = false;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 1)
                inShape = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        // Every Label-* child is counted but only the first is kept; the caller leaves out any
        // template with more than one.
        if (depth == 2 && name.startsWith(u"Label-")) {
            ++shapes;
            inShape = true;
            if (shapes == 1) {
                shape.element = name.toString();
                shape.attributes = xml.attributes();
            }
        } else if (depth == 2 && name == u"Alias") {
            // Aliases are gathered whatever the shape.
            aliases.append(xml.attributes().value(QLatin1String("name")).toString().simplified());
        } else if (inShape && depth == 3 && shapes == 1 && name == u"Layout") {
            shape.layouts.append(xml.attributes());
        } else if (inShape && depth == 3 && shapes == 1 && name == u"Markup-margin") {
            // A margin comes from size, or else from the larger of x_size and y_size; when there
            // are several margins, the largest is kept.
            const QXmlStreamAttributes attributes = xml.attributes();
            std::optional<double> margin =
                gLabelsLengthThou(attributes.value(QLatin1String("size")).toString());
            if (!margin) {
                const auto x = gLabelsLengthThou(attributes.value(QLatin1String("x_size")).toString());
                const auto y = gLabelsLengthThou(attributes.value(QLatin1String("y_size")).toString());
                if (x && y)
                    margin = std::max(*x, *y);
            }
            if (margin)
                shape.marginThou = std::max(shape.marginThou.value_or(0), *margin);
        }
    }
    return shape;
}

QStringList fromEnvironment(const char *name, const QStringList &fallback) {
    if (!qEnvironmentVariableIsSet(name))
        return fallback;
    // A variable that is set replaces the whole list, split at colons with empty parts dropped, so
    // a set but empty variable gives no places.
    return qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts);
}

// A file's bytes when it is a regular file of a sensible size; logs why not.
std::optional<QByteArray> readBounded(const QString &path) {
    // regularFileSize gives a negative size when there is no regular file at path.
    const qint64 size = regularFileSize(path);
    if (size < 0)
        return std::nullopt;  // not there: the usual case for most places
    if (size > kMaxFileBytes) {
        qCInfo(lcReaders) << path << "not read:" << size << "bytes, more than" << kMaxFileBytes;
        return std::nullopt;
    }
    QFile file;
    if (!openRegularFile(file, path)) {
        qCInfo(lcReaders) << path << "cannot be opened";
        return std::nullopt;
    }
    return file.read(kMaxFileBytes);
}

void logResult(const QString &path, const ReadResult &result) {
    qCInfo(lcReaders).noquote() << path << ':' << result.stocks.size() << "stocks," << result.skipped
                                << "left out (rolls, several layouts, other shapes, bad values)"
                                << (result.error.isEmpty() ? QString()
                                                           : QStringLiteral("; stopped: ") + result.error);
}

}  // namespace

// Integer rounding from hundredths of a millimetre to thousandths of an inch: 6350 gives (635000 +
// 127) / 254 = 2500.
std::int64_t hundredthsMmToThou(std::int64_t v) {
    // thou = v / 2.54 = v * 100 / 254, rounded half away from zero in integers.
    const std::int64_t magnitude = (std::abs(v) * 100 + 127) / 254;
    // The sign is applied after rounding the magnitude, so rounding is the same for both signs.
    return v < 0 ? -magnitude : magnitude;
}

std::optional<double> gLabelsLengthThou(const QString &text) {
    QStringView number = QStringView(text).trimmed();
    double thouPerUnit = 1000.0 / 72;  // a bare number is in points
    struct Unit {
        const char16_t *suffix;
        double thou;
    };
    static constexpr Unit kUnits[] = {{u"pt", 1000.0 / 72},
                                      {u"in", 1000.0},
                                      {u"mm", 1000.0 / 25.4},
                                      {u"cm", 10000.0 / 25.4},
                                      {u"pc", 12000.0 / 72}};
    // Every suffix has two letters, so chopping two removes it; "10mm" becomes 10 × 39.37 = 393.7
    // thou.
    for (const Unit &unit : kUnits)
        if (number.endsWith(QStringView(unit.suffix))) {
            number.chop(2);
            thouPerUnit = unit.thou;
            break;
        }
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    // Unparsable, infinite and negative values give nothing.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    const double thou = value * thouPerUnit;
    // Lengths over 10,000,000 thou are refused, which keeps later sums and roundings small.
    if (thou > kMaxReadThou)
        return std::nullopt;
    return thou;
}

// The latest manufacturer element names the maker for every label element after it.
ReadResult readLibreOfficeLabels(QIODevice &in, const QString &file) {
    ReadResult result;
    QXmlStreamReader xml(&in);
    QString maker;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"manufacturer") {
            maker = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.name() == u"label") {
            QString name, measure;
            // Reads the label's children; unknown children are skipped along with their content.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name")
                    name = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else if (xml.name() == u"measure")
                    measure = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else
                    xml.skipCurrentElement();
            }
            // A parse error inside a label ends the file without making a stock from partial
            // values.
            if (xml.hasError())
                break;
            LabelStock stock;
            const QString reason = libreOfficeStock(maker, name, measure, file, stock);
            if (reason.isEmpty())
                result.stocks.append(stock);
            else
                noteSkipped(result, file, name, reason);
            if (full(result, file, xml))
                break;
        }
    }
    // A parse error is recorded only when no limit message was set first.
    if (xml.hasError() && result.error.isEmpty())
        result.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return result;
}

// Collects Name and Measure props keyed by maker and label, in the order they first appear, then
// converts each pair as a catalogue label.
ReadResult readLibreOfficeUserLabels(QIODevice &in, const QString &file) {
    // Items look like <item oor:path="/org.openoffice.Office.Labels/Manufacturer/...
    // Manufacturer['Maker']/...LabelType['_0']"><prop oor:name="Name"><value>..., or carry the
    // same path in nested node elements. Props of one label may be spread over several items.
    ReadResult result;
    static const QString kRoot = QStringLiteral("/org.openoffice.Office.Labels/Manufacturer");
    struct UserLabel {
        QString maker, name, measure;
    };
    // order keeps first appearance, so the results follow the file; the hash alone has no order.
    QList<QString> order;
    QHash<QString, UserLabel> labels;
    QStringList path;   // item path segments, then node names
    // Each start element pushes how many segments it added, often 0, so that its end element pops
    // exactly those.
    QList<int> pushed;  // segments each open element added
    QString propName;
    QXmlStreamReader xml(&in);
    auto segmentName = [](const QString &segment) {
        const qsizetype open = segment.indexOf(u"['");
        const qsizetype close = segment.lastIndexOf(u"']");
        // "Manufacturer['Maker']" becomes "Maker", and a segment without brackets stays whole.
        return open >= 0 && close > open ? segment.mid(open + 2, close - open - 2) : segment;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            int added = 0;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == u"item") {
                const QString itemPath = attributes.value(QLatin1String("oor:path")).toString();
                if (itemPath.startsWith(kRoot)) {
                    // Only the part after kRoot is split, and each segment is reduced by
                    // segmentName.
                    const QStringList segments = itemPath.mid(kRoot.size()).split(u'/', Qt::SkipEmptyParts);
                    path.append(QStringLiteral("\x01"));  // marks a path inside the label tree
                    for (const QString &segment : segments)
                        path.append(segmentName(segment));
                    added = int(segments.size()) + 1;
                }
            } else if (xml.name() == u"node" && !path.isEmpty()) {
                path.append(attributes.value(QLatin1String("oor:name")).toString());
                added = 1;
            } else if (xml.name() == u"prop" && !path.isEmpty()) {
                propName = attributes.value(QLatin1String("oor:name")).toString();
            } else if (xml.name() == u"value" && !path.isEmpty() && path.size() == 3 &&
                       (propName == u"Name" || propName == u"Measure")) {
                // A value counts only at path size 3, which is the marker, the maker and the label
                // type. path[1] and path[2] joined by a newline form the key.
                const QString key = path[1] + u'\n' + path[2];
                if (!labels.contains(key)) {
                    order.append(key);
                    labels.insert(key, UserLabel{path[1], QString(), QString()});
                }
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                (propName == u"Name" ? labels[key].name : labels[key].measure) = text;
                continue;  // readElementText consumed the end element
            }
            // An element that added nothing pushes 0, which keeps pushed in step with the nesting.
            pushed.append(added);
        } else if (token == QXmlStreamReader::EndElement && !pushed.isEmpty()) {
            const int added = pushed.takeLast();
            // Clamped at zero so the path never shrinks below empty.
            path.resize(std::max<qsizetype>(0, path.size() - added));
        }
        // Counts distinct labels and stops once more than kMaxStocksPerFile are seen.
        if (order.size() > kMaxStocksPerFile) {
            xml.raiseError(QStringLiteral("more than %1 labels").arg(kMaxStocksPerFile));
            break;
        }
    }
    // Labels collected before an error are still converted below.
    if (xml.hasError())
        result.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    for (const QString &key : order) {
        const UserLabel &label = labels[key];
        LabelStock stock;
        const QString reason = libreOfficeStock(label.maker, label.name, label.measure, file, stock);
        if (reason.isEmpty())
            result.stocks.append(stock);
        else
            noteSkipped(result, file, label.name, reason);
    }
    return result;
}

// A template with equiv is not a stock of its own: it is recorded for readAll to attach as an
// alias, and its element is skipped.
ReadResult readGLabelsTemplates(QIODevice &in, const QString &file, QList<Equivalent> *equivalents) {
    ReadResult result;
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Template")
            continue;
        const QXmlStreamAttributes templ = xml.attributes();
        const QString part = templ.value(QLatin1String("part")).toString().simplified();
        if (templ.hasAttribute(QLatin1String("equiv"))) {
            if (equivalents)
                equivalents->append(Equivalent{templ.value(QLatin1String("brand")).toString().simplified(),
                                               part,
                                               templ.value(QLatin1String("equiv")).toString().simplified()});
            xml.skipCurrentElement();
            continue;
        }
        QStringList aliases;
        int shapes = 0;
        // Consumes the template up to its end element, so the outer loop resumes after it.
        const TemplateShape shape = readTemplateShape(xml, aliases, shapes);
        if (xml.hasError())
            break;
        LabelStock stock;
        const QString reason =
            shapes > 1 ? QStringLiteral("several label shapes") : gLabelsStock(templ, shape, file, stock);
        if (reason.isEmpty()) {
            // Aliases are set after gLabelsStock, because that call resets the stock.
            stock.aliases = aliases;
            result.stocks.append(stock);
        } else {
            noteSkipped(result, file, part, reason);
        }
        if (full(result, file, xml))
            break;
    }
    if (xml.hasError() && result.error.isEmpty())
        result.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return result;
}

// Lists the usual install prefixes and every /opt/libreoffice* folder in name order, the user
// registry under the config location, and template folders under each data location, the config
// location and the home folder.
Places defaultPlaces() {
    Places places;
    QStringList libreOffice;
    for (const QString &prefix :
         {QStringLiteral("/usr/lib/libreoffice"), QStringLiteral("/usr/local/lib/libreoffice"),
          QStringLiteral("/usr/lib64/libreoffice")})
        libreOffice.append(prefix + QStringLiteral("/share/labels/labels.xml"));
    const QStringList opt =
        QDir(QStringLiteral("/opt")).entryList({QStringLiteral("libreoffice*")}, QDir::Dirs, QDir::Name);
    for (const QString &folder : opt)
        libreOffice.append(QStringLiteral("/opt/") + folder + QStringLiteral("/share/labels/labels.xml"));
    places.libreOfficeFiles = fromEnvironment("QM_LIBREOFFICE_LABELS", libreOffice);

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    places.libreOfficeUserFiles =
        fromEnvironment("QM_LIBREOFFICE_USER_LABELS",
                        {config + QStringLiteral("/libreoffice/4/user/registrymodifications.xcu")});

    QStringList gLabels;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        for (const char *name : {"libglabels-3.0", "glabels-3.0", "glabels"})
            gLabels.append(data + u'/' + QLatin1String(name) + QStringLiteral("/templates"));
    gLabels.append(config + QStringLiteral("/libglabels/templates"));
    gLabels.append(QDir::homePath() + QStringLiteral("/.glabels"));
    // Data and config locations can overlap, so duplicates are dropped here; readAll also skips
    // folders with the same canonical path.
    gLabels.removeDuplicates();
    places.gLabelsFolders = fromEnvironment("QM_GLABELS_TEMPLATES", gLabels);
    return places;
}

// Builds one job per file, reads them into per-job slots, then merges the results in job order and
// resolves gLabels equivalents against gLabels stocks only.
QList<LabelStock> readAll(const Places &places) {
    enum class Kind { LibreOffice, LibreOfficeUser, GLabels };
    struct Job {
        QString path;
        Kind kind;
        std::optional<ReadResult> result;  // nothing when the file was not read
        QList<Equivalent> equivalents;
    };
    QList<Job> jobs;
    for (const QString &path : places.libreOfficeFiles)
        jobs.append(Job{path, Kind::LibreOffice, {}, {}});
    for (const QString &path : places.libreOfficeUserFiles)
        jobs.append(Job{path, Kind::LibreOfficeUser, {}, {}});
    QStringList seenFolders;
    for (const QString &folder : places.gLabelsFolders) {
        // canonicalFilePath is empty for a folder that does not exist, so missing folders are
        // skipped, and two paths to the same folder are read once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seenFolders.contains(canonical))
            continue;
        seenFolders.append(canonical);
        QStringList files =
            QDir(folder).entryList({QStringLiteral("*-templates.xml"), QStringLiteral("*.template")},
                                   QDir::Files | QDir::Readable, QDir::Name);
        if (files.size() > kMaxFilesPerFolder) {
            qCInfo(lcReaders) << folder << "holds" << files.size() << "template files; read the first"
                              << kMaxFilesPerFolder;
            // The names are sorted, so the first kMaxFilesPerFolder names in order are kept.
            files.resize(kMaxFilesPerFolder);
        }
        for (const QString &name : files)
            jobs.append(Job{folder + u'/' + name, Kind::GLabels, {}, {}});
    }

    // The files are independent: two workers halve the wait on a machine of two cores or more.
    // Results keep the files' order, so the catalogue is the same however the work is shared.
    std::atomic<qsizetype> next{0};
    Job *const jobData = jobs.data();  // detached here, so the workers never share a copy
    const qsizetype jobCount = jobs.size();
    auto work = [jobData, jobCount, &next] {
        // Each worker takes the next unclaimed index. The atomic increment gives each job to
        // exactly one worker, and each worker writes only that job.
        for (qsizetype i = next++; i < jobCount; i = next++) {
            Job &job = jobData[i];
            const std::optional<QByteArray> bytes = readBounded(job.path);
            // A file that was not read leaves result empty, and the merge below skips it without
            // logging.
            if (!bytes)
                continue;
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            switch (job.kind) {
                case Kind::LibreOffice:
                    job.result = readLibreOfficeLabels(buffer, job.path);
                    break;
                case Kind::LibreOfficeUser:
                    job.result = readLibreOfficeUserLabels(buffer, job.path);
                    break;
                case Kind::GLabels:
                    job.result = readGLabelsTemplates(buffer, job.path, &job.equivalents);
                    break;
            }
        }
    };
    // At most one extra thread is used, and only when there is more than one job and more than one
    // core.
    if (jobs.size() > 1 && QThread::idealThreadCount() > 1) {
        std::thread helper(work);
        work();
        helper.join();
    } else {
        work();
    }

    QList<LabelStock> stocks;
    // The index of the first gLabels stock. Jobs are ordered catalogue, user, then gLabels, so
    // every stock from this index on comes from a gLabels file.
    qsizetype firstGLabels = -1;
    QList<Equivalent> equivalents;
    for (const Job &job : jobs) {
        if (job.kind == Kind::GLabels && firstGLabels < 0)
            firstGLabels = stocks.size();
        if (!job.result)
            continue;
        logResult(job.path, *job.result);
        stocks.append(job.result->stocks);
        equivalents.append(job.equivalents);
    }
    // With no gLabels jobs the index points past the end, so nothing is indexed.
    if (firstGLabels < 0)
        firstGLabels = stocks.size();
    // An equivalent sheet is the same stock under another number: found by either.
    QHash<QString, qsizetype> byPart;
    // Keys are the lower-cased maker and product; a later duplicate replaces an earlier one in the
    // hash.
    for (qsizetype i = firstGLabels; i < stocks.size(); ++i)
        byPart.insert(stocks[i].maker.toLower() + u'\n' + stocks[i].product.toLower(), i);
    int unresolved = 0;
    for (const Equivalent &equivalent : equivalents) {
        // An equivalent names its brand and the part it copies. A match gets the equivalent's own
        // part as an alias, so searching for either number finds the one stock.
        const auto it =
            byPart.constFind(equivalent.brand.toLower() + u'\n' + equivalent.equivalentPart.toLower());
        if (it == byPart.constEnd()) {
            ++unresolved;
            continue;
        }
        stocks[*it].aliases.append(equivalent.part);
    }
    if (unresolved > 0)
        qCInfo(lcReaders) << "gLabels:" << unresolved
                          << "equivalent templates name no template that was read";
    return stocks;
}

}  // namespace PeerStocks
