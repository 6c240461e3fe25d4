#pragma once
// The print preview: page by page, for the chosen copies, what a print will put on paper, drawn
// by the page renderer in the device's own dots and resolution (the same rectangles, the same
// whole-line rule), then scaled to the window. The label outlines and the unprintable border are
// drawn faintly for orientation only; they never reach paper. The device, its paper and the
// offsets in use are named above the page, with a warning when the layout is for other paper.
// The same preview shows the alignment sheet of a layout (sheet/AlignmentSheet.h) in place of a
// page's labels, and can then offer to print it.

#include "platform/PrintOffsets.h"
#include "sheet/PageModel.h"
#include "sheet/PageRenderer.h"
#include "sheet/PrintGeometry.h"

#include <QDialog>
#include <QPageLayout>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class QLabel;
class QPrinter;
class QPushButton;

// Everything a preview shows, fixed when it opens.
struct PrintPreviewJob {
    const PageModel *page = nullptr;
    LabelCheckedFlags selection{};  // label n at n - 1
    int copies = 1;
    PrintOffsets offsets;
    QString deviceName;
    QPageLayout paper;    // the device's page: size and orientation
    QSize paperDots;      // the whole sheet, in device dots
    QRect printableDots;  // the printable area on the sheet, in device dots
    int dpiX = 1200, dpiY = 1200;
    // Set: the job is this layout's alignment sheet, one page, and page is not used.
    std::optional<TLabelLayoutRecord> alignmentSheet;

    // The layout printed: the alignment sheet's, or the page's; nullptr when there is neither.
    const TLabelLayoutRecord *layout() const;
    // Dots from the sheet's corner to the canvas origin, which printing subtracts.
    QPoint physicalOffset() const { return printableDots.topLeft(); }
    // Labels that will put text on each page: selected and not empty.
    int labelsWithText() const;
};

// The job on a printer as it is set up now.
PrintPreviewJob previewJobOnPrinter(const QPrinter &printer, const PageModel &page,
                                    const LabelCheckedFlags &selection, int copies,
                                    const PrintOffsets &offsets);
// The job of a PDF export: the layout's paper, the full sheet printable, 1200 dots per inch.
PrintPreviewJob previewJobAsPdf(const PageModel &page, const LabelCheckedFlags &selection, int copies,
                                const PrintOffsets &offsets);

// The alignment sheet of layout on a printer as it is set up now.
PrintPreviewJob previewAlignmentSheetOnPrinter(const QPrinter &printer, const TLabelLayoutRecord &layout,
                                               const PrintOffsets &offsets);

// Paints one page of the job into target (widget coordinates), the sheet fitted into it with its
// proportions kept. Returns the sheet's rectangle there.
QRectF paintPreviewPage(QPainter &painter, const QRectF &target, const PrintPreviewJob &job,
                        PageRenderer &renderer);

class TPrintPreview : public QDialog {
    Q_OBJECT
public:
    // The modal result of the Print button.
    static constexpr int kPrintResult = 99;

    explicit TPrintPreview(PrintPreviewJob job, QWidget *parent = nullptr);
    ~TPrintPreview() override;

    // Shows the Print button (hidden until then), which closes the preview with kPrintResult.
    void offerPrint();

    const PrintPreviewJob &job() const { return m_job; }
    int pageShown() const { return m_pageShown; }  // 1-based
    void showPage(int number);                     // kept within 1..copies

    QLabel *DeviceLine;
    QLabel *OffsetsLine;
    QLabel *MismatchLine;  // hidden when the paper agrees
    QLabel *ContentLine;
    QWidget *PageView;
    QPushButton *PreviousButton;
    QLabel *PageNumber;
    QPushButton *NextButton;
    QPushButton *PrintButton;
    QPushButton *CloseButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class PreviewPageView;
    PrintPreviewJob m_job;
    PageRenderer m_renderer;
    int m_pageShown = 1;
};
