#pragma once
// The rich-text value and Qt's QTextDocument, each way. The label layout and the editor both
// hold a QTextDocument; this is the one place where the value becomes one and comes back.

#include "richtext/RichText.h"

#include <QTextFormat>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

// A paragraph format holding just the alignment; the editor merges it into the selection.
QTextBlockFormat blockFormat(ParagraphAlignment alignment);
// The alignment a paragraph format holds; anything else reads as left.
ParagraphAlignment alignmentOf(const QTextBlockFormat &format);

// Conversion between the value and Qt's document, shared by the layout and the editor.
// fillDocument replaces the whole content of doc. Hidden text (\v) goes into the editor's
// document, marked, so that it stays in the label; the layout that is shown, measured and
// printed leaves it out.
enum class HiddenText { Keep, Omit };
void fillDocument(QTextDocument &doc, const RichText &text, HiddenText hidden = HiddenText::Keep);
RichText richTextFromDocument(const QTextDocument &doc);

// One character format each way. The RTF charset travels in kCharsetProperty (absent for 0),
// so a symbol font's codes stay marked as such through editing and copying.
constexpr int kCharsetProperty = QTextFormat::UserProperty + 0x51;
// CharFormat::hidden, allCaps | smallCaps << 1, and raiseHalfPoints, each absent when unused.
constexpr int kHiddenProperty = QTextFormat::UserProperty + 0x52;
constexpr int kCapsProperty = QTextFormat::UserProperty + 0x53;
constexpr int kRaiseProperty = QTextFormat::UserProperty + 0x54;
QTextCharFormat textCharFormat(const CharFormat &format);
CharFormat charFormatFromText(const QTextCharFormat &format);
