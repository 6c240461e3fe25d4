#pragma once
// Characters that no installed font can show print as nothing, without a box or a word. These
// find them, so the program can say so instead. Needs a QGuiApplication (the font database).

#include "richtext/RichText.h"

#include <QString>

// The characters of text that neither its own font nor any installed font has, each once, in
// the order they first appear. Blanks, line breaks, controls and a symbol font's own codes are
// not asked about. Each character is looked up once per run of the program.
QString charactersNoFontShows(const RichText &text);

// "Label 3 has characters no installed font can show: 東京", or with several labels
// "Labels 3 and 5 have ..." (their characters together); empty when labels is empty.
QString missingGlyphsMessage(const QList<int> &labels, const QString &characters);
