/*
 * The print selection dialog: a one-fifth-size miniature of the label page, where a press toggles
 * which labels print, with All, None, Print, Setup, Cancel, Help and, when a page is given,
 * Preview. runLabelPrintPrep loads the layout and per-label emptiness from the page, sets printer,
 * copies and offsets, sizes the dialog with fitToPage, centres it and runs it modally, then
 * returns the result, the checked labels and the copies. Each activation or first show calls
 * fitToPage and recomputes LabelRects in screen pixels; painting, partial repaints and hit tests
 * all read those rectangles. TPrintDialog wraps Qt's print dialog, carrying the copy count in and
 * out while leaving the printer at one copy.
 */
#include "print/Prelpr.h"

#include "platform/Contrast.h"
#include "platform/Screen.h"
#include "platform/Services.h"
#include "print/CurrentPrinter.h"
#include "print/PrintPreview.h"
#include "print/PrinterAvailability.h"
#include "sheet/PageModel.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The dialog's design client size; fitToPage only ever grows it, never shrinks it below this.
constexpr int kClientWidth = 364;
constexpr int kClientHeight = 363;
// The page panel's design place and size; its top left never moves, and its size is the least the
// panel gets.
constexpr QRect kPagePanelDesign(69, 3, 204, 294);
constexpr int kPageBottomPanelHeight = 44;
constexpr int kPanel2Height = 47;
// Letter in thousandths of an inch; only pages strictly wider or taller than these size the panel
// to themselves.
constexpr int kDesignPageWidth = 8500;
constexpr int kDesignPageHeight = 11000;
constexpr int kMargin = 8;
constexpr QSize kButtonSize(75, 25);

// Fill of a checked label that has content; the All button's picture uses it too.
const QColor kChecked(255, 128, 128);
// A checked label with nothing in it prints nothing: a paler red tells it apart at a glance.
const QColor kCheckedEmpty(255, 222, 222);
const QColor kUnchecked(255, 255, 255);

// A fixed-size button in Panel2 at x = left, centred vertically: (47 - 25) / 2 = 11 pixels from
// the top.
QPushButton *pictureButton(QWidget *parent, const QString &caption, const QString &hint, const QIcon &picture,
                           int left) {
    auto *button = new QPushButton(picture, caption, parent);
    button->setToolTip(hint);
    // No default button: Enter on a focused button does not press it (Space does).
    button->setAutoDefault(false);
    button->setGeometry(QRect(QPoint(left, (kPanel2Height - kButtonSize.height()) / 2), kButtonSize));
    return button;
}

