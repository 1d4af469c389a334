#pragma once

#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"
#include "data/SStat.h"

#include <cstdint>
#include <iosfwd>

// The backscattered-electron result of one run point. After the results are
// computed, a statistic of at least two values holds its mean in m_sum and its
// standard deviation in m_sumSquares.
struct SResultBSE {
    std::int32_t m_nbBSE = 0;
    std::int32_t m_nbElectron = 0;
    double m_coefficient = 0.0;        // eta = m_nbBSE / m_nbElectron
    double m_coefficientError = 0.0;   // one sigma
    double m_currentBSE = 0.0;         // eta x incident current
    double m_currentIncident = 0.0;    // BeamCurrent
    double m_coefficientTheory = 0.0;  // of the first region
    double m_coefficientReuter = 0.0;  // of the first region; 0 unless E0 is 20000 eV
    SStat m_statCollision;
    SStat m_statExitX;       // nm
    SStat m_statExitY;       // nm
    SStat m_statExitEnergy;  // eV
    SStat m_statMaxDepth;    // nm, the lowest z reached
    SStat m_statMeanDepth;   // nm
    SDistribution1D m_depth;
    SDistribution1D m_radial;
    SDistribution1D m_energy;
    SDistribution1D m_angular;
    SDistribution1D m_angularTheory;  // cosine law on the exit-angle channels
    SDistribution1D m_lateralX;
    SDistribution1D m_lateralY;
    SDistribution2D m_spatial;
};

// Text form in the simulation file: every number on a line of its own, every
// member record followed by an empty line. The reader throws CFileFormatError
// naming the field on a damaged or truncated file and then leaves the record
// unchanged.
std::ostream& operator<<(std::ostream& os, const SResultBSE& record);
std::istream& operator>>(std::istream& is, SResultBSE& record);
