// CSV as RFC 4180 writes it, read as leniently as spreadsheets read it: quoted values may hold
// separators, doubled quotes and line breaks; a quote inside an unquoted value is an ordinary
// character; text after a closing quote joins the value. Lines end in CRLF, LF or CR. The
// separator is the one a spreadsheet's first line "sep=;" names (that line is no row), or else
// the one of comma, semicolon and tab that splits the first records alike.
//
// Rules for what a person would expect rather than an error:
// - unquoted values lose surrounding blanks; blank lines and lines of separators only are skipped;
// - a header cell left empty is called "Column N" when its column holds values, and dropped
//   when it holds none (a spreadsheet's trailing separators);
// - a repeated column name (ignoring case) becomes "Name (2)", "Name (3)";
// - a row with fewer values than the header has the others empty; extra values that are all
//   empty are dropped.
// Each of these leaves a note naming the line, as does a quoted value whose lines after its
// first look like rows (a stray quote swallows the rows up to the next quote). A row with extra values that
// are not empty (a separator inside a value that was not quoted) is an error.
#include "merge/AddressList.h"

#include <QSet>

#include <array>
#include <cstring>
#include <optional>

namespace {

using address_limits::kMaxColumns;
using address_limits::kMaxRows;
using address_limits::kMaxValueCharacters;

// Notes beyond this many are summed up in one line: a file of short rows would otherwise give
// a note for every row.
constexpr int kMaxNotes = 10;

// Reads values one at a time. A quoted value is gathered in one buffer reused for every value;
// an unquoted one is a view of the text. Each character is looked at once.
class Parser {
public:
    Parser(const QChar *text, qsizetype size, QChar separator, qsizetype start, int line)
        : m_text(text), m_size(size), m_separator(separator), m_pos(start), m_line(line) {}

    bool atEnd() const { return m_pos >= m_size; }
    int line() const { return m_line; }
    qsizetype position() const { return m_pos; }
    // Lines of a quoted value after its first that hold this many separators look like rows
    // swallowed by a stray quote (0: not checked).
    void setRowSeparators(qsizetype count) { m_rowSeparators = count; }

    // Reads one record, handing each value (and its index) to onValue; returns how many values
    // it held. Throws for an unclosed quote, an overlong value or too many values.
    template <typename OnValue>
    qsizetype next(OnValue onValue) {
        const int recordLine = m_line;
        for (qsizetype index = 0;; ++index) {
            if (index >= kMaxColumns)
                throw AddressListError(
                    QStringLiteral("Line %1 holds more than %2 values: this is not an address list.")
                        .arg(recordLine)
                        .arg(kMaxColumns));
            const bool endOfRecord = field();
            onValue(m_valueView, index);
            if (endOfRecord)
                return index + 1;
        }
    }

    // Where a quoted value that looked like swallowed rows began and ended (lines), or 0.
    int strayQuoteLine() const { return m_strayQuoteLine; }
    int strayQuoteEndLine() const { return m_strayQuoteEndLine; }
    void clearStrayQuote() { m_strayQuoteLine = m_strayQuoteEndLine = 0; }

private:
    bool isLineEnd(QChar c) const { return c == u'\n' || c == u'\r'; }

