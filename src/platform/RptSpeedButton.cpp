#include "platform/RptSpeedButton.h"

#include "platform/Clock.h"

#include <QEvent>

TPSpeedButton::TPSpeedButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TRptSpeedButton::TRptSpeedButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    // The timer is asked for only now, so a test's clock set before the button exists is used.
    m_timer = makeClockTimer([this] { repeatDue(); });
    // Qt reports a drag off the held button as released and back onto it as pressed.
    connect(this, &QAbstractButton::pressed, this, &TRptSpeedButton::startRepeat);
    connect(this, &QAbstractButton::released, this, &TRptSpeedButton::stopRepeat);
}

TRptSpeedButton::~TRptSpeedButton() = default;

bool TRptSpeedButton::repeating() const {
    return m_timer->isActive();
}

void TRptSpeedButton::startRepeat() {
    if (AutoRepeat)
        m_timer->start(InitialPause);
}

void TRptSpeedButton::stopRepeat() {
    m_timer->stop();
}

void TRptSpeedButton::repeatDue() {
    if (!isDown())
        return;
    m_timer->start(RepeatPause);
    emit clicked(false);
}

void TRptSpeedButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeat();
    QToolButton::changeEvent(event);
}

void TRptSpeedButton::hideEvent(QHideEvent *event) {
    stopRepeat();
    QToolButton::hideEvent(event);
}
