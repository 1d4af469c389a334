// The batch cos and sin's vector paths (four lanes, and eight with AVX-512)
// against std::cos and std::sin (and the scalar path, the C library's
// sincos), bit for bit: over a large seeded sample of the angles of the
// X-ray loop (acos of the direction cosine between a step and the detector,
// dense near 0, pi/2 and pi), over 0 to pi, next to the seams of the
// reduction (pi/4, 3 pi/4) and of the angles left to the library near pi/2
// and pi, and at the edges (0, pi/2, pi and their neighbours, subnormal and
// tiny angles, angles outside 0 to pi, not a number).

#include "numerics/CBatchCosSin.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The angles where a path differs from std::cos or std::sin, at most a few
// of them.
std::string Differences(const std::vector<double>& theta)
{
    const int count = static_cast<int>(theta.size());
    std::vector<double> values[3][2];
    for (std::vector<double>(&pair)[2] : values) {
        pair[0].resize(theta.size());
        pair[1].resize(theta.size());
    }
    CBatchCosSin::ComputeVector(theta.data(), count, values[0][0].data(), values[0][1].data());
    CBatchCosSin::ComputeWide(theta.data(), count, values[1][0].data(), values[1][1].data());
    CBatchCosSin::ComputeScalar(theta.data(), count, values[2][0].data(), values[2][1].data());
    std::string text;
    int shown = 0;
    for (std::size_t k = 0; k < theta.size() && shown < 5; ++k) {
        const double expected[2] = {std::cos(theta[k]), std::sin(theta[k])};
        for (int f = 0; f < 2; ++f) {
            bool same = true;
            for (const std::vector<double>(&pair)[2] : values)
                same = same && Bits(pair[f][k]) == Bits(expected[f]);
            if (!same) {
                char line[240];
                std::snprintf(line, sizeof line, "%s(%a): vector %a, eight-lane %a, scalar %a, std:: %a\n",
                              f == 0 ? "cos" : "sin", theta[k], values[0][f][k], values[1][f][k], values[2][f][k],
                              expected[f]);
                text += line;
                ++shown;
            }
        }
    }
    return text;
}

class BatchCosSin : public BatchVectorPathTest
{
};

TEST_F(BatchCosSin, VectorPathGivesTheBitsOfTheLibraryOnTheAnglesOfTheRuns)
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
    // changes; next to pi/2 and pi, across the 2^-30 left to the library.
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

TEST_F(BatchCosSin, VectorPathGivesTheBitsOfTheLibraryAtTheEdges)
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
