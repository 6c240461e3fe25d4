#include "platform/SpeedButtons.h"

#include "platform/RepeatTimer.h"

#include <QMouseEvent>

TPSpeedButton::TPSpeedButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TRptSpeedButton::TRptSpeedButton(QWidget *parent) : TPSpeedButton(parent), m_timer(makeRepeatTimer()) {
    m_timer->onTimeout = [this] { repeatTick(); };
    // Qt's own auto-repeat stays off: its clock cannot be stepped by a test, and it does not
    // click once more on release after repeating.
    connect(this, &QAbstractButton::pressed, this, &TRptSpeedButton::startRepeat);
}

TRptSpeedButton::~TRptSpeedButton() = default;

void TRptSpeedButton::mouseReleaseEvent(QMouseEvent *event) {
    // Released anywhere, even away from the button (where Qt reports no release): the repeat
    // ends.
    if (event->button() == Qt::LeftButton)
        m_timer->stop();
    TPSpeedButton::mouseReleaseEvent(event);
}

void TRptSpeedButton::hideEvent(QHideEvent *event) {
    m_timer->stop();
    TPSpeedButton::hideEvent(event);
}

void TRptSpeedButton::startRepeat() {
    // Qt reports a press again when the held pointer comes back over the button; the repeat
    // that is running then keeps its pace.
    if (AutoRepeat && !m_timer->isActive())
        m_timer->start(InitialPause);
}

void TRptSpeedButton::repeatTick() {
    // isDown() is false while the pointer is held outside the button: the repeat waits, and
    // goes on when the pointer comes back while the button is still held.
    if (isDown() && isEnabled())
        emit clicked(false);
    m_timer->start(RepeatPause);
}
