#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

// Histogram over a square x-y grid of m_count channels per axis.
// m_position holds m_count cell centres (the same on both axes);
// m_value[i][j] and m_error[i][j] are row i, column j of m_count rows of
// m_count entries.
struct SDistribution2D {
    std::int32_t m_count = 0;
    double m_width = 0.0;
    double m_halfWidth = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_total = 0.0;
    std::vector<double> m_position;
    std::vector<std::vector<double>> m_value;
    std::vector<std::vector<double>> m_error;
};

// Text form in the simulation file: the count, width, half width, min,
// max, total, then per row its position and, per column, value and error.
// The reader throws CFileFormatError on a damaged or truncated file or a
// count above 46340 per axis, and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SDistribution2D& record);
std::istream& operator>>(std::istream& is, SDistribution2D& record);