// A picture of a few miniature labels in the given fill, as All and None leave them; drawn at
// 1x and 2x so it stays sharp on a high-density screen.
QIcon labelsPicture(const QColor &fill) {
    // Two columns by three rows of 6 × 3 rectangles; the half-pixel offsets put a one-pixel pen on
    // pixel centres so outlines stay crisp.
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Width 0 is Qt's cosmetic pen: one device pixel at both scales.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(fill);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                painter.drawRect(QRectF(1.5 + column * 7, 1.5 + row * 5, 6, 3));
        }
        painter.end();
        // Each pixmap carries its device pixel ratio, so the icon picks the 1x or 2x one by screen
        // density.
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A freedesktop theme icon by name, or the style's standard pixmap where the theme has none.
QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget) {
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

QToolButton *flatButton(QWidget *parent, const QString &caption, const QString &hint, const QIcon &picture) {
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(picture);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// n counts from 1, as takeInputsFromPage passes it; a label without storage counts as empty.
bool labelIsEmpty(const PageModel &page, int n) {
    const TWPRtfStorage *storage = page.LabelStorage(n);
    return !storage || storage->RtfText().IsEmpty();
}

}  // namespace

// The miniature: paints through the dialog and hands presses of any button to its hit test.
class MiniaturePaintBox : public QWidget {
public:
    // The dialog owns this widget through the page panel, so the pointer lives as long as the box.
    MiniaturePaintBox(TLabelPrintPrep *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        m_dialog->PaintBox1Paint(painter);
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Any mouse button toggles; the point is in the box's own coordinates, which are the
        // picture coordinates LabelRects hold.
        m_dialog->FormMouseDown(event->position().toPoint());
    }

private:
    TLabelPrintPrep *m_dialog;
};

// exec is replaceable; the default runs Qt's print dialog with file output, selection, page
// ranges, current page and collation offered not at all.
TPrintDialog::TPrintDialog() {
    exec = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Works on the request's printer, or the shared CurrentPrinter when none is set.
bool TPrintDialog::Execute(QWidget *parent) {
    QPrinter &printer = Printer ? *Printer : CurrentPrinter();
    // Without a default printer the dialog may offer nothing to print on; say why first.
    if (!CheckPrinterAvailable())
        ShowInformation(QStringLiteral("No default printer is set up. Choose or install a printer first."));
    const int before = printer.copyCount();
    // Copies travel in through the printer's copy count, at least 1: Copies 0 shows as 1.
    printer.setCopyCount(std::max(1, Copies));
    if (!exec || !exec(parent, printer)) {
        // Cancelled (or no exec): the printer gets its earlier count back and Copies stays as it
        // was.
        printer.setCopyCount(before);
        return false;
    }
    Copies = printer.copyCount();
    // The count chosen lives in Copies only; the printer is left at one copy.
    printer.setCopyCount(1);
    return true;
}

TLabelPrintPrep::TLabelPrintPrep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Labels Print"));
    // All child widgets inherit this font, so the fixed design geometry matches its text size.
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidth, kClientHeight);
    showHelpTopic = [](int context) { ShowHelpTopic(context); };

    // FormCreate: the screen's resolution now, every label in. (The print command centres the
    // dialog once its inputs are set.)
    ScreenPixelsPerInch = ::ScreenPixelsPerInch();
    // Every label starts checked; only the first labelCount() entries are ever read or changed
    // here.
    LabelChecked.fill(true);

    auto *pagePanel = new QFrame(this);
    pagePanel->setObjectName(QStringLiteral("PagePanel"));
    pagePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pagePanel->setGeometry(kPagePanelDesign);
    PagePanel = pagePanel;
    auto *panelLayout = new QVBoxLayout(PagePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);  // the frame's own width is kept clear already
    panelLayout->setSpacing(0);

    PageLabel = new QLabel(QStringLiteral(" Select Labels To Print"), PagePanel);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    PageLabel->setAlignment(Qt::AlignCenter);
    QFont bold = PageLabel->font();
    bold.setBold(true);
    PageLabel->setFont(bold);
    PageLabel->setAutoFillBackground(true);
    PageLabel->setPalette(Contrast::highlightBar(PageLabel->palette()));
    // setFixedHeight sets the minimum height too, which pageLabelHeight reads back.
    PageLabel->setFixedHeight(PageLabel->sizeHint().height() + 2);
    panelLayout->addWidget(PageLabel);

    PaintBox1 = new MiniaturePaintBox(this, PagePanel);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setAccessibleName(QStringLiteral("Page miniature"));
    PaintBox1->setToolTip(QStringLiteral("Click here to select/unselect labels to print"));
    // Stretch 1: the miniature takes all of the panel between the title and the bottom bar.
    panelLayout->addWidget(PaintBox1, 1);

    PageBottomPanel = new QWidget(PagePanel);
    PageBottomPanel->setObjectName(QStringLiteral("PageBottomPanel"));
    PageBottomPanel->setFixedHeight(kPageBottomPanelHeight);
    auto *bottomLayout = new QHBoxLayout(PageBottomPanel);
    bottomLayout->setContentsMargins(kMargin, 0, kMargin, 0);
    SelectAll = flatButton(PageBottomPanel, QStringLiteral("&All"),
                           QStringLiteral("Click to select all labels"), labelsPicture(kChecked));
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    Selectnone = flatButton(PageBottomPanel, QStringLiteral("&None"),
                            QStringLiteral("Click to select no labels"), labelsPicture(kUnchecked));
    Selectnone->setObjectName(QStringLiteral("Selectnone"));
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(SelectAll);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(Selectnone);
    bottomLayout->addStretch(1);
    panelLayout->addWidget(PageBottomPanel);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Pinned to the dialog's bottom edge; fitToPage moves it there again when the dialog grows.
    Panel2->setGeometry(0, kClientHeight - kPanel2Height, kClientWidth, kPanel2Height);
    BitBtn1 = pictureButton(Panel2, QStringLiteral("&Print"), QStringLiteral("Click to print"),
                            themed("document-print", QStyle::SP_DialogOkButton, this), 12);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 =
        pictureButton(Panel2, QStringLiteral("&Setup"),
                      QStringLiteral("Click to set up the printer, and select the number of copies to print"),
                      themed("document-properties", QStyle::SP_FileDialogDetailedView, this), 99);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = pictureButton(Panel2, QStringLiteral("&Cancel"), QStringLiteral("Click to cancel"),
                            themed("dialog-cancel", QStyle::SP_DialogCancelButton, this), 186);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    Helpbutton = pictureButton(Panel2, QStringLiteral("&Help"), QString(),
                               themed("help-contents", QStyle::SP_DialogHelpButton, this),
                               kClientWidth - 12 - kButtonSize.width());
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));

    // Beside the page, so the controls above keep their places; shown only with a page to show.
    PreviewButton = new QPushButton(themed("document-print-preview", QStyle::SP_FileDialogContentsView, this),
                                    QStringLiteral("Pre&view"), this);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setToolTip(QStringLiteral("Click to see the pages exactly as they will print"));
    PreviewButton->setAutoDefault(false);
    // Its place is set by fitToPage, beside the page panel.
    PreviewButton->resize(kButtonSize);
    PreviewButton->hide();

    connect(SelectAll, &QToolButton::clicked, this, &TLabelPrintPrep::SelectAllClick);
    connect(Selectnone, &QToolButton::clicked, this, &TLabelPrintPrep::SelectnoneClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn3Click);
    connect(Helpbutton, &QPushButton::clicked, this, &TLabelPrintPrep::HelpbuttonClick);
    connect(PreviewButton, &QPushButton::clicked, this, &TLabelPrintPrep::PreviewButtonClick);
}

