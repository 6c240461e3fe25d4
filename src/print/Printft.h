#pragma once
// The printer fine-tuning dialog: four boxes, each a spin button and a caption for one of the
// four print offsets (thousandths of an inch). The arrows change working copies only; Ok stores
// them in the global offsets, which the command then writes to the preferences file.
//
// The down arrow increases and the up arrow decreases (down the page, and further right, as on
// paper). A step never leaves -500..500 from inside it; a value beyond it (only a hand-edited
// preferences file gives one) steps only toward it.
//
// The dialog adjusts one printer (a line below the buttons names it): it opens on that
// printer's adjustments and Ok stores them as that printer's own. Without a printer name it
// adjusts those of every printer without its own. Calibrate from Sheet asks for the four
// readings of a printed alignment sheet and puts the adjustments they give into the working
// values (sheet/Calibration.h).

#include "sheet/Calibration.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TSpinButton;

class TPrintFineTune : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int kHelpContext = 1003;
    static constexpr int kLimit = 500;

    explicit TPrintFineTune(QWidget *parent = nullptr, const QString &printerName = QString());

    // The printer adjusted; empty for every printer without adjustments of its own.
    const QString &printerName() const { return m_printerName; }
    // The page's columns and rows, which calibrating divides by; Calibrate from Sheet is
    // offered only when both are at least 1.
    void setLabelGrid(int numberAcross, int numberDown);

    // The caption for a value: "None", "Increase by 12/1000\"", "Decrease by 3/1000\"". Values
    // beyond the range read by the same rule, so the caption says what printing will use.
    static QString NudgeCaption(int value);

    int WorkingTopMarginNudge = 0;
    int WorkingLeftMarginNudge = 0;
    int WorkingVerticalSpacing = 0;
    int WorkingHorizontalSpacing = 0;

    // Opens a help topic; ShowHelpTopic unless a test puts its own here.
    std::function<void(int context)> showHelpTopic;
    // Asks for the four readings; nothing when the person cancels. The readings dialog unless a
    // test puts its own here.
    std::function<std::optional<AlignmentReadings>(QWidget *parent)> askReadings;

    QLabel *lTopMarginNudge;
    QLabel *LLeftMarginNudge;
    QLabel *LVerticalSpacing;
    QLabel *LHorizontalSpacing;
    TSpinButton *TopMarginSpinner;
    TSpinButton *LeftMarginSpinner;
    TSpinButton *VerticalSpacingSpinner;
    TSpinButton *HorizontalSpacingSpinner;
    QWidget *Boxes[4];  // top left, top right, bottom left, bottom right
    QPushButton *OKButton;
    QPushButton *Cancelbutton;
    QPushButton *DefaultButton;
    QPushButton *Helpbutton;
    QLabel *PrinterLine;
    QPushButton *CalibrateButton;

    void FormCreate();
    void FormActivate();
    void ShowValues();
    void TopMarginSpinnerDownClick();
    void TopMarginSpinnerUpClick();
    void LeftMarginSpinnerDownClick();
    void LeftMarginSpinnerUpClick();
    void VerticalSpacingSpinnerDownClick();
    void VerticalSpacingSpinnerUpClick();
    void HorizontalSpacingSpinnerDownClick();
    void HorizontalSpacingSpinnerUpClick();
    void OKButtonClick();
    void CancelbuttonClick();
    void DefaultButtonClick();
    void HelpbuttonClick();
    void CalibrateButtonClick();

    void reject() override;  // Esc and closing the window: Cancel (2)

protected:
    bool event(QEvent *event) override;

private:
    QString m_printerName;
    int m_numberAcross = 0;
    int m_numberDown = 0;
};
