#pragma once
// The printer fine-tuning dialog: four boxes, each a spin button and a caption for one of the
// four print offsets (thousandths of an inch). The arrows change working copies only; Ok stores
// them in the global offsets, which the command then writes to the preferences file.
//
// The down arrow increases and the up arrow decreases (down the page, and further right, as on
// paper). A step never leaves -500..500 from inside it; a value beyond it (only a hand-edited
// preferences file gives one) steps only toward it.

#include <QDialog>
#include <functional>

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

    explicit TPrintFineTune(QWidget *parent = nullptr);

    // The caption for a value: "None", "Increase by 12/1000\"", "Decrease by 3/1000\"". Values
    // beyond the range read by the same rule, so the caption says what printing will use.
    static QString NudgeCaption(int value);

    int WorkingTopMarginNudge = 0;
    int WorkingLeftMarginNudge = 0;
    int WorkingVerticalSpacing = 0;
    int WorkingHorizontalSpacing = 0;

    // Opens a help topic; ShowHelpTopic unless a test puts its own here.
    std::function<void(int context)> showHelpTopic;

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

    void reject() override;  // Esc and closing the window: Cancel (2)

protected:
    bool event(QEvent *event) override;
};
