#pragma once
// The print selection dialog: a miniature of the page at one fifth of actual size where the user
// clicks labels in or out of the print, All and None, Setup for the printer and the number of
// copies, and Print once at least one label is in. The print command sets the inputs, shows the
// dialog and reads the outputs after it closed: the result (99 for Print), LabelChecked and
// PrintDialog1.Copies. Each print makes a new dialog, so every print starts with all labels in
// and one copy.

#include "platform/PrintOffsets.h"
#include "print/Miniature.h"
#include "print/PrintSelection.h"

#include <QDialog>
#include <array>
#include <functional>

class PageModel;
class QLabel;
class QPrinter;
class QPushButton;
class QToolButton;

// The standard print dialog behind Setup: the printer, its properties and the number of copies;
// no printing to a file.
class TPrintDialog {
public:
    int Copies = 1;
    // The printer Setup works on; the program's current printer unless set.
    QPrinter *Printer = nullptr;
    // Shows the dialog on the printer; true when the user confirmed. The real Qt dialog unless a
    // test scripts its own.
    std::function<bool(QWidget *parent, QPrinter &printer)> exec;

    TPrintDialog();
    // Runs exec on the printer. On confirming, the chosen printer becomes the current
    // one and Copies the count chosen; the printer's own copy count goes back to 1, as the
    // program makes its copies as pages of the job (a driver repeating them as well would print
    // copies × copies). Cancelling changes nothing.
    bool Execute(QWidget *parent);
};

class TLabelPrintPrep : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrPrint = 99;
    static constexpr int mrCancel = 2;
    static constexpr int kHelpContext = 1002;
    static constexpr int kMaxLabels = Miniature::kMaxLabels;

    explicit TLabelPrintPrep(QWidget *parent = nullptr);
    ~TLabelPrintPrep() override;

    // ---- inputs, thousandths of an inch (set before the dialog shows) ----
    int LabelHeight = 0, LabelWidth = 0, NumberAcross = 0, NumberDown = 0;
    int TopMargin = 0, LeftMargin = 0, HorizontalPitch = 0, VerticalPitch = 0;
    int PageWidth = 0, PageHeight = 0;
    double HorizontalGutter = 0, VerticalGutter = 0;
    // Labels with nothing to print, index as LabelChecked: drawn lighter, so a person sees what
    // will come out. All false unless the print command says otherwise.
    std::array<bool, kMaxLabels> LabelEmpty{};
    // The page being printed, for the preview; without it there is no Preview button.
    const PageModel *Page = nullptr;
    // What the preview shows beside the page: the offsets the print will use (those of the
    // printer Setup chooses, once it chooses another), and whether the job goes to a PDF file
    // (the layout's paper) rather than to PrintDialog1's printer.
    PrintOffsets PreviewOffsets;
    bool PreviewAsPdf = false;

    // ---- outputs ----
    std::array<bool, kMaxLabels> LabelChecked;  // label n at n - 1; all true at creation
    TPrintDialog PrintDialog1;

    // ---- internal data, public for tests ----
    int ScreenPixelsPerInch = 96;
    Miniature::LabelRectTable LabelRects{};

    // Opens a help topic; ShowHelpTopic unless a test puts its own here.
    std::function<void(int context)> showHelpTopic;

    // ---- controls ----
    QWidget *PagePanel;
    QLabel *PageLabel;
    QWidget *PaintBox1;
    QWidget *PageBottomPanel;
    QToolButton *SelectAll;
    QToolButton *Selectnone;
    QWidget *Panel2;
    QPushButton *BitBtn1;  // Print
    QPushButton *BitBtn2;  // Setup
    QPushButton *BitBtn3;  // Cancel
    QPushButton *Helpbutton;
    QPushButton *PreviewButton;

    // ---- handlers ----
    void FormActivate();
    void DetermineRectangles();
    bool AnyChecked() const;
    void FormMouseDown(QPoint point);  // a press in paint-box coordinates
    void SelectAllClick();
    void SelectnoneClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void HelpbuttonClick();
    void PreviewButtonClick();

    // Sets the inputs from the page's current layout (the gutters as floating point) and which of
    // its labels are empty, and keeps the page for the preview.
    void takeInputsFromPage(const PageModel &page);
    // The inputs as the miniature's arithmetic takes them.
    Miniature::Sheet sheet() const;
    // Sizes the page panel for the page (and the dialog around it), as activation does; the
    // print command calls it before centring so the grown dialog is centred.
    void fitToPage();

    // How a label of the miniature is filled.
    static QColor labelColour(bool checked, bool empty);

    void reject() override;  // closing the window any other way: Cancel (2)

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class MiniaturePaintBox;
    void PaintBox1Paint(QPainter &painter);
    void repaintLabel(int index);
    int pageLabelHeight() const;
};

// The print command's use of the dialog (its print selection runner): create it over the
// request's parent, give it the page's layout (the gutters as floating point) and which labels
// are empty, the printer for Setup and the preview, centre it and show it modally. The answer
// holds the result (99 for Print, 2 otherwise), all 501 flags and the copy count.
PrintSelectionAnswer runLabelPrintPrep(const PrintSelectionRequest &request);
