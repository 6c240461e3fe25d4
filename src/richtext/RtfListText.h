#pragma once
// The number or bullet that a word processor shows before a list paragraph, written into RTF as
// list text (\listtext, or \pntext in older files). Numbers come as text; bullets mostly come
// as a symbol font's own code (Symbol's 0xB7, Wingdings' 0xA7, ...), sometimes in its
// private-use form U+F0xx, which no text font shows. Read as the Unicode character the bullet
// pictures, it shows in any text font and prints as it looked.

#include "richtext/RichText.h"

#include <QString>

namespace rtf {

// True for a font whose characters are its own codes: the symbol charset, or a family known to
// be a symbol font whatever charset a writer gave it.
bool isSymbolFont(const CharFormat &format);

// Turns list text in `format` into the characters it shows, its tab (which reached the list's
// indent) into a space. Returns true when it read a symbol font's codes: the text then wants a
// text font in place of `format`'s family.
bool readListText(const CharFormat &format, QString &text);

}  // namespace rtf
