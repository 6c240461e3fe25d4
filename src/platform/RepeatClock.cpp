/*
 * Makes the real repeat clock: each timer is a single-shot QTimer on the event loop, and it calls
 * the callback it was made with. repeatClock() returns the test clock while one is set, and
 * otherwise a single real clock made on first use.
 */
#include "platform/RepeatClock.h"

#include <QTimer>

namespace {

class EventLoopTimer final : public RepeatTimer {
public:
    explicit EventLoopTimer(std::function<void()> onTimeout) {
        m_timer.setSingleShot(true);
        // Precise: the repeat rhythm is part of how the buttons feel (400 ms, then 100 ms).
        m_timer.setTimerType(Qt::PreciseTimer);
        // The lambda owns the moved callback, so the timer keeps no other copy of it.
        QObject::connect(&m_timer, &QTimer::timeout, [onTimeout = std::move(onTimeout)] { onTimeout(); });
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class EventLoopClock final : public RepeatClock {
public:
    std::unique_ptr<RepeatTimer> makeTimer(std::function<void()> onTimeout) override {
        return std::make_unique<EventLoopTimer>(std::move(onTimeout));
    }
};

// Not owned here: the test keeps its clock alive while it is set.
RepeatClock *g_testClock = nullptr;

}  // namespace

RepeatClock &repeatClock() {
    static EventLoopClock real;
    return g_testClock ? *g_testClock : real;
}

void setRepeatClockForTesting(RepeatClock *clock) {
    g_testClock = clock;
}
