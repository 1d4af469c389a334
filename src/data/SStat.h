#pragma once

#include <cstdint>

// Running statistic of one quantity. A value x is added in place by the
// result handles: count + 1, sum + x, sum of squares + x*x, max and min
// updated.
struct SStat {
    std::int32_t m_count = 0;
    double m_sum = 0.0;
    double m_sumSquares = 0.0;
    double m_max = 0.0;
    double m_min = 0.0;
};
