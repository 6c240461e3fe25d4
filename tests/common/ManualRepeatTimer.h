#pragma once
// Auto-repeat timers that move only when a test advances the clock, so holding a button for
// 400 or 700 ms takes no real time and gives the same clicks on every run.

#include "platform/RepeatTimer.h"

#include <QList>
#include <memory>

class ManualClock {
public:
    class Timer : public RepeatTimer {
    public:
        explicit Timer(ManualClock &clock) : m_clock(clock) { m_clock.m_timers.append(this); }
        ~Timer() override { m_clock.m_timers.removeAll(this); }
        void start(int milliseconds) override { m_due = m_clock.m_now + milliseconds; }
        void stop() override { m_due = -1; }
        bool isActive() const override { return m_due >= 0; }

    private:
        friend class ManualClock;
        ManualClock &m_clock;
        long long m_due = -1;
    };

    // Every timer made while the clock lives comes from it.
    ManualClock() {
        setRepeatTimerFactoryForTesting([this] { return std::make_unique<Timer>(*this); });
    }
    ~ManualClock() { setRepeatTimerFactoryForTesting({}); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Moves time on, firing every timer that falls due on the way, in order.
    void advance(int milliseconds) {
        const long long end = m_now + milliseconds;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : m_timers)
                if (timer->m_due >= 0 && timer->m_due <= end && (!next || timer->m_due < next->m_due))
                    next = timer;
            if (!next)
                break;
            m_now = next->m_due;
            next->m_due = -1;
            if (next->onTimeout)
                next->onTimeout();
        }
        m_now = end;
    }

    bool anyActive() const {
        for (const Timer *timer : m_timers)
            if (timer->isActive())
                return true;
        return false;
    }

private:
    long long m_now = 0;
    QList<Timer *> m_timers;
};
