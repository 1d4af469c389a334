#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

// Histogram over one coordinate. Each of the five lists holds m_count
// entries. Channel i is centred at m_min + m_halfWidth + i * m_width.
struct SDistribution1D {
    std::int32_t m_count = 0;
    double m_width = 0.0;
    double m_halfWidth = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    // Depth or radius within which 0.997 of the total lies, for depth and
    // radial distributions; 0 otherwise.
    double m_extent = 0.0;
    double m_total = 0.0;  // sum of the channel values before normalising
    std::vector<double> m_position;
    std::vector<double> m_value;
    std::vector<double> m_error;
    std::vector<double> m_cumulative;
    std::vector<double> m_cumulativeError;
};

// Text form in the simulation file: the count, width, half width, min,
// max, total, extent (total before extent), then per channel position,
// value, error, cumulative value and its error. The reader throws
// CFileFormatError on a damaged or truncated file or a count above
// 50000000, and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SDistribution1D& record);
std::istream& operator>>(std::istream& is, SDistribution1D& record);
