// vCards (3.0 and 4.0, and the 2.1 that older address books still write) as rows of the columns
// in kVCardColumns. Folded lines are unfolded; a property may carry a group ("item1.ADR").
//
// Name is FN, or else N put together as a person writes it. Organization is ORG's parts joined
// by ", ". The address is the first ADR marked preferred (TYPE=pref, PREF=1), or else the first:
// Street holds its street, extended address and post-office box parts on lines of their own;
// City, Region, Postal Code and Country its other parts. A card with none of these is left out
// with a note. Properties the list does not use (PHOTO above all) may be of any length.
#include "merge/AddressList.h"

#include <optional>

namespace {

using address_limits::kMaxValueCharacters;

struct Property {
    QString name;            // upper case, group dropped
    QStringList parameters;  // upper case, as written: "TYPE=HOME,PREF", "PREF=1", "HOME"
    QString value;
    int line = 0;
};

struct LogicalLine {
    QString text;
    int line = 0;
};

// The physical lines, with a line that begins with a blank joined to the one before (its first
// blank dropped), and a quoted-printable line ending in '=' joined to the next.
QList<LogicalLine> unfold(const QString &text) {
    QList<LogicalLine> lines;
    int number = 0;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    bool softBreak = false;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        ++number;
        const QStringView physical = QStringView(text).mid(pos, end - pos);
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        pos = end + 1;
        if (!lines.isEmpty() &&
            (softBreak || (!physical.isEmpty() && (physical[0] == u' ' || physical[0] == u'\t')))) {
            lines.last().text += softBreak ? physical : physical.mid(1);
        } else {
            lines.append(LogicalLine{physical.toString(), number});
        }
        LogicalLine &last = lines.last();
        softBreak = last.text.endsWith(u'=') &&
                    last.text.contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
        if (softBreak)
            last.text.chop(1);
    }
    return lines;
}

// "item1.ADR;TYPE=home:;;12 Row" → ADR, [TYPE=HOME], ";;12 Row". False for a line without ':'.
bool parseProperty(const LogicalLine &line, Property &property) {
    const QString &text = line.text;
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return false;
    QStringList head = text.left(colon).split(u';');
    QString name = head.takeFirst().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    property.name = name;
    property.parameters.clear();
    for (const QString &p : std::as_const(head))
        property.parameters.append(p.trimmed().toUpper());
    property.value = text.mid(colon + 1);
    property.line = line.line;
    return true;
}

bool hasParameter(const Property &property, QLatin1String key, QLatin1String value) {
    for (const QString &p : property.parameters) {
        const qsizetype eq = p.indexOf(u'=');
        const QString k = eq < 0 ? QStringLiteral("TYPE") : p.left(eq);
        const QString v = eq < 0 ? p : p.mid(eq + 1);
        if (k == key)
            for (const QString &item : v.split(u',')) {
                QString bare = item;
                bare.remove(u'"');
                if (value.isEmpty() || bare == value)
                    return true;
            }
    }
    return false;
}

// 2.1's quoted-printable: "=C3=BC" bytes, read as UTF-8 or else Windows-1252.
QString decodeQuotedPrintable(const QString &value) {
    QByteArray bytes;
    const QByteArray latin = value.toUtf8();
    for (qsizetype i = 0; i < latin.size(); ++i) {
        if (latin[i] == '=' && i + 2 < latin.size()) {
            bool ok = false;
            const int b = latin.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(b));
                i += 2;
                continue;
            }
        }
        bytes.append(latin[i]);
    }
    // Encoded line breaks (=0D=0A, a multi-line street) are line breaks like those of every
    // other value; other encoded control characters are dropped, as a text file could not hold them.
    const QString text = decodeListText(bytes);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || c.unicode() >= 0x20) {
            out += c;
        }
    }
    return out;
}

// A structured value's parts (split at unescaped ';'), each a list (split at unescaped ','),
// with the escapes \n \, \; \\ resolved.
QList<QStringList> structuredValue(const QString &value) {
    QList<QStringList> parts{QStringList{QString()}};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar e = value[++i];
            parts.last().last() += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else if (c == u';') {
            parts.append(QStringList{QString()});
        } else if (c == u',') {
            parts.last().append(QString());
        } else {
            parts.last().last() += c;
        }
    }
    return parts;
}

QString joined(const QStringList &items, const QString &separator) {
    QStringList kept;
    for (const QString &item : items)
        if (!item.trimmed().isEmpty())
            kept.append(item.trimmed());
    return kept.join(separator);
}

