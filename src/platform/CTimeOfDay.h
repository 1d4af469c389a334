#pragma once

// The local wall-clock time of day. Used only where the time of day itself
// matters (a time-based random seed); durations use CMonotonicClock.
class CTimeOfDay
{
public:
    // 3600 x hours + 60 x minutes + seconds of the local time now (0 to 86399).
    static int SecondsSinceMidnight();
};
