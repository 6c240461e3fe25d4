/*
 * Builds the fixed-size printer fine-tuning dialog and keeps four working offsets, in thousandths
 * of an inch, apart from the stored ones until Ok. The constructor lays out the four boxes, the
 * button row and the printer strip, then wires the spinners and buttons and calls FormCreate,
 * which loads the working values from printOffsetsFor for the named printer. Every arrow, Default
 * and Calibrate changes only the working values and then calls ShowValues, which is also run on
 * each Show and activation. Ok writes all four through setPrintOffsetsFor and closes with mrOk;
 * Cancel, Esc and closing the window store nothing. Calibrate stays disabled until setLabelGrid
 * supplies a grid of at least one column and one row.
 */
#include "print/Printft.h"

#include "platform/Contrast.h"
#include "platform/PrintOffsets.h"
#include "platform/Services.h"
#include "platform/SpinButton.h"
#include "print/AlignmentReadings.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Client width in pixels; the button panel, the printer strip and the strip's label and button are
// all laid out against it.
constexpr int kClientWidth = 480;
// The four boxes and the buttons keep their places; the strip below the buttons names the
// printer and offers calibration.
constexpr int kBoxesAndButtonsHeight = 347;
constexpr int kPrinterStripHeight = 36;
// 347 + 36 gives a fixed client height of 383 pixels.
constexpr int kClientHeight = kBoxesAndButtonsHeight + kPrinterStripHeight;
constexpr QSize kBoxSize(222, 135);
constexpr int kBoxInset = 3;  // one pixel of bevel and a border of two
// The explanation sits at the bottom of its box: its top is 135 - 3 - 61 = 71 pixels down.
constexpr int kExplanationHeight = 61;
// The caption starts just right of the spinner, which spans x 10 to 33 in its box.
constexpr int kCaptionLeft = 44;
constexpr int kCaptionTop = 35;
// Buttons are centred vertically in the panel: (53 - 33) / 2 places each one 10 pixels down.
constexpr int kButtonPanelHeight = 53;
constexpr QSize kButtonSize(89, 33);

// Fixed text and placement for one box. The array order is top margin, left margin, vertical
// spacing, horizontal spacing, and the constructor relies on that order to assign the named
// members.
struct BoxText {
    QPoint position;
    const char *title;
    const char *hint;
    const char *explanation;
};

// In the hints the line break stands where the original hint text has its "\r".
constexpr BoxText kBoxes[4] = {
    {{16, 9},
     "Top Margin nudge",
     "Click here to increase (down arrow) or decrease\n(up arrow) the Top Margin nudge",
     "Increase or decrease to adjust where vertical printing starts. "},
    {{243, 9},
     "Left Margin nudge",
     "Click here to increase (down arrow) or decrease\n(up arrow) the Left Margin nudge",
     "Increase or decrease to adjust where horizontal printing starts. "},
    {{15, 147},
     "Vertical Spacing",
     "Click here to increase (down arrow) or decrease\n(up arrow) the vertical spacing between labels",
     "Increase or decrease to adjust vertical spacing between labels.( You may need to adjust this if "
     "printing "
     "\"creeps\" between the top and bottom labels.)"},
    {{243, 147},
     "Horizontal Spacing",
     "Click here to increase (down arrow) or decrease\n(up arrow) the horizontal spacing between labels",
     "Increase or decrease to adjust horizontal spacing between labels "},
};

// Down arrow: one thousandth more, up to 500. A value beyond -500 still moves up toward it.
void increase(int &value) {
    if (value < TPrintFineTune::kLimit)
        ++value;
}
// Up arrow: one thousandth less, down to -500. A value beyond 500 still moves down toward it.
void decrease(int &value) {
    if (value > -TPrintFineTune::kLimit)
        --value;
}

// Creates a standard-size button in the panel at the given left edge, with the hint as its
// tooltip; the caller names it and connects it.
QPushButton *button(QWidget *parent, const QString &caption, const QString &hint, int left) {
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setGeometry(QRect(QPoint(left, (kButtonPanelHeight - kButtonSize.height()) / 2), kButtonSize));
    return b;
}

}  // namespace

