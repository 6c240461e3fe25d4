#pragma once
// The time source of auto-repeating buttons, read in this one place so tests can step time by
// hand instead of waiting for it. A button asks the clock for a one-shot timer and restarts it
// from its own timeout handler, which is all the repeat rhythm needs.

#include <functional>
#include <memory>

class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    // Fires once, ms milliseconds from now; starting an active timer starts it again.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class RepeatClock {
public:
    virtual ~RepeatClock() = default;
    // The timer calls onTimeout on the user-interface thread; destroying the timer stops it.
    virtual std::unique_ptr<RepeatTimer> makeTimer(std::function<void()> onTimeout) = 0;
};

// The clock in use: real time through the event loop unless a test set its own.
RepeatClock &repeatClock();
// nullptr puts the real clock back. Timers made before the change keep their clock.
void setRepeatClockForTesting(RepeatClock *clock);
