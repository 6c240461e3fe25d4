#pragma once
// Two auto-repeating arrow buttons, up above down, each half of the control's height. The
// control takes the keyboard focus (Tab) and then Up and Down act as the arrows.

#include <QWidget>

class TRptSpeedButton;

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);

    TRptSpeedButton *upButton() const { return m_up; }
    TRptSpeedButton *downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void placeArrows();
    TRptSpeedButton *m_up;
    TRptSpeedButton *m_down;
    QWidget *m_focusFrame;
};