// The flags give a title bar without the minimize, maximize and close hints.
TPrintFineTune::TPrintFineTune(QWidget *parent, const QString &printerName)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_printerName(printerName) {
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidth, kClientHeight);
    // Both hooks start on the real help and readings dialog; HelpbuttonClick and
    // CalibrateButtonClick check that each hook is non-empty before calling it, so either can be
    // replaced or cleared after construction.
    showHelpTopic = [](int context) { ShowHelpTopic(context); };
    askReadings = [](QWidget *parent) { return runAlignmentReadingsDialog(parent); };

    // Each widget is collected by index during the loop and assigned to its named member
    // afterwards, so index i must match kBoxes[i].
    QLabel *captions[4];
    TSpinButton *spinners[4];
    for (int i = 0; i < 4; ++i) {
        auto *box = new QFrame(this);
        box->setFrameStyle(QFrame::Panel | QFrame::Raised);
        box->setGeometry(QRect(kBoxes[i].position, kBoxSize));
        Boxes[i] = box;
        // Width inside the bevel and border: 222 - 2 * 3 = 216 pixels.
        const int inner = kBoxSize.width() - 2 * kBoxInset;

        auto *title = new QLabel(QString::fromLatin1(kBoxes[i].title), box);
        title->setAlignment(Qt::AlignCenter);
        // Auto-fill is required, or the label would not paint the background colour from the
        // palette set on the next line.
        title->setAutoFillBackground(true);
        title->setPalette(Contrast::highlightBar(title->palette()));
        // The title spans the full inner width at its own preferred height, just inside the bevel.
        title->setGeometry(kBoxInset, kBoxInset, inner, title->sizeHint().height());

        spinners[i] = new TSpinButton(box);
        spinners[i]->setGeometry(10, 30, 23, 39);
        spinners[i]->setToolTip(QString::fromLatin1(kBoxes[i].hint));
        // Screen readers announce the spinner by its box title, because a spin button has no text
        // of its own.
        spinners[i]->setAccessibleName(QString::fromLatin1(kBoxes[i].title));

        captions[i] = new QLabel(box);
        QFont captionFont(QStringLiteral("Arial"), 12);
        captionFont.setBold(true);
        captions[i]->setFont(captionFont);
        // The value is drawn in the palette's window text, as every other caption: a fixed black
        // vanished on a dark desktop.
        // Room to the box's right edge, and two lines for a hand-edited value too long for one
        // (the second reaches a pixel into the explanation's top margin, where it has no ink).
        const QFontMetrics metrics(captionFont);
        // Width is 222 - 3 - 44 = 175 pixels. Measuring "8 8" wrapped into a one-pixel-wide
        // rectangle forces a break at the space, so the height is exactly two lines of the bold
        // 12-point font.
        captions[i]->setGeometry(
            kCaptionLeft, kCaptionTop, kBoxSize.width() - kBoxInset - kCaptionLeft,
            metrics.boundingRect(QRect(0, 0, 1, 1000), Qt::TextWordWrap, QStringLiteral("8 8")).height());
        captions[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        captions[i]->setWordWrap(true);

        auto *explanation = new QLabel(QString::fromLatin1(kBoxes[i].explanation), box);
        explanation->setWordWrap(true);
        explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Pinned to the bottom of the box at y 71, so long explanations wrap within 61 pixels and
        // never push into the caption.
        explanation->setGeometry(kBoxInset, kBoxSize.height() - kBoxInset - kExplanationHeight, inner,
                                 kExplanationHeight);
    }
    // The named members follow the kBoxes order: 0 top margin, 1 left margin, 2 vertical spacing,
    // 3 horizontal spacing.
    lTopMarginNudge = captions[0];
    LLeftMarginNudge = captions[1];
    LVerticalSpacing = captions[2];
    LHorizontalSpacing = captions[3];
    TopMarginSpinner = spinners[0];
    LeftMarginSpinner = spinners[1];
    VerticalSpacingSpinner = spinners[2];
    HorizontalSpacingSpinner = spinners[3];
    // Object names equal the member names, so a lookup by name finds the same widgets the members
    // point to.
    lTopMarginNudge->setObjectName(QStringLiteral("lTopMarginNudge"));
    LLeftMarginNudge->setObjectName(QStringLiteral("LLeftMarginNudge"));
    LVerticalSpacing->setObjectName(QStringLiteral("LVerticalSpacing"));
    LHorizontalSpacing->setObjectName(QStringLiteral("LHorizontalSpacing"));
    TopMarginSpinner->setObjectName(QStringLiteral("TopMarginSpinner"));
    LeftMarginSpinner->setObjectName(QStringLiteral("LeftMarginSpinner"));
    VerticalSpacingSpinner->setObjectName(QStringLiteral("VerticalSpacingSpinner"));
    HorizontalSpacingSpinner->setObjectName(QStringLiteral("HorizontalSpacingSpinner"));

    auto *buttonPanel = new QWidget(this);
    // The panel's bottom edge meets the printer strip: it starts at 347 - 53 = 294.
    buttonPanel->setGeometry(0, kBoxesAndButtonsHeight - kButtonPanelHeight, kClientWidth,
                             kButtonPanelHeight);
    // Lefts of 16, 112 and 208 leave a 7-pixel gap between the 89-pixel buttons.
    OKButton = button(buttonPanel, QStringLiteral("Ok"), QStringLiteral("Click to save changes"), 16);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter presses Ok unless another button takes the default.
    OKButton->setDefault(true);
    Cancelbutton =
        button(buttonPanel, QStringLiteral("Cancel"), QStringLiteral("Click to cancel changes"), 112);
    Cancelbutton->setObjectName(QStringLiteral("Cancelbutton"));
    DefaultButton = button(buttonPanel, QStringLiteral("Default"),
                           QStringLiteral("Click to revert to defaults (no adjustments)"), 208);
    DefaultButton->setObjectName(QStringLiteral("DefaultButton"));
    // Left = 243 + 222 - 89 = 376, so Help's right edge lines up with the right boxes at 465.
    Helpbutton = button(buttonPanel, QStringLiteral("Help"), QString(),
                        kBoxes[3].position.x() + kBoxSize.width() - kButtonSize.width());
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));

    auto *strip = new QFrame(this);
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    strip->setGeometry(0, kBoxesAndButtonsHeight, kClientWidth, kPrinterStripHeight);
    PrinterLine = new QLabel(strip);
    PrinterLine->setObjectName(QStringLiteral("PrinterLine"));
    // An empty printer name means the values stored are the shared fallback, so the label says so
    // rather than showing a blank name.
    PrinterLine->setText(m_printerName.isEmpty()
                             ? QStringLiteral("Adjusting: every printer without adjustments of its own")
                             : QStringLiteral("Adjusting printer: %1").arg(m_printerName));
    PrinterLine->setToolTip(QStringLiteral("Each printer keeps its own adjustments"));
    CalibrateButton = new QPushButton(QStringLiteral("Calibrate from &Sheet..."), strip);
    CalibrateButton->setObjectName(QStringLiteral("CalibrateButton"));
    CalibrateButton->setToolTip(
        QStringLiteral("Enter the readings of a printed alignment sheet to set all four adjustments"));
    // Without this, focusing Calibrate would make it the Enter button and take Enter away from Ok.
    CalibrateButton->setAutoDefault(false);
    // At least 150 pixels, wider if the caption needs more. With 150 the button sits at x 480 - 16
    // - 150 = 314, 4 pixels down and 28 high.
    const int calibrateWidth = std::max(150, CalibrateButton->sizeHint().width());
    const int calibrateHeight = kPrinterStripHeight - 8;
    CalibrateButton->setGeometry(kClientWidth - 16 - calibrateWidth, 4, calibrateWidth, calibrateHeight);
    // The label gets what is left, less a 24-pixel gap: 480 - 16 - 150 - 24 = 290 pixels at the
    // minimum width.
    PrinterLine->setGeometry(16, 0, kClientWidth - 16 - calibrateWidth - 24, kPrinterStripHeight);
    // Stays disabled until setLabelGrid reports a usable grid; calibration divides by the column
    // and row counts.
    CalibrateButton->setEnabled(false);

    // Down arrows are wired to the increase handlers and up arrows to the decrease handlers.
    connect(TopMarginSpinner, &TSpinButton::DownClick, this, &TPrintFineTune::TopMarginSpinnerDownClick);
    connect(TopMarginSpinner, &TSpinButton::UpClick, this, &TPrintFineTune::TopMarginSpinnerUpClick);
    connect(LeftMarginSpinner, &TSpinButton::DownClick, this, &TPrintFineTune::LeftMarginSpinnerDownClick);
    connect(LeftMarginSpinner, &TSpinButton::UpClick, this, &TPrintFineTune::LeftMarginSpinnerUpClick);
    connect(VerticalSpacingSpinner, &TSpinButton::DownClick, this,
            &TPrintFineTune::VerticalSpacingSpinnerDownClick);
    connect(VerticalSpacingSpinner, &TSpinButton::UpClick, this,
            &TPrintFineTune::VerticalSpacingSpinnerUpClick);
    connect(HorizontalSpacingSpinner, &TSpinButton::DownClick, this,
            &TPrintFineTune::HorizontalSpacingSpinnerDownClick);
    connect(HorizontalSpacingSpinner, &TSpinButton::UpClick, this,
            &TPrintFineTune::HorizontalSpacingSpinnerUpClick);
    connect(OKButton, &QPushButton::clicked, this, &TPrintFineTune::OKButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TPrintFineTune::CancelbuttonClick);
    connect(DefaultButton, &QPushButton::clicked, this, &TPrintFineTune::DefaultButtonClick);
    connect(Helpbutton, &QPushButton::clicked, this, &TPrintFineTune::HelpbuttonClick);
    connect(CalibrateButton, &QPushButton::clicked, this, &TPrintFineTune::CalibrateButtonClick);

    // Only loads the working values; the captions are filled when the dialog is shown or
    // activated.
    FormCreate();
    TopMarginSpinner->setFocus();
}

