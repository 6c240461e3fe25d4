/*
 * Turns a label's rich text into a template of lines made of pieces (literal runs with their own
 * formats, and column references), then fills it for each row. The constructor scans each
 * paragraph with findFields, resolves each name to a column index ignoring case, and cuts the
 * surrounding literal text at run ends; fromColumns builds one field per line instead. fill walks
 * the lines, drops field-only lines whose values are all blank, removes the blanks an empty value
 * leaves, splits multi-line values into new paragraphs, and finally cuts the text with
 * limitToLabel. templateFields uses the same scan to list the names.
 */
#include "merge/MergeTemplate.h"

namespace {

struct FieldSpan {
    qsizetype open = 0;   // index of '{' in the paragraph's text
    qsizetype close = 0;  // index of '}'
    QString name;         // trimmed
};

// The fields of one paragraph's text. A '{' without a '}' before the next '{', and "{}", are
// ordinary text.
QList<FieldSpan> findFields(const QString &text) {
    QList<FieldSpan> fields;
    // -1 means no '{' is pending.
    qsizetype open = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            // A later '{' replaces a pending one, so "{a {b}" yields the field b and "{a " stays
            // literal text.
            open = i;
        } else if (c == u'}' && open >= 0) {
            const QString name = text.mid(open + 1, i - open - 1).trimmed();
            // A name that is blank after trimming ("{ }") makes no field.
            if (!name.isEmpty())
                fields.append(FieldSpan{open, i, name});
            open = -1;
        } else if (c == QChar(0x2028)) {
            open = -1;
        }
    }
    return fields;
}

QString paragraphText(const Paragraph &paragraph) {
    QString text;
    for (const TextRun &run : paragraph.runs)
        text += run.text;
    return text;
}

// The format of the character at index in the paragraph.
CharFormat formatAt(const Paragraph &paragraph, qsizetype index) {
    qsizetype at = 0;
    for (const TextRun &run : paragraph.runs) {
        if (index < at + run.text.size())
            return run.format;
        at += run.text.size();
    }
    // An index past the last run gets the paragraph's mark format.
    return paragraph.markFormat;
}

// A value as label text: line ends as '\n', tabs as blanks, other control characters dropped.
QString cleanValue(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\t')
            out += u' ';
        else if (c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            out += u'\n';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

void appendRun(Paragraph &paragraph, const QString &text, const CharFormat &format) {
    if (text.isEmpty())
        return;
    // Text is merged into the last run when the formats are equal, which keeps adjacent literal
    // text and values in one run.
    if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == format)
        paragraph.runs.last().text += text;
    else
        paragraph.runs.append(TextRun{text, format});
}

bool endsInBlankOrEmpty(const Paragraph &paragraph) {
    // An empty paragraph counts as ending in a blank, so blanks after an empty leading field such
    // as {Title} are removed.
    return paragraph.runs.isEmpty() || paragraph.runs.last().text.endsWith(u' ');
}

void trimTrailingBlanks(Paragraph &paragraph) {
    while (!paragraph.runs.isEmpty()) {
        QString &text = paragraph.runs.last().text;
        while (text.endsWith(u' '))
            text.chop(1);
        if (!text.isEmpty())
            return;
        // A run that trimming emptied is removed, and trimming continues into the run before it.
        paragraph.runs.removeLast();
    }
}

// The first columns' names for a message; a list of a thousand columns would make a line of
// kilobytes that no message box shows.
QString someColumns(const QStringList &columns) {
    constexpr qsizetype kNamed = 10;
    // Up to 11 names are shown whole, so the message never reads "and 1 more"; 15 columns give 10
    // names and "and 5 more".
    if (columns.size() <= kNamed + 1)
        return columns.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more")
        .arg(columns.first(kNamed).join(QStringLiteral(", ")))
        .arg(columns.size() - kNamed);
}

}  // namespace

QStringList templateFields(const RichText &text) {
    QStringList names;
    for (const Paragraph &paragraph : text.paragraphs)
        for (const FieldSpan &field : findFields(paragraphText(paragraph))) {
            bool known = false;
            // Names compare without regard to case, so the spelling that appears first is the one
            // kept.
            for (const QString &n : std::as_const(names))
                known = known || n.compare(field.name, Qt::CaseInsensitive) == 0;
            if (!known)
                names.append(field.name);
        }
    return names;
}

