/*
 * Builds, inspects and canonicalises the RichText value. fromPlainText and toPlainText map '\n' to
 * and from paragraph boundaries. normalized rebuilds every paragraph with cleaned formats and
 * texts and merges equal neighbours. It then calls limitToLabel, and only after that repairs
 * surrogates, so a pair split by the cut cannot remain as a lone half. limitToLabel counts runs
 * and UTF-16 units across all paragraphs together.
 */
#include "richtext/RichText.h"

RichText::RichText() : paragraphs{Paragraph{}} {}

RichText RichText::fromPlainText(const QString &text, const CharFormat &format) {
    RichText result;
    // The default constructor adds one empty paragraph, so the list is cleared and split's pieces
    // alone decide the count: "a\n\nb" gives three paragraphs, the middle one without runs but
    // with format as its mark, and "" gives one empty paragraph.
    result.paragraphs.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        Paragraph paragraph;
        paragraph.markFormat = format;
        if (!line.isEmpty())
            paragraph.runs.append(TextRun{line, format});
        result.paragraphs.append(paragraph);
    }
    return result;
}

// Only the paragraph count and the run texts matter: one paragraph whose runs all have empty text
// counts as empty, but an object run has a one-character text, so it does not.
bool RichText::IsEmpty() const {
    if (paragraphs.size() != 1)
        return false;
    for (const TextRun &run : paragraphs.first().runs)
        if (!run.text.isEmpty())
            return false;
    return true;
}

QString RichText::toPlainText() const {
    QString out;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i)
            out += QLatin1Char('\n');
        for (const TextRun &run : paragraphs[i].runs)
            out += run.text;
    }
    return out;
}

namespace {

CharFormat normalizedFormat(CharFormat f) {
    // Alpha is forced to opaque whatever the input: 0x00336699 becomes 0xff336699.
    f.color |= 0xff000000;
    f.halfPoints = qBound(1, f.halfPoints, label_limits::kMaxHalfPoints);
    f.family = f.family.trimmed();
    f.raiseHalfPoints =
        qBound(-label_limits::kMaxHalfPoints, f.raiseHalfPoints, label_limits::kMaxHalfPoints);
    return f;
}

// Works unit by unit in place, so the length never changes: every break becomes U+2028, and in a
// symbol run U+F041 becomes U+0041.
QString normalizedText(const QString &text, bool symbol) {
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = out[i].unicode();
        if (c == u'\n' || c == u'\r' || c == 0x2029)
            out[i] = QChar(0x2028);
        else if (symbol && c >= 0xF020 && c <= 0xF0FF)
            out[i] = QChar(char16_t(c - 0xF000));
    }
    return out;
}

// Lone UTF-16 surrogates become U+FFFD. Done after the cut to the label limits, which may
// separate a pair.
void repairSurrogates(QString &out) {
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && out[i + 1].isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(c))
            out[i] = QChar(QChar::ReplacementCharacter);
    }
}

}  // namespace

RichText RichText::normalized() const {
    RichText result;
    result.paragraphs.clear();
    for (const Paragraph &p : paragraphs) {
        Paragraph q;
        q.alignment = p.alignment;
        q.markFormat = normalizedFormat(p.markFormat);
        for (const TextRun &run : p.runs) {
            // Object runs are kept, with their normalized format, and are never merged with
            // neighbouring text.
            if (run.object) {
                q.runs.append(TextRun{normalizedFormat(run.format), run.object});
                continue;
            }
            if (run.text.isEmpty())
                continue;
            const CharFormat f = normalizedFormat(run.format);
            const QString text = normalizedText(run.text, f.charset == 2);
            // Merging compares normalized formats, so two runs that differed only in, say, blanks
            // around the family name become one run.
            if (!q.runs.isEmpty() && !q.runs.last().object && q.runs.last().format == f)
                q.runs.last().text += text;
            else
                q.runs.append(TextRun{text, f});
        }
        result.paragraphs.append(q);
    }
    // Keeps the rule that paragraphs is never empty when the source had none.
    if (result.paragraphs.isEmpty())
        result.paragraphs.append(Paragraph{});
    result.limitToLabel();
    for (Paragraph &p : result.paragraphs)
        for (TextRun &run : p.runs)
            repairSurrogates(run.text);
    return result;
}

bool RichText::limitToLabel() {
    using namespace label_limits;
    bool cut = false;
    if (paragraphs.size() > kMaxParagraphs) {
        paragraphs.resize(kMaxParagraphs);
        cut = true;
    }
    qsizetype runs = 0, characters = 0;
    for (Paragraph &p : paragraphs) {
        for (qsizetype i = 0; i < p.runs.size(); ++i) {
            // room is what the character limit still allows. A run that overflows it is truncated
            // to room units, and every later run finds room 0 and is dropped: with 9,990 units
            // used, a 25-unit run keeps 10. Reaching kMaxRuns likewise drops all later runs, while
            // later paragraphs stay with no runs.
            const qsizetype room = kMaxCharacters - characters;
            if (runs == kMaxRuns || room <= 0) {
                p.runs.resize(i);
                cut = true;
                break;
            }
            ++runs;
            if (p.runs[i].text.size() > room) {
                p.runs[i].text.truncate(room);
                cut = true;
            }
            characters += p.runs[i].text.size();
        }
    }
    return cut;
}
