#pragma once
// Flat picture buttons of a tool bar that take no keyboard focus: a plain one and one that
// repeats its click while held down.

#include <QToolButton>
#include <memory>

class RepeatTimer;

class TPSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TPSpeedButton(QWidget *parent = nullptr);
};

// Pressing starts a pause of InitialPause ms; when it ends, and every RepeatPause ms after,
// the button clicks for as long as it stays held down with the pointer over it. Releasing
// over the button clicks once more, as any button does, and ends the repeat.
class TRptSpeedButton : public TPSpeedButton {
    Q_OBJECT
public:
    explicit TRptSpeedButton(QWidget *parent = nullptr);
    ~TRptSpeedButton() override;

    bool AutoRepeat = true;
    int InitialPause = 400;
    int RepeatPause = 100;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startRepeat();
    void repeatTick();
    std::unique_ptr<RepeatTimer> m_timer;
};
