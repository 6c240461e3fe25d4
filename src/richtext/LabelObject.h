#pragma once
// Pictures and codes inside a label's text. Each stands in the text as one character (U+FFFC)
// of a run of its own and is laid out like a large character: its bottom on the baseline.
//
// A picture keeps the bytes of the file it came from, never re-encoded, with the sizes RTF's
// \pict gives it: \picw/\pich (pixels; for metafiles whatever the file says) and the printed
// size \picwgoal/\pichgoal in twips, scaled by \picscalex/\picscaley percent.
//
// A code is the word processor's barcode field, DISPLAYBARCODE "data" TYPE with its switches;
// it is drawn from its type and data, and the picture a word processor shows in its place
// (\fldrslt) is kept and written back as it came.

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <variant>

struct PictureData {
    enum class Kind : quint8 { Png, Jpeg, WindowsMetafile, EnhancedMetafile };
    Kind kind = Kind::Png;
    QByteArray bytes;      // the image file's own bytes
    int widthPx = 0;       // \picw
    int heightPx = 0;      // \pich
    int goalWidth = 0;     // \picwgoal, twips
    int goalHeight = 0;    // \pichgoal, twips
    int scaleX = 100;      // \picscalex, percent
    int scaleY = 100;      // \picscaley, percent
    int metafileMode = 8;  // \wmetafileN mapping mode; only for Kind::WindowsMetafile

    bool isEmpty() const { return bytes.isEmpty(); }
    bool isBitmap() const { return kind == Kind::Png || kind == Kind::Jpeg; }
    // Printed size in twips: the goal size scaled, or, without a goal, the pixels at 96 per
    // inch. Never below one twip nor above kMaxObjectTwips.
    QSizeF sizeTwips() const;
    bool operator==(const PictureData &) const = default;
};

struct CodeField {
    QString type;                // "QR", "CODE128", ... as the field names it, upper case
    QString data;                // may hold merge fields, {Column}
    int heightTwips = 0;         // \h: bar height of a linear code; 0 when not given
    int scalePercent = 0;        // \s: module size in percent of the normal; 0 when not given
    int errorLevel = -1;         // \q: 0..3 (L, M, Q, H) for QR and Data Matrix; -1 when not given
    bool humanReadable = false;  // \t: the data as text under the bars
    PictureData result;          // what \fldrslt showed; may be empty
    bool operator==(const CodeField &) const = default;
};

struct LabelObject {
    std::variant<PictureData, CodeField> value;

    const PictureData *picture() const { return std::get_if<PictureData>(&value); }
    const CodeField *code() const { return std::get_if<CodeField>(&value); }
    bool operator==(const LabelObject &) const = default;
};

// No picture or code is printed larger than this (about 45 inches) whatever its file says.
constexpr int kMaxObjectTwips = 65535;
// Pixels a picture may decode to (40 megapixels); larger ones are refused on insertion and
// drawn as a grey box when a document holds one.
constexpr qint64 kMaxPicturePixels = 40'000'000;
// The character that stands for an object in a run's text.
constexpr char16_t kObjectCharacter = 0xFFFC;
