// CSV as RFC 4180 writes it, read as leniently as spreadsheets read it: quoted values may hold
// separators, doubled quotes and line breaks; a quote inside an unquoted value is an ordinary
// character; text after a closing quote joins the value. Lines end in CRLF, LF or CR. The
// separator is the one of comma, semicolon and tab that splits the first records alike.
//
// Rules for what a person would expect rather than an error:
// - unquoted values lose surrounding blanks; blank lines and lines of separators only are skipped;
// - a header cell left empty is called "Column N" when its column holds values, and dropped
//   when it holds none (a spreadsheet's trailing separators);
// - a repeated column name (ignoring case) becomes "Name (2)", "Name (3)";
// - a row with fewer values than the header has the others empty; extra values that are all
//   empty are dropped.
// Each of these leaves a note naming the line. A row with extra values that are not empty
// (a separator inside a value that was not quoted) is an error.
#include "merge/AddressList.h"

#include <QSet>

#include <array>

namespace {

using address_limits::kMaxColumns;
using address_limits::kMaxValueCharacters;

struct Record {
    QStringList values;
    int line = 0;  // where the record begins, from 1
};

// Notes beyond this many are summed up in one line: a file of short rows would otherwise give
// a note for every row.
constexpr int kMaxNotes = 10;

class Parser {
public:
    Parser(const QString &text, QChar separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next record; throws for an unclosed quote or an overlong value.
    Record next() {
        Record record;
        record.line = m_line;
        for (;;) {
            bool endOfRecord = false;
            record.values.append(field(endOfRecord));
            if (record.values.size() > kMaxColumns)
                throw AddressListError(
                    QStringLiteral("Line %1 holds more than %2 values: this is not an address list.")
                        .arg(record.line)
                        .arg(kMaxColumns));
            if (endOfRecord)
                return record;
        }
    }

private:
    bool isLineEnd(QChar c) const { return c == u'\n' || c == u'\r'; }

    // Steps over a line end at m_pos (CRLF counts once).
    void skipLineEnd() {
        if (m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    void checkLength(const QString &value, int startLine, bool quoted) const {
        if (value.size() <= kMaxValueCharacters)
            return;
        if (quoted)
            throw AddressListError(
                QStringLiteral("Line %1: the quoted value that begins here runs on for more than 64 KiB. "
                               "Is its closing quote missing?")
                    .arg(startLine));
        throw AddressListError(
            QStringLiteral("Line %1: a value is longer than 64 KiB: this is not an address list.")
                .arg(startLine));
    }

    QString field(bool &endOfRecord) {
        const qsizetype n = m_text.size();
        // Blanks before an opening quote are dropped, as spreadsheets do for ', "Smith"'.
        qsizetype start = m_pos;
        while (start < n && (m_text[start] == u' ' || (m_text[start] == u'\t' && m_separator != u'\t')))
            ++start;
        QString value;
        if (start < n && m_text[start] == u'"') {
            const int quoteLine = m_line;
            m_pos = start + 1;
            for (;;) {
                if (m_pos >= n)
                    throw AddressListError(
                        QStringLiteral("Line %1: a quoted value begins here but its closing quote is "
                                       "missing, so the rest of the file would be one value.")
                            .arg(quoteLine));
                const QChar c = m_text[m_pos];
                if (c == u'"') {
                    if (m_pos + 1 < n && m_text[m_pos + 1] == u'"') {
                        value += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                if (isLineEnd(c)) {
                    skipLineEnd();
                    value += u'\n';
                } else {
                    value += c;
                    ++m_pos;
                }
                if (value.size() > kMaxValueCharacters)
                    checkLength(value, quoteLine, true);
            }
            // Anything up to the separator joins the value as it stands.
            const qsizetype rest = m_pos;
            while (m_pos < n && m_text[m_pos] != m_separator && !isLineEnd(m_text[m_pos]))
                ++m_pos;
            QStringView after = QStringView(m_text).mid(rest, m_pos - rest);
            while (!after.isEmpty() && after.last().isSpace())
                after.chop(1);
            value += after;
            checkLength(value, quoteLine, true);
        } else {
            m_pos = start;
            while (m_pos < n && m_text[m_pos] != m_separator && !isLineEnd(m_text[m_pos]))
                ++m_pos;
            value = QStringView(m_text).mid(start, m_pos - start).trimmed().toString();
            checkLength(value, m_line, false);
        }
        if (m_pos >= n) {
            endOfRecord = true;
        } else if (m_text[m_pos] == m_separator) {
            ++m_pos;
            // A separator at the very end still ends the record with an empty value.
            if (m_pos >= n) {
                endOfRecord = false;
                return value;
            }
        } else {
            skipLineEnd();
            endOfRecord = true;
        }
        return value;
    }

    const QString &m_text;
    const QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool isBlank(const QStringList &values) {
    for (const QString &v : values)
        if (!v.isEmpty())
            return false;
    return true;
}

// The separator among tab, semicolon and comma that splits the first records into as many values
// as the header, counted on up to kProbeRecords records; more values in the header break a tie,
// then the order tab, semicolon, comma. A header without any of them is a list of one column.
QChar detectSeparator(const QString &text) {
    constexpr int kProbeRecords = 20;
    const std::array<QChar, 3> candidates = {u'\t', u';', u','};
    QChar best = u',';
    std::pair<int, qsizetype> bestScore{-1, 0};
    for (const QChar separator : candidates) {
        Parser parser(text, separator);
        qsizetype headerValues = 0;
        int agreeing = 0;
        try {
            for (int k = 0; k < kProbeRecords && !parser.atEnd();) {
                const Record record = parser.next();
                if (isBlank(record.values))
                    continue;
                if (k == 0)
                    headerValues = record.values.size();
                else if (record.values.size() == headerValues)
                    ++agreeing;
                ++k;
            }
        } catch (const AddressListError &) {
            // The real read reports it with the separator chosen.
        }
        if (headerValues < 2)
            continue;
        const std::pair<int, qsizetype> score{agreeing, headerValues};
        if (score > bestScore) {
            bestScore = score;
            best = separator;
        }
    }
    return best;
}

class Notes {
public:
    explicit Notes(QStringList &out) : m_out(out) {}
    ~Notes() {
        if (m_more > 0)
            m_out.append(QStringLiteral("... and %1 more like these.").arg(m_more));
    }
    void add(const QString &note) {
        if (m_out.size() < kMaxNotes)
            m_out.append(note);
        else
            ++m_more;
    }

private:
    QStringList &m_out;
    int m_more = 0;
};

}  // namespace

AddressList readCsv(const QString &text) {
    const QChar separator = detectSeparator(text);
    Parser parser(text, separator);
    QList<Record> records;
    while (!parser.atEnd()) {
        Record record = parser.next();
        if (!isBlank(record.values))
            records.append(std::move(record));
    }
    if (records.isEmpty())
        throw AddressListError(QStringLiteral("The file holds no addresses: it is empty."));
    if (records.size() == 1)
        throw AddressListError(
            QStringLiteral("The file holds no addresses: line %1 names the columns, but no row follows.")
                .arg(records.first().line));

    AddressList list;
    Notes notes(list.notes);
    const Record &header = records.first();
    qsizetype width = header.values.size();

    // Rows first, so that an unnamed column can be told apart from trailing separators.
    list.rows.reserve(records.size() - 1);
    list.rowLines.reserve(records.size() - 1);
    for (qsizetype r = 1; r < records.size(); ++r) {
        Record &record = records[r];
        QStringList &values = record.values;
        if (values.size() > width) {
            bool extraEmpty = true;
            for (qsizetype i = width; i < values.size() && extraEmpty; ++i)
                extraEmpty = values[i].isEmpty();
            if (!extraEmpty)
                throw AddressListError(QStringLiteral("Line %1 has %2 values, but line %3 names %4 columns. "
                                                      "Does a value hold a separator without quotes?")
                                           .arg(record.line)
                                           .arg(values.size())
                                           .arg(header.line)
                                           .arg(width));
            values.resize(width);
        } else if (values.size() < width) {
            notes.add(QStringLiteral("Line %1 has %2 of %3 values; the others are left empty.")
                          .arg(record.line)
                          .arg(values.size())
                          .arg(width));
            values.resize(width);
        }
        list.rows.append(std::move(values));
        list.rowLines.append(record.line);
    }

    // Column names: unnamed ones called by their place or dropped, repeated ones numbered.
    // Names taken so far, case-folded: a header of a thousand columns is checked in one pass.
    QSet<QString> taken;
    QList<qsizetype> kept;
    for (qsizetype c = 0; c < width; ++c) {
        QString name = header.values[c].simplified();
        if (name.isEmpty()) {
            bool used = false;
            for (const QStringList &row : std::as_const(list.rows))
                if (!row[c].isEmpty()) {
                    used = true;
                    break;
                }
            if (!used)
                continue;
            name = QStringLiteral("Column %1").arg(c + 1);
            notes.add(QStringLiteral("Line %1: column %2 has no name; it is called \"%3\".")
                          .arg(header.line)
                          .arg(c + 1)
                          .arg(name));
        }
        if (taken.contains(name.toCaseFolded())) {
            QString unique;
            for (int k = 2;; ++k) {
                unique = QStringLiteral("%1 (%2)").arg(name).arg(k);
                if (!taken.contains(unique.toCaseFolded()))
                    break;
            }
            notes.add(
                QStringLiteral("Line %1: the column name \"%2\" is used twice; column %3 is called \"%4\".")
                    .arg(header.line)
                    .arg(name)
                    .arg(c + 1)
                    .arg(unique));
            name = unique;
        }
        taken.insert(name.toCaseFolded());
        list.columns.append(name);
        kept.append(c);
    }
    if (kept.size() != width) {
        for (QStringList &row : list.rows) {
            QStringList values;
            values.reserve(kept.size());
            for (const qsizetype c : std::as_const(kept))
                values.append(row[c]);
            row = std::move(values);
        }
        width = kept.size();
    }
    return list;
}
