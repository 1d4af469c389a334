#pragma once

// Helpers shared by the tests of the batch functions (CBatchAcos,
// CBatchCosSin, CFastPowers, the ionisation cross section): bits of a
// double, log-uniform draws, edges with their neighbours, and a fixture that
// skips where the processor has no vector path.

#include "numerics/CBatchExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

inline std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double LogUniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

// The edges followed by the doubles next to each, above and below.
inline std::vector<double> WithNeighbours(std::vector<double> edges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::size_t fixed = edges.size();
    for (std::size_t k = 0; k < fixed; ++k) {
        edges.push_back(std::nextafter(edges[k], inf));
        edges.push_back(std::nextafter(edges[k], -inf));
    }
    return edges;
}

class BatchVectorPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CBatchExp::VectorPathAvailable())
            GTEST_SKIP() << "this processor has no AVX2 and FMA";
    }
};
