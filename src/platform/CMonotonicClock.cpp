#include "platform/CMonotonicClock.h"

CMonotonicClock::TimePoint CMonotonicClock::Now() { return std::chrono::steady_clock::now(); }

std::int64_t CMonotonicClock::MillisecondsBetween(TimePoint from, TimePoint to)
{
    if (to <= from)
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}
