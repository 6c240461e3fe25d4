/*
 * Gives the program its millisecond clock and its one-shot timers, and both check a test hook on
 * every call. A non-empty test clock function or a non-null timer source takes over. Otherwise
 * time is read from an elapsed timer, and timers are single-shot QTimers on the event loop.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
std::function<qint64()> &testClock() {
    static std::function<qint64()> clock;
    return clock;
}
}  // namespace

qint64 monotonicMs() {
    if (testClock())
        return testClock()();
    // The timer starts on the first real read, so real times count from that moment rather than
    // from program start.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void setClockForTesting(std::function<qint64()> clock) {
    testClock() = std::move(clock);
}

namespace {

class EventLoopTimer final : public ClockTimer {
public:
    explicit EventLoopTimer(std::function<void()> onTimeout) {
        m_timer.setSingleShot(true);
        // Precise: the repeat rhythm is part of how a button feels (400 ms, then 100 ms).
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [onTimeout = std::move(onTimeout)] { onTimeout(); });
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

ClockTimerSource *g_testTimers = nullptr;

}  // namespace

std::unique_ptr<ClockTimer> makeClockTimer(std::function<void()> onTimeout) {
    if (g_testTimers)
        return g_testTimers->makeTimer(std::move(onTimeout));
    return std::make_unique<EventLoopTimer>(std::move(onTimeout));
}

void setClockTimersForTesting(ClockTimerSource *source) {
    g_testTimers = source;
}
