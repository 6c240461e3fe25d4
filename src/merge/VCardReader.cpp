// vCards (3.0 and 4.0, and the 2.1 that older address books still write) as rows of the columns
// in kVCardColumns. Folded lines are unfolded; a property may carry a group ("item1.ADR").
//
// Name is FN (plain text with its escapes), or else N put together as a person writes it. Organization is
// ORG's parts joined by ", ". The address is the first ADR marked preferred (TYPE=pref, PREF=1), or else the
// first: Street holds its street, extended address and post-office box parts on lines of their own; City,
// Region, Postal Code and Country its other parts. A card with none of these is left out with a note.
// Properties the list does not use (PHOTO above all) may be of any length and are passed over without being
// copied; one the list uses may not be longer than 1 MiB, checked before it is split into parts. A value's
// CHARSET (2.1) is honoured for every character set Qt's converters know; one they do not know leaves a note.
#include "merge/AddressList.h"

#include <QSet>
#include <QStringDecoder>

#include <optional>

namespace {

using address_limits::kMaxRows;
using address_limits::kMaxValueCharacters;

// A property the list uses, as written (escapes, quoted-printable, all its parts): far more than
// the seven values of 64 KiB it can give, and short enough to split.
constexpr qsizetype kMaxPropertyCharacters = 1024 * 1024;

struct Property {
    QString name;            // upper case, group dropped
    QStringList parameters;  // upper case, as written: "TYPE=HOME,PREF", "PREF=1", "HOME"
    QString value;
    int line = 0;
};

struct LogicalLine {
    QStringView text;      // empty for a property the list does not use
    int line = 0;          // the physical line it begins on, from 1
    bool tooLong = false;  // a property the list uses beyond kMaxPropertyCharacters
};

// The property name of a line: before ':' or ';', its group ("item1.") dropped.
QStringView propertyName(QStringView line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != u':' && line[end] != u';')
        ++end;
    QStringView name = line.left(end).trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    return name;
}

