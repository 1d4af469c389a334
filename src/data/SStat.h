#pragma once

#include <cstdint>
#include <iosfwd>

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

// Text form in the simulation file: count, sum, sum of squares, max, min.
// The reader throws CFileFormatError on a damaged or truncated file and
// then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SStat& record);
std::istream& operator>>(std::istream& is, SStat& record);
