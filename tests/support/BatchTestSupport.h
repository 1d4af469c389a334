#pragma once

// Helpers shared by the tests of the batch functions (CBatchExp,
// CBatchAcos, CBatchCosSin, CBatchPow, the ionisation cross section): bits
// of a double, log-uniform draws, edges with their neighbours, and the check
// that every lane path gives the same bits within a unit in the last place.

#include "numerics/CBatchLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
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

// The error of y against the exact value, in units in the last place of the
// double nearest the exact value; 0 where both are the same infinity, zero
// or not a number, infinite where only one of them is.
inline double UlpError(double y, long double exact)
{
    const double nearest = static_cast<double>(exact);
    if (std::isnan(nearest) || std::isnan(y))
        return std::isnan(nearest) && std::isnan(y) ? 0.0 : std::numeric_limits<double>::infinity();
    if (std::isinf(nearest) || std::isinf(y) || nearest == 0.0)
        return y == nearest ? 0.0 : std::numeric_limits<double>::infinity();
    const double size = std::fabs(nearest);
    const double ulp = size == std::numeric_limits<double>::max()
                           ? size - std::nextafter(size, 0.0)
                           : std::nextafter(size, std::numeric_limits<double>::infinity()) - size;
    return static_cast<double>(std::fabs(static_cast<long double>(y) - exact) / static_cast<long double>(ulp));
}

// One function of the lanes on a path: values[k] of x[k].
using LaneFunction = std::function<void(const CBatchLanes::SPaths&, const double* x, int count, double* values)>;

// The first few arguments where the paths of the runs (one lane, four,
// eight, and the chosen one) give different bits, or where one lane lies
// more than a unit in the last place from exact (the long double function).
inline std::string PathDifferences(const char* name, const std::vector<double>& x, const LaneFunction& function,
                                   const std::function<long double(long double)>& exact)
{
    const CBatchLanes::SPaths* paths[] = {&CBatchLanes::One(), &CBatchLanes::Four(), &CBatchLanes::Eight(),
                                          &CBatchLanes::Chosen()};
    std::vector<double> values[4];
    for (int p = 0; p < 4; ++p) {
        values[p].resize(x.size());
        function(*paths[p], x.data(), static_cast<int>(x.size()), values[p].data());
    }
    std::string text;
    for (std::size_t k = 0; k < x.size() && text.size() < 800; ++k) {
        const bool same = Bits(values[1][k]) == Bits(values[0][k]) && Bits(values[2][k]) == Bits(values[0][k])
                          && Bits(values[3][k]) == Bits(values[0][k]);
        const long double reference = exact(static_cast<long double>(x[k]));
        if (!same || !(UlpError(values[0][k], reference) <= 1.0)) {
            char line[240];
            std::snprintf(line, sizeof line, "%s(%a): one %a, four %a, eight %a, chosen %a, exact %La\n", name, x[k],
                          values[0][k], values[1][k], values[2][k], values[3][k], reference);
            text += line;
        }
    }
    return text;
}
