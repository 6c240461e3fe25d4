#include "richtext/LabelTextLayout.h"
#include "richtext/LabelObjectPainter.h"
#include "richtext/RichTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// The device every label document is laid out against: kReferenceUnitsPerInch dots per inch,
// whatever the screen reports, so the font sizes in reference units are the same on every
// machine.
QPaintDevice *referenceDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kReferenceUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

void configureLabelDocument(QTextDocument &doc) {
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    doc.documentLayout()->setPaintDevice(referenceDevice());
    registerLabelObjects(doc);
}

qreal labelDocumentHeight(const QTextDocument &doc) {
    const QTextBlock last = doc.lastBlock();
    // Asking for the block's rectangle lays the document out as far as that block.
    const QRectF bounds = doc.documentLayout()->blockBoundingRect(last);
    const QTextLayout *layout = last.layout();
    if (!layout || layout->lineCount() == 0)
        return bounds.bottom();
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    return layout->position().y() + line.y() + line.height();
}

void paintWholeLines(QPainter &painter, const QTextDocument &doc, qreal maxHeight) {
    bool first = true;
    painter.save();
    painter.setPen(Qt::black);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        doc.documentLayout()->blockBoundingRect(block);  // lays out up to this block
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (!first && !textFitsHeight(origin.y() + line.y() + line.height(), maxHeight)) {
                painter.restore();
                return;
            }
            first = false;
            line.draw(&painter, origin);
        }
    }
    painter.restore();
}

LabelTextLayout::LabelTextLayout(const RichText &text, int widthThou)
    : m_doc(std::make_unique<QTextDocument>()) {
    configureLabelDocument(*m_doc);
    // Laid out and painted, never edited: nothing to undo.
    m_doc->setUndoRedoEnabled(false);
    m_doc->setTextWidth(referenceUnitsFromThou(qMax(0, widthThou)));
    setText(text);
}

void LabelTextLayout::setText(const RichText &text) {
    // The document lays itself out once the outer edit ends. Each block keeps its shaped glyphs
    // from that layout: otherwise Qt drops them after laying a block out and shapes every line
    // again when it is painted, which made painting cost as much as the layout itself.
    QTextCursor edit(m_doc.get());
    edit.beginEditBlock();
    fillDocument(*m_doc, text, HiddenText::Omit);
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    edit.endEditBlock();
}

LabelTextLayout::~LabelTextLayout() = default;

qreal LabelTextLayout::heightThou() const {
    return thouFromReferenceUnits(labelDocumentHeight(*m_doc));
}

void LabelTextLayout::paint(QPainter &painter, const QRect &rect, qreal unitsPerInchX,
                            qreal unitsPerInchY) const {
    auto usable = [](qreal v) { return v > 0 && std::isfinite(v); };
    if (!usable(unitsPerInchX) || !usable(unitsPerInchY))
        return;
    const qreal scaleX = unitsPerInchX / kReferenceUnitsPerInch;
    const qreal scaleY = unitsPerInchY / kReferenceUnitsPerInch;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scaleX, scaleY);
    paintWholeLines(painter, *m_doc, rect.height() / scaleY);
    painter.restore();
}

QTextDocument &LabelTextLayout::document() const {
    return *m_doc;
}
