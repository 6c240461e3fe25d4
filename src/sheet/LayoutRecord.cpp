/*
 * Implements the layout record's indexed access to its 22 integers, its overflow-free label count,
 * its clamped writable-area spans, its name conversion between file bytes and QString, and name
 * matching that folds only ASCII letters. integer(index) and integerName(index) read two parallel
 * tables with the same index, so a reader or writer can walk indexes 0..21 in file order and get
 * each field and its name together.
 */
#include "sheet/LayoutRecord.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {
// Fields 1..22 in file order, as member pointers so index and order live in one place.
constexpr std::int32_t TLabelLayoutRecord::*kFields[TLabelLayoutRecord::kIntegerCount] = {
    &TLabelLayoutRecord::LabelWidth,       &TLabelLayoutRecord::LabelHeight,
    &TLabelLayoutRecord::HorizontalPitch,  &TLabelLayoutRecord::VerticalPitch,
    &TLabelLayoutRecord::LeftMargin,       &TLabelLayoutRecord::TopMargin,
    &TLabelLayoutRecord::PaperSize,        &TLabelLayoutRecord::PageWidth,
    &TLabelLayoutRecord::PageHeight,       &TLabelLayoutRecord::FreeTop,
    &TLabelLayoutRecord::FreeLeft,         &TLabelLayoutRecord::FreeBottom,
    &TLabelLayoutRecord::FreeRight,        &TLabelLayoutRecord::NumberAcross,
    &TLabelLayoutRecord::NumberDown,       &TLabelLayoutRecord::Reserved16,
    &TLabelLayoutRecord::StripeStyle,      &TLabelLayoutRecord::Reserved18,
    &TLabelLayoutRecord::HorizontalGutter, &TLabelLayoutRecord::VerticalGutter,
    &TLabelLayoutRecord::Reserved21,       &TLabelLayoutRecord::Reserved22,
};

// Parallel to kFields: entry i names the member at kFields[i], so both tables must keep the same
// order.
constexpr const char *kFieldNames[TLabelLayoutRecord::kIntegerCount] = {
    "LabelWidth",       "LabelHeight",    "HorizontalPitch", "VerticalPitch", "LeftMargin",  "TopMargin",
    "PaperSize",        "PageWidth",      "PageHeight",      "FreeTop",       "FreeLeft",    "FreeBottom",
    "FreeRight",        "NumberAcross",   "NumberDown",      "Reserved16",    "StripeStyle", "Reserved18",
    "HorizontalGutter", "VerticalGutter", "Reserved21",      "Reserved22",
};

// Only a..z change; bytes of 0x80 and above pass through unchanged, so two non-ASCII letters that
// differ only in case still count as different.
char foldAsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
}  // namespace

// index must be 0..kIntegerCount - 1, because the table has exactly that many entries and is read
// without a range check.
std::int32_t &TLabelLayoutRecord::integer(int index) {
    return this->*kFields[index];
}
std::int32_t TLabelLayoutRecord::integer(int index) const {
    return this->*kFields[index];
}
const char *TLabelLayoutRecord::integerName(int index) {
    return kFieldNames[index];
}

// Each factor is widened before the multiply, so 3 across by 10 down gives 30, and two values near
// INT32_MAX give about 4.6e18 without overflow.
std::int64_t TLabelLayoutRecord::labelCount() const {
    if (NumberAcross <= 0 || NumberDown <= 0)
        return 0;
    return std::int64_t(NumberAcross) * std::int64_t(NumberDown);
}

namespace {
// For example, FreeLeft 100 and FreeRight 2100 give 2000, a reversed pair gives 0, and INT32_MIN
// to INT32_MAX gives about 4.29e9, which is clamped to 100000.
int clampedSpan(std::int32_t from, std::int32_t to) {
    return int(std::clamp<std::int64_t>(std::int64_t(to) - from, 0, TLabelLayoutRecord::kMaxWritableThou));
}
}  // namespace

int TLabelLayoutRecord::writableWidthThou() const {
    return clampedSpan(FreeLeft, FreeRight);
}

int TLabelLayoutRecord::writableHeightThou() const {
    return clampedSpan(FreeTop, FreeBottom);
}

// ASCII is the same in Windows-1252: most names skip the converter, whose set-up dominates when
// thousands of other programs' stock names are made and searched.
QString TLabelLayoutRecord::name() const {
    const bool ascii =
        std::all_of(Description.begin(), Description.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(Description);
    QStringDecoder decode("windows-1252");
    return decode(Description);
}

// Uses the same ASCII shortcut as name(), so an ASCII name goes through both directions without
// the converter.
QByteArray TLabelLayoutRecord::encodeName(const QString &name) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return name.toLatin1();
    QStringEncoder encode("windows-1252");
    return encode(name);
}

QByteArray foldedLayoutName(const QByteArray &name) {
    QByteArray folded = name;
    for (char &c : folded)
        c = foldAsciiUpper(c);
    return folded;
}

// A length mismatch returns before the loop, and each byte is folded in place, so no folded copies
// are built.
bool layoutNamesMatch(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAsciiUpper(a[i]) != foldAsciiUpper(b[i]))
            return false;
    return true;
}
