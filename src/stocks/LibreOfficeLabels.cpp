/*
 * Turns LibreOffice label definitions into stocks. Both readers gather a maker, a name and a
 * measure string for each label and pass them to libreOfficeStock(), which splits the measure,
 * converts each length with hundredthsMmToThou() into a Grid, and lets makeRecord() build and
 * check the record. readLibreOfficeLabels streams labels.xml one label element at a time.
 * readLibreOfficeUserLabels rebuilds each label from configuration items that may be scattered,
 * keyed by maker and label type, and converts them only after the whole file is read. Labels that
 * fail are counted as left out, not reported as errors.
 */
#include "stocks/LibreOfficeLabels.h"

#include "stocks/PeerStockRecord.h"

#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

namespace PeerStocks {
namespace {

// Accepts only whole numbers from 0 to 100,000,000, with surrounding spaces allowed. A sign, a
// decimal point or other text makes toLongLong fail, and the bound keeps the later multiplication
// by 100 in hundredthsMmToThou far from overflow.
std::optional<std::int64_t> nonNegative(QStringView text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > 100'000'000)
        return std::nullopt;
    return value;
}

// One LibreOffice label ("name" and "measure") as a stock, or the reason it is left out.
QString libreOfficeStock(const QString &maker, const QString &name, const QString &measure,
                         const QString &file, LabelStock &stock) {
    const QStringList parts = measure.split(u';');
    // A measure starting with "C" is a continuous roll, which has no grid to lay out.
    if (parts.isEmpty() || parts[0].trimmed() == u"C")
        return QStringLiteral("continuous");
    // Fields 1 to 10 must all be present; any parts after the tenth are ignored.
    if (parts[0].trimmed() != u"S" || parts.size() < 11)
        return QStringLiteral("measure \"%1\" not understood").arg(measure.left(80));
    // v[0] stays unused so that v[i] matches field i of the measure.
    std::int64_t v[11] = {};
    for (int i = 1; i < 11; ++i) {
        const std::optional<std::int64_t> value = nonNegative(parts[i]);
        if (!value)
            return QStringLiteral("measure \"%1\" not understood").arg(measure.left(80));
        v[i] = *value;
    }
    Grid grid;
    grid.horizontalPitch = hundredthsMmToThou(v[1]);
    grid.verticalPitch = hundredthsMmToThou(v[2]);
    grid.labelWidth = hundredthsMmToThou(v[3]);
    grid.labelHeight = hundredthsMmToThou(v[4]);
    grid.left = hundredthsMmToThou(v[5]);
    grid.top = hundredthsMmToThou(v[6]);
    // The column and row counts are taken as plain counts, not converted; makeRecord rejects a
    // grid with no labels or with more than 200.
    grid.across = v[7];
    grid.down = v[8];
    grid.pageWidth = hundredthsMmToThou(v[9]);
    grid.pageHeight = hundredthsMmToThou(v[10]);
    // The stock is cleared before it is filled, so every field not set below keeps its default.
    stock = LabelStock();
    const QString reason = makeRecord(grid, stock.layout);
    if (!reason.isEmpty())
        return reason;
    // The first word of the name becomes the product number: "L7160 Address" gives "L7160". The
    // whole simplified name still goes into the stock name, with no separate description.
    const QString simplified = name.simplified();
    const qsizetype space = simplified.indexOf(u' ');
    stock.product = space < 0 ? simplified : simplified.left(space);
    stock.maker = maker.simplified();
    stock.source = StockSource::LibreOffice;
    stock.file = file;
    // The size in millimetres comes straight from the measure, not from the rounded thousandths,
    // so 6350 gives 63.5.
    stock.layout.Description =
        stockName(stock.maker, simplified, QString(), stock.layout, v[3] / 100.0, v[4] / 100.0);
    return QString();
}

}  // namespace

// Example: 6350 (63.5 mm) gives (635000 + 127) / 254 = 2500 thousandths, which is 2.5 in. Adding
// 127, half of 254, makes the division round instead of truncate.
std::int64_t hundredthsMmToThou(std::int64_t v) {
    // thou = v / 2.54 = v * 100 / 254, rounded half away from zero in integers.
    const std::int64_t magnitude = (std::abs(v) * 100 + 127) / 254;
    return v < 0 ? -magnitude : magnitude;
}

