#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// One element of a specimen region.
struct SElement {
    std::string Symbol;
    std::string Name;
    std::int32_t Z = 0;
    double WeightFraction = 0.0;
    double AtomicFraction = 0.0;
    double Density = 0.0;        // g/cm3, pure element
    double AtomicDensity = 0.0;  // atoms/cm3 in the region
    double AtomicMass = 0.0;     // g/mol
    double FermiEnergy = 0.0;    // eV
    double kFermi = 0.0;         // Fermi wave number
    double PlasmonEnergy = 0.0;  // eV (configuration key "PlasmonEenrgy_")
    double J = 0.0;              // mean ionisation potential, eV
    double K = 0.0;              // k factor of the Joy and Luo energy loss
};

// The longest symbol and name, in bytes, that a simulation file holds.
inline constexpr std::size_t MaxElementTextLength = 199;

// Text form in the simulation file, without header (symbols and names of 200
// characters or more are written empty). The reader throws CFileFormatError
// on a damaged or truncated file or an atomic number outside 1 to 96, and
// then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SElement& record);
std::istream& operator>>(std::istream& is, SElement& record);
