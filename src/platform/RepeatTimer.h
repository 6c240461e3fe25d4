#pragma once
// The timers of auto-repeating buttons, made in this one place so tests can step through the
// pauses instead of waiting for them. Clock.h answers "what time is it"; a pause that must end
// in a click needs a timer that fires, which a clock alone cannot give.

#include <functional>
#include <memory>

// A one-shot timer: after start(ms) it calls onTimeout once, unless stopped or started again.
class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    std::function<void()> onTimeout;
};

// A timer on the user-interface thread's event loop, or the test's timer when one is set.
std::unique_ptr<RepeatTimer> makeRepeatTimer();

// Tests: every later makeRepeatTimer() comes from this factory; an empty one restores the
// real timers.
void setRepeatTimerFactoryForTesting(std::function<std::unique_ptr<RepeatTimer>()> factory);
