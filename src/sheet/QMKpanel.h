#pragma once
// The page on screen: draws the current layout's labels at a magnification, frames the selected
// label, and tells its owner which label was clicked. It owns the page (PageModel) and forwards
// the page's operations to it.
//
// Coordinates: "panel pixels" are those of the page inside the panel's one-pixel border, so a
// label's rectangles lie at panel position + kBorderWidth in the parent. Rectangles follow
// PageGeometry.h: x, y the left and top edges, x + width and y + height the right and bottom
// edges outside the shape.
//
// Painting keeps a page image and re-renders only what changed: the outlines when the geometry
// changes (layout, pixels per inch, magnification, device pixel ratio), and otherwise only the
// labels whose storage revision differs from the one last painted. The label text itself is
// painted by the page renderer, which keeps each label's true-size layout until its revision or
// its writable width changes; printing uses the same renderer.

#include "sheet/PageGeometry.h"
#include "sheet/PageModel.h"
#include "sheet/PageRenderer.h"
#include "stocks/StockCatalogue.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

class TQMKPagePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorderWidth = 1;

    explicit TQMKPagePanel(QWidget *parent = nullptr);
    ~TQMKPagePanel() override;

    PageModel &page() { return m_page; }
    const PageModel &page() const { return m_page; }
    // The renderer that paints this page's labels; printing paints through it too, so labels
    // already shown are not laid out again.
    PageRenderer &renderer() { return m_renderer; }

    // Raised when a label is clicked or activated: canvas, outline, free rectangle, number,
    // storage. A Qt widget can only be drawn on inside its paint event, so canvas is always
    // nullptr; a handler that wants a different storage object cannot swap the page's (the
    // reference is to a copy of the pointer).
    using TClickedInCellEvent = std::function<void(QPainter *canvas, QRect rTotal, QRect rFree, int iNumber,
                                                   TWPRtfStorage *&rtfstorage)>;
    TClickedInCellEvent ClickedInCellEvent;
    std::function<void()> OnClick;  // a click outside every label

    int LabelsPerPage() const { return m_page.LabelsPerPage(); }
    QByteArray LayoutDescription() const { return m_page.LayoutDescription(); }

    // Percent. Setting a new value resizes the panel to the page at that magnification and
    // repaints it; the rectangles of a laid-out page are valid again on return. No bounds.
    int Magnification() const { return m_magnification; }
    void setMagnification(int percent);
    // The label carrying the dotted selection frame, 0 for none. Setting it repaints only the
    // old and the new frame.
    int SelectedCell() const { return m_selectedCell; }
    void setSelectedCell(int n);

    // The label the editor lies over, 0 for none. Its text is neither laid out nor painted into
    // the page image while covered (nobody sees it and it changes with every keystroke); it is
    // brought up to date when uncovered.
    int LabelUnderEditor() const { return m_labelUnderEditor; }
    void setLabelUnderEditor(int n);

    // 1..200; all zero until the page is laid out (its first paint, or ActivateLabel), and
    // again after ApplyLayout, LoadFromFile and for cleared slots.
    const TCellRects &cellRects(int n) const;

    // Raise ClickedInCellEvent for label n (1..LabelsPerPage), laying the page out first when
    // needed so that the owner always gets the label's real rectangles.
    void ActivateLabel(int n);
    // Raise it for n - 1 / n + 1, only when that label has already been laid out; no wrap-around.
    void ActivatePreviousLabel(int n);
    void ActivateNextLabel(int n);
    TWPRtfStorage *LabelRichText(int n) const { return m_page.LabelStorage(n); }
    // Empty the text of slots n..200 (from 1 when n is below 1) and zero their rectangles.
    void ClearLabelsFrom(int n);
    void ClearAllLabels();

    void ApplyLayout(const QByteArray &name, bool keep);
    // The page as snapshotted (undo and redo), laid out and painted again.
    void restore(const PageSnapshot &state);
    void SaveToFile(const QString &path) const { m_page.SaveToFile(path); }
    // Throws FilerError; the page is then unchanged.
    void LoadFromFile(const QString &path);
    void AddLayout(const TLabelLayoutRecord &record) { m_page.AddLayout(record); }
    QStringList ListLayoutNames() const { return m_page.ListLayoutNames(); }

    // Every stock Select Layout offers, the page's catalogue first. The person's own layouts
    // and other label programs' stocks are read by loadStocks, on the first Select Layout and
    // never on the way to the first window; they join the page's catalogue then.
    StockCatalogue &stocks() { return m_stocks; }
    void loadStocks();

    // The panel size for the current layout and magnification.
    QSize pageSize() const;

    // The page image as painted (panel pixels, white page), rendering what changed first.
    const QImage &renderedPage();

    // Longest one paint spends laying out and painting label texts, so that opening or zooming
    // any page shows it at once; labels left over follow in the next paints.
    static constexpr qint64 kPaintBudgetNs = 2'000'000;

    // ---- for tests and benchmarks ----
    // Labels whose text a paint left for the paints that follow.
    bool labelsPendingForTesting() const { return !m_pendingArea.isEmpty(); }
    void setPaintBudgetForTesting(qint64 ns) { m_paintBudgetNs = ns; }
    // Label text paints (one per label with text drawn into the page image) and text layouts
    // built since the panel was made.
    int labelRendersForTesting() const { return m_labelRenders; }
    int textLayoutsForTesting() const { return m_renderer.textLayoutsBuilt(); }
    // Forget the page image, and with textLayoutsToo every label's laid-out text as well.
    void dropRenderCacheForTesting(bool textLayoutsToo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // What the page image's outlines were drawn for; any difference redraws the whole image.
    struct PageKey {
        TLabelLayoutRecord layout;
        int labels = 0;
        int ppi = 0;
        int magnification = 0;
        qreal devicePixelRatio = 0;
        bool operator==(const PageKey &) const = default;
    };

    PageGeometry::ScreenScale scale() const;
    int laidOutLabels() const;  // LabelsPerPage within the panel's 200
    void layOutCellRects();     // rectangles of every label from the geometry
    void invalidateLayout();    // zero every rectangle; the page is laid out again at the next paint
    // Brings the page image up to date; returns the panel-pixel area that changed.
    // budgetNs: how long label texts may be laid out and painted before the rest is left for
    // later paints (m_pendingArea); 0 for no limit.
    QRegion renderPage(qint64 budgetNs);
    void drawOutlines(QPainter &painter);
    void renderLabel(QPainter &painter, int n);
    QRegion selectionFrameRegion(int n) const;  // widget coordinates
    void raiseClickedInCell(int n);
    int labelAt(QPoint panelPos) const;

    PageModel m_page;
    StockCatalogue m_stocks;
    PageRenderer m_renderer;
    int m_labelUnderEditor = 0;
    int m_magnification = 100;
    int m_selectedCell = 0;
    std::array<TCellRects, PageModel::kMaxLabels + 1> m_cells{};  // [0] unused
    bool m_cellsLaidOut = false;
    bool m_pressed = false;

    QImage m_pageImage;
    bool m_pageValid = false;
    PageKey m_pageKey;
    // What each label's area of the page image shows: the storage and revision painted there.
    std::array<const TWPRtfStorage *, PageModel::kMaxLabels + 1> m_paintedStorage{};
    std::array<std::uint64_t, PageModel::kMaxLabels + 1> m_paintedRevision{};
    std::array<bool, PageModel::kMaxLabels + 1> m_painted{};

    qint64 m_paintBudgetNs = kPaintBudgetNs;
    QRegion m_pendingArea;  // writable areas of labels still to paint, panel pixels
    bool m_continuationPending = false;

    int m_labelRenders = 0;
};
