#pragma once

#include <cstdint>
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
