#pragma once

#include <cstdint>
#include <string>

// A duration split into hours, minutes, seconds and milliseconds. Whole days
// stay in the hours figure, so a run of 26 hours reads 26:0:0.
struct SDurationParts {
    std::int64_t m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_milliseconds = 0;

    // A negative duration gives all zeros.
    static SDurationParts FromMilliseconds(std::int64_t milliseconds);

    // (hours x 60 + minutes) x 60 + seconds; the milliseconds are dropped.
    std::int64_t WholeSeconds() const;

    // "h:m:s", each a decimal integer without leading zeros (0:3:7).
    std::string HoursMinutesSeconds() const;
};