TLabelPrintPrep::~TLabelPrintPrep() = default;

// Built afresh at each use, so any change to the dialog's layout fields reaches the miniature at
// once.
Miniature::Sheet TLabelPrintPrep::sheet() const {
    Miniature::Sheet s;
    s.LabelHeight = LabelHeight;
    s.LabelWidth = LabelWidth;
    s.NumberAcross = NumberAcross;
    s.NumberDown = NumberDown;
    s.TopMargin = TopMargin;
    s.LeftMargin = LeftMargin;
    s.HorizontalPitch = HorizontalPitch;
    s.VerticalPitch = VerticalPitch;
    s.PageWidth = PageWidth;
    s.PageHeight = PageHeight;
    s.HorizontalGutter = HorizontalGutter;
    s.VerticalGutter = VerticalGutter;
    return s;
}

int TLabelPrintPrep::pageLabelHeight() const {
    return PageLabel->minimumHeight();  // fixed at creation
}

// Example at 144 pixels per inch on Letter: S(8500) = 8500 × 144 / 5000 = 244.8, truncated to 244,
// so the panel widens from 204 to 264 even though the page is not beyond Letter.
void TLabelPrintPrep::fitToPage() {
    const int ppi = ScreenPixelsPerInch;
    const int pageWidth = Miniature::S(std::int64_t(PageWidth), ppi);
    const int pageHeight = Miniature::S(std::int64_t(PageHeight), ppi);
    const int around = 2 * Miniature::kPageOffset;
    // The title bar and bottom bar share the panel's height with the miniature.
    const int chrome = pageLabelHeight() + kPageBottomPanelHeight;
    QSize panel = kPagePanelDesign.size();
    // Pages beyond Letter (strictly) size the panel to themselves.
    if (PageWidth > kDesignPageWidth)
        panel.setWidth(pageWidth + around);
    if (PageHeight > kDesignPageHeight)
        panel.setHeight(pageHeight + around + chrome);
    // A page that still would not fit the design size (a screen above 96 pixels per inch) grows
    // the panel by the same rule: a clipped miniature would hide labels.
    panel.setWidth(std::max(panel.width(), pageWidth + around));
    panel.setHeight(std::max(panel.height(), pageHeight + around + chrome));
    // At most kMaxSide a side, so a damaged page size cannot demand an unbounded window, and at
    // least 1 × 1.
    panel = panel.boundedTo(QSize(Miniature::kMaxSide, Miniature::kMaxSide)).expandedTo(QSize(1, 1));
    PagePanel->setGeometry(QRect(kPagePanelDesign.topLeft(), panel));

    // The dialog keeps its size unless the panel (and the Preview button beside it) needs more.
    PreviewButton->setVisible(Page != nullptr);
    // Right of the panel by kMargin, level with the top of the miniature below the title.
    PreviewButton->move(PagePanel->geometry().right() + 1 + kMargin,
                        PagePanel->y() + pageLabelHeight() + kMargin);
    // isVisibleTo rather than isVisible: fitToPage runs before the dialog is shown, when isVisible
    // would still be false.
    const int contentRight = PreviewButton->isVisibleTo(this) ? PreviewButton->geometry().right() + 1
                                                              : PagePanel->geometry().right() + 1;
    // The dialog grows to fit the rightmost control plus a margin, and the panel plus a margin
    // plus Panel2 below it.
    const QSize form(std::max(kClientWidth, contentRight + kMargin),
                     std::max(kClientHeight, PagePanel->geometry().bottom() + 1 + kMargin + kPanel2Height));
    setFixedSize(form);
    Panel2->setGeometry(0, form.height() - kPanel2Height, form.width(), kPanel2Height);
    Helpbutton->move(form.width() - 12 - kButtonSize.width(), Helpbutton->y());
}

