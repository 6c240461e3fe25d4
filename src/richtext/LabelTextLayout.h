#pragma once
// One layout of a label's text for screen, editor and paper. The text is laid out once at
// true size, device-independently (design metrics, kReferenceUnitsPerInch units per inch, wrapped to
// the writable width), and that one layout is painted scaled onto any device. So a line
// breaks at the same word on screen at every magnification and on every printer, and the
// overflow test gives the same answer everywhere.

#include "richtext/LabelFit.h"
#include "richtext/RichText.h"

#include <QRect>
#include <QTextFormat>
#include <memory>

class QPainter;
class QTextDocument;

// Qt gives a font a whole number of pixels on the device it is laid out for, so the reference
// resolution must make every RTF size (whole half points) a whole number of pixels: at 144 per
// inch a half point is one unit, and 10 pt text is exactly 10 pt on paper (at 96 it would be
// laid out and printed at 13 pixels, 9.75 pt).
constexpr qreal kReferenceUnitsPerInch = 144.0;

// Reference units (1/kReferenceUnitsPerInch inch) for a length in thousandths of an inch, and back.
constexpr qreal referenceUnitsFromThou(qreal thou) {
    return thou * kReferenceUnitsPerInch / 1000.0;
}
constexpr qreal thouFromReferenceUnits(qreal units) {
    return units * 1000.0 / kReferenceUnitsPerInch;
}

class LabelTextLayout {
public:
    // widthThou: the writable width of the label, thousandths of an inch.
    LabelTextLayout(const RichText &text, int widthThou);
    ~LabelTextLayout();
    // Lays out another text at the same width, in the same document: cheaper than a new layout
    // when many labels are laid out one after another (printing every sheet of a list).
    void setText(const RichText &text);
    LabelTextLayout(const LabelTextLayout &) = delete;
    LabelTextLayout &operator=(const LabelTextLayout &) = delete;

    // Height of the formatted text (bottom of its last line), thousandths of an inch.
    qreal heightThou() const;
    // True when the text fits a height heightThou high (textFitsHeight).
    bool fits(int heightThou) const { return textFitsHeight(this->heightThou(), heightThou); }

    // Paints into rect of the painter's device, where one inch is unitsPerInch device units
    // (screen: pixels per inch × magnification / 100; paper: the printer's dots per inch).
    // Whole lines only: stops before the first line that does not fit rect's height, but the
    // first line is always painted. Paints no background. Lines are not wrapped to rect's
    // width: they keep the breaks of the true-size layout.
    void paint(QPainter &painter, const QRect &rect, qreal unitsPerInch) const {
        paint(painter, rect, unitsPerInch, unitsPerInch);
    }
    // The same for a device whose resolution differs across and down (some printers).
    void paint(QPainter &painter, const QRect &rect, qreal unitsPerInchX, qreal unitsPerInchY) const;

    QTextDocument &document() const;  // the laid-out document, in reference units

private:
    std::unique_ptr<QTextDocument> m_doc;
};

// Height (bottom of the last line) of a label document, in reference units.
qreal labelDocumentHeight(const QTextDocument &doc);

// Paints the lines of doc whose bottom lies within maxHeight reference units (the first line
// always) with the painter's current transform, which maps reference units to the device.
void paintWholeLines(QPainter &painter, const QTextDocument &doc, qreal maxHeight);

// Makes doc a label document: design metrics at kReferenceUnitsPerInch units per inch whatever the
// screen, no document margin, wrap at word boundaries (anywhere inside a word too long for a
// line), default font Arial 10 pt. The editor's document gets the same treatment so its line
// breaks are those of the painter.
void configureLabelDocument(QTextDocument &doc);