QString part(const QList<QStringList> &parts, int index, const QString &separator) {
    return index < parts.size() ? joined(parts[index], separator) : QString();
}

class Card {
public:
    void take(const Property &property) {
        QString value = property.value;
        if (hasParameter(property, QLatin1String("ENCODING"), QLatin1String("QUOTED-PRINTABLE")) ||
            property.parameters.contains(QLatin1String("QUOTED-PRINTABLE")))
            value = decodeQuotedPrintable(value);
        if (property.name == QLatin1String("FN")) {
            if (m_fullName.isEmpty())
                m_fullName = joined(structuredValue(value).value(0), QStringLiteral(", "));
        } else if (property.name == QLatin1String("N")) {
            if (m_structuredName.isEmpty()) {
                // Family; Given; Additional; Prefixes; Suffixes → "Prefix Given Additional Family Suffix".
                const QList<QStringList> parts = structuredValue(value);
                const QString space = QStringLiteral(" ");
                m_structuredName =
                    joined({part(parts, 3, space), part(parts, 1, space), part(parts, 2, space),
                            part(parts, 0, space), part(parts, 4, space)},
                           space);
            }
        } else if (property.name == QLatin1String("ORG")) {
            if (m_organization.isEmpty()) {
                // Organization; Unit; ... → "Organization, Unit".
                QStringList parts;
                for (const QStringList &p : structuredValue(value))
                    parts.append(joined(p, QStringLiteral(", ")));
                m_organization = joined(parts, QStringLiteral(", "));
            }
        } else if (property.name == QLatin1String("ADR")) {
            const bool preferred = hasParameter(property, QLatin1String("TYPE"), QLatin1String("PREF")) ||
                                   hasParameter(property, QLatin1String("PREF"), QLatin1String(""));
            if (m_address.isEmpty() || (preferred && !m_addressPreferred)) {
                m_address = structuredValue(value);
                m_addressPreferred = preferred;
            }
        }
    }

    QStringList row() const {
        const QString newline = QStringLiteral("\n");
        const QString comma = QStringLiteral(", ");
        const QString street = joined(
            {part(m_address, 2, newline), part(m_address, 1, newline), part(m_address, 0, newline)}, newline);
        return {m_fullName.isEmpty() ? m_structuredName : m_fullName,
                m_organization,
                street,
                part(m_address, 3, comma),
                part(m_address, 4, comma),
                part(m_address, 5, comma),
                part(m_address, 6, comma)};
    }

private:
    QString m_fullName, m_structuredName, m_organization;
    QList<QStringList> m_address;
    bool m_addressPreferred = false;
};

}  // namespace

AddressList readVCards(const QString &text) {
    AddressList list;
    list.columns = kVCardColumns;
    std::optional<Card> card;
    int cardLine = 0;
    int skipped = 0;
    int depth = 0;  // vCards nested in a property (2.1's AGENT) are passed over
    Property property;
    for (const LogicalLine &line : unfold(text)) {
        if (!parseProperty(line, property))
            continue;
        const QString value = property.value.trimmed().toUpper();
        if (property.name == QLatin1String("BEGIN") && value == QLatin1String("VCARD")) {
            if (card) {
                ++depth;
                continue;
            }
            card.emplace();
            cardLine = line.line;
            continue;
        }
        if (property.name == QLatin1String("END") && value == QLatin1String("VCARD")) {
            if (depth > 0) {
                --depth;
                continue;
            }
            if (!card)
                throw AddressListError(
                    QStringLiteral("Line %1: END:VCARD without a BEGIN:VCARD before it.").arg(line.line));
            const QStringList row = card->row();
            bool empty = true;
            for (const QString &v : row) {
                if (v.size() > kMaxValueCharacters)
                    throw AddressListError(
                        QStringLiteral(
                            "Line %1: the vCard that begins here holds a value longer than 64 KiB.")
                            .arg(cardLine));
                empty = empty && v.isEmpty();
            }
            if (empty) {
                ++skipped;
            } else {
                list.rows.append(row);
                list.rowLines.append(cardLine);
            }
            card.reset();
            continue;
        }
        if (card && depth == 0)
            card->take(property);
    }
    if (card)
        throw AddressListError(
            QStringLiteral("Line %1: the vCard that begins here has no END:VCARD: the file is cut short.")
                .arg(cardLine));
    if (skipped > 0)
        list.notes.append(
            QStringLiteral("%1 vCard(s) without a name, organization or address are left out.").arg(skipped));
    if (list.rows.isEmpty())
        throw AddressListError(
            QStringLiteral("The file holds no addresses: no vCard has a name, organization or address."));
    return list;
}
