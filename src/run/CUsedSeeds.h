#pragma once

#include "options/DerivedValueConsistency.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

// The seeds that restarted the random numbers of a run point in this
// process, so that a drawn seed repeats none of them: two run points with
// the same restarting seed walk the same electrons. One register serves the
// whole process (the session owns it and lends it to the worker of each
// run), so the batches run one after the other share it too. Safe to use
// from several threads.
class CUsedSeeds
{
public:
    // The drawn seeds run from -1 down to this one: each restarts every
    // generator into a stream of its own.
    static constexpr std::int32_t LowestDrawnSeed = LowestSeedOfItsOwnStream;

    CUsedSeeds() = default;
    CUsedSeeds(const CUsedSeeds&) = delete;
    CUsedSeeds& operator=(const CUsedSeeds&) = delete;

    // Counts seed as used (a fixed seed that restarts its generator, given
    // as the seed of its stream).
    void Mark(std::int32_t seed);
    bool IsUsed(std::int32_t seed) const;

    // The seed of a run point that draws its seed, from 64 random bits,
    // counted as used: -1 - (random mod 161803398), uniform over the drawn
    // seeds; where that is used, the next free seed below it, from -1 again
    // past LowestDrawnSeed. Only once every drawn seed is used (161,803,398
    // run points) does a seed come again: the one drawn. Takes a time
    // logarithmic in the number of seeds used.
    std::int32_t TakeDrawn(std::uint64_t random);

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