bool isUsed(QStringView name) {
    for (const char *used : {"BEGIN", "END", "FN", "N", "ORG", "ADR"})
        if (name.compare(QLatin1String(used), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The logical lines one at a time: a physical line that begins with a blank is joined to the
// one before (its first blank dropped), and a quoted-printable line ending in '=' to the next.
// Whether a property is quoted-printable is decided once, from its first physical line, so a
// long run of soft line breaks is read in linear time. Lines of properties the list does not
// use are stepped over and not copied.
class Unfolder {
public:
    explicit Unfolder(const QString &text) : m_text(text) {}
    qsizetype position() const { return m_pos; }

    bool next(LogicalLine &out) {
        if (m_pos >= m_text.size())
            return false;
        out.line = m_number + 1;
        out.tooLong = false;
        QStringView current = physical();
        const QStringView name = propertyName(current);
        const bool used = isUsed(name);
        const qsizetype colon = current.indexOf(u':');
        const bool quotedPrintable = current.left(colon < 0 ? current.size() : colon)
                                         .contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
        bool soft = quotedPrintable && current.endsWith(u'=');
        if (soft)
            current.chop(1);
        bool joined = false;
        while (m_pos < m_text.size()) {
            const QChar first = m_text[m_pos];
            if (!soft && first != u' ' && first != u'\t')
                break;
            const QStringView next = physical();
            QStringView piece = soft ? next : next.mid(1);
            const bool softAfter = quotedPrintable && piece.endsWith(u'=');
            if (softAfter)
                piece.chop(1);
            if (used && !out.tooLong) {
                if (!joined) {
                    m_joined = current.toString();
                    joined = true;
                }
                m_joined += piece;
                out.tooLong = m_joined.size() > kMaxPropertyCharacters;
            }
            soft = softAfter;
        }
        if (!used)
            out.text = QStringView();
        else if (joined)
            out.text = m_joined;
        else
            out.text = current;
        out.tooLong = out.tooLong || out.text.size() > kMaxPropertyCharacters;
        if (out.tooLong)
            out.text = QStringView();
        return true;
    }

private:
    QStringView physical() {
        const qsizetype n = m_text.size();
        qsizetype end = m_pos;
        while (end < n && m_text[end] != u'\n' && m_text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(m_text).mid(m_pos, end - m_pos);
        if (end < n && m_text[end] == u'\r' && end + 1 < n && m_text[end + 1] == u'\n')
            ++end;
        m_pos = end + 1;
        ++m_number;
        return line;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_number = 0;
    QString m_joined;
};

// "item1.ADR;TYPE=home:;;12 Row" → ADR, [TYPE=HOME], ";;12 Row". False for a line without ':'.
bool parseProperty(QStringView text, int line, Property &property) {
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
    QStringList head = text.left(colon).toString().split(u';');
    property.name = propertyName(text).toString().toUpper();
    head.removeFirst();
    property.parameters.clear();
    for (const QString &p : std::as_const(head))
        property.parameters.append(p.trimmed().toUpper());
    property.value = text.mid(colon + 1).toString();
    property.line = line;
    return true;
}

// The value of a parameter ("CHARSET=UTF-8" → "UTF-8"), or a null string.
QString parameter(const Property &property, QLatin1String key) {
    for (const QString &p : property.parameters) {
        const qsizetype eq = p.indexOf(u'=');
        if (eq >= 0 && QStringView(p).left(eq).trimmed() == key) {
            QString value = p.mid(eq + 1).trimmed();
            value.remove(u'"');
            return value;
        }
    }
    return QString();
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

// Bytes in the named character set, or nothing when Qt knows no such set.
std::optional<QString> decodeCharset(const QByteArray &bytes, const QString &charset) {
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(bytes);
}

// The bytes a Windows-1252 decoding came from; nothing when a character is not one of its.
std::optional<QByteArray> windows1252Bytes(const QString &text) {
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// 2.1's quoted-printable: "=C3=BC" bytes, read in the value's charset when Qt knows it, else as
// UTF-8 or Windows-1252.
QString decodeQuotedPrintable(const QString &value, const QString &charset) {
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
    std::optional<QString> inCharset;
    if (!charset.isEmpty())
        inCharset = decodeCharset(bytes, charset);
    const QString text = inCharset ? *inCharset : decodeListText(bytes);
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

// A text value with the escapes \n \, \; \\ resolved.
QString textValue(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar e = value[++i];
            out += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else {
            out += c;
        }
    }
    return out;
}

// A structured value's first `count` parts (split at unescaped ';'), each a list (split at
// unescaped ',') of its items that are not blank, with the escapes \n \, \; \\ resolved. Parts
// after those are not looked at.
QList<QStringList> structuredValue(const QString &value, qsizetype count) {
    QList<QStringList> parts{QStringList{}};
    QString item;
    auto endItem = [&parts, &item] {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            parts.last().append(trimmed);
        item.resize(0);
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar e = value[++i];
            item += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else if (c == u';') {
            endItem();
            if (parts.size() == count)
                return parts;
            parts.append(QStringList{});
        } else if (c == u',') {
            endItem();
        } else {
            item += c;
        }
    }
    endItem();
    return parts;
}

// Every part and item of a structured value that is not blank, joined by the separator, made
// in one pass: an organization of thousands of one-letter units is no list of lists.
QString allParts(const QString &value, const QString &separator) {
    QString out;
    QString item;
    auto endItem = [&] {
        const QStringView trimmed = QStringView(item).trimmed();
        if (!trimmed.isEmpty()) {
            if (!out.isEmpty())
                out += separator;
            out += trimmed;
        }
        item.resize(0);
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar e = value[++i];
            item += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else if (c == u';' || c == u',') {
            endItem();
        } else {
            item += c;
        }
    }
    endItem();
    return out;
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
    // unknownCharset: set to a CHARSET Qt does not know.
    void take(const Property &property, bool windows1252, QString &unknownCharset) {
        QString value = property.value;
        const QString charset = parameter(property, QLatin1String("CHARSET"));
        const bool known = charset.isEmpty() || decodeCharset(QByteArray(), charset).has_value();
        if (!known)
            unknownCharset = charset;
        if (hasParameter(property, QLatin1String("ENCODING"), QLatin1String("QUOTED-PRINTABLE")) ||
            property.parameters.contains(QLatin1String("QUOTED-PRINTABLE"))) {
            value = decodeQuotedPrintable(value, known ? charset : QString());
        } else if (windows1252 && known && !charset.isEmpty()) {
            // The file's eight-bit text was not UTF-8 and was read as Windows-1252: its bytes
            // are read again in the charset the value names.
            if (const std::optional<QByteArray> bytes = windows1252Bytes(value))
                value = decodeCharset(*bytes, charset).value_or(value);
        }
        if (property.name == QLatin1String("FN")) {
            if (m_fullName.isEmpty())
                m_fullName = textValue(value).trimmed();
        } else if (property.name == QLatin1String("N")) {
            if (m_structuredName.isEmpty()) {
                // Family; Given; Additional; Prefixes; Suffixes → "Prefix Given Additional Family Suffix".
                const QList<QStringList> parts = structuredValue(value, 5);
                const QString space = QStringLiteral(" ");
                m_structuredName =
                    joined({part(parts, 3, space), part(parts, 1, space), part(parts, 2, space),
                            part(parts, 0, space), part(parts, 4, space)},
                           space);
            }
        } else if (property.name == QLatin1String("ORG")) {
            if (m_organization.isEmpty()) {
                // Organization; Unit; ... → "Organization, Unit".
                m_organization = allParts(value, QStringLiteral(", "));
            }
        } else if (property.name == QLatin1String("ADR")) {
            const bool preferred = hasParameter(property, QLatin1String("TYPE"), QLatin1String("PREF")) ||
                                   hasParameter(property, QLatin1String("PREF"), QLatin1String(""));
            if (m_address.isEmpty() || (preferred && !m_addressPreferred)) {
                m_address = structuredValue(value, 7);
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

AddressList readVCards(const QString &text, const ReadProgress &progress, bool windows1252) {
    AddressList list;
    list.columns = kVCardColumns;
    list.rows.setWidth(kVCardColumns.size());
    std::optional<Card> card;
    int cardLine = 0;
    int skipped = 0;
    int depth = 0;  // vCards nested in a property (2.1's AGENT) are passed over
    QSet<QString> unknownCharsets;
    Property property;
    Unfolder unfolder(text);
    LogicalLine line;
    qsizetype nextReport = 0;
    while (unfolder.next(line)) {
        if (unfolder.position() >= nextReport) {
            progress.report(unfolder.position(), text.size());
            nextReport = unfolder.position() + ReadProgress::kStepCharacters;
        }
        if (line.tooLong)
            throw AddressListError(
                QStringLiteral("Line %1: a name, organization or address is longer than 1 MiB: this is not "
                               "an address list.")
                    .arg(line.line));
        if (line.text.isEmpty() || !parseProperty(line.text, line.line, property))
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
                if (list.rows.size() >= kMaxRows)
                    throw AddressListError(
                        QStringLiteral("The file holds more than %1 addresses: this is not an address list.")
                            .arg(kMaxRows));
                list.rows.append(row, cardLine);
            }
            card.reset();
            continue;
        }
        if (card && depth == 0) {
            QString unknown;
            card->take(property, windows1252, unknown);
            if (!unknown.isEmpty() && !unknownCharsets.contains(unknown)) {
                unknownCharsets.insert(unknown);
                list.notes.append(QStringLiteral("Line %1: the character set \"%2\" is not known here; its "
                                                 "text is read as UTF-8 or Windows-1252 and may look wrong.")
                                      .arg(property.line)
                                      .arg(unknown));
            }
        }
    }
    if (card)
        throw AddressListError(
            QStringLiteral("Line %1: the vCard that begins here has no END:VCARD: the file is cut short.")
                .arg(cardLine));
    list.rows.finish(list.rows.text().size());
    progress.report(text.size(), text.size());
    if (skipped > 0)
        list.notes.append(
            QStringLiteral("%1 vCard(s) without a name, organization or address are left out.").arg(skipped));
    if (list.rows.isEmpty())
        throw AddressListError(
            QStringLiteral("The file holds no addresses: no vCard has a name, organization or address."));
    return list;
}
