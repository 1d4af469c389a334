#pragma once

#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"

#include <cstdint>
#include <iosfwd>

// The absorbed-electron result of one run point. With R the run point's
// Kanaya-Okayama range: depth positions from -R to 0 nm, radial from 0 to R,
// lateral and x-y from -R to R (rows of the x-y grid are the x channels).
// The electrons that left a film through its bottom are transmitted: they
// are not absorbed, and only their fraction is kept here.
struct SResultAbsE {
    std::int32_t m_nbAbsorbed = 0;
    std::int32_t m_nbElectron = 0;    // divisor of every fraction; 0 when nothing was computed
    double m_transmitted = 0.0;       // fraction of the electrons transmitted
    double m_transmittedError = 0.0;  // its standard error (one sigma)
    double m_reserved = 0.0;          // set by nothing; kept in the simulation file
    double m_beamCurrent = 0.0;
    SDistribution1D m_depth;
    SDistribution1D m_radial;
    SDistribution1D m_lateralX;
    SDistribution1D m_lateralY;
    SDistribution2D m_spatial;
};

// Text form in the simulation file: every number on a line of its own, every
// member record followed by an empty line. The transmitted fraction and its
// error stand where files written before they were kept hold 0, which reads
// as none transmitted. The reader throws CFileFormatError
// naming the field on a damaged or truncated file and then leaves the record
// unchanged.
std::ostream& operator<<(std::ostream& os, const SResultAbsE& record);
std::istream& operator>>(std::istream& is, SResultAbsE& record);
