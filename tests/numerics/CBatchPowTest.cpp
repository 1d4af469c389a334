// The powers of the ionisation cross section on every lane path (one, four
// and eight lanes, and the path of the runs): the same bits on each, within a
// unit in the last place of the power, over a large seeded sample of the
// arguments the cross section forms (electron energies from 50 eV to beyond
// the incident energy, as the electric field allows, and the K, L3 and M5
// edges of every element), over broad sweeps and at the edges.

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// An electron energy and an edge (eV) with its shell, as the X-ray
// generation meets them.
struct SIonisation {
    double energy_eV;
    double edge_eV;
    int shell;
};

std::vector<SIonisation> IonisationsOfRuns(std::size_t count)
{
    const std::array<const std::array<double, ElementCount>*, 3> edges = {&EdgeEnergyK, &EdgeEnergyL3,
                                                                          &EdgeEnergyM5};
    std::mt19937_64 random(20250612);
    std::uniform_int_distribution<int> element(1, 96);
    std::vector<SIonisation> ionisations;
    ionisations.reserve(count);
    while (ionisations.size() < count) {
        const int shell = static_cast<int>(ionisations.size() % 3);
        const double edge = (*edges[static_cast<std::size_t>(shell)])[static_cast<std::size_t>(element(random) - 1)];
        const double energy = LogUniform(random, 50.0, 60000.0);
        if (edge > 0.0 && energy > edge) {
            ionisations.push_back({energy, edge, shell});
        }
    }
    return ionisations;
}

// The bracket and the exponent of the edge's power, as the cross section
// forms them.
double BracketOf(const SIonisation& c)
{
    const double epsilon = c.edge_eV * 0.001 * 0.0019569471;
    const double t = c.energy_eV * 0.001 * 0.0019569471;
    const double onePlusEpsilon2 = (1.0 + epsilon) * (1.0 + epsilon);
    return (t + epsilon) * (t + 2.0) * onePlusEpsilon2
           / (t * (t + 2.0) * onePlusEpsilon2 + epsilon * (epsilon + 2.0));
}

double ExponentOf(const SIonisation& c)
{
    const double U = (c.energy_eV * 0.001) / (c.edge_eV * 0.001);
    return -0.0318 + 0.316 / U - 0.1135 / (U * U);
}

double BaseOf(double edge_eV) { return edge_eV * 0.001 / PhysicalConstants::RydbergEnergy; }

std::string ThreeHalvesDifferences(const std::vector<double>& x)
{
    return PathDifferences(
        "pow1.5", x,
        [](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) {
            paths.threeHalves(in, n, out);
        },
        [](long double v) { return std::pow(v, 1.5L); });
}

std::string PowDifferences(double a, const std::vector<double>& exponents)
{
    const std::string name = "pow " + std::to_string(a) + ",";
    return PathDifferences(
        name.c_str(), exponents,
        [a](const CBatchLanes::SPaths& paths, const double* in, int n, double* out) { paths.pow(a, in, n, out); },
        [a](long double y) { return std::pow(static_cast<long double>(a), y); });
}

TEST(BatchPow, EveryPathGivesTheSameBitsWithinAUnitOnTheArgumentsOfTheRuns)
{
    const std::vector<SIonisation> ionisations = IonisationsOfRuns(3000000);
    std::vector<double> brackets(ionisations.size());
    for (std::size_t k = 0; k < ionisations.size(); ++k) {
        brackets[k] = BracketOf(ionisations[k]);
    }
    EXPECT_EQ(ThreeHalvesDifferences(brackets), "");

    // Each edge's power, over the exponents of the sample's energies.
    std::vector<double> exponents(ionisations.size());
    for (std::size_t k = 0; k < ionisations.size(); ++k) {
        exponents[k] = ExponentOf(ionisations[k]);
    }
    for (const auto* edges : {&EdgeEnergyK, &EdgeEnergyL3, &EdgeEnergyM5}) {
        for (double edge : *edges) {
            if (edge > 0.0) {
                const std::vector<double> part(exponents.begin(), exponents.begin() + 20000);
                EXPECT_EQ(PowDifferences(BaseOf(edge), part), "") << edge;
            }
        }
    }

    // A broad sweep: x^1.5 from 2^-620 to 2^620, and a^y for bases from 2^-20
    // to 2^20 and exponents up to 1100 in size.
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (double& x : brackets) {
        x = LogUniform(random, 0x1p-620, 0x1p620);
    }
    EXPECT_EQ(ThreeHalvesDifferences(brackets), "");
    for (int b = 0; b < 40; ++b) {
        const double base = LogUniform(random, 0x1p-20, 0x1p20);
        std::vector<double> sweep(50000);
        for (double& y : sweep) {
            y = unit(random) * LogUniform(random, 1e-6, 1100.0);
        }
        EXPECT_EQ(PowDifferences(base, sweep), "") << base;
    }
}

TEST(BatchPow, EveryPathGivesTheSameBitsWithinAUnitAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const std::vector<double> edges = WithNeighbours(
        {0.0,   -0.0, smallest, 1e-310, 0x1p-600, 0x1p600, 0x1p-1022, 1.0,     1.5,      4.0, 2.25, 0.25,
         1e300, -1.0, -8.0,     inf,    -inf,     nan,     1e-300,    0x1p512, 0x1p-512, 3.0, 0.7,  1.0 + 0x1p-52});
    EXPECT_EQ(ThreeHalvesDifferences(edges), "");
    for (std::size_t count = 1; count <= 7; ++count) {
        EXPECT_EQ(ThreeHalvesDifferences({edges.begin() + 20, edges.begin() + 20 + count}), "") << count;
    }

    // Exponents 0, tiny, of both signs, whole, and where the power overflows
    // or underflows; bases 1 and its neighbours, the smallest edge's, and
    // bases 0, negative, subnormal, infinite and not a number.
    std::vector<double> exponents = {0.0,  -0.0,  1e-300, -1e-300, 0.1707, -0.0318, 1.0,    2.0,     -1.0,
                                     0.5,  100.0, 1023.9, 1024.0,  1024.1, -1500.0, 1e300,  -1e300,  inf,
                                     -inf, nan,   3e4,    -3e4,    708.0,  709.0,   -745.0, 1.0e-17, 0x1p-52};
    for (double base : {1.0, 1.0 + 0x1p-52, 1.0 - 0x1p-53, BaseOf(14.0), 2.0, 0.5, 1e-3, 700.0, 0x1p-900, 0x1p900,
                        0x1p901, 0.0, -2.0, smallest, inf, nan}) {
        EXPECT_EQ(PowDifferences(base, exponents), "") << base;
    }
}

}  // namespace