MergeTemplate::MergeTemplate(const RichText &text, const QStringList &columns) {
    auto column = [&columns](const QString &name) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    bool anyField = false;
    for (const Paragraph &paragraph : text.paragraphs) {
        Line line;
        line.alignment = paragraph.alignment;
        line.markFormat = paragraph.markFormat;
        const QString whole = paragraphText(paragraph);
        const QList<FieldSpan> fields = findFields(whole);
        bool literalText = false;
        // Literal text keeps each run's own format: it is cut at run ends as well as at fields.
        auto addLiteral = [&](qsizetype from, qsizetype to) {
            qsizetype at = 0;
            for (const TextRun &run : paragraph.runs) {
                const qsizetype a = std::max(from, at);
                const qsizetype b = std::min(to, at + run.text.size());
                if (a < b) {
                    const QString piece = run.text.mid(a - at, b - a);
                    literalText = literalText || !piece.trimmed().isEmpty();
                    line.pieces.append(Piece{piece, -1, run.format});
                }
                at += run.text.size();
            }
        };
        qsizetype from = 0;
        for (const FieldSpan &field : fields) {
            const int c = column(field.name);
            if (c < 0)
                throw MergeError(
                    QStringLiteral("The label's field {%1} names no column of the list. Its columns "
                                   "are: %2.")
                        .arg(field.name, someColumns(columns)));
            addLiteral(from, field.open);
            // The value takes the format of the first character after '{'.
            line.pieces.append(Piece{QString(), c, formatAt(paragraph, field.open + 1)});
            from = field.close + 1;
            anyField = true;
        }
        addLiteral(from, whole.size());
        line.fieldsOnly = !fields.isEmpty() && !literalText;
        m_lines.append(line);
    }
    // Reached only after every field has been matched to a column, so an unknown column is
    // reported before a missing field.
    if (!anyField)
        throw MergeError(QStringLiteral("The label holds no field such as {Name}."));
}

// The indexes are not checked here; fill reads them through row.value, which gives an empty value
// for an index outside the row.
MergeTemplate MergeTemplate::fromColumns(const QList<int> &columns, const CharFormat &format) {
    MergeTemplate result;
    for (const int c : columns) {
        Line line;
        line.markFormat = format;
        line.pieces.append(Piece{QString(), c, format});
        line.fieldsOnly = true;
        result.m_lines.append(line);
    }
    return result;
}

RichText MergeTemplate::fill(const QStringList &row) const {
    RichText result;
    result.paragraphs.clear();
    for (const Line &line : m_lines) {
        if (line.fieldsOnly) {
            bool allEmpty = true;
            for (const Piece &piece : line.pieces)
                if (piece.column >= 0 && !row.value(piece.column).trimmed().isEmpty())
                    allEmpty = false;
            // A line made of fields and blanks only is dropped when each of its values is blank.
            if (allEmpty)
                continue;
        }
        Paragraph paragraph;
        paragraph.alignment = line.alignment;
        paragraph.markFormat = line.markFormat;
        // An empty value leaves no blanks behind: "{City} {State} {ZIP}" without a state is
        // "London W1A 1AA", and "{Title} {Name}" without a title begins with the name.
        bool afterEmptyValue = false;
        for (const Piece &piece : line.pieces) {
            if (piece.column < 0) {
                QString text = piece.text;
                // With "{City} {State} {ZIP}" and State empty, the blank after City is kept; State
                // sets the flag; the next blank meets a paragraph that already ends in a blank, is
                // stripped to nothing, and is not appended.
                if (afterEmptyValue && endsInBlankOrEmpty(paragraph)) {
                    qsizetype blanks = 0;
                    while (blanks < text.size() && text[blanks] == u' ')
                        ++blanks;
                    text.remove(0, blanks);
                }
                appendRun(paragraph, text, piece.format);
                // The flag survives only when the literal text was removed completely.
                afterEmptyValue = afterEmptyValue && text.isEmpty();
                continue;
            }
            const QString value = row.value(piece.column);
            if (value.trimmed().isEmpty()) {
                afterEmptyValue = true;
                continue;
            }
            afterEmptyValue = false;
            const QStringList valueLines = cleanValue(value).split(u'\n');
            for (qsizetype k = 0; k < valueLines.size(); ++k) {
                // Each later line of a value closes the paragraph so far; the new paragraph keeps
                // the line's alignment and takes the value's format as its mark.
                if (k > 0) {
                    result.paragraphs.append(paragraph);
                    paragraph.runs.clear();
                    paragraph.markFormat = piece.format;
                }
                appendRun(paragraph, valueLines[k], piece.format);
            }
        }
        // An empty value at the line's end leaves no trailing blank: "{Name} {Suffix}" without a
        // suffix ends with the name.
        if (afterEmptyValue)
            trimTrailingBlanks(paragraph);
        result.paragraphs.append(paragraph);
    }
    // When every line was dropped, one empty paragraph is returned, so the result never has zero
    // paragraphs.
    if (result.paragraphs.isEmpty())
        result.paragraphs.append(Paragraph{});
    result.limitToLabel();
    return result;
}
