// The batch exp on every lane path (one, four and eight lanes, and the path
// of the runs): the same bits on each, within a unit in the last place of
// exp, over a large seeded sample of the exponents of the X-ray absorption
// factors (-mu rho 1e-7 depth / cos, as CXRay forms them), of the cross
// sections' exponents, of a broad sweep, and at the edges (0, results that
// are subnormal or underflow to 0, overflow, not a number).

#include "numerics/CBatchExp.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Differences(const std::vector<double>& x)
{
    return PathDifferences(
        "exp", x,
        [](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) { paths.exp(in, n, out); },
        [](long double v) { return std::exp(v); });
}

TEST(BatchExp, EveryPathGivesTheSameBitsWithinAUnitOnTheArgumentsOfTheRuns)
{
    std::mt19937_64 random(20250611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr std::size_t Count = 4000000;
    std::vector<double> arguments(Count);

    // Absorption exponents: coefficient 1 to 30000 cm2/g, density 0.5 to 23
    // g/cm3, depth 0 to 20000 nm, detector direction cosine 0.02 to 1.
    for (double& x : arguments)
        x = -LogUniform(random, 1.0, 30000.0) * (LogUniform(random, 0.5, 23.0) * 1e-7)
            * (20000.0 * unit(random) * unit(random)) / LogUniform(random, 0.02, 1.0);
    EXPECT_EQ(Differences(arguments), "");

    // The cross sections' exponents: -a y with y = 1703 T / Z^2 for T up to
    // 0.6 rest energies, and -1.736 / U + 0.317 / U^2 for U above 1.
    for (std::size_t k = 0; k < Count; ++k) {
        if (k % 2 == 0) {
            const double Z = 1.0 + std::floor(unit(random) * 99.0);
            arguments[k] = -LogUniform(random, 0.08, 85.0) * (1703.0 * 0.6 * unit(random) / (Z * Z));
        } else {
            const double U = 1.0 + LogUniform(random, 1e-9, 1000.0);
            arguments[k] = -1.736 / U + 0.317 / (U * U);
        }
    }
    EXPECT_EQ(Differences(arguments), "");

    // Every size of argument from 1e-300 to 745 of either sign, and the
    // whole numbers and the reduction boundaries (odd multiples of ln 2 / 256).
    for (std::size_t k = 0; k < Count; ++k) {
        const double size = LogUniform(random, 1e-300, 745.0);
        arguments[k] = k % 3 == 0 ? -size : k % 3 == 1 ? size : -std::floor(size);
    }
    EXPECT_EQ(Differences(arguments), "");
    for (std::size_t k = 0; k < Count; ++k)
        arguments[k] =
            (k % 2 == 0 ? -1.0 : 1.0) * static_cast<double>(2 * (k % 130000) + 1) * (std::log(2.0) / 256.0);
    EXPECT_EQ(Differences(arguments), "");
}

TEST(BatchExp, EveryPathGivesTheSameBitsWithinAUnitAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::numeric_limits<double>::denorm_min();
    // clang-format off
    std::vector<double> edges = {0.0,       -0.0,     smallest, -smallest, 1e-300,   -1e-300,  1e-17,
                                 -1e-17,    1.0,      -1.0,     -700.0,    -707.99,  -708.0,   -708.01,
                                 -708.3964, -708.4,   -709.0,   -720.0,    -740.0,   -745.13,  -745.14,
                                 -745.2,    -750.0,   -1e308,   -inf,      708.99,   709.0,    709.01,
                                 709.78,    709.79,   710.0,    1e308,     inf,      nan,      -nan};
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
