#pragma once
// The one clock that pauses and auto-repeat read, in milliseconds on a monotonic scale, and the
// one-shot timers that run on it. Tests replace both to step time forward instead of waiting
// (tests/common/ManualClock.h).

#include <QtGlobal>
#include <functional>
#include <memory>

qint64 monotonicMs();

// Replaces the clock; an empty function brings back the real one.
void setClockForTesting(std::function<qint64()> clock);

// A one-shot timer; its owner restarts it from its own timeout for a repeating rhythm.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // Fires once, ms milliseconds from now; starting an active timer starts it again.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where timers come from: the event loop's unless a test put its own.
class ClockTimerSource {
public:
    virtual ~ClockTimerSource() = default;
    virtual std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTimeout) = 0;
};

// The timer calls onTimeout on the user-interface thread; destroying the timer stops it.
std::unique_ptr<ClockTimer> makeClockTimer(std::function<void()> onTimeout);
// nullptr brings back the event loop's timers. Timers made before the change keep their source.
void setClockTimersForTesting(ClockTimerSource *source);
