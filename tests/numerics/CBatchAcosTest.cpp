// The batch acos on every lane path (one, four and eight lanes, and the path
// of the runs): the same bits on each, within a unit in the last place of
// acos, over a large seeded sample of the cosines of the
// X-ray loop (the direction cosine between a step and the detector, clamped
// to -1 to 1), dense near -1, 1, 0 and the seams at -1/2 and 1/2, and at the
// edges (-1, 0, 1 and their neighbours, subnormal and tiny arguments,
// arguments outside -1 to 1, not a number).

#include "numerics/CBatchAcos.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Differences(const std::vector<double>& c)
{
    return PathDifferences(
        "acos", c,
        [](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) { paths.acos(in, n, out); },
        [](long double v) { return std::acos(v); });
}

TEST(BatchAcos, EveryPathGivesTheSameBitsWithinAUnitOnTheCosinesOfTheRuns)
{
    std::mt19937_64 random(20250612);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr std::size_t Count = 4000000;
    std::vector<double> c(Count);

    // The cosine between two directions drawn at random, clamped as the
    // loop does.
    for (double& x : c) {
        const double cosine = 2.0 * unit(random) - 1.0;
        x = std::clamp(cosine * (1.0 + 1e-15 * (unit(random) - 0.5)), -1.0, 1.0);
    }
    EXPECT_EQ(Differences(c), "");

    // Near -1 and 1 (the sqrt branch, results down to 2^-26), near 0 (down
    // to subnormal cosines) and near the seams at -1/2 and 1/2.
    for (std::size_t k = 0; k < Count; ++k) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        switch (k / 2 % 3) {
        case 0: c[k] = sign * (1.0 - LogUniform(random, 1e-17, 0.5)); break;
        case 1: c[k] = sign * LogUniform(random, 1e-310, 0.5); break;
        default: c[k] = sign * (0.5 + (unit(random) - 0.5) * LogUniform(random, 1e-17, 1e-2)); break;
        }
    }
    EXPECT_EQ(Differences(c), "");
}

TEST(BatchAcos, EveryPathGivesTheSameBitsWithinAUnitAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double least = std::numeric_limits<double>::min();
    // clang-format off
    std::vector<double> edges = {1.0,    -1.0,     0.0,      -0.0,   0.5,      -0.5,    smallest, -smallest,
                                 least,  -least,   1e-300,   -1e-300, 1e-17,   -1e-17,  0x1p-27,  -0x1p-27,
                                 0.75,   -0.75,    0.999,    -0.999, 1.0000001, -1.0000001, 2.0,  -2.0,
                                 inf,    -inf,     nan,      -nan};
    // clang-format on
    // Next to each edge (1 - 2^-53 has the smallest result above 0), and every
    // count from 1 to 15 (the partial last groups).
    edges = WithNeighbours(edges);
    EXPECT_EQ(Differences(edges), "");
    for (int count = 1; count <= 15; ++count) {
        const std::vector<double> part(edges.begin() + count, edges.begin() + 2 * count);
        EXPECT_EQ(Differences(part), "") << count;
    }
}

}  // namespace
