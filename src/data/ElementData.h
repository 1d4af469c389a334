#pragma once

#include <array>
#include <string>
#include <string_view>

// Fixed per-element data of the program: symbols and names, material
// properties, X-ray edge and line energies, fluorescence yields and the
// file-name symbols of the element data files.
//
// Every per-element table belongs to hydrogen first: the entry of element Z
// is entry Z - 1. Each table has its own logical length (the ...Count
// constants below); every array is nevertheless sized ElementCount so that
// any Z from 1 to 106 indexes a defined entry. Entries beyond a table's
// logical length are 0 (numbers) or, for the file symbols, the element's
// lower-case symbol.
//
// All data is constant: it is initialised at compile time, never written,
// and may be read from any thread without locks.
//
// The numeric tables from reference data are in ElementDataGenerated.cpp
// (written by tools/elementdata). The tables live in namespace
// elementtables and are named in the global namespace by the declarations
// below, one per table: xraylib's C
// functions ElementDensity and LineEnergy carry the same names, and the
// namespace keeps the link names apart (a file that includes xraylib.h too
// writes elementtables::ElementDensity).

// Z runs from 1 to ElementCount everywhere in the program.
inline constexpr int ElementCount = 106;

// Logical lengths of the tables (counted from Z = 1).
inline constexpr int ElementSymbolCount = 106;
inline constexpr int ElementNameCount = 106;
inline constexpr int ElementAtomicMassCount = 106;
inline constexpr int ElementDensityCount = 96;
inline constexpr int EdgeEnergyCount = 96;
inline constexpr int LineEnergyCount = 100;
inline constexpr int FluorescenceYieldCount = 100;
inline constexpr int ElementFermiCount = 103;  // Fermi energy, Fermi wave number, plasmon energy
inline constexpr int ElementFileSymbolCount = 94;

namespace elementtables {

// Chemical symbols with an upper-case first letter ("H", "He", ...,
// "Unq", "Unp", "Unh" for 104 to 106). No two differ in letter case
// alone, nor do two names.
extern const std::array<std::string_view, ElementCount> ElementSymbols;
// English names ("Hydrogen", ..., "Aluminium", "Sulfur", "Cesium", ...).
extern const std::array<std::string_view, ElementCount> ElementNames;
// The other spellings of the English names that are spelt two ways
// ("Aluminum", "Sulphur", "Caesium"), each with its Z: an element is named
// by either, its name in ElementNames staying the one the program writes.
struct SElementSpelling {
    std::string_view name;
    int Z;
};
extern const std::array<SElementSpelling, 3> OtherElementSpellings;
// French names, every accented letter stored as '?'. Not read elsewhere.
extern const std::array<std::string_view, ElementCount> ElementNamesFrench;

// Two lower-case letters, a one-letter symbol written twice ("hh", "he",
// "cc", ...): the symbols of the Mott table files and of the result-folder
// names, meaningful for Z 1 to 94 (ElementFileSymbolCount). Entries 95 to
// 106 hold the element's own lower-case symbol ("am", "cm", ..., "unh"),
// so that no heavier element is ever named after a lighter one; no Mott
// table exists under those names.
extern const std::array<std::string_view, ElementCount> ElementFileSymbols;

// Material properties.
extern const std::array<double, ElementCount> ElementDensity;  // g/cm3; gases hold g/L values (used as g/cm3); 1..96
extern const std::array<double, ElementCount>
    ElementAtomicMass;  // g/mol; mass numbers where no atomic weight; 1..106
extern const std::array<double, ElementCount> ElementFermiEnergy;    // eV; 1..103
extern const std::array<double, ElementCount> ElementKFermi;         // Fermi wave number, 1/cm; 1..103
extern const std::array<double, ElementCount> ElementPlasmonEnergy;  // eV; 1..103

// X-ray data. A zero entry means the edge, line or yield is absent.
extern const std::array<double, ElementCount> EdgeEnergyK;   // eV; 1..96
extern const std::array<double, ElementCount> EdgeEnergyL3;  // eV; 1..96
extern const std::array<double, ElementCount> EdgeEnergyM5;  // eV; 1..96

// The nine line-energy tables (eV, 1..100) in the fixed line order below.
enum LineEnergyIndex : int {
    LineEnergyKa1 = 0,
    LineEnergyKa2,
    LineEnergyKb1,
    LineEnergyKb2,
    LineEnergyLa,
    LineEnergyLb1,
    LineEnergyLb2,
    LineEnergyLg,
    LineEnergyMa,
    LineEnergyTableCount
};
// LineEnergy[line][Z - 1], line a LineEnergyIndex.
extern const std::array<std::array<double, ElementCount>, LineEnergyTableCount> LineEnergy;

extern const std::array<double, ElementCount> FluorescenceYieldK;  // 1..100
extern const std::array<double, ElementCount> FluorescenceYieldL;  // 1..100
extern const std::array<double, ElementCount> FluorescenceYieldM;  // 1..100

}  // namespace elementtables

using elementtables::EdgeEnergyK;
using elementtables::EdgeEnergyL3;
using elementtables::EdgeEnergyM5;
using elementtables::ElementAtomicMass;
using elementtables::ElementDensity;
using elementtables::ElementFermiEnergy;
using elementtables::ElementFileSymbols;
using elementtables::ElementKFermi;
using elementtables::ElementNames;
using elementtables::ElementNamesFrench;
using elementtables::ElementPlasmonEnergy;
using elementtables::ElementSymbols;
using elementtables::FluorescenceYieldK;
using elementtables::FluorescenceYieldL;
using elementtables::FluorescenceYieldM;
using elementtables::LineEnergy;
using elementtables::LineEnergyIndex;
using elementtables::OtherElementSpellings;
using elementtables::SElementSpelling;
using enum elementtables::LineEnergyIndex;

// The symbol that names an element in a result folder: the two-letter file
// symbol for Z 1 to 94, the element's lower-case symbol above ("am" for
// americium, "cm" for curium, ...). Empty for a Z outside 1 to 106.
std::string_view ResultFolderSymbol(int z);

// Atomic numbers read from a file (configuration or simulation file) are
// accepted from 1 to MaxAtomicNumberFromFile: the density and edge tables
// end there, and the element editor offers no heavier element.
inline constexpr int MaxAtomicNumberFromFile = ElementDensityCount;

bool IsAtomicNumberFromFileValid(int z);

// Empty when z is accepted; otherwise the message to show, naming the file
// and the field the value came from.
std::string AtomicNumberFromFileError(int z, std::string_view fileName, std::string_view fieldName);
