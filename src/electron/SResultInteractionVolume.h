#pragma once

#include "electron/SResultTrajectory.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

// The trajectories kept for one run point.
struct SResultInteractionVolume {
    std::int32_t m_nbTrajectory = 0;  // equals the number of entries of m_trajectories
    double m_incidentAngle = 0.0;     // the beam's BeamTheta, rad
    std::vector<SResultTrajectory> m_trajectories;
};

// Text form in the simulation file: m_nbTrajectory and m_incidentAngle on a
// line each, then every trajectory followed by an empty line. The count
// written is that of the trajectories written. The reader throws
// CFileFormatError on a damaged or truncated text, leaving the record
// unchanged.
std::ostream& operator<<(std::ostream& os, const SResultInteractionVolume& volume);
std::istream& operator>>(std::istream& is, SResultInteractionVolume& volume);
