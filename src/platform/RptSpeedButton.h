#pragma once
// A flat button that clicks once when released over it and, while held down with the pointer
// over it, clicks again after InitialPause and then every RepeatPause. Dragged off, it pops up
// and stops; dragged back while still held, it goes down and starts over with InitialPause. The
// rhythm is timed by the clock seam (Clock.h), so tests step it by hand. Every click,
// repeated or not, is the clicked() signal.

#include <QToolButton>
#include <memory>

class ClockTimer;

// A flat picture button of a tool bar that takes no keyboard focus.
class TPSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TPSpeedButton(QWidget *parent = nullptr);
};

class TRptSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TRptSpeedButton(QWidget *parent = nullptr);
    ~TRptSpeedButton() override;

    bool AutoRepeat = true;
    int InitialPause = 400;  // ms from the press to the first repeated click
    int RepeatPause = 100;   // ms between repeated clicks

    // Whether a repeated click is due: held down with the pointer over the button.
    bool repeating() const;

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startRepeat();
    void stopRepeat();
    void repeatDue();
    std::unique_ptr<ClockTimer> m_timer;
};
