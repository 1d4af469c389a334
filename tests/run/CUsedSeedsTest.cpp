#include "run/CUsedSeeds.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr std::int32_t Lowest = CUsedSeeds::LowestClockSeed;

// The seed the register should give, found by stepping through a plain set.
std::int32_t ExpectedClockSeed(const std::set<std::int32_t>& used, int seconds)
{
    const std::int32_t clock = seconds > 0 && seconds <= -Lowest ? -seconds : -1;
    for (std::int32_t s = clock; s >= Lowest; --s)
        if (used.count(s) == 0)
            return s;
    for (std::int32_t s = -1; s > clock; --s)
        if (used.count(s) == 0)
            return s;
    std::int32_t s = Lowest - 1;
    while (used.count(s) != 0)
        --s;
    return s;
}

}  // namespace

// A clock that stands still gives a new seed at each call, stepping on
// below the seeds already used, and never one a fixed seed used.
TEST(CUsedSeeds, AClockThatStandsStillGivesANewSeedEachTime)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> marked;
        int seconds;
        std::vector<std::int32_t> taken;
    };
    const Case cases[] = {
        {"13:45:10", {}, 13 * 3600 + 45 * 60 + 10, {-49510, -49511, -49512}},
        {"midnight, and a time outside the day", {}, 0, {-1, -2}},
        {"after the last clock seed", {}, 90060, {-1, -2}},
        {"a fixed seed equal to the clock's", {-49510}, 49510, {-49511, -49512}},
        {"seeds used out of order join", {-5, -7, -6, -9}, 5, {-8, -10}},
        {"past the lowest clock seed, from -1 again", {-2}, 90059, {-90059, -1, -3}},
    };
    for (const Case& c : cases) {
        CUsedSeeds seeds;
        for (const std::int32_t seed : c.marked)
            seeds.Mark(seed);
        for (const std::int32_t expected : c.taken) {
            EXPECT_EQ(seeds.TakeFromClock(c.seconds), expected) << c.what;
            EXPECT_TRUE(seeds.IsUsed(expected)) << c.what;
        }
    }
}

// Once every clock seed is used the next ones lie below them, still each
// used once.
TEST(CUsedSeeds, EveryClockSeedUsedStepsOnBelowThem)
{
    CUsedSeeds seeds;
    for (std::int32_t s = -1; s >= Lowest; --s)
        seeds.Mark(s);
    seeds.Mark(Lowest - 2);
    EXPECT_EQ(seeds.TakeFromClock(3600), Lowest - 1);
    EXPECT_EQ(seeds.TakeFromClock(3600), Lowest - 3);
    EXPECT_EQ(seeds.TakeFromClock(0), Lowest - 4);
    EXPECT_FALSE(seeds.IsUsed(Lowest - 5));
}

// Against a plain set: marks and clock seeds mixed at random, over a few
// seconds near both ends of the clock seeds, give the highest free seed
// from the clock's down, then from -1 (the seeds near the lowest run out at
// once), each seed once.
TEST(CUsedSeeds, AgreesWithAPlainSetOfUsedSeeds)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> choice(0, 5);
    std::uniform_int_distribution<int> nearEnd(0, 40);
    CUsedSeeds seeds;
    std::set<std::int32_t> used;
    for (int i = 0; i < 3000; ++i) {
        const int offset = nearEnd(random);
        const int seconds = choice(random) % 2 == 0 ? offset : -Lowest - offset;
        if (choice(random) == 0) {
            const std::int32_t seed = -seconds - 1;
            seeds.Mark(seed);
            used.insert(seed);
            continue;
        }
        const std::int32_t expected = ExpectedClockSeed(used, seconds);
        ASSERT_EQ(seeds.TakeFromClock(seconds), expected) << "call " << i << " at " << seconds;
        used.insert(expected);
    }
}
