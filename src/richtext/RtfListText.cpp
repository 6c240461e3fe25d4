#include "richtext/RtfListText.h"

#include "richtext/RtfCodePages.h"

#include <iterator>

namespace rtf {
namespace {

struct Picture {
    char16_t code;
    char16_t character;
};

// The list bullets word processors offer, by the font they take them from. Sorted by code.
constexpr Picture kSymbol[] = {
    {0x2D, 0x2212},  // minus
    {0xA7, 0x2663},  // club
    {0xA8, 0x2666},  // diamond
    {0xA9, 0x2665},  // heart
    {0xAA, 0x2660},  // spade
    {0xAE, 0x2192},  // arrow right
    {0xB0, 0x00B0},  // degree
    {0xB7, 0x2022},  // bullet
    {0xD7, 0x22C5},  // dot operator
    {0xDE, 0x21D2},  // double arrow right
    {0xE0, 0x25CA},  // lozenge
};
constexpr Picture kWingdings[] = {
    {0x6C, 0x25CF},  // black circle
    {0x6E, 0x25A0},  // black square
    {0x6F, 0x25A1},  // white square
    {0x71, 0x2751},  // shadowed white square
    {0x75, 0x25C6},  // black diamond
    {0x76, 0x2756},  // diamond minus white X
    {0x77, 0x2666},  // small black diamond (a suit, which more fonts have than U+2B25)
    {0x9F, 0x2022},  // bullet
    {0xA1, 0x25CB},  // white circle
    {0xA7, 0x25AA},  // black small square
    {0xA8, 0x25FB},  // white medium square
    {0xD8, 0x27A2},  // arrowhead
    {0xE8, 0x2794},  // heavy arrow
    {0xFB, 0x2718},  // ballot x
    {0xFC, 0x2713},  // check mark
};

bool startsWithIgnoringCase(const QString &family, const char *prefix) {
    return family.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

template <std::size_t N>
char16_t lookUp(const Picture (&table)[N], char16_t code) {
    for (const Picture &p : table)
        if (p.code == code)
            return p.character;
    return 0;
}

// What a symbol font's code pictures. Any code not in the tables (another symbol font, a rare
// bullet) is read as a plain bullet, which is what a list's symbol stands for. A family that is
// no symbol font at all (a private-use code in a text font) is read as Symbol, whose bullet is
// the one written that way.
char16_t pictured(const QString &family, char16_t code) {
    char16_t character = 0;
    if (family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0)
        character = lookUp(kWingdings, code);
    else if (!startsWithIgnoringCase(family, "Wingdings") && !startsWithIgnoringCase(family, "Webdings") &&
             !startsWithIgnoringCase(family, "Zapf"))
        character = lookUp(kSymbol, code);
    return character ? character : char16_t(0x2022);
}

}  // namespace

bool isSymbolFont(const CharFormat &format) {
    if (format.charset == kSymbolCharset)
        return true;
    const QString &family = format.family;
    return family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
           startsWithIgnoringCase(family, "Wingdings") || startsWithIgnoringCase(family, "Webdings") ||
           startsWithIgnoringCase(family, "Zapf");
}

bool readListText(const CharFormat &format, QString &text) {
    const bool symbol = isSymbolFont(format);
    bool changed = false;
    for (QChar &c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\t') {
            // The tab reaches the list's indent in the word processor; a label keeps no indents,
            // and the next tab stop would leave a wide gap. A space separates as the list did.
            c = QLatin1Char(' ');
            continue;
        }
        const bool privateUse = unit >= 0xF020 && unit <= 0xF0FF;
        if (!privateUse && (!symbol || unit <= 0x20))
            continue;  // text, or a space between bullet and paragraph
        // A character beyond a font's codes is already what it shows (a bullet written as \u8226).
        if (privateUse || unit <= 0xFF)
            c = QChar(pictured(format.family, privateUse ? char16_t(unit - 0xF000) : unit));
        changed = true;
    }
    return changed;
}

}  // namespace rtf
