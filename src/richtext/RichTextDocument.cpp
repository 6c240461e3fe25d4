/*
 * Converts between the RichText value and a QTextDocument in both directions, and between one
 * CharFormat and a QTextCharFormat. Qt has no native field for the RTF charset, hidden text, the
 * caps flags or the half-point raise, so these travel as user properties: textCharFormat and
 * setEffects write them, and charFormatFromText and readEffects read them back, so a round trip
 * through the editor keeps them. fillDocument writes the value into a cleared document as one edit
 * block with undo switched off. richTextFromDocument walks blocks and fragments back into
 * paragraphs and runs, rebuilding pictures from the object property.
 */
#include "richtext/RichTextDocument.h"
#include "richtext/LabelObjectPainter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Runs never carry paragraph breaks: one inside a run becomes a line break (U+2028), as RTF
// keeps it, instead of a new block; frame marks become blanks, and object replacement
// characters (pictures) are dropped.
QString runText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
            case u'\n':
            case u'\r':
            case 0x2029:  // paragraph separator
                out += QChar(QChar::LineSeparator);
                break;
            case 0xfdd0:  // beginning of frame
            case 0xfdd1:  // end of frame
                out += QLatin1Char(' ');
                break;
            // Objects enter the document only from run.object, each as its own replacement
            // character, so one inside a run's text is dropped.
            case 0xfffc:  // object replacement
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Roughly a font's line height (ascent and descent) for its size: Qt raises text by a share
// of that height, RTF by half points.
constexpr qreal kLineHeightPerEm = 1.15;

void setEffects(QTextCharFormat &out, const CharFormat &format) {
    if (format.hidden) {
        // readEffects trusts this property, not the dotted underline, so a hidden run that is also
        // underlined keeps its plain underline.
        out.setProperty(kHiddenProperty, true);
        // Only the editor's document holds hidden text: a dotted underline tells it apart.
        if (!format.underline)
            out.setUnderlineStyle(QTextCharFormat::DotLine);
    }
    if (format.allCaps || format.smallCaps) {
        // Bit 0 is allCaps and bit 1 smallCaps, so both set stores 3. Qt can show only one
        // capitalization, and all capitals wins.
        out.setProperty(kCapsProperty, int(format.allCaps) | int(format.smallCaps) << 1);
        out.setFontCapitalization(format.allCaps ? QFont::AllUppercase : QFont::SmallCaps);
    }
    if (format.vertical == VerticalPosition::Superscript)
        out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (format.vertical == VerticalPosition::Subscript)
        out.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (format.raiseHalfPoints != 0) {
        out.setProperty(kRaiseProperty, format.raiseHalfPoints);
        const int size = qBound(1, format.halfPoints, label_limits::kMaxHalfPoints);
        // Qt's baseline offset is a percentage of the line height. Raising 20-point text (40 half
        // points) by 6 half points gives 100 × 6 / (40 × 1.15) ≈ 13.0%. Clamping the size keeps
        // the divisor from being zero.
        out.setBaselineOffset(100.0 * format.raiseHalfPoints / (size * kLineHeightPerEm));
    }
}

void readEffects(const QTextCharFormat &format, CharFormat &out) {
    out.hidden = format.boolProperty(kHiddenProperty);
    const int caps = format.intProperty(kCapsProperty);
    out.allCaps = caps & 1;
    out.smallCaps = caps & 2;
    switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            out.vertical = VerticalPosition::Superscript;
            break;
        case QTextCharFormat::AlignSubScript:
            out.vertical = VerticalPosition::Subscript;
            break;
        default:
            out.vertical = VerticalPosition::Baseline;
    }
    // An absent property reads as 0. Any stored value comes back within ±kMaxHalfPoints, as
    // normalized would make it.
    out.raiseHalfPoints = qBound(-label_limits::kMaxHalfPoints, format.intProperty(kRaiseProperty),
                                 label_limits::kMaxHalfPoints);
}

}  // namespace

ParagraphAlignment alignmentOf(const QTextBlockFormat &format) {
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    // Center is tested before Justify and Right, so a format holding several horizontal flags
    // reads in that order. AlignLeft, AlignLeading and no flag all fall through to Left.
    if (horizontal & Qt::AlignHCenter)
        return ParagraphAlignment::Center;
    if (horizontal & Qt::AlignJustify)
        return ParagraphAlignment::Justify;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return ParagraphAlignment::Right;
    return ParagraphAlignment::Left;
}

QTextBlockFormat blockFormat(ParagraphAlignment alignment) {
    QTextBlockFormat format;
    switch (alignment) {
        case ParagraphAlignment::Left:
            format.setAlignment(Qt::AlignLeft);
            break;
        case ParagraphAlignment::Center:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case ParagraphAlignment::Right:
            format.setAlignment(Qt::AlignRight);
            break;
        case ParagraphAlignment::Justify:
            format.setAlignment(Qt::AlignJustify);
            break;
    }
    return format;
}

QTextCharFormat textCharFormat(const CharFormat &format) {
    QTextCharFormat out;
    if (!format.family.isEmpty())
        out.setFontFamilies(QStringList{format.family});
    // Clamped here too, so a CharFormat that was never normalized still gives Qt a size between
    // 0.5 and 1638 pt.
    out.setFontPointSize(qBound(1, format.halfPoints, label_limits::kMaxHalfPoints) / 2.0);
    out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.italic);
    out.setFontUnderline(format.underline);
    out.setFontStrikeOut(format.strikeout);
    // Built from RGB only, so any alpha in color never reaches the document and always reads back
    // as opaque.
    out.setForeground(QColor(qRed(format.color), qGreen(format.color), qBlue(format.color)));
    // Left absent for 0, because charFormatFromText's intProperty read yields 0 for an absent
    // property and so restores ANSI.
    if (format.charset != 0)
        out.setProperty(kCharsetProperty, format.charset);
    setEffects(out, format);
    return out;
}

