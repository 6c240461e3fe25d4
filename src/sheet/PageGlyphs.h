#pragma once
// What a page says about characters that no installed font can show: once per page opened or
// filled, in the window's status bar or on qmktool's standard error.

#include <QString>

class PageModel;

// The message for the labels of the page that hold such characters (see MissingGlyphs.h), or
// an empty string when every character can be shown.
QString pageMissingGlyphsMessage(const PageModel &page);