// Re-fits and recomputes the rectangles each time, so they follow the screen's resolution and the
// current inputs.
bool TLabelPrintPrep::event(QEvent *event) {
    // Activation, and the first show for platforms that do not activate.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate();
    return QDialog::event(event);
}

void TLabelPrintPrep::keyPressEvent(QKeyEvent *event) {
    // No default or cancel button: Enter and Esc do nothing here.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// Every way of rejecting (closing the window included) ends with mrCancel rather than QDialog's
// own Rejected code.
void TLabelPrintPrep::reject() {
    done(mrCancel);
}

void TLabelPrintPrep::FormActivate() {
    fitToPage();
    DetermineRectangles();
}

void TLabelPrintPrep::DetermineRectangles() {
    LabelRects = Miniature::DetermineRectangles(sheet(), ScreenPixelsPerInch);
}

// An unchecked label is white whether or not it is empty.
QColor TLabelPrintPrep::labelColour(bool checked, bool empty) {
    if (!checked)
        return kUnchecked;
    return empty ? kCheckedEmpty : kChecked;
}

void TLabelPrintPrep::PaintBox1Paint(QPainter &painter) {
    const Miniature::Sheet s = sheet();
    // The whole box is cleared first, so a partial update from repaintLabel leaves no old outline
    // behind.
    painter.fillRect(PaintBox1->rect(), palette().color(QPalette::Window));
    // Windows' Rectangle(left, top, right, bottom): a one-pixel outline on the edges' inner
    // side, filled inside. A one-pixel QPainter outline of (x, y, w - 1, h - 1) covers the same.
    auto rectangle = [&painter](const QRect &r, const QColor &fill) {
        // Empty or inside-out rectangles (a zero or negative label size) draw nothing.
        if (r.width() <= 0 || r.height() <= 0)
            return;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(fill);
        // Example: a rectangle (20, 30, 40, 10) draws as (20, 30, 39, 9), whose outline covers x
        // 20 to 59 and y 30 to 39; the right and bottom edges stay outside.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    rectangle(Miniature::pageOutline(s, ScreenPixelsPerInch), Qt::white);
    const int count = s.labelCount();
    // Labels are drawn after the page and in index order, so a later label overdraws an earlier
    // one that overlaps it.
    for (int index = 0; index < count; ++index)
        rectangle(LabelRects[std::size_t(index)],
                  labelColour(LabelChecked[std::size_t(index)], LabelEmpty[std::size_t(index)]));
}

void TLabelPrintPrep::repaintLabel(int index) {
    // One pixel wider on every side, so the outline is repainted along with the fill.
    PaintBox1->update(LabelRects[std::size_t(index)].adjusted(-1, -1, 1, 1));
}

void TLabelPrintPrep::FormMouseDown(QPoint point) {
    // labelsAt gives at most one label per row, so overlapping rows can toggle several labels with
    // one press.
    for (int index : Miniature::labelsAt(sheet(), LabelRects, point)) {
        LabelChecked[std::size_t(index)] = !LabelChecked[std::size_t(index)];
        repaintLabel(index);
    }
}

// Only the page's labels count; with a count of 0 this is false and Print refuses.
bool TLabelPrintPrep::AnyChecked() const {
    const int count = sheet().labelCount();
    return std::any_of(LabelChecked.begin(), LabelChecked.begin() + count,
                       [](bool checked) { return checked; });
}

void TLabelPrintPrep::SelectAllClick() {
    const int count = sheet().labelCount();
    std::fill(LabelChecked.begin(), LabelChecked.begin() + count, true);
    PaintBox1->update();
}

void TLabelPrintPrep::SelectnoneClick() {
    const int count = sheet().labelCount();
    std::fill(LabelChecked.begin(), LabelChecked.begin() + count, false);
    PaintBox1->update();
}

// mrPrint closes the dialog only when at least one label is checked.
void TLabelPrintPrep::BitBtn1Click() {
    if (AnyChecked())
        done(mrPrint);
    else
        ShowInformation(QStringLiteral("Need at least one label selected"));
}

void TLabelPrintPrep::BitBtn2Click() {
    QPrinter &printer = PrintDialog1.Printer ? *PrintDialog1.Printer : CurrentPrinter();
    const QString before = printer.printerName();
    // The chosen copy count is kept in PrintDialog1.Copies and returned with the answer.
    PrintDialog1.Execute(this);
    // Another printer prints with its own adjustments, and the preview shows them.
    if (!PreviewAsPdf && printer.printerName() != before)
        PreviewOffsets = printOffsetsFor(printer.printerName());
}

void TLabelPrintPrep::BitBtn3Click() {
    done(mrCancel);
}

void TLabelPrintPrep::HelpbuttonClick() {
    if (showHelpTopic)
        showHelpTopic(kHelpContext);
}

// The preview gets the current checks, copies and offsets; the dialog's state is unchanged
// afterwards.
void TLabelPrintPrep::PreviewButtonClick() {
    if (!Page)
        return;
    // The choice as it stands now: a preview changes nothing of it.
    PrintPreviewJob job =
        PreviewAsPdf ? previewJobAsPdf(*Page, LabelChecked, PrintDialog1.Copies, PreviewOffsets)
                     : previewJobOnPrinter(PrintDialog1.Printer ? *PrintDialog1.Printer : CurrentPrinter(),
                                           *Page, LabelChecked, PrintDialog1.Copies, PreviewOffsets);
    TPrintPreview preview(std::move(job), this);
    CenterForm(&preview);
    preview.exec();
}

void TLabelPrintPrep::takeInputsFromPage(const PageModel &page) {
    const TLabelLayoutRecord &layout = page.CurrentLayout();
    LabelHeight = layout.LabelHeight;
    LabelWidth = layout.LabelWidth;
    NumberAcross = layout.NumberAcross;
    NumberDown = layout.NumberDown;
    TopMargin = layout.TopMargin;
    LeftMargin = layout.LeftMargin;
    HorizontalPitch = layout.HorizontalPitch;
    VerticalPitch = layout.VerticalPitch;
    PageWidth = layout.PageWidth;
    PageHeight = layout.PageHeight;
    HorizontalGutter = double(layout.HorizontalGutter);
    VerticalGutter = double(layout.VerticalGutter);
    // Only the address is kept: the page must outlive the dialog, as Preview reads it later.
    Page = &page;
    // Cleared first so no entry keeps a value from an earlier page.
    LabelEmpty.fill(false);
    // Emptiness is read for at most kMaxLabels labels, the size of the arrays.
    const int count = std::min(page.LabelsPerPage(), kMaxLabels);
    for (int n = 1; n <= count; ++n)
        LabelEmpty[std::size_t(n - 1)] = labelIsEmpty(page, n);
}

PrintSelectionAnswer runLabelPrintPrep(const PrintSelectionRequest &request) {
    PrintSelectionAnswer answer;
    // No page: a default answer, and no dialog is shown.
    if (!request.page)
        return answer;
    TLabelPrintPrep dialog(request.parent);
    dialog.takeInputsFromPage(*request.page);
    dialog.PrintDialog1.Printer = request.printer;
    // At least one copy, whatever the request asked.
    dialog.PrintDialog1.Copies = std::max(1, request.copies);
    // Without a printer the job is a PDF export: the preview shows the layout's paper.
    dialog.PreviewAsPdf = request.printer == nullptr;
    dialog.PreviewOffsets = request.offsets;
    // Sized before centring, so CenterForm places the dialog at its final size.
    dialog.fitToPage();
    CenterForm(&dialog);
    answer.ModalResult = dialog.exec();  // 99 for Print, 2 for any other way out
    // The whole array is returned, also after a cancel; only the first labelCount() entries
    // reflect the page.
    answer.LabelChecked = dialog.LabelChecked;
    answer.Copies = dialog.PrintDialog1.Copies;
    return answer;
}
