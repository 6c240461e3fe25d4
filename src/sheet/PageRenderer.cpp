#include "sheet/PageRenderer.h"

#include "richtext/LabelTextLayout.h"

#include <QPainter>
#include <algorithm>
#include <limits>

PageRenderer::PageRenderer() = default;
PageRenderer::~PageRenderer() = default;

const LabelTextLayout *PageRenderer::textLayout(const PageModel &page, int n) {
    if (n < 1 || n > PageModel::kMaxLabels)
        return nullptr;
    const TWPRtfStorage *storage = page.LabelStorage(n);
    LabelText &cached = m_texts[std::size_t(n)];
    if (!storage) {
        cached = LabelText{};
        return nullptr;
    }
    // Lines break at the label's writable width at true size, the same on screen and paper.
    const TLabelLayoutRecord &layout = page.CurrentLayout();
    const int widthThou = int(std::clamp<std::int64_t>(std::int64_t(layout.FreeRight) - layout.FreeLeft, 0,
                                                       std::numeric_limits<int>::max()));
    const std::uint64_t revision = storage->revision();
    if (cached.storage == storage && cached.revision == revision && cached.widthThou == widthThou &&
        (cached.layout || storage->RtfText().IsEmpty()))
        return cached.layout.get();
    const bool sameWidth = cached.widthThou == widthThou;
    cached.storage = storage;
    cached.revision = revision;
    cached.widthThou = widthThou;
    if (storage->RtfText().IsEmpty()) {
        cached.layout.reset();
    } else {
        // A layout of the same width takes the new text into its document.
        if (cached.layout && sameWidth)
            cached.layout->setText(storage->RtfText());
        else
            cached.layout = std::make_unique<LabelTextLayout>(storage->RtfText(), widthThou);
        ++m_textLayouts;
    }
    return cached.layout.get();
}

void PageRenderer::paintScreenLabel(QPainter &painter, const PageModel &page, int n, const QRect &area,
                                    const PageGeometry::ScreenScale &scale) {
    if (area.isEmpty())
        return;
    painter.fillRect(area, Qt::white);
    const LabelTextLayout *layout = textLayout(page, n);
    if (!layout)
        return;
    // The screen's writable area stops a little above the label's free bottom; lines reaching
    // into that margin are still shown, cut off at the area's edge.
    const QRect target(area.x(), area.y(), area.width() + 1,
                       area.height() + 1 + PageGeometry::DesignPixels(15, scale.ppi));
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    layout->paint(painter, target, scale.unitsPerInch());
    painter.restore();
}

void PageRenderer::paintPrintLabel(QPainter &painter, const PageModel &page, int n, const PrintRect &rect,
                                   int dpiX, int dpiY) {
    const LabelTextLayout *layout = textLayout(page, n);
    if (!layout)
        return;
    // No clip: the layout already wraps to the writable width, and a glyph's overhang (italics)
    // must not be cut off on paper.
    layout->paint(painter, rect.toQRect(), dpiX, dpiY);
}

void PageRenderer::paintPrintPage(QPainter &painter, const PageModel &page,
                                  const LabelCheckedFlags &selection, const std::vector<PrintRect> &rects,
                                  int dpiX, int dpiY) {
    const int count = std::min({page.LabelsPerPage(), int(rects.size()), int(selection.size())});
    for (int n = 1; n <= count; ++n)
        if (selection[std::size_t(n - 1)])
            paintPrintLabel(painter, page, n, rects[std::size_t(n - 1)], dpiX, dpiY);
}

void PageRenderer::forget(int from) {
    for (int n = std::max(from, 1); n <= PageModel::kMaxLabels; ++n)
        m_texts[std::size_t(n)] = LabelText{};
}
