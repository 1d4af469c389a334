/*
 * Splits a millisecond count into hours, minutes, seconds and milliseconds, and builds whole
 * seconds or an "h:m:s" text from those parts.
 */
#include "platform/SDurationParts.h"

SDurationParts SDurationParts::FromMilliseconds(std::int64_t milliseconds)
{
    SDurationParts parts;
    // Zero or negative input returns the all-zero parts.
    if (milliseconds <= 0)
        return parts;
    // 3725250 ms gives 250 ms and 3725 s, which is 5 s, 2 min and 1 h.
    parts.m_milliseconds = static_cast<int>(milliseconds % 1000);
    const std::int64_t totalSeconds = milliseconds / 1000;
    parts.m_seconds = static_cast<int>(totalSeconds % 60);
    parts.m_minutes = static_cast<int>((totalSeconds / 60) % 60);
    parts.m_hours = totalSeconds / 3600;
    return parts;
}

std::int64_t SDurationParts::WholeSeconds() const { return (m_hours * 60 + m_minutes) * 60 + m_seconds; }

std::string SDurationParts::HoursMinutesSeconds() const
{
    return std::to_string(m_hours) + ":" + std::to_string(m_minutes) + ":" + std::to_string(m_seconds);
}
