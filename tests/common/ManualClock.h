#pragma once
// The clock seam with time that moves only when a test says so: monotonicMs() reads it, and
// advance() runs every timer that falls due on the way, in time order, each at its own moment,
// so a handler that restarts its timer is due again counted from when it fired.

#include "platform/Clock.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

class ManualClock final : public ClockTimerSource {
public:
    ManualClock() {
        setClockForTesting([this] { return m_now; });
        setClockTimersForTesting(this);
    }
    ~ManualClock() override {
        setClockTimersForTesting(nullptr);
        setClockForTesting({});
        for (Timer *timer : m_timers)
            timer->m_clock = nullptr;
    }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    qint64 now() const { return m_now; }

    void advance(qint64 ms) {
        const qint64 end = m_now + ms;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : m_timers) {
                if (timer->m_active && timer->m_due <= end && (!next || timer->m_due < next->m_due))
                    next = timer;
            }
            if (!next)
                break;
            m_now = next->m_due;
            next->m_active = false;
            next->m_onTimeout();
        }
        m_now = end;
    }

    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTimeout) override {
        auto timer = std::make_unique<Timer>(this, std::move(onTimeout));
        m_timers.push_back(timer.get());
        return timer;
    }

private:
    class Timer final : public ClockTimer {
    public:
        Timer(ManualClock *clock, std::function<void()> onTimeout)
            : m_clock(clock), m_onTimeout(std::move(onTimeout)) {}
        ~Timer() override {
            if (m_clock)
                std::erase(m_clock->m_timers, this);
        }
        void start(int ms) override {
            m_active = true;
            m_due = (m_clock ? m_clock->m_now : 0) + ms;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        ManualClock *m_clock;
        std::function<void()> m_onTimeout;
        bool m_active = false;
        qint64 m_due = 0;
    };

    qint64 m_now = 0;
    std::vector<Timer *> m_timers;
};
