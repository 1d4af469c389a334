#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

// The seeds that restarted the random numbers of a run point in this
// process, so that a seed from the clock repeats none of them: two run points
// with the same restarting seed walk the same electrons. One register serves
// the whole process (the session owns it and lends it to the worker of each
// run), so the batches run one after the other share it too. Safe to use
// from several threads.
class CUsedSeeds
{
public:
    // The clock seeds run from -1 down to this one.
    static constexpr std::int32_t LowestClockSeed = -90059;

    CUsedSeeds() = default;
    CUsedSeeds(const CUsedSeeds&) = delete;
    CUsedSeeds& operator=(const CUsedSeeds&) = delete;

    // Counts seed as used (a fixed seed that restarts its generator, given
    // as the seed of its stream).
    void Mark(std::int32_t seed);
    bool IsUsed(std::int32_t seed) const;

    // The seed of a run point that seeds from the clock at the time of day
    // secondsSinceMidnight, counted as used: minus the seconds (-1 at
    // midnight and for a time outside the clock seeds); where that is used,
    // the next free seed below it, from -1 again past LowestClockSeed, and
    // once every clock seed is used the free seeds below LowestClockSeed. A
    // used seed comes again only when every negative seed is used. Takes a
    // time logarithmic in the number of seeds used.
    std::int32_t TakeFromClock(int secondsSinceMidnight);

private:
    using Runs = std::map<std::int32_t, std::int32_t>;

    // The highest free seed from seed down to lowest, if any (the lock held).
    std::optional<std::int32_t> FreeAtOrBelow(std::int32_t seed, std::int32_t lowest) const;
    void MarkLocked(std::int32_t seed);

    mutable std::mutex m_mutex;
    // The used seeds as runs of consecutive values, each from its lowest (the
    // key) to its highest; runs neither overlap nor touch.
    Runs m_runs;
};
