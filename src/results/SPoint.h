#pragma once

#include <cstdint>

// A point of a segment on the energy-loss x-y grid (nm), with the x and y
// channel of the cell the path occupies from this point on.
struct SPoint {
    double m_x = 0.0;
    double m_y = 0.0;
    std::int32_t m_indexX = 0;
    std::int32_t m_indexY = 0;
};

// Orders the points of one segment along it: x ascending, then y ascending.
inline bool ComparePoint(const SPoint& first, const SPoint& second)
{
    if (first.m_x != second.m_x)
        return first.m_x < second.m_x;
    return first.m_y < second.m_y;
}