// Examples: 0 gives "None", 12 gives "Increase by 12/1000\"", -3 gives "Decrease by 3/1000\"". A
// value outside -500..500 is worded the same way with its full magnitude.
QString TPrintFineTune::NudgeCaption(int value) {
    if (value == 0)
        return QStringLiteral("None");
    // 64 bits: the magnitude of the most negative int does not fit an int.
    const qint64 v = value;
    const QString amount = QString::number(v < 0 ? -v : v) + QStringLiteral("/1000\"");
    return (v < 0 ? QStringLiteral("Decrease by ") : QStringLiteral("Increase by ")) + amount;
}

void TPrintFineTune::FormCreate() {
    // Reads the stored offsets for this printer; with an empty name these are the offsets shared
    // by printers without their own.
    const PrintOffsets current = printOffsetsFor(m_printerName);
    WorkingTopMarginNudge = current.TopMarginNudge;
    WorkingLeftMarginNudge = current.LeftMarginNudge;
    WorkingVerticalSpacing = current.VerticalSpacing;
    WorkingHorizontalSpacing = current.HorizontalSpacing;
}

// Stores the grid for CalibrateButtonClick, which checks it again. A zero or negative count in
// either direction disables the button.
void TPrintFineTune::setLabelGrid(int numberAcross, int numberDown) {
    m_numberAcross = numberAcross;
    m_numberDown = numberDown;
    CalibrateButton->setEnabled(numberAcross >= 1 && numberDown >= 1);
}

