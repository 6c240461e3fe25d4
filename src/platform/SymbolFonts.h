#pragma once
// Which installed fonts are symbol fonts: scalable outline fonts whose character map is the
// Microsoft Symbol one (platform 3, encoding 0), the fonts whose characters are pictures at
// the codes 32..255. That is read from each font file's own 'cmap' table, never guessed from
// a family name or from the languages a font claims.

#include <QIODevice>
#include <QString>
#include <QStringList>

// True when the sfnt font in file (TrueType, OpenType or a face of a collection) has a
// Microsoft Symbol character map. Reads only the table directory and the cmap header; a file
// that is not an sfnt, is cut short or is malformed is simply not a symbol font.
bool hasMicrosoftSymbolCmap(QIODevice &file, int faceIndex = 0);

// The families of the installed symbol fonts, sorted case-insensitively, as Qt's font
// database names them. The fonts are scanned once per run, on first use: fonts installed
// while the program runs show after a restart.
QStringList symbolFontFamilies();
// Reads the installed fonts' character maps now, every call: for measuring the scan.
QStringList scanSymbolFontFamilies();
// Whether a family is one of those.
bool isSymbolFontFamily(const QString &family);
