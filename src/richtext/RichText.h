#pragma once
// A label's content as a plain value: paragraphs of formatted runs. Copying a RichText copies
// the whole text and every format, which is how content moves between the editor, the label
// storage and the painter.

#include "richtext/LabelObject.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

enum class ParagraphAlignment { Left, Center, Right, Justify };

// RTF's \super and \sub: a smaller font on a raised or lowered baseline.
enum class VerticalPosition : quint8 { Baseline, Superscript, Subscript };

// What one label's text may hold. A label can never show more than a page's height of lines,
// nor a line taller than a page, so these bounds keep everything a real label holds (a full
// sheet of 4-point text is some 250 lines of 10,000 characters) while every label of any
// document, hostile or damaged, lays out in milliseconds and in little memory. Text beyond them
// is dropped when a text is read or normalized.
namespace label_limits {
constexpr int kMaxHalfPoints = 3276;  // 1638 pt: a single line about a page tall
constexpr int kMaxParagraphs = 1000;
constexpr int kMaxRuns = 2000;         // differently formatted stretches, all paragraphs together
constexpr int kMaxCharacters = 10000;  // UTF-16 units, all paragraphs together
}  // namespace label_limits

struct CharFormat {
    QString family = QStringLiteral("Arial");
    int halfPoints = 20;  // font size in half points, as RTF's \fs
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QRgb color = 0xff000000;  // opaque black
    // RTF \fcharset of the font: 0 ANSI, 2 symbol (characters are the font's own codes,
    // kept as U+0020..U+00FF), others as in the font table they came from.
    int charset = 0;
    // Kept in the text and written back, but neither shown, measured nor printed (RTF \v).
    bool hidden = false;
    bool allCaps = false;    // \caps: shown in capitals, stored as typed
    bool smallCaps = false;  // \scaps
    VerticalPosition vertical = VerticalPosition::Baseline;
    // \up N / \dn N: baseline shift in half points, positive up, without a size change.
    int raiseHalfPoints = 0;

    qreal pointSize() const { return halfPoints / 2.0; }
    bool operator==(const CharFormat &) const = default;
};

struct TextRun {
    TextRun() = default;
    TextRun(QString text, CharFormat format) : text(std::move(text)), format(std::move(format)) {}
    // A run of one picture or code.
    TextRun(CharFormat format, LabelObject object)
        : TextRun(std::move(format), std::make_shared<const LabelObject>(std::move(object))) {}
    TextRun(CharFormat format, std::shared_ptr<const LabelObject> object)
        : text(QChar(kObjectCharacter)), format(std::move(format)), object(std::move(object)) {}

    QString text;  // never contains paragraph breaks
    CharFormat format;
    // A picture or code: the run is then this one object, its text the single character
    // kObjectCharacter, its format that of the text around it (what a line holding only the
    // object is measured in). Shared, never changed: a copy of a text shares its pictures.
    std::shared_ptr<const LabelObject> object;

    bool operator==(const TextRun &other) const {
        return text == other.text && format == other.format &&
               (object == other.object || (object && other.object && *object == *other.object));
    }
};

struct Paragraph {
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    QList<TextRun> runs;
    // Format of the paragraph mark: what an empty paragraph is measured and typed in.
    CharFormat markFormat;
    bool operator==(const Paragraph &) const = default;
};

class RichText {
public:
    RichText();  // one empty paragraph
    static RichText fromPlainText(const QString &text, const CharFormat &format = {});

    // True exactly when the text is a single paragraph without characters.
    bool IsEmpty() const;
    QString toPlainText() const;  // paragraphs joined with '\n'

    // The same text in the one form that RTF keeps: empty runs dropped, neighbouring runs of
    // equal format merged, colours opaque, sizes within 1..kMaxHalfPoints half points, font
    // names without surrounding blanks, breaks inside a run as U+2028, symbol-font codes
    // U+F020..U+F0FF as U+0020..U+00FF, cut to the label limits (see limitToLabel), lone
    // surrogates as U+FFFD. readRtf(writeRtf(t)) equals t.normalized(), and equals t itself for
    // every text the editor produces.
    RichText normalized() const;

    // Cuts the text to the label limits: the first kMaxParagraphs paragraphs; of the text,
    // everything before the (kMaxRuns + 1)th run or the (kMaxCharacters + 1)th character,
    // whichever comes first (later paragraphs stay, empty, with their marks). Sizes are left
    // as they are. True when something was cut.
    bool limitToLabel();

    QList<Paragraph> paragraphs;  // never empty

    bool operator==(const RichText &) const = default;
};
