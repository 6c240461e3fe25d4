#pragma once
// The one place where a label's text becomes ink. It paints a page's labels onto any QPainter
// at any resolution: the page panel's image, a printer, a PDF, the print preview. Each label's
// text is laid out once at true size (LabelTextLayout) and that layout is kept, keyed by the
// label's storage and revision and the writable width, so painting a page again, or printing it
// after it was shown, lays out only the labels that changed.

#include "sheet/PageGeometry.h"
#include "sheet/PageModel.h"
#include "sheet/PrintGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class LabelTextLayout;
class QPainter;

class PageRenderer {
public:
    PageRenderer();
    ~PageRenderer();
    PageRenderer(const PageRenderer &) = delete;
    PageRenderer &operator=(const PageRenderer &) = delete;

    // The true-size layout of label n's text, or nullptr for an empty text or a label the page
    // does not have. Valid until the next call for the same label or forget.
    const LabelTextLayout *textLayout(const PageModel &page, int n);

    // Screen: the writable area white, then the text, cut off at the area's edges. Whole lines
    // whose bottom lies within the area or a little below it are painted.
    void paintScreenLabel(QPainter &painter, const PageModel &page, int n, const QRect &area,
                          const PageGeometry::ScreenScale &scale);

    // Paper: label n's text from (Left, Top) of its print rectangle at 100 % for the device's
    // resolution; whole lines that fit the rectangle's height, the first line always; no
    // background. Nothing for an empty label.
    void paintPrintLabel(QPainter &painter, const PageModel &page, int n, const PrintRect &rect, int dpiX,
                         int dpiY);
    // One printed page: every label 1..LabelsPerPage whose selection flag is set, in number
    // order, each in its rectangle (rects index = label number - 1). Nothing else is painted:
    // no outlines, no background.
    void paintPrintPage(QPainter &painter, const PageModel &page, const LabelCheckedFlags &selection,
                        const std::vector<PrintRect> &rects, int dpiX, int dpiY);

    // Drops the layouts of labels from..200, e.g. slots the page no longer shows.
    void forget(int from = 1);
    // Layouts built since the renderer was made, for tests and benchmarks.
    int textLayoutsBuilt() const { return m_textLayouts; }

private:
    struct LabelText {
        const TWPRtfStorage *storage = nullptr;  // compared only, never followed
        std::uint64_t revision = 0;
        int widthThou = 0;
        std::unique_ptr<LabelTextLayout> layout;  // nullptr for an empty text
    };
    std::array<LabelText, PageModel::kMaxLabels + 1> m_texts;  // [0] unused
    int m_textLayouts = 0;
};