void TPrintFineTune::FormActivate() {
    ShowValues();
}

// Redrawing on every activation is harmless, because the captions come from the working values and
// not from storage, so edits made before switching away are kept.
bool TPrintFineTune::event(QEvent *event) {
    // Activation, and the first show for platforms that do not activate.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate();
    return QDialog::event(event);
}

// Rewrites all four captions from the working values; every handler that changes a value calls it
// afterwards.
void TPrintFineTune::ShowValues() {
    lTopMarginNudge->setText(NudgeCaption(WorkingTopMarginNudge));
    LLeftMarginNudge->setText(NudgeCaption(WorkingLeftMarginNudge));
    LVerticalSpacing->setText(NudgeCaption(WorkingVerticalSpacing));
    LHorizontalSpacing->setText(NudgeCaption(WorkingHorizontalSpacing));
}

// Each arrow handler steps one working value by one thousandth within the limits of increase or
// decrease, then refreshes the captions.
void TPrintFineTune::TopMarginSpinnerDownClick() {
    increase(WorkingTopMarginNudge);
    ShowValues();
}
void TPrintFineTune::TopMarginSpinnerUpClick() {
    decrease(WorkingTopMarginNudge);
    ShowValues();
}
void TPrintFineTune::LeftMarginSpinnerDownClick() {
    increase(WorkingLeftMarginNudge);
    ShowValues();
}
void TPrintFineTune::LeftMarginSpinnerUpClick() {
    decrease(WorkingLeftMarginNudge);
    ShowValues();
}
void TPrintFineTune::VerticalSpacingSpinnerDownClick() {
    increase(WorkingVerticalSpacing);
    ShowValues();
}
void TPrintFineTune::VerticalSpacingSpinnerUpClick() {
    decrease(WorkingVerticalSpacing);
    ShowValues();
}
void TPrintFineTune::HorizontalSpacingSpinnerDownClick() {
    increase(WorkingHorizontalSpacing);
    ShowValues();
}
void TPrintFineTune::HorizontalSpacingSpinnerUpClick() {
    decrease(WorkingHorizontalSpacing);
    ShowValues();
}

