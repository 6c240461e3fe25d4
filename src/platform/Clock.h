#pragma once
// The one clock that pauses and auto-repeat read, in milliseconds on a monotonic scale. Tests
// replace it to step time forward instead of waiting.

#include <QtGlobal>
#include <functional>

qint64 monotonicMs();

// Replaces the clock; an empty function brings back the real one.
void setClockForTesting(std::function<qint64()> clock);