ReadResult readLibreOfficeLabels(QIODevice &in, const QString &file) {
    ReadResult result;
    QXmlStreamReader xml(&in);
    QString maker;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"manufacturer") {
            // The maker stays set until the next manufacturer element, so each label takes the
            // nearest one before it.
            maker = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.name() == u"label") {
            // Checked when another label begins: a file of exactly the limit is read whole.
            if (full(result, file, xml))
                break;
            QString name, measure;
            // Reads the label's child elements until its end tag. Unknown children are skipped
            // whole, and readElementText leaves the reader after each child's end tag.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name")
                    name = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else if (xml.name() == u"measure")
                    measure = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else
                    xml.skipCurrentElement();
            }
            // A malformed label ends the file. Labels already read are kept, and noteXmlError
            // records the error.
            if (xml.hasError())
                break;
            LabelStock stock;
            const QString reason = libreOfficeStock(maker, name, measure, file, stock);
            if (reason.isEmpty())
                result.stocks.append(stock);
            else
                noteSkipped(result, file, name, reason);
        }
    }
    noteXmlError(result, xml);
    return result;
}

ReadResult readLibreOfficeUserLabels(QIODevice &in, const QString &file) {
    // Items look like <item oor:path="/org.openoffice.Office.Labels/Manufacturer/...
    // Manufacturer['Maker']/...LabelType['_0']"><prop oor:name="Name"><value>..., or carry the
    // same path in nested node elements. Props of one label may be spread over several items.
    ReadResult result;
    static const QString kRoot = QStringLiteral("/org.openoffice.Office.Labels/Manufacturer");
    struct UserLabel {
        QString maker, name, measure;
    };
    // order keeps the first appearance of each key, so stocks come out in file order even though
    // the QHash has no order.
    QList<QString> order;
    QHash<QString, UserLabel> labels;
    QStringList path;   // item path segments, then node names
    QList<int> pushed;  // segments each open element added
    QString propName;
    QXmlStreamReader xml(&in);
    // Takes the text between [' and '] in a segment, so "LabelType['_0']" gives "_0"; a segment
    // without brackets is kept as it stands.
    auto segmentName = [](const QString &segment) {
        const qsizetype open = segment.indexOf(u"['");
        const qsizetype close = segment.lastIndexOf(u"']");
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
                    const QStringList segments = itemPath.mid(kRoot.size()).split(u'/', Qt::SkipEmptyParts);
                    path.append(QStringLiteral("\x01"));  // marks a path inside the label tree
                    for (const QString &segment : segments)
                        path.append(segmentName(segment));
                    // The count includes the marker, so the matching end element removes exactly
                    // what this item added.
                    added = int(segments.size()) + 1;
                }
            } else if (xml.name() == u"node" && !path.isEmpty()) {
                // A node element only extends a path that is already inside the label tree;
                // outside one it adds nothing.
                path.append(attributes.value(QLatin1String("oor:name")).toString());
                added = 1;
            } else if (xml.name() == u"prop" && !path.isEmpty()) {
                // The property name stays set for the value elements inside it.
                propName = attributes.value(QLatin1String("oor:name")).toString();
            } else if (xml.name() == u"value" && !path.isEmpty() && path.size() == 3 &&
                       (propName == u"Name" || propName == u"Measure")) {
                // Only a value at depth three (marker, maker, label type) belongs to a label. The
                // key joins maker and label type with a newline so that two makers' labels of the
                // same type stay apart. A label's Name and Measure may come from different items.
                const QString key = path[1] + u'\n' + path[2];
                if (!labels.contains(key)) {
                    order.append(key);
                    labels.insert(key, UserLabel{path[1], QString(), QString()});
                }
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                (propName == u"Name" ? labels[key].name : labels[key].measure) = text;
                continue;  // readElementText consumed the end element
            }
            // Every other start element pushes its count, 0 included, so each end element pops
            // exactly one entry and the stack stays in step with the nesting.
            pushed.append(added);
        } else if (token == QXmlStreamReader::EndElement && !pushed.isEmpty()) {
            const int added = pushed.takeLast();
            path.resize(std::max<qsizetype>(0, path.size() - added));
        }
        // The limit counts distinct labels as they are found; raising an error ends the loop, and
        // noteXmlError records it.
        if (order.size() > kMaxStocksPerFile) {
            xml.raiseError(QStringLiteral("more than %1 labels").arg(kMaxStocksPerFile));
            break;
        }
    }
    noteXmlError(result, xml);
    // Labels are converted only after the file ends, because a label's properties may arrive in
    // any order. Labels found before a stop are still converted. A label with no Measure splits to
    // a single empty part and is left out as not understood.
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

}  // namespace PeerStocks
