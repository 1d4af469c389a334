#pragma once

#include <chrono>
#include <cstdint>

// The clock every duration of a run is measured with: steady, never set back
// by the system, unaffected by midnight or a change of the wall-clock time.
class CMonotonicClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static TimePoint Now();

    // Whole milliseconds from 'from' to 'to'; 0 when 'to' lies before 'from'.
    static std::int64_t MillisecondsBetween(TimePoint from, TimePoint to);
};
