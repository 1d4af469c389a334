#pragma once
// Layout of the Mott elastic cross-section files of one element:
//   r<xx>.tot: 26 records of two little-endian doubles (energy in eV, total
//              elastic cross section in 0.01 nm^2), 416 bytes;
//   r<xx>.r:   26 blocks of 200 little-endian floats, the polar angle in
//              degrees at which the cumulative angular distribution reaches
//              the random numbers of MottRandomNumbers(), 20800 bytes.
#include <array>
#include <string>
#include <vector>

constexpr int kMottEnergyCount = 26;
constexpr int kMottRandomCount = 200;

// Tabulation energies in eV, 20 eV to 30 keV (those of the program's reader).
const std::array<double, kMottEnergyCount>& MottEnergies();
// Random numbers R_1 .. R_200: 0.009 steps to 0.9, 0.0016 to 0.98, 0.0004 to 1.
std::array<double, kMottRandomCount> MottRandomNumbers();

// Two-letter file symbol of element z (1..94) from the element data: the
// lower-case chemical symbol, a one-letter symbol written twice ("hh", "he",
// ..., "pu"). Throws std::out_of_range outside 1..94.
std::string MottFileSymbol(int z);

struct MottElementTable {
    std::array<double, kMottEnergyCount> totals{};                               // 0.01 nm^2
    std::array<std::array<float, kMottRandomCount>, kMottEnergyCount> angles{};  // degrees
};

// Write both files into folder (created if missing); throws std::runtime_error.
void WriteMottTable(const std::string& folder, int z, const MottElementTable& table);
// Read both files; throws std::runtime_error naming the file when one is
// missing or not of its exact size.
MottElementTable ReadMottTable(const std::string& folder, int z);
