#pragma once

#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"

#include <array>
#include <cstdint>
#include <iosfwd>

// The absorbed-electron result of one run point. With R the run point's
// Kanaya-Okayama range: depth positions from -R to 0 nm, radial from 0 to R,
// lateral and x-y from -R to R (rows of the x-y grid are the x channels).
struct SResultAbsE {
    std::int32_t m_nbAbsorbed = 0;
    std::int32_t m_nbElectron = 0;       // divisor of every fraction; 0 when nothing was computed
    std::array<double, 3> m_reserved{};  // set by nothing; kept in the simulation file
    double m_beamCurrent = 0.0;
    SDistribution1D m_depth;
    SDistribution1D m_radial;
    SDistribution1D m_lateralX;
    SDistribution1D m_lateralY;
    SDistribution2D m_spatial;
};

// Text form in the simulation file: every number on a line of its own, every
// member record followed by an empty line. The reader throws CFileFormatError
// naming the field on a damaged or truncated file and then leaves the record
// unchanged.
std::ostream& operator<<(std::ostream& os, const SResultAbsE& record);
std::istream& operator>>(std::istream& is, SResultAbsE& record);
