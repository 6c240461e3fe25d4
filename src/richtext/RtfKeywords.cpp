/*
 * Maps RTF control-word names to the reader's Keyword values through one compile-time table
 * searched by binary search. Each entry pairs a name with a KeywordInfo built by one of three
 * helpers: k for a plain keyword, ch for a word that stands for one UTF-16 code unit, and skip for
 * a destination group the reader drops. Several names share one Keyword: every underline variant
 * gives Underline, page and sect give Par, and the font family words give FontFamily. Callers
 * therefore see the category and not the exact word. A static_assert holds the table in the byte
 * order that lookupKeyword's lower_bound needs.
 */
#include "richtext/RtfKeywords.h"

#include <algorithm>
#include <array>

namespace rtf {
namespace {

// One table row. The name is compared whole, so a word must match it exactly, case included.
struct Entry {
    std::string_view name;
    KeywordInfo info;
};

// Builds the info for a word with a meaning of its own; character stays 0 because only
// Keyword::Character entries use it.
constexpr KeywordInfo k(Keyword w) {
    return {w, 0};
}
// Builds the info for a word that stands for one UTF-16 code unit, which it carries in
// KeywordInfo::character.
constexpr KeywordInfo ch(char16_t c) {
    return {Keyword::Character, c};
}
// Shared by every dropped destination, so all names mapped to skip yield the same value and a
// caller cannot tell them apart.
constexpr KeywordInfo skip = {Keyword::SkipDestination, 0};

// Sorted by name (byte order) for binary search; checked once in a debug build.
constexpr Entry kTable[] = {
    {"aftncn", skip},
    {"aftnsep", skip},
    {"aftnsepc", skip},
    {"annotation", skip},
    {"ansi", k(Keyword::Ansi)},
    {"ansicpg", k(Keyword::AnsiCodePage)},
    {"atnauthor", skip},
    {"atnid", skip},
    {"author", skip},
    {"b", k(Keyword::Bold)},
    {"background", skip},
    {"bin", k(Keyword::Bin)},
    {"bkmkend", skip},
    {"bkmkstart", skip},
    {"blue", k(Keyword::Blue)},
    {"bullet", ch(0x2022)},
    {"cell", k(Keyword::Cell)},
    {"cf", k(Keyword::ColorIndex)},
    {"colorschememapping", skip},
    {"colortbl", k(Keyword::ColorTable)},
    {"comment", skip},
    {"cpg", k(Keyword::FontCodePage)},
    {"creatim", skip},
    {"datastore", skip},
    {"deff", k(Keyword::DefaultFont)},
    {"docvar", skip},
    {"emdash", ch(0x2014)},
    {"emspace", ch(0x2003)},
    {"endash", ch(0x2013)},
    {"enspace", ch(0x2002)},
    {"f", k(Keyword::Font)},
    {"fbidi", k(Keyword::FontFamily)},
    {"fcharset", k(Keyword::FontCharset)},
    {"fdecor", k(Keyword::FontFamily)},
    {"filetbl", skip},
    {"fldinst", skip},
    {"fmodern", k(Keyword::FontFamily)},
    {"fnil", k(Keyword::FontFamily)},
    {"fonttbl", k(Keyword::FontTable)},
    {"footer", skip},
    {"footerf", skip},
    {"footerl", skip},
    {"footerr", skip},
    {"footnote", skip},
    {"froman", k(Keyword::FontFamily)},
    {"fs", k(Keyword::FontSize)},
    {"fscript", k(Keyword::FontFamily)},
    {"fswiss", k(Keyword::FontFamily)},
    {"ftech", k(Keyword::FontFamily)},
    {"ftncn", skip},
    {"ftnsep", skip},
    {"ftnsepc", skip},
    {"generator", skip},
    {"green", k(Keyword::Green)},
    {"header", skip},
    {"headerf", skip},
    {"headerl", skip},
    {"headerr", skip},
    {"i", k(Keyword::Italic)},
    {"info", skip},
    {"latentstyles", skip},
    {"ldblquote", ch(0x201C)},
    {"line", k(Keyword::Line)},
    {"listoverridetable", skip},
    {"listtable", skip},
    {"listtext", k(Keyword::ListText)},
    {"lquote", ch(0x2018)},
    {"ltrmark", ch(0x200E)},
    {"mac", k(Keyword::Mac)},
    {"mmathPr", skip},
    {"nestcell", k(Keyword::NestCell)},
    {"nestrow", k(Keyword::NestRow)},
    {"nesttableprops", k(Keyword::NestTableProps)},
    {"nonesttables", skip},
    {"nonshppict", skip},
    {"objdata", skip},
    {"object", skip},
    {"operator", skip},
    {"page", k(Keyword::Par)},
    {"par", k(Keyword::Par)},
    {"pard", k(Keyword::Pard)},
    {"pc", k(Keyword::Pc)},
    {"pca", k(Keyword::Pca)},
    {"pgdsctbl", skip},
    {"pict", skip},
    {"plain", k(Keyword::Plain)},
    {"pn", skip},
    {"pntext", k(Keyword::ListText)},
    {"printim", skip},
    {"private", skip},
    {"qc", k(Keyword::AlignCenter)},
    {"qd", k(Keyword::AlignJustify)},
    {"qj", k(Keyword::AlignJustify)},
    {"ql", k(Keyword::AlignLeft)},
    {"qmspace", ch(0x2005)},
    {"qr", k(Keyword::AlignRight)},
    {"rdblquote", ch(0x201D)},
    {"red", k(Keyword::Red)},
    {"revtbl", skip},
    {"revtim", skip},
    {"row", k(Keyword::Row)},
    {"rquote", ch(0x2019)},
    {"rsidtbl", skip},
    {"rtlmark", ch(0x200F)},
    {"rxe", skip},
    {"sect", k(Keyword::Par)},
    {"shp", skip},
    {"shpinst", skip},
    {"sn", skip},
    {"sp", skip},
    {"strike", k(Keyword::Strike)},
    {"striked", k(Keyword::Strike)},
    {"stylesheet", skip},
    {"subject", skip},
    {"sv", skip},
    {"tab", k(Keyword::Tab)},
    {"tc", skip},
    {"template", skip},
    {"themedata", skip},
    {"title", skip},
    {"txe", skip},
    {"u", k(Keyword::Unicode)},
    {"uc", k(Keyword::UnicodeSkip)},
    {"ud", k(Keyword::Ud)},
    {"ul", k(Keyword::Underline)},
    {"uld", k(Keyword::Underline)},
    {"uldash", k(Keyword::Underline)},
    {"uldashd", k(Keyword::Underline)},
    {"uldashdd", k(Keyword::Underline)},
    {"uldb", k(Keyword::Underline)},
    {"ulhwave", k(Keyword::Underline)},
    {"ulldash", k(Keyword::Underline)},
    {"ulnone", k(Keyword::UnderlineNone)},
    {"ulth", k(Keyword::Underline)},
    {"ulthd", k(Keyword::Underline)},
    {"ulthdash", k(Keyword::Underline)},
    {"ulthdashd", k(Keyword::Underline)},
    {"ulthdashdd", k(Keyword::Underline)},
    {"ulthldash", k(Keyword::Underline)},
    {"ululdbwave", k(Keyword::Underline)},
    {"ulw", k(Keyword::Underline)},
    {"ulwave", k(Keyword::Underline)},
    {"upr", k(Keyword::Upr)},
    {"userprops", skip},
    {"xe", skip},
    {"xmlnstbl", skip},
    {"zwbo", ch(0x200B)},
    {"zwj", ch(0x200D)},
    {"zwnj", ch(0x200C)},
};

// Checks each neighbouring pair with std::string_view's operator<, the same ordering
// lookupKeyword's comparator uses. A duplicate name also fails, because equal neighbours are not
// strictly less.
constexpr bool sorted() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (!(kTable[i - 1].name < kTable[i].name))
            return false;
    return true;
}
// Evaluated at compile time in every build: a word inserted out of place stops the build instead
// of making lookups silently miss.
static_assert(sorted(), "keyword table must be sorted for binary search");

}  // namespace

KeywordInfo lookupKeyword(std::string_view name) {
    // lower_bound returns the first entry whose name is not less than `name`. For "ulx", "ulwave"
    // is still less but "upr" is not, so it stops at "upr".
    const auto *it = std::lower_bound(std::begin(kTable), std::end(kTable), name,
                                      [](const Entry &e, std::string_view n) { return e.name < n; });
    // A hit needs an exact match: the stop at "upr" for "ulx" fails here, and a name past the last
    // entry gives end().
    if (it != std::end(kTable) && it->name == name)
        return it->info;
    // Any word not in the table, even a prefix such as "uldas" of "uldash", comes back Unknown
    // with character 0.
    return {Keyword::Unknown, 0};
}

}  // namespace rtf
