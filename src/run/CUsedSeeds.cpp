/*
 * Keeps the seeds used in this process as a map of runs of consecutive values, keyed by each run's
 * lowest value and holding its highest, with no two runs overlapping or touching. Mark and IsUsed
 * take the mutex, then work through FindRun. TakeDrawn draws a candidate, finds a free seed with
 * FreeAtOrBelow and records it with MarkLocked, all under one lock. FreeAtOrBelow and MarkLocked
 * expect the caller to hold the lock already.
 */
#include "run/CUsedSeeds.h"

#include <limits>

namespace {

// The run of used seeds (CUsedSeeds::m_runs) holding seed, or end.
template <typename Runs>
auto FindRun(Runs& runs, std::int32_t seed) -> decltype(runs.begin())
{
    // This is the first run whose lowest value is above seed, so the run before it is the only one
    // that can hold seed.
    auto run = runs.upper_bound(seed);
    if (run == runs.begin())
        return runs.end();
    --run;
    return run->second >= seed ? run : runs.end();
}

}  // namespace

void CUsedSeeds::Mark(std::int32_t seed)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    MarkLocked(seed);
}

bool CUsedSeeds::IsUsed(std::int32_t seed) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return FindRun(m_runs, seed) != m_runs.end();
}

std::int32_t CUsedSeeds::TakeDrawn(std::uint64_t random)
{
    const auto count = static_cast<std::uint64_t>(-static_cast<std::int64_t>(LowestDrawnSeed));
    // A remainder of 0 gives -1, and count - 1 gives LowestDrawnSeed.
    const auto drawn = static_cast<std::int32_t>(-1 - static_cast<std::int64_t>(random % count));
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<std::int32_t> seed = FreeAtOrBelow(drawn, LowestDrawnSeed);
    if (!seed)
        seed = FreeAtOrBelow(-1, LowestDrawnSeed);
    // This is reached only when every drawn seed is used; the drawn seed is then returned
    // unmarked.
    if (!seed)
        return drawn;
    MarkLocked(*seed);
    return *seed;
}

std::optional<std::int32_t> CUsedSeeds::FreeAtOrBelow(std::int32_t seed, std::int32_t lowest) const
{
    if (seed < lowest)
        return std::nullopt;
    const auto run = FindRun(m_runs, seed);
    if (run == m_runs.end())
        return seed;
    // Runs do not touch: the value below a run is free.
    if (run->first <= lowest)
        return std::nullopt;
    // For example, with runs -5..-3 and a seed of -4, this gives -6.
    return run->first - 1;
}

void CUsedSeeds::MarkLocked(std::int32_t seed)
{
    if (FindRun(m_runs, seed) != m_runs.end())
        return;
    std::int32_t highest = seed;
    if (seed < std::numeric_limits<std::int32_t>::max()) {
        const auto above = m_runs.find(seed + 1);
        if (above != m_runs.end()) {
            highest = above->second;
            m_runs.erase(above);
        }
    }
    // Merging with the run at seed + 1 and the one ending at seed - 1 keeps runs from touching.
    // For example, with runs -10..-8 and -6..-4, marking -7 joins them into -10..-4. The limit
    // checks keep seed ± 1 from overflowing.
    const auto below = seed > std::numeric_limits<std::int32_t>::min() ? FindRun(m_runs, seed - 1) : m_runs.end();
    if (below != m_runs.end())
        below->second = highest;
    else
        m_runs.emplace(seed, highest);
}
