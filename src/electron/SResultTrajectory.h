#pragma once

#include "electron/SResultTrajectoryArray.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

// One kept trajectory: its points 0 .. m_nbCollision.
struct SResultTrajectory {
    std::int32_t m_nbCollision = 0;   // index of the last point
    std::int32_t m_nbScattering = 0;  // scattering points (not virtual collisions)
    std::uint8_t m_type = 3;          // trajectory type code; 3 is the only one set
    std::vector<SResultTrajectoryArray> m_points;
};

// Text form in the simulation file: m_nbCollision, m_nbScattering, m_type and
// the number of points each on a line, then one row per point. The reader
// throws CFileFormatError on a damaged or truncated text or a point count
// outside 0 to MaxPoints, leaving the record unchanged.
std::ostream& operator<<(std::ostream& os, const SResultTrajectory& trajectory);
std::istream& operator>>(std::istream& is, SResultTrajectory& trajectory);
