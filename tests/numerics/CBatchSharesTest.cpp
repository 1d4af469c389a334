// The shares of the X-ray accumulation on every path (the plain loop, eight
// at a time, and the path of the runs): the bits of the definition, each
// product and sum rounded on its own, for every count around the width of
// eight, at unaligned addresses, over values as the continuum's windows hold
// them and at the edges; nothing beyond the count is touched.

#include "numerics/CBatchShares.h"
#include "numerics/CWideVectors.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A value rounded to a double where it is formed, so that no product and sum
// fuse into one rounding.
double Rounded(double x)
{
    volatile double kept = x;
    return kept;
}

double OneShare(double to, double from, double share) { return Rounded(to + Rounded(from * share)); }

double BothShares(double to, double from, double first, double last)
{
    return Rounded(Rounded(to + Rounded(from * first)) + Rounded(from * last));
}

std::string Hex(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

bool SameValue(double a, double b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

struct SPath {
    const char* name;
    const CBatchShares::SPaths* paths;
};

std::vector<SPath> Paths()
{
    return {
        {"narrow", &CBatchShares::Narrow()}, {"eight", &CBatchShares::Eight()}, {"chosen", &CBatchShares::Chosen()}};
}

// The first few places where a path differs from the definition, for both
// functions, with the arrays starting `offset` doubles into their storage; a
// sentinel after the count must stay as it was.
std::string Differences(const std::vector<double>& to, const std::vector<double>& from, int count, int offset,
                        double first, double last)
{
    const double sentinel = -12345.678;
    std::string text;
    for (const SPath& path : Paths()) {
        for (int both = 0; both < 2; ++both) {
            std::vector<double> target(static_cast<std::size_t>(offset + count + 1), 0.0);
            std::vector<double> source(static_cast<std::size_t>(offset + count), 0.0);
            std::copy(to.begin(), to.begin() + count, target.begin() + offset);
            std::copy(from.begin(), from.begin() + count, source.begin() + offset);
            target[static_cast<std::size_t>(offset + count)] = sentinel;
            if (both == 1)
                path.paths->addBoth(target.data() + offset, source.data() + offset, count, first, last);
            else
                path.paths->add(target.data() + offset, source.data() + offset, count, first);
            for (int k = 0; k < count && text.size() < 600; ++k) {
                const std::size_t i = static_cast<std::size_t>(k);
                const double want =
                    both == 1 ? BothShares(to[i], from[i], first, last) : OneShare(to[i], from[i], first);
                const double got = target[i + static_cast<std::size_t>(offset)];
                if (!SameValue(got, want))
                    text += std::string(path.name) + (both == 1 ? " both" : " one") + " [" + std::to_string(k)
                            + " of " + std::to_string(count) + "]: " + Hex(got) + " instead of " + Hex(want) + "\n";
            }
            if (Bits(target[static_cast<std::size_t>(offset + count)]) != Bits(sentinel))
                text += std::string(path.name) + " wrote beyond " + std::to_string(count) + " values\n";
        }
    }
    return text;
}

TEST(BatchShares, EveryPathGivesTheBitsOfTheDefinitionOnTheValuesOfTheRuns)
{
    // Window values of the continuum (generated or emitted per step, 1e-12
    // to 1e3, a few zeros above the electron's energy), running sums of
    // thousands of steps, and the shares of a step in a depth bin (0 to 1).
    std::mt19937_64 random(20250704);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 400; ++round) {
        const int count = round < 100 ? round % 50 : 1 + static_cast<int>(unit(random) * 4000.0);
        std::vector<double> to(static_cast<std::size_t>(count));
        std::vector<double> from(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            from[static_cast<std::size_t>(k)] = unit(random) < 0.1 ? 0.0 : LogUniform(random, 1e-12, 1e3);
            to[static_cast<std::size_t>(k)] = unit(random) < 0.2 ? 0.0 : LogUniform(random, 1e-10, 1e6);
        }
        const double first = unit(random);
        const double last = round % 3 == 0 ? 1.0 - first : unit(random);
        EXPECT_EQ(Differences(to, from, count, round % 8, first, last), "") << "round " << round;
    }
}

TEST(BatchShares, EveryPathGivesTheBitsOfTheDefinitionAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const std::vector<double> edges = {0.0,     -0.0,     smallest, -smallest, 1e-300, 1.0, -1.0, 1e300,
                                       largest, -largest, inf,      -inf,      nan,    0.5, 3.0,  1e-17};
    // Every pair of edges, as target and value, in one long array.
    std::vector<double> to;
    std::vector<double> from;
    for (double a : edges) {
        for (double b : edges) {
            to.push_back(a);
            from.push_back(b);
        }
    }
    const int count = static_cast<int>(to.size());
    const double shares[][2] = {{0.0, 0.0},         {1.0, 0.0},     {0.25, 0.75},
                                {smallest, 1e-300}, {2.0, largest}, {-0.0, inf}};
    for (const auto& share : shares)
        EXPECT_EQ(Differences(to, from, count, 3, share[0], share[1]), "") << share[0] << " " << share[1];
}

TEST(BatchShares, EightAtATimeWhereTheWideLoopsRun)
{
    // The path of the runs is the eight-lane one where the wide loops run and
    // the plain loop elsewhere, so that the runs on both sides of
    // KORVALIS_SCALAR_EXP take different code that must give the same bits;
    // the eight lanes are a path of their own only where the processor has
    // AVX-512F (and KORVALIS_CPU_CAP leaves it).
    EXPECT_EQ(&CBatchShares::Chosen(), CWideVectors::Available() ? &CBatchShares::Eight() : &CBatchShares::Narrow());
    EXPECT_EQ(&CBatchShares::Eight() != &CBatchShares::Narrow(), CWideVectors::ProcessorHasThem());
}

}  // namespace
