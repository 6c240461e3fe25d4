/*
 * Finds the characters of a rich text that no installed font can draw, and words a message naming
 * the labels that hold them. charactersNoFontShows walks each run that is not in a symbol font,
 * one code point at a time. It skips whatever askedAbout rejects and anything already seen. It
 * tests each remaining character first against the run's own font, then against every installed
 * family through someFontHas, which keeps its answers per thread. missingGlyphsMessage only
 * formats a result and does no lookups.
 */
#include "richtext/MissingGlyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <optional>

namespace {

// Returns false for C0 controls, DEL, the line and paragraph separators, the byte order mark, and
// every space separator, control or format character, so none of these is ever reported.
bool askedAbout(char32_t c) {
    if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029 || c == 0xFEFF)
        return false;
    const QChar::Category category = QChar::category(c);
    return category != QChar::Separator_Space && category != QChar::Other_Control &&
           category != QChar::Other_Format;
}

// Whether some installed font has the character: asked of the families one by one, each
// answer kept, as the list of families does not change while the program runs.
bool someFontHas(char32_t c) {
    // The cache is thread_local, so each thread looks a character up once. The family list is a
    // function static, read once on the first call that misses the cache.
    thread_local QHash<char32_t, bool> known;
    const auto it = known.constFind(c);
    if (it != known.cend())
        return it.value();
    bool found = false;
    static const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (QFontMetricsF(QFont(family)).inFontUcs4(c)) {
            found = true;
            break;
        }
    }
    known.insert(c, found);
    return found;
}

}  // namespace

QString charactersNoFontShows(const RichText &text) {
    QString missing;
    // seen spans all paragraphs, so a character is tested and reported at most once for the whole
    // text, in the order of its first appearance.
    QList<char32_t> seen;
    for (const Paragraph &paragraph : text.paragraphs) {
        for (const TextRun &run : paragraph.runs) {
            if (run.format.charset == 2)
                continue;  // a symbol font's codes are its own characters, not Unicode
            const QList<uint> units = run.text.toUcs4();
            // The run's font metrics are built lazily, only when the run holds a character still
            // to be asked about.
            std::optional<QFontMetricsF> own;
            for (const uint u : units) {
                const char32_t c = u;
                if (!askedAbout(c) || seen.contains(c))
                    continue;
                seen.append(c);
                if (!own)
                    own.emplace(QFont(run.format.family));
                if (own->inFontUcs4(c) || someFontHas(c))
                    continue;
                missing += QString::fromUcs4(&c, 1);
            }
        }
    }
    return missing;
}

QString missingGlyphsMessage(const QList<int> &labels, const QString &characters) {
    if (labels.isEmpty())
        return {};
    if (labels.size() == 1)
        return QStringLiteral("Label %1 has characters no installed font can show: %2")
            .arg(labels.first())
            .arg(characters);
    // With several labels, every number but the last is joined with commas and the last follows
    // "and": 3, 5, 8 gives "Labels 3, 5 and 8 have ...".
    QStringList numbers;
    for (const int n : labels)
        numbers.append(QString::number(n));
    const QString last = numbers.takeLast();
    return QStringLiteral("Labels %1 and %2 have characters no installed font can show: %3")
        .arg(numbers.join(QStringLiteral(", ")), last, characters);
}