// The only path that stores anything: all four working values go to this printer's offsets before
// the dialog closes with 1.
void TPrintFineTune::OKButtonClick() {
    setPrintOffsetsFor(m_printerName, PrintOffsets{WorkingTopMarginNudge, WorkingLeftMarginNudge,
                                                   WorkingVerticalSpacing, WorkingHorizontalSpacing});
    done(mrOk);
}

void TPrintFineTune::CancelbuttonClick() {
    done(mrCancel);
}

// Overridden so that Esc and closing the window end with 2, like Cancel, instead of QDialog's
// default rejected code of 0.
void TPrintFineTune::reject() {
    done(mrCancel);
}

// Zeros only the working copies; nothing is stored unless Ok follows.
void TPrintFineTune::DefaultButtonClick() {
    WorkingTopMarginNudge = 0;
    WorkingLeftMarginNudge = 0;
    WorkingVerticalSpacing = 0;
    WorkingHorizontalSpacing = 0;
    ShowValues();
}

void TPrintFineTune::HelpbuttonClick() {
    if (showHelpTopic)
        showHelpTopic(kHelpContext);
}

// Returns silently if the grid is unusable, the readings hook is empty, or the readings dialog was
// cancelled; in each case the working values are unchanged.
void TPrintFineTune::CalibrateButtonClick() {
    if (m_numberAcross < 1 || m_numberDown < 1 || !askReadings)
        return;
    const std::optional<AlignmentReadings> readings = askReadings(this);
    if (!readings)
        return;
    // The sheet was printed with the values shown here; the readings say what is still off.
    const PrintOffsets shown{WorkingTopMarginNudge, WorkingLeftMarginNudge, WorkingVerticalSpacing,
                             WorkingHorizontalSpacing};
    // Corrects the values currently shown, using the grid counts; kLimit caps each result at 500
    // either way and sets result.clamped when it had to.
    const CalibrationResult result =
        calibrateFromReadings(shown, *readings, m_numberAcross, m_numberDown, kLimit);
    WorkingTopMarginNudge = result.offsets.TopMarginNudge;
    WorkingLeftMarginNudge = result.offsets.LeftMarginNudge;
    WorkingVerticalSpacing = result.offsets.VerticalSpacing;
    WorkingHorizontalSpacing = result.offsets.HorizontalSpacing;
    ShowValues();
    // The clamped values are already in place and shown; the message only explains why they stop
    // at the limit.
    if (result.clamped)
        ShowInformation(
            QStringLiteral("The readings call for more than half an inch: the adjustments stop at "
                           "half an inch. Check that the sheet lay on the labels edge to edge."));
}
