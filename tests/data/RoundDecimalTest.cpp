#include "data/RoundDecimal.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundDecimal, HalvesAwayFromZeroAndPlaces)
{
    // clang-format off
    const RoundCase cases[] = {
        {2.5, 0, 3.0},     {-2.5, 0, -3.0},   {1.25, 1, 1.3},  {-1.25, 1, -1.3},
        {0.005, 2, 0.01},  {0.004, 2, 0.0},   {123.456, -1, 120.0},
        {1455.0412, 2, 1455.04},
        // Beyond the range of a 32-bit int: no truncation through an int cast.
        {5.0e12 + 0.5, 0, 5.0e12 + 1.0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimal(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals << " decimals";
}

TEST(RoundDecimal, SmallNegativeGivesNegativeZero)
{
    const double r = RoundDecimal(-0.0001, 2);
    EXPECT_EQ(r, 0.0);
    EXPECT_TRUE(std::signbit(r));
}

}  // namespace
