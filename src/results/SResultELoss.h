#pragma once

#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"
#include "data/SStat.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

// The energy-loss result of one run point. Each family of six is indexed by
// the quantity (the constants below): three energy changes in eV per electron
// and three stopping powers in eV/nm per electron; the six distributions of a
// family share one channel layout. Values keep the sign of an energy change.
struct SResultELoss {
    static constexpr int ELossTot = 0;
    static constexpr int ELossBethe = 1;
    static constexpr int ELossElectric = 2;
    static constexpr int dEdSTot = 3;
    static constexpr int dEdSBethe = 4;
    static constexpr int dEdSElectric = 5;
    static constexpr int QuantityCount = 6;

    std::int32_t m_nbElectron = 0;                          // electrons requested; the divisor of every mean
    std::array<SStat, QuantityCount> m_stat{};              // never filled; kept in the simulation file
    std::array<SDistribution1D, QuantityCount> m_depth;     // position z, nm, up to 0
    std::array<SDistribution1D, QuantityCount> m_radial;    // position r, nm, from 0
    std::array<SDistribution1D, QuantityCount> m_lateralX;  // position x, nm
    std::array<SDistribution1D, QuantityCount> m_lateralY;  // position y, nm
    std::array<SDistribution2D, QuantityCount> m_spatial;   // x-y grid, nm
    // Lengths of the arrays of zeros of the electric quantities that a run
    // point without an electric field leaves out (EnergyLossZeros.h), 0 for
    // an array kept; empty for a whole record. The text form is that of the
    // whole record.
    std::vector<std::uint32_t> m_leftOutZeros;
};

// Text form in the simulation file: every number on a line of its own, every
// member record followed by an empty line. The reader throws CFileFormatError
// naming the field on a damaged or truncated file and then leaves the record
// unchanged.
std::ostream& operator<<(std::ostream& os, const SResultELoss& record);
std::istream& operator>>(std::istream& is, SResultELoss& record);
