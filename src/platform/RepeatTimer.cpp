/*
 * Makes repeat timers: a single-shot QTimer that calls the public onTimeout, unless a test set a
 * factory, which then makes every timer.
 */
#include "platform/RepeatTimer.h"

#include <QTimer>

namespace {

class EventLoopTimer : public RepeatTimer {
public:
    EventLoopTimer() {
        m_timer.setSingleShot(true);
        // onTimeout is read when the timer fires, so it can be set or replaced after construction;
        // an empty one does nothing.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTimeout)
                onTimeout();
        });
    }
    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Kept as a function-local static, so it exists before any other static code calls
// makeRepeatTimer.
std::function<std::unique_ptr<RepeatTimer>()> &testFactory() {
    static std::function<std::unique_ptr<RepeatTimer>()> factory;
    return factory;
}

}  // namespace

std::unique_ptr<RepeatTimer> makeRepeatTimer() {
    if (testFactory())
        return testFactory()();
    return std::make_unique<EventLoopTimer>();
}

void setRepeatTimerFactoryForTesting(std::function<std::unique_ptr<RepeatTimer>()> factory) {
    testFactory() = std::move(factory);
}