CharFormat charFormatFromText(const QTextCharFormat &format) {
    CharFormat out;
    // The family comes from the families list first, or from the single FontFamily property
    // otherwise. With neither, CharFormat's default family stays.
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = format.stringProperty(QTextFormat::FontFamily);
    if (!family.isEmpty())
        out.family = family;
    // A format without a size (0 or less) keeps the default 20 half points. Other sizes are capped
    // at 1e6 points before doubling, rounded and clamped: 10.3 pt gives 21.
    if (format.fontPointSize() > 0)
        out.halfPoints =
            qBound(1, qRound(qMin(format.fontPointSize(), 1e6) * 2), label_limits::kMaxHalfPoints);
    // Any weight from DemiBold up reads as bold, so a round trip turns a semibold run into Bold.
    out.bold = format.fontWeight() >= QFont::DemiBold;
    out.italic = format.fontItalic();
    out.underline = format.fontUnderline();
    out.strikeout = format.fontStrikeOut();
    const QBrush brush = format.foreground();
    if (brush.style() != Qt::NoBrush)
        out.color = brush.color().rgb();  // opaque
    out.charset = format.intProperty(kCharsetProperty);
    readEffects(format, out);
    return out;
}

void fillDocument(QTextDocument &doc, const RichText &text, HiddenText hidden) {
    // Undo is switched off while filling and restored to its previous setting at the end, so
    // loading a text leaves nothing on the document's undo stack.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();

    // Never more than a label can hold: beyond the limits Qt's layout slows to seconds and its
    // fixed-point line positions overflow.
    RichText bounded = text;
    // The cut is made on a copy: the caller's text is unchanged, and only the document sees the
    // limited text.
    bounded.limitToLabel();
    const QList<Paragraph> fallback{Paragraph{}};
    const QList<Paragraph> &paragraphs = bounded.paragraphs.isEmpty() ? fallback : bounded.paragraphs;
    // Labels use a handful of formats over and over: each is converted once.
    CharFormat lastFormat;
    QTextCharFormat lastConverted = textCharFormat(lastFormat);
    auto converted = [&](const CharFormat &format) -> const QTextCharFormat & {
        if (!(format == lastFormat)) {
            lastFormat = format;
            lastConverted = textCharFormat(format);
        }
        return lastConverted;
    };
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &paragraph = paragraphs[i];
        const QTextBlockFormat block = blockFormat(paragraph.alignment);
        const QTextCharFormat mark = converted(paragraph.markFormat);
        // The cleared document already holds one block, which is reformatted. Each later paragraph
        // opens a new block with its alignment and mark format.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const TextRun &run : paragraph.runs) {
            // Omit drops hidden runs, objects included. Keep leaves them in, marked by setEffects.
            if (run.format.hidden && hidden == HiddenText::Omit)
                continue;
            if (run.object) {
                // A copy, so setting the object type leaves the cached conversion used by later
                // text runs unchanged.
                QTextCharFormat object = converted(run.format);
                object.setObjectType(kLabelObjectType);
                object.setProperty(kLabelObjectProperty, QVariant::fromValue(*run.object));
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
                continue;
            }
            const QString chars = runText(run.text);
            // A run that runText empties entirely inserts nothing.
            if (!chars.isEmpty())
                cursor.insertText(chars, converted(run.format));
        }
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

RichText richTextFromDocument(const QTextDocument &doc) {
    RichText out;
    out.paragraphs.clear();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        paragraph.alignment = alignmentOf(block.blockFormat());
        paragraph.markFormat = charFormatFromText(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString chars = fragment.text();
            const QTextCharFormat charFormat = fragment.charFormat();
            // Qt joins neighbouring characters of equal format into one fragment, so n equal
            // objects arrive as one fragment with n replacement characters and become n runs
            // sharing one LabelObject.
            if (charFormat.objectType() == kLabelObjectType && charFormat.hasProperty(kLabelObjectProperty)) {
                // Equal neighbouring objects share one fragment: one run each.
                const auto object = std::make_shared<const LabelObject>(
                    charFormat.property(kLabelObjectProperty).value<LabelObject>());
                CharFormat format = charFormatFromText(charFormat);
                for (qsizetype i = chars.count(QChar(0xfffc)); i > 0; --i)
                    paragraph.runs.append(TextRun{format, object});
                continue;
            }
            // Replacement characters without the object format carry no picture or code and are
            // dropped.
            chars.remove(QChar(0xfffc));
            if (chars.isEmpty())
                continue;
            const CharFormat format = charFormatFromText(charFormat);
            // Neighbouring fragments whose CharFormats are equal are merged, since their
            // QTextCharFormats may still differ in properties CharFormat does not keep.
            if (!paragraph.runs.isEmpty() && !paragraph.runs.last().object &&
                paragraph.runs.last().format == format)
                paragraph.runs.last().text += chars;
            else
                paragraph.runs.append(TextRun{chars, format});
        }
        out.paragraphs.append(paragraph);
    }
    if (out.paragraphs.isEmpty())
        out.paragraphs.append(Paragraph{});
    return out;
}
