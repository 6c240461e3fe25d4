#include "Clock.h"

#include <QElapsedTimer>

namespace {
std::function<qint64()> &testClock() {
    static std::function<qint64()> clock;
    return clock;
}
}  // namespace

qint64 monotonicMs() {
    if (testClock())
        return testClock()();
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
