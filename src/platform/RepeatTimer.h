#pragma once
// The time source of auto-repeating buttons, read in this one place so tests can step through
// the pauses instead of waiting for them.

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
std::unique_ptr<RepeatTimer> MakeRepeatTimer();

// Tests: every later MakeRepeatTimer() comes from this factory; an empty one restores the
// real timers.
void setRepeatTimerFactoryForTesting(std::function<std::unique_ptr<RepeatTimer>()> factory);
