#include "run/CUsedSeeds.h"

#include "platform/SeedEntropy.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr std::int32_t Lowest = CUsedSeeds::LowestDrawnSeed;
constexpr std::uint64_t Count = 161803398;

// The seed the register should give, found by stepping through a plain set.
std::int32_t ExpectedDrawnSeed(const std::set<std::int32_t>& used, std::uint64_t random)
{
    const auto drawn = static_cast<std::int32_t>(-1 - static_cast<std::int64_t>(random % Count));
    for (std::int32_t s = drawn; s >= Lowest; --s)
        if (used.count(s) == 0)
            return s;
    for (std::int32_t s = -1; s > drawn; --s)
        if (used.count(s) == 0)
            return s;
    return drawn;
}

}  // namespace

// A draw that comes again gives a new seed at each call, stepping on below
// the seeds already used, and never one a fixed seed used.
TEST(CUsedSeeds, ADrawThatComesAgainGivesANewSeedEachTime)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> marked;
        std::uint64_t random;
        std::vector<std::int32_t> taken;
    };
    const Case cases[] = {
        {"the drawn seeds' ends", {}, 0, {-1, -2, -3}},
        {"past the lowest, from -1 again", {-2}, Count - 1, {Lowest, -1, -3}},
        {"bits past the count wrap", {}, Count + 4, {-5, -6}},
        {"a fixed seed equal to the drawn one", {-49510}, 49509, {-49511, -49512}},
        {"seeds used out of order join", {-5, -7, -6, -9}, 4, {-8, -10}},
    };
    for (const Case& c : cases) {
        CUsedSeeds seeds;
        for (const std::int32_t seed : c.marked)
            seeds.Mark(seed);
        for (const std::int32_t expected : c.taken) {
            EXPECT_EQ(seeds.TakeDrawn(c.random), expected) << c.what;
            EXPECT_TRUE(seeds.IsUsed(expected)) << c.what;
        }
    }
}

// Against a plain set: marks and draws mixed at random, near both ends of
// the drawn seeds, give the highest free seed from the drawn one down, then
// from -1, each seed once.
TEST(CUsedSeeds, AgreesWithAPlainSetOfUsedSeeds)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> choice(0, 5);
    std::uniform_int_distribution<int> nearEnd(0, 40);
    CUsedSeeds seeds;
    std::set<std::int32_t> used;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t offset = static_cast<std::uint64_t>(nearEnd(random));
        const std::uint64_t bits = choice(random) % 2 == 0 ? offset : Count * 5 - 1 - offset;
        if (choice(random) == 0) {
            const std::int32_t seed = -1 - static_cast<std::int32_t>(bits % Count);
            seeds.Mark(seed);
            used.insert(seed);
            continue;
        }
        const std::int32_t expected = ExpectedDrawnSeed(used, bits);
        ASSERT_EQ(seeds.TakeDrawn(bits), expected) << "call " << i << " with " << bits;
        used.insert(expected);
    }
}

// Seeds drawn from the system's entropy: negative, within the drawn seeds,
// never one twice in a process, and spread over the whole range (a draw
// that took only some of the bits, or the seconds of the day, stays near -1).
TEST(CUsedSeeds, SeedsFromTheSystemAreNegativeDistinctAndSpread)
{
    CUsedSeeds seeds;
    std::set<std::int32_t> taken;
    int belowHalf = 0;
    constexpr int Draws = 2000;
    for (int i = 0; i < Draws; ++i) {
        const std::int32_t seed = seeds.TakeDrawn(SeedEntropy());
        ASSERT_LE(seed, -1);
        ASSERT_GE(seed, Lowest);
        taken.insert(seed);
        belowHalf += seed < Lowest / 2 ? 1 : 0;
    }
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(Draws));
    // Binomial(2000, 1/2): 1000 +- 22; 800 lies 9 standard deviations away.
    EXPECT_GT(belowHalf, 800);
    EXPECT_LT(belowHalf, Draws - 800);
    EXPECT_LT(*taken.begin(), -100000000);
}