    // Steps over a line end at m_pos (CRLF counts once).
    void skipLineEnd() {
        if (m_text[m_pos] == u'\r' && m_pos + 1 < m_size && m_text[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    [[noreturn]] static void tooLong(int startLine, bool quoted) {
        if (quoted)
            throw AddressListError(
                QStringLiteral("Line %1: the quoted value that begins here runs on for more than 64 KiB. "
                               "Is its closing quote missing?")
                    .arg(startLine));
        throw AddressListError(
            QStringLiteral("Line %1: a value is longer than 64 KiB: this is not an address list.")
                .arg(startLine));
    }

    // Reads a value into m_valueView; true when it ended the record.
    bool field() {
        const qsizetype n = m_size;
        // Blanks before an opening quote are dropped, as spreadsheets do for ', "Smith"'.
        qsizetype start = m_pos;
        while (start < n && (m_text[start] == u' ' || (m_text[start] == u'\t' && m_separator != u'\t')))
            ++start;
        if (start < n && m_text[start] == u'"') {
            const int quoteLine = m_line;
            m_value.resize(0);
            m_pos = start + 1;
            qsizetype separatorsOnLine = 0;
            bool looksLikeRows = false;
            for (;;) {
                if (m_pos >= n)
                    throw AddressListError(
                        QStringLiteral("Line %1: a quoted value begins here but its closing quote is "
                                       "missing, so the rest of the file would be one value.")
                            .arg(quoteLine));
                const QChar c = m_text[m_pos];
                if (c == u'"') {
                    if (m_pos + 1 < n && m_text[m_pos + 1] == u'"') {
                        m_value += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                if (isLineEnd(c)) {
                    skipLineEnd();
                    m_value += u'\n';
                    separatorsOnLine = 0;
                } else {
                    if (c == m_separator && m_line > quoteLine && m_rowSeparators > 0 &&
                        ++separatorsOnLine >= m_rowSeparators)
                        looksLikeRows = true;
                    m_value += c;
                    ++m_pos;
                }
                if (m_value.size() > kMaxValueCharacters)
                    tooLong(quoteLine, true);
            }
            if (looksLikeRows && m_strayQuoteLine == 0) {
                m_strayQuoteLine = quoteLine;
                m_strayQuoteEndLine = m_line;
            }
            // Anything up to the separator joins the value as it stands.
            const qsizetype rest = m_pos;
            while (m_pos < n && m_text[m_pos] != m_separator && !isLineEnd(m_text[m_pos]))
                ++m_pos;
            QStringView after(m_text + rest, m_pos - rest);
            while (!after.isEmpty() && after.last().isSpace())
                after.chop(1);
            if (m_value.size() + after.size() > kMaxValueCharacters)
                tooLong(quoteLine, true);
            m_value += after;
            m_valueView = m_value;
        } else {
            m_pos = start;
            while (m_pos < n && m_text[m_pos] != m_separator && !isLineEnd(m_text[m_pos]))
                ++m_pos;
            m_valueView = QStringView(m_text + start, m_pos - start).trimmed();
            if (m_valueView.size() > kMaxValueCharacters)
                tooLong(m_line, false);
        }
        if (m_pos >= n)
            return true;
        if (m_text[m_pos] == m_separator) {
            ++m_pos;
            // A separator at the very end still ends the record with an empty value; the value
            // after it is read as empty at the end of the text.
            return false;
        }
        skipLineEnd();
        return true;
    }

    const QChar *m_text;
    const qsizetype m_size;
    const QChar m_separator;
    qsizetype m_pos;
    int m_line;
    qsizetype m_rowSeparators = 0;
    QString m_value;
    QStringView m_valueView;
    int m_strayQuoteLine = 0;
    int m_strayQuoteEndLine = 0;
};

bool isBlank(const QStringList &values) {
    for (const QString &v : values)
        if (!v.isEmpty())
            return false;
    return true;
}

// A spreadsheet's first line "sep=;" names the separator and is no row. Gives the separator and
// where the list itself begins, or nothing.
struct SeparatorLine {
    QChar separator;
    qsizetype listStart = 0;
};
std::optional<SeparatorLine> separatorLine(QStringView text) {
    QStringView line = text.left(8);
    qsizetype end = 0;
    while (end < line.size() && line[end] != u'\n' && line[end] != u'\r')
        ++end;
    line = line.left(end);
    if (line.startsWith(u'"') && line.endsWith(u'"') && line.size() >= 2)
        line = line.mid(1, line.size() - 2);
    if (line.size() != 5 || !line.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return std::nullopt;
    const QChar separator = line[4];
    if (separator == u'"' || separator.isLetterOrNumber() || separator == u' ')
        return std::nullopt;
    qsizetype next = end;
    if (next < text.size() && text[next] == u'\r')
        ++next;
    if (next < text.size() && text[next] == u'\n')
        ++next;
    return SeparatorLine{separator, next};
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
        Parser parser(text.constData(), text.size(), separator, 0, 1);
        qsizetype headerValues = 0;
        int agreeing = 0;
        try {
            for (int k = 0; k < kProbeRecords && !parser.atEnd();) {
                bool blank = true;
                const qsizetype count =
                    parser.next([&blank](QStringView value, qsizetype) { blank = blank && value.isEmpty(); });
                if (blank)
                    continue;
                if (k == 0)
                    headerValues = count;
                else if (count == headerValues)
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

AddressList readCsv(QString text, const ReadProgress &progress) {
    AddressList list;
    Notes notes(list.notes);
    qsizetype listStart = 0;
    int firstLine = 1;
    QChar separator;
    if (const std::optional<SeparatorLine> named = separatorLine(text)) {
        separator = named->separator;
        listStart = named->listStart;
        firstLine = 2;
    } else {
        separator = detectSeparator(text);
    }

    // The rows are written over the text as it is read: a value (and the U+0000 after it) is
    // never longer than the text it came from, so writing never overtakes reading.
    const qsizetype size = text.size();
    list.rows.adopt(std::move(text));
    QChar *out = list.rows.buffer();
    Parser parser(out, size, separator, listStart, firstLine);
    qsizetype written = 0;

    QStringList header;
    int headerLine = 0;
    while (!parser.atEnd() && header.isEmpty()) {
        headerLine = parser.line();
        QStringList values;
        parser.next([&values](QStringView value, qsizetype) { values.append(value.toString()); });
        if (!isBlank(values))
            header = values;
    }
    if (header.isEmpty())
        throw AddressListError(QStringLiteral("The file holds no addresses: it is empty."));
    const qsizetype width = header.size();
    list.rows.setWidth(width);
    parser.setRowSeparators(width - 1);

    qsizetype nextReport = 0;
    while (!parser.atEnd()) {
        if (parser.position() >= nextReport) {
            progress.report(parser.position(), size);
            nextReport = parser.position() + ReadProgress::kStepCharacters;
        }
        const qsizetype rowStart = written;
        const int line = parser.line();
        qsizetype placed = 0;  // values of the row in the buffer so far
        bool extraValues = false;
        // Only values that are not empty are written, each after as many U+0000 as put it in its
        // place; the empty values after the last one are not written at all.
        const qsizetype count = parser.next([&](QStringView value, qsizetype index) {
            if (value.isEmpty())
                return;
            if (index >= width) {
                extraValues = true;
                return;
            }
            for (qsizetype k = placed == 0 ? 0 : placed - 1; k < index; ++k)
                out[written++] = QChar(0);
            std::memmove(static_cast<void *>(out + written), value.data(),
                         size_t(value.size()) * sizeof(QChar));
            written += value.size();
            placed = index + 1;
        });
        if (placed == 0 && !extraValues) {
            written = rowStart;  // a blank line, or separators only
            parser.clearStrayQuote();
            continue;
        }
        if (extraValues)
            throw AddressListError(QStringLiteral("Line %1 has %2 values, but line %3 names %4 columns. "
                                                  "Does a value hold a separator without quotes?")
                                       .arg(line)
                                       .arg(count)
                                       .arg(headerLine)
                                       .arg(width));
        if (count < width)
            notes.add(QStringLiteral("Line %1 has %2 of %3 values; the others are left empty.")
                          .arg(line)
                          .arg(count)
                          .arg(width));
        if (parser.strayQuoteLine() > 0) {
            notes.add(QStringLiteral("Line %1: a quoted value runs on to line %2 and holds lines that look "
                                     "like rows. If addresses are missing, a quote in it may be stray.")
                          .arg(parser.strayQuoteLine())
                          .arg(parser.strayQuoteEndLine()));
            parser.clearStrayQuote();
        }
        if (list.rows.size() >= kMaxRows)
            throw AddressListError(
                QStringLiteral("The file holds more than %1 addresses: this is not an address list.")
                    .arg(kMaxRows));
        list.rows.addRow(rowStart, line);
    }
    list.rows.finish(written);
    if (list.rows.isEmpty())
        throw AddressListError(
            QStringLiteral("The file holds no addresses: line %1 names the columns, but no row follows.")
                .arg(headerLine));
    progress.report(size, size);

    // Column names: unnamed ones called by their place or dropped, repeated ones numbered.
    // Names taken so far, case-folded: a header of a thousand columns is checked in one pass.
    QList<bool> used;
    for (const QString &name : std::as_const(header))
        if (name.simplified().isEmpty()) {
            used = list.rows.columnsUsed();
            break;
        }
    QSet<QString> taken;
    QList<qsizetype> kept;
    for (qsizetype c = 0; c < width; ++c) {
        QString name = header[c].simplified();
        if (name.isEmpty()) {
            if (!used[c])
                continue;
            name = QStringLiteral("Column %1").arg(c + 1);
            notes.add(QStringLiteral("Line %1: column %2 has no name; it is called \"%3\".")
                          .arg(headerLine)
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
                    .arg(headerLine)
                    .arg(name)
                    .arg(c + 1)
                    .arg(unique));
            name = unique;
        }
        taken.insert(name.toCaseFolded());
        list.columns.append(name);
        kept.append(c);
    }
    if (kept.size() != width)
        list.rows.keepColumns(kept);
    return list;
}
