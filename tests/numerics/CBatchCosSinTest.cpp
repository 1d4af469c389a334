// The batch cos and sin on every lane path (one, four and eight lanes, and
// the path of the runs): the same bits on each, within a unit in the last
// place of cos and sin, over a large seeded sample of the angles of the
// X-ray loop (acos of the direction cosine between a step and the detector,
// dense near 0, pi/2 and pi), over 0 to pi, next to pi/4 and 3 pi/4 (where
// the quadrant changes) and next to pi/2 and pi (where a value nears 0), and
// at the edges (0, pi/2, pi and their neighbours, subnormal and tiny angles,
// angles outside 0 to pi, not a number).

#include "numerics/CBatchCosSin.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// cos and sin each, from the one call that gives both.
std::string Differences(const std::vector<double>& theta)
{
    std::vector<double> other(theta.size());
    return PathDifferences(
               "cos", theta,
               [&other](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) {
                   paths.cosSin(in, n, out, other.data());
               },
               [](long double v) { return std::cos(v); })
           + PathDifferences(
               "sin", theta,
               [&other](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) {
                   paths.cosSin(in, n, other.data(), out);
               },
               [](long double v) { return std::sin(v); });
}

TEST(BatchCosSin, EveryPathGivesTheSameBitsWithinAUnitOnTheAnglesOfTheRuns)
{
    std::mt19937_64 random(20250613);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr std::size_t Count = 3000000;
    std::vector<double> theta(Count);

    // acos of the cosine between two directions drawn at random, and of
    // cosines near -1, 1 and 0.
    for (std::size_t k = 0; k < Count; ++k) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        switch (k / 2 % 4) {
        case 0:
        case 1: theta[k] = std::acos(2.0 * unit(random) - 1.0); break;
        case 2: theta[k] = std::acos(sign * (1.0 - LogUniform(random, 1e-17, 0.5))); break;
        default: theta[k] = std::acos(sign * LogUniform(random, 1e-20, 0.5)); break;
        }
    }
    EXPECT_EQ(Differences(theta), "");

    // Every angle from 0 to pi; next to pi/4 and 3 pi/4, where the quadrant
    // changes; next to pi/2 and pi, where a value nears 0.
    const double pi = std::acos(-1.0);
    for (std::size_t k = 0; k < Count; ++k) {
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        switch (k / 2 % 3) {
        case 0: theta[k] = pi * unit(random); break;
        case 1: theta[k] = (k / 6 % 2 == 0 ? 0.25 : 0.75) * pi + sign * LogUniform(random, 1e-17, 1e-3); break;
        default:
            theta[k] =
                (k / 6 % 2 == 0 ? 0.5 * pi : pi) - (k / 6 % 2 == 0 ? sign : 1.0) * LogUniform(random, 1e-16, 1e-6);
            break;
        }
    }
    EXPECT_EQ(Differences(theta), "");
}

TEST(BatchCosSin, EveryPathGivesTheSameBitsWithinAUnitAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double least = std::numeric_limits<double>::min();
    const double pi = std::acos(-1.0);
    // clang-format off
    std::vector<double> edges = {0.0,      -0.0,      smallest,  least,      1e-300,    1e-17,   0x1p-26, 0x1p-27,
                                 0.25 * pi, 0.5 * pi, 0.75 * pi, pi,         0.5 * pi + 0x1p-30, 0.5 * pi - 0x1p-30,
                                 pi - 0x1p-30, 1.0,   2.0,       3.2,        3.5,       4.0,     7.0,     -1e-300,
                                 -1.0,     -pi,       1e300,     inf,        -inf,      nan,     -nan};
    // clang-format on
    // Next to each edge, and every count from 1 to 15 (the partial last groups).
    edges = WithNeighbours(edges);
    EXPECT_EQ(Differences(edges), "");
    for (int count = 1; count <= 15; ++count) {
        const std::vector<double> part(edges.begin() + count, edges.begin() + 2 * count);
        EXPECT_EQ(Differences(part), "") << count;
    }
}

}  // namespace
