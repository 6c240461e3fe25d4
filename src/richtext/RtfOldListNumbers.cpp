/*
 * Turns old-style \pn list properties into the label shown before each paragraph.
 * oldListNumberText writes one number in a style. OldListNumbering keeps a counter, a counting
 * flag, the last definition and the last label for each level. next updates them once per
 * paragraph, so calls must follow document order.
 */
#include "richtext/RtfOldListNumbers.h"

#include <algorithm>

namespace rtf {
namespace {

// Greedy: takes the largest value that fits, again and again. For 14, "x" leaves 4, which gives
// "iv", so the result is "xiv".
QString roman(int number) {
    static const struct {
        int value;
        const char *digits;
    } kParts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    for (const auto &part : kParts) {
        while (number >= part.value) {
            out += QLatin1String(part.digits);
            number -= part.value;
        }
    }
    return out;
}

}  // namespace

QString oldListNumberText(OldListStyle style, int number) {
    // Zero or a negative \pnstart is written in plain decimal in every style.
    if (number < 1)
        return QString::number(number);
    switch (style) {
        case OldListStyle::Decimal:
            return QString::number(number);
        case OldListStyle::UpperLetter:
        case OldListStyle::LowerLetter: {
            // 27 is "aa": the letter repeats once more for every round of the alphabet. Far
            // beyond any list; bounded so that a hostile \pnstart makes no huge string.
            const int repeats = std::min((number - 1) / 26 + 1, 8);
            // (number - 1) % 26 picks the letter: 28 gives index 1 and 2 repeats, so the result is
            // "bb".
            const char16_t letter =
                char16_t((style == OldListStyle::UpperLetter ? u'A' : u'a') + (number - 1) % 26);
            return QString(repeats, QChar(letter));
        }
        case OldListStyle::UpperRoman:
            // From 4000 on, decimal is used, since 1000 is the table's largest part and "m" would
            // keep repeating.
            return number >= 4000 ? QString::number(number) : roman(number).toUpper();
        case OldListStyle::LowerRoman:
            return number >= 4000 ? QString::number(number) : roman(number);
    }
    return QString::number(number);
}

QString OldListNumbering::next(const OldListNumber &pn, const QString &before, const QString &after) {
    // A paragraph outside a list stops counting at every level, so the next list starts again from
    // its start value.
    if (!pn.active) {
        std::fill(std::begin(m_counting), std::end(m_counting), false);
        return {};
    }
    if (pn.continuation)
        return {};
    // Bullets touch no counter: the result is the before and after texts, or U+2022 when both are
    // empty.
    if (pn.bullet)
        return (before.isEmpty() && after.isEmpty() ? QString(QChar(0x2022)) : before + after) +
               QLatin1Char(' ');
    // Clamps an out-of-range level into 0..9 so that it can index the arrays.
    const int level = std::clamp(pn.level, 0, kLevels - 1);
    const OldListNumber &last = m_last[level];
    // A different style, start or surrounding text means a new list at this level, which restarts
    // at its own start.
    if (last.style != pn.style || last.start != pn.start || last.before != pn.before ||
        last.after != pn.after)
        m_counting[level] = false;
    m_last[level] = pn;
    // The one-million cap keeps long runs from overflowing int; a fresh count begins at pn.start,
    // so \pnstart3 shows 3 first.
    if (m_counting[level] && m_counters[level] < 1'000'000)
        ++m_counters[level];
    else if (!m_counting[level])
        m_counters[level] = pn.start;
    m_counting[level] = true;
    // A deeper level starts again under each new number of this one.
    if (level > 0)
        for (int deeper = level + 1; deeper < kLevels; ++deeper)
            m_counting[deeper] = false;
    QString shown = before + oldListNumberText(pn.style, m_counters[level]) + after;
    // With \pnprev, levels 2 and deeper get the label shown last at the level above: "1." then
    // "a)" gives "1.a)".
    if (pn.previous && level > 1)
        shown.prepend(m_shown[level - 1]);
    m_shown[level] = shown;
    return shown + QLatin1Char(' ');
}

}  // namespace rtf
