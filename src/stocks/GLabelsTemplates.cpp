/*
 * Turns gLabels template XML into LabelStock records. readGLabelsTemplates walks the stream for
 * Template elements, passes over those that only name an equivalent, gathers each other template's
 * shape, layouts and aliases with readTemplateShape, and hands them to gLabelsStock. gLabelsStock
 * builds a Grid in thousandths of an inch and a layout record through makeRecord, or returns a
 * reason that the caller notes as a skipped template. Lengths are read in two ways:
 * gLabelsLengthThou gives an unrounded double for checks and insets, and gLabelsRoundedThou rounds
 * the exact decimal text the file writes.
 */
#include "stocks/GLabelsTemplates.h"

#include "sheet/PageModel.h"

#include "stocks/PeerStockRecord.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <cmath>

namespace PeerStocks {
namespace {

// A text margin inside a circle of radius r stays inside it when inset by r(1 - 1/sqrt 2).
constexpr double kInscribedInset = 0.29289321881345254;
// Sizes in millimetres; converted below by dividing by 25.4 and multiplying by 1000.
struct PaperId {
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

// llround rounds halves away from zero; this is the fallback when the exact decimal reading gives
// nothing.
std::int64_t roundThou(double thou) {
    return std::llround(thou);
}

// Only the first Label-* element of a template fills this; see readTemplateShape.
struct TemplateShape {
    QString element;                      // "Label-rectangle", ...
    QXmlStreamAttributes attributes;      // of the Label-* element
    std::optional<double> marginThou;     // Markup-margin
    QList<QXmlStreamAttributes> layouts;  // its Layout elements
};

// Returns an empty string and fills stock on success, otherwise a short reason. Continuous labels,
// and templates with no Layout or with more than one, are refused before anything is read.
QString gLabelsStock(const QXmlStreamAttributes &templ, const TemplateShape &shape, const QString &file,
                     LabelStock &stock) {
    // A missing attribute reads as zero, not as a failure; only present text that cannot be read
    // gives nothing. So an absent "round" or "x0" means 0.
    auto length = [](const QXmlStreamAttributes &attributes, QLatin1String name) -> std::optional<double> {
        if (!attributes.hasAttribute(name))
            return 0.0;
        return gLabelsLengthThou(attributes.value(name).toString());
    };
    if (shape.element == u"Label-continuous")
        return QStringLiteral("continuous");
    if (shape.layouts.size() != 1)
        return shape.layouts.isEmpty() ? QStringLiteral("no layout") : QStringLiteral("several layouts");

    // The page.
    Grid grid;
    const QString paper = templ.value(QLatin1String("size")).toString();
    std::optional<double> pageWidth, pageHeight;
    // A listed paper's size wins over any width and height the template also writes. Example: A4
    // width is 210 / 25.4 * 1000 ≈ 8267.7 thousandths.
    for (const PaperId &known : kGLabelsPapers)
        if (paper == QStringView(known.id)) {
            pageWidth = known.widthMm / 25.4 * 1000;
            pageHeight = known.heightMm / 25.4 * 1000;
        }
    // Remembered so that the rounding below uses the table's values and not the attributes.
    const bool paperFromTable = pageWidth.has_value();
    if (!pageWidth) {
        // Only an unlisted paper needs its own width and height; the paper name is cut to 40
        // characters in the reason.
        if (!templ.hasAttribute(QLatin1String("width")) || !templ.hasAttribute(QLatin1String("height")))
            return QStringLiteral("paper \"%1\" unknown").arg(paper.left(40));
        pageWidth = gLabelsLengthThou(templ.value(QLatin1String("width")).toString());
        pageHeight = gLabelsLengthThou(templ.value(QLatin1String("height")).toString());
        if (!pageWidth || !pageHeight)
            return QStringLiteral("page size not understood");
    }

    // The label's outline, and how far in its round edge lies. sizeFrom names the attributes
    // its sides were read from, sizeFactor how many times the side the attribute is.
    std::optional<double> width, height;
    QLatin1String widthFrom("width"), heightFrom("height");
    int sizeFactor = 1;
    // Insets stay zero for square corners. Example: round="9pt" is 125 thousandths, giving an
    // inset of about 36.6 on each side.
    double shapeInsetX = 0, shapeInsetY = 0;
    const QXmlStreamAttributes &a = shape.attributes;
    if (shape.element == u"Label-rectangle") {
        width = length(a, QLatin1String("width"));
        height = length(a, QLatin1String("height"));
        const std::optional<double> corner = length(a, QLatin1String("round"));
        if (!corner)
            return QStringLiteral("corner not understood");
        shapeInsetX = shapeInsetY = *corner * kInscribedInset;
    } else if (shape.element == u"Label-round" || shape.element == u"Label-cd") {
        const std::optional<double> radius = length(a, QLatin1String("radius"));
        if (!radius)
            return QStringLiteral("radius not understood");
        // A diameter is twice the radius. sizeFactor 2 makes the rounding below double the exact
        // radius before it rounds: radius "0.50025in" gives 1001, not twice 500.
        width = height = 2 * *radius;
        widthFrom = heightFrom = QLatin1String("radius");
        sizeFactor = 2;
        // A CD label may be clipped to a card: its width and height then give the outline.
        if (shape.element == u"Label-cd" && a.hasAttribute(QLatin1String("width")) &&
            a.hasAttribute(QLatin1String("height"))) {
            width = length(a, QLatin1String("width"));
            height = length(a, QLatin1String("height"));
            widthFrom = QLatin1String("width");
            heightFrom = QLatin1String("height");
            sizeFactor = 1;
        }
        // The inset still follows the radius when a card's width and height give the outline.
        shapeInsetX = shapeInsetY = *radius * kInscribedInset;
    } else if (shape.element == u"Label-ellipse") {
        width = length(a, QLatin1String("width"));
        height = length(a, QLatin1String("height"));
        // Each half-axis gives its own inset; when a size is missing, the check below refuses the
        // label.
        if (width && height) {
            shapeInsetX = *width / 2 * kInscribedInset;
            shapeInsetY = *height / 2 * kInscribedInset;
        }
    } else {
        // Any other Label-* element is refused.
        return QStringLiteral("shape %1 not a grid of labels").arg(shape.element.left(40));
    }
    if (!width || !height)
        return QStringLiteral("label size not understood");

    const QXmlStreamAttributes &l = shape.layouts.first();
    bool okAcross = false, okDown = false;
    // toLongLong fails on empty or non-integer text, so a missing nx or ny is refused, unlike a
    // missing length.
    const qlonglong across = l.value(QLatin1String("nx")).toLongLong(&okAcross);
    const qlonglong down = l.value(QLatin1String("ny")).toLongLong(&okDown);
    if (!okAcross || !okDown)
        return QStringLiteral("layout counts not understood");
    // Before any arithmetic on them: a count past what a page holds (up to 2^62 in a hostile
    // file) would overflow the product.
    if (across < 1 || down < 1 || across > PageModel::kMaxLabels || down > PageModel::kMaxLabels)
        return QStringLiteral("layout counts out of range");
    grid.across = across;
    grid.down = down;
    const std::optional<double> x0 = length(l, QLatin1String("x0")), y0 = length(l, QLatin1String("y0")),
                                dx = length(l, QLatin1String("dx")), dy = length(l, QLatin1String("dy"));
    if (!x0 || !y0 || !dx || !dy)
        return QStringLiteral("layout lengths not understood");
    // A doubled radius, or a table paper size, has not gone through the reader's own limit, so
    // every length is checked here.
    for (double value : {*pageWidth, *pageHeight, *width, *height, *x0, *y0, *dx, *dy})
        if (value > kMaxReadThou)
            return QStringLiteral("a length out of range");
    // Lengths as the file writes them are rounded on their exact decimal value: "0.5075in" is
    // 507.5 thousandths and rounds to 508, where the nearest double rounds to 507.
    auto rounded = [](const QXmlStreamAttributes &attributes, QLatin1String name, double read,
                      int factor = 1) {
        if (attributes.hasAttribute(name))
            if (const auto exact = gLabelsRoundedThou(attributes.value(name).toString(), factor))
                return *exact;
        return roundThou(read);
    };
    // A known paper's size is the table's; the attributes give the size of any other.
    const QXmlStreamAttributes none;
    grid.pageWidth = rounded(paperFromTable ? none : templ, QLatin1String("width"), *pageWidth);
    grid.pageHeight = rounded(paperFromTable ? none : templ, QLatin1String("height"), *pageHeight);
    grid.labelWidth = rounded(a, widthFrom, *width, sizeFactor);
    grid.labelHeight = rounded(a, heightFrom, *height, sizeFactor);
    grid.left = rounded(l, QLatin1String("x0"), *x0);
    grid.top = rounded(l, QLatin1String("y0"), *y0);
    grid.horizontalPitch = rounded(l, QLatin1String("dx"), *dx);
    grid.verticalPitch = rounded(l, QLatin1String("dy"), *dy);
    const double margin = shape.marginThou.value_or(0);
    // The inset is the larger of the markup margin and the shape's inset, rounded up, and at least
    // the minimum. Example: corner inset 36.6 and margin 125 give 125, unless kMinSideInsetThou is
    // larger.
    grid.insetX =
        std::max<std::int64_t>(kMinSideInsetThou, std::llround(std::ceil(std::max(margin, shapeInsetX))));
    grid.insetY = std::max<std::int64_t>(kMinTopBottomInsetThou,
                                         std::llround(std::ceil(std::max(margin, shapeInsetY))));

    // stock is reset only here, so a refusal before this line leaves it as it was.
    stock = LabelStock();
    const QString reason = makeRecord(grid, stock.layout);
    if (!reason.isEmpty())
        return reason;
    QString brand = templ.value(QLatin1String("brand")).toString().simplified();
    QString part = templ.value(QLatin1String("part")).toString().simplified();
    // The name is split at its first space: "Brand 1234" gives brand "Brand" and part "1234"; a
    // name without a space is all part, with an empty brand.
    if (brand.isEmpty() && part.isEmpty()) {
        // Older files name a template "Brand Part" in one attribute.
        const QString name = templ.value(QLatin1String("name")).toString().simplified();
        const qsizetype space = name.indexOf(u' ');
        brand = space < 0 ? QString() : name.left(space);
        part = space < 0 ? name : name.mid(space + 1);
    }
    // "_description" is preferred; "description" is read only when it is missing or empty.
    QString description = templ.value(QLatin1String("_description")).toString();
    if (description.isEmpty())
        description = templ.value(QLatin1String("description")).toString();
    stock.maker = brand;
    stock.product = part;
    stock.source = StockSource::GLabels;
    stock.file = file;
    // The name takes the unrounded label size in millimetres: 2625 thousandths times 0.0254 is
    // 66.675 mm.
    stock.layout.Description =
        stockName(brand, part, description, stock.layout, *width * 0.0254, *height * 0.0254);
    return QString();
}

// Reads one Template element's children up to its end.
TemplateShape readTemplateShape(QXmlStreamReader &xml, QStringList &aliases, int &shapes) {
    TemplateShape shape;
    int depth = 1;
    bool inShape = false;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            // Leaving any depth-2 element ends the shape, so a Layout found later outside it is
            // ignored.
            if (depth == 1)
                inShape = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (depth == 2 && name.startsWith(u"Label-")) {
            ++shapes;
            inShape = true;
            if (shapes == 1) {
                shape.element = name.toString();
                shape.attributes = xml.attributes();
            }
        } else if (depth == 2 && name == u"Alias") {
            aliases.append(xml.attributes().value(QLatin1String("name")).toString().simplified());
        } else if (inShape && depth == 3 && shapes == 1 && name == u"Layout") {
            shape.layouts.append(xml.attributes());
        } else if (inShape && depth == 3 && shapes == 1 && name == u"Markup-margin") {
            const QXmlStreamAttributes attributes = xml.attributes();
            // "size" is preferred; otherwise both x_size and y_size must be readable and the
            // larger is taken. With several Markup-margin elements, the largest wins.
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

}  // namespace

// The suffix is matched at the end and two characters are chopped off. Example: "12.5mm" is 12.5 *
// 1000 / 25.4 ≈ 492.1. An unlisted suffix such as "px" stays in the text, which then fails to
// parse.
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
    for (const Unit &unit : kUnits)
        if (number.endsWith(QStringView(unit.suffix))) {
            number.chop(2);
            thouPerUnit = unit.thou;
            break;
        }
    bool ok = false;
    // Trimmed again so that "12 mm" also reads.
    const double value = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    const double thou = value * thouPerUnit;
    if (thou > kMaxReadThou)
        return std::nullopt;
    return thou;
}

// Works on the exact fraction digits * numerator * factor / (scale * denominator). Example:
// "0.5075in" gives digits 5075 and scale 10000, so 5075000 / 10000 is 507 with remainder 5000;
// twice the remainder reaches 10000, which makes 508.
std::optional<std::int64_t> gLabelsRoundedThou(const QString &text, int factor) {
    // The same units as gLabelsLengthThou, each as an exact fraction of thousandths.
    struct Unit {
        const char16_t *suffix;
        std::int64_t numerator, denominator;
    };
    static constexpr Unit kUnits[] = {
        {u"pt", 1000, 72}, {u"in", 1000, 1}, {u"mm", 10000, 254}, {u"cm", 100000, 254}, {u"pc", 12000, 72}};
    QStringView number = QStringView(text).trimmed();
    Unit unit{u"", 1000, 72};  // a bare number is in points
    for (const Unit &known : kUnits)
        if (number.endsWith(QStringView(known.suffix))) {
            number.chop(2);
            unit = known;
            break;
        }
    number = number.trimmed();
    // Plain decimals only ("12", "0.5075", ".5"); anything else is left to the floating-point
    // reading. Twelve digits keep every product below within 64 bits.
    std::int64_t digits = 0;
    std::int64_t scale = 1;
    int count = 0;
    bool point = false;
    for (const QChar c : number) {
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // A sign, an exponent, a second point or a thirteenth digit gives nothing, and the caller
        // falls back to the double.
        if (c < u'0' || c > u'9' || ++count > 12)
            return std::nullopt;
        digits = digits * 10 + (c.unicode() - u'0');
        if (point)
            scale *= 10;
    }
    // A lone "." has no digits and gives nothing, as does any factor other than 1 or 2.
    if (count == 0 || factor < 1 || factor > 2)
        return std::nullopt;
    const std::int64_t numerator = digits * unit.numerator * factor;
    const std::int64_t denominator = scale * unit.denominator;
    std::int64_t thou = numerator / denominator;
    if (2 * (numerator % denominator) >= denominator)
        ++thou;  // halves away from zero (lengths are never negative)
    if (thou > std::int64_t(kMaxReadThou))
        return std::nullopt;
    return std::int64_t(thou);
}

// Template elements are matched at any depth. Malformed XML stops the reading, and the reader's
// state then goes to noteXmlError.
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
            // Its children are skipped so they are not scanned for further Template elements.
            // Equivalent templates come before the full check, so they do not stop the reading.
            xml.skipCurrentElement();
            continue;
        }
        // Checked when another template begins: a file of exactly the limit is read whole.
        if (full(result, file, xml))
            break;
        QStringList aliases;
        int shapes = 0;
        const TemplateShape shape = readTemplateShape(xml, aliases, shapes);
        // A template cut off by an XML error is dropped without being noted as skipped.
        if (xml.hasError())
            break;
        LabelStock stock;
        const QString reason =
            shapes > 1 ? QStringLiteral("several label shapes") : gLabelsStock(templ, shape, file, stock);
        if (reason.isEmpty()) {
            // Aliases are attached only to templates that become a stock.
            stock.aliases = aliases;
            result.stocks.append(stock);
        } else {
            noteSkipped(result, file, part, reason);
        }
    }
    noteXmlError(result, xml);
    return result;
}

}  // namespace PeerStocks
