/*
 * Formats a snapshot's figures as status texts and estimates the remaining time. BatchFractionDone
 * combines the run counter with the current run's progress. HasRemainingEstimate and
 * RemainingMilliseconds build on that fraction, and RemainingText chooses among "-", "under 1 s"
 * and an h:m:s value.
 */
#include "platform/SRunProgressSnapshot.h"

#include "data/RoundDecimal.h"
#include "platform/SDurationParts.h"

#include <charconv>
#include <cmath>

namespace {

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A failed conversion yields "0" rather than a partial text.
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// "symbol : value ± sigma", seven decimals each.
std::string FractionText(const char* symbol, double value, double sigma)
{
    // Each value is rounded to seven decimals before it is printed at seven.
    return std::string(symbol) + " : " + Fixed(RoundDecimal(value, 7), 7) + " \u00B1 "
           + Fixed(RoundDecimal(sigma, 7), 7);
}

}  // namespace

std::string SRunProgressSnapshot::CounterText() const
{
    return std::to_string(m_run) + "/" + std::to_string(m_runCount);
}

// m_progress is in thousandths: 999 shows as 99.9.
std::string SRunProgressSnapshot::ProgressText() const { return "Progress: " + Fixed(m_progress * 0.1, 1) + "%"; }

std::string SRunProgressSnapshot::BackscatterText() const { return FractionText("n", m_eta, m_sigma); }

std::string SRunProgressSnapshot::TransmittedText() const
{
    return FractionText("T", m_transmitted, m_transmittedSigma);
}

std::string SRunProgressSnapshot::ElapsedText() const
{
    return "Elapsed Time: " + SDurationParts::FromMilliseconds(m_elapsedMs).HoursMinutesSeconds();
}

std::string SRunProgressSnapshot::RemainingText() const
{
    if (!HasRemainingEstimate())
        return "Time Remaining: -";
    const std::int64_t remaining = RemainingMilliseconds();
    // Requiring the batch to be unfinished lets a finished batch read 0:0:0 instead of "under 1
    // s".
    if (remaining < 1000 && BatchFractionDone() < 1.0)
        return "Time Remaining: under 1 s";
    return "Time Remaining: " + SDurationParts::FromMilliseconds(remaining).HoursMinutesSeconds();
}

std::string SRunProgressSnapshot::Line() const
{
    return CounterText() + "  " + ProgressText() + "  " + BackscatterText() + "  " + ElapsedText() + "  "
           + RemainingText();
}

double SRunProgressSnapshot::BatchFractionDone() const
{
    double done = m_progress / 1000.0;
    // Run 2 of 4 at progress 500 gives (0.5 + 1) / 4 = 0.375. An m_run of 0 counts no earlier
    // runs, and an m_runCount of 0 leaves the sum undivided.
    if (m_run != 0)
        done += m_run - 1;
    if (m_runCount != 0)
        done /= m_runCount;
    return done;
}

bool SRunProgressSnapshot::HasRemainingEstimate() const
{
    const double done = BatchFractionDone();
    if (done >= 1.0)
        return true;
    // WholeSeconds above 0 means at least 1000 ms have elapsed.
    return done > 0.0 && SDurationParts::FromMilliseconds(m_elapsedMs).WholeSeconds() > 0;
}

std::int64_t SRunProgressSnapshot::RemainingMilliseconds() const
{
    const double done = BatchFractionDone();
    if (!(done > 0.0) || done >= 1.0)
        return 0;
    // The time taken so far for each part done, for each part to come.
    const double remaining = static_cast<double>(m_elapsedMs) * (1.0 - done) / done;
    if (!(remaining > 0.0))
        return 0;
    // A tiny done fraction can make the quotient huge; the cap keeps the cast within the int64
    // range.
    if (remaining > 9.0e15)
        return static_cast<std::int64_t>(9.0e15);
    return static_cast<std::int64_t>(remaining);
}
