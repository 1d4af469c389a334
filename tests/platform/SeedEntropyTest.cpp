#include "platform/SeedEntropy.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>

// The fallback where the system's random source fails: two processes that
// read the clock in the same nanosecond differ by their ids, two calls of
// one process by their count, and a word of 0 hides none of the others.
TEST(SeedEntropy, TheFallbackDiffersBetweenProcessesAndCalls)
{
    const std::uint64_t clock_ns = 1'700'000'000'000'000'000u;
    const std::set<std::uint64_t> mixes = {
        MixEntropy(clock_ns, 4242, 1),
        MixEntropy(clock_ns, 4243, 1),
        MixEntropy(clock_ns, 4242, 2),
        MixEntropy(clock_ns + 1, 4242, 1),
        MixEntropy(0, 0, 0),
        MixEntropy(0, 0, 1),
        MixEntropy(0, 1, 0),
        MixEntropy(1, 0, 0),
        MixEntropy(clock_ns, 4242 ^ (1u << 31), 1),
    };
    EXPECT_EQ(mixes.size(), 9u);
    EXPECT_NE(ClockAndProcessEntropy(), ClockAndProcessEntropy());
    EXPECT_NE(SeedEntropy(), SeedEntropy());
}
