/*
 * Turns each stock into a search entry and the typed text into a query, then decides whether and
 * how well an entry matches. The query is folded and normalised (decimal commas, times signs, inch
 * marks), then split into words, lone numbers and "A x B" sizes. matches requires every part:
 * words as substrings, numbers as a side or as text, and sizes as both sides in one unit, in
 * either order. rank orders the matches.
 */
#include "stocks/StockSearch.h"

#include "stocks/LayoutCheck.h"

#include <QRegularExpression>
#include <cmath>

namespace {
// Sides read from other programs' files are rounded to thousandths of an inch; a side typed
// from a label box is rounded to what the box says.
constexpr double kInchTolerance = 0.01;
// Sides are compared both in inches and in millimetres. Example: a 2.625 in side is 66.675 mm, so
// typing "66.7" differs by 0.025 and matches.
constexpr double kMmTolerance = 0.15;

std::optional<double> numberOf(const QString &word) {
    // Only plain unsigned decimals such as "12", "2.5" or ".5" count as numbers; "2.", "-3" and
    // "1e3" stay words.
    static const QRegularExpression kNumber(QStringLiteral("^\\d+(\\.\\d+)?$|^\\.\\d+$"));
    if (!kNumber.match(word).hasMatch())
        return std::nullopt;
    return word.toDouble();
}
}  // namespace

QString foldForSearch(const QString &text) {
    QString folded = text.toLower();
    // Entries and queries are folded alike, so "2×4" parses the same as "2x4".
    folded.replace(QChar(0x00D7), u'x');  // ×
    return folded;
}

StockSearchEntry searchEntryFor(const LabelStock &stock) {
    StockSearchEntry entry;
    // Words are matched as substrings of this joined text, so a word may be found in any of these
    // parts.
    QStringList parts{stock.layout.name(), stock.maker, stock.product, stockSourceName(stock.source)};
    parts += stock.aliases;
    entry.text = foldForSearch(parts.join(u' '));
    // Dividing by 1000 gives inches here: 2625 becomes 2.625.
    entry.widthIn = stock.layout.LabelWidth / 1000.0;
    entry.heightIn = stock.layout.LabelHeight / 1000.0;
    entry.program = stock.source == StockSource::Program;
    return entry;
}

StockQuery::StockQuery(const QString &typed) {
    QString text = foldForSearch(typed);
    // "63,5" is a decimal number; "2x4", "2*4" and '2"' are a size and a unit.
    static const QRegularExpression kDecimalComma(QStringLiteral("(\\d),(\\d)"));
    static const QRegularExpression kTimes(QStringLiteral("(?<=[\\d.])\\s*[x*]\\s*(?=[\\d.])"));
    static const QRegularExpression kInchMark(QStringLiteral("(?<=[\\d.])\\s*\""));
    // Decimal commas are converted first, so "63,5x38,1" becomes "63.5 x 38.1". The times pattern
    // needs a digit or a point on both sides, so an "x" inside a word stays put.
    text.replace(kDecimalComma, QStringLiteral("\\1.\\2"));
    text.replace(kTimes, QStringLiteral(" x "));
    text.replace(kInchMark, QStringLiteral(" in"));
    text.replace(u'*', u' ');
    const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    // Returns Any past the end or for any token that is not a unit.
    auto unitAt = [&](qsizetype i) {
        if (i >= tokens.size())
            return Unit::Any;
        const QString &t = tokens[i];
        if (t == u"mm")
            return Unit::Mm;
        if (t == u"in" || t == u"inch" || t == u"inches")
            return Unit::Inch;
        return Unit::Any;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const std::optional<double> value = numberOf(tokens[i]);
        if (!value) {
            m_words.append(tokens[i]);
            continue;
        }
        const std::optional<double> second =
            i + 2 < tokens.size() && tokens[i + 1] == u"x" ? numberOf(tokens[i + 2]) : std::nullopt;
        if (second) {
            const Unit unit = unitAt(i + 3);
            m_sizes.append(Size{*value, *second, unit});
            // Skips the "x", the second number and a unit token if there is one. Example: "2 x 4
            // mm" gives Size{2, 4, Mm} with i set to 3.
            i += unit == Unit::Any ? 2 : 3;
            continue;
        }
        const Unit unit = unitAt(i + 1);
        // A trailing "2 x", typed before the second side, becomes a side-only number and consumes
        // the "x".
        const bool halfSize = unit == Unit::Any && i + 2 == tokens.size() && tokens[i + 1] == u"x";
        m_numbers.append(Number{tokens[i], *value, unit, halfSize});
        if (unit != Unit::Any || halfSize)
            ++i;
    }
}

// With Any, inches are tried first and then millimetres. Example: a side of 2.625 in and a value
// of 2.63 differ by 0.005, which matches.
bool StockQuery::sideIs(double sideIn, double value, Unit unit) {
    if (unit != Unit::Mm && std::abs(sideIn - value) <= kInchTolerance)
        return true;
    return unit != Unit::Inch && std::abs(sideIn * 25.4 - value) <= kMmTolerance;
}

namespace {
// Whether word stands in text as a whole word: no letter or digit either side of it.
bool containsWholeWord(const QString &text, const QString &word) {
    if (word.isEmpty())
        return false;
    // Every occurrence is tried, so "5160" is still found in "51600 5160" at its second place.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool before = at > 0 && text[at - 1].isLetterOrNumber();
        const bool after = end < text.size() && text[end].isLetterOrNumber();
        if (!before && !after)
            return true;
    }
    return false;
}
}  // namespace

// A whole-word hit on any word or non-side-only number gives 0 or 1; otherwise 2 or 3. The
// program's own entries come first within each pair.
int StockQuery::rank(const StockSearchEntry &entry) const {
    bool whole = false;
    for (const QString &word : m_words)
        whole = whole || containsWholeWord(entry.text, word);
    for (const Number &number : m_numbers)
        whole = whole || (!number.sideOnly && containsWholeWord(entry.text, number.text));
    if (whole)
        return entry.program ? 0 : 1;
    return entry.program ? 2 : 3;
}

bool StockQuery::matches(const StockSearchEntry &entry) const {
    for (const QString &word : m_words)
        if (!entry.text.contains(word))
            return false;
    for (const Number &number : m_numbers) {
        const bool side = sideIs(entry.widthIn, number.value, number.unit) ||
                          sideIs(entry.heightIn, number.value, number.unit);
        // A number with no unit can also match through its text, such as a product number. It
        // fails only if it is neither a side nor allowed to match as text.
        if (!side && (number.unit != Unit::Any || number.sideOnly || !entry.text.contains(number.text)))
            return false;
    }
    for (const Size &size : m_sizes) {
        auto both = [&](Unit unit) {
            return (sideIs(entry.widthIn, size.a, unit) && sideIs(entry.heightIn, size.b, unit)) ||
                   (sideIs(entry.widthIn, size.b, unit) && sideIs(entry.heightIn, size.a, unit));
        };
        // Both sides in the same unit: "2 x 4" is never 2 in by 4 mm.
        const bool found = size.unit == Unit::Any ? both(Unit::Inch) || both(Unit::Mm) : both(size.unit);
        if (!found)
            return false;
    }
    // Every part matched; an empty query matches every entry.
    return true;
}
