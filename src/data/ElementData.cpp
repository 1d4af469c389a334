#include "data/ElementData.h"

#include <initializer_list>
#include <utility>

// The numeric tables built from reference data (densities, atomic masses,
// edge and line energies, fluorescence yields) are in
// ElementDataGenerated.cpp, written by tools/elementdata.

namespace elementtables {

// clang-format off
constinit const std::array<std::string_view, ElementCount> ElementSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",   "Ne",
    "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",   "Ca",
    "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu",  "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",   "Zr",
    "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In",  "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr",  "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm",  "Yb",
    "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au",  "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac",  "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es",  "Fm",
    "Md", "No", "Lr", "Unq", "Unp", "Unh",
};
// clang-format on

// clang-format off
constinit const std::array<std::string_view, ElementCount> ElementNames = {
    "Hydrogen",     "Helium",       "Lithium",      "Beryllium",    "Boron",
    "Carbon",       "Nitrogen",     "Oxygen",       "Fluorine",     "Neon",
    "Sodium",       "Magnesium",    "Aluminium",    "Silicon",      "Phosphorus",
    "Sulfur",       "Chlorine",     "Argon",        "Potassium",    "Calcium",
    "Scandium",     "Titanium",     "Vanadium",     "Chromium",     "Manganese",
    "Iron",         "Cobalt",       "Nickel",       "Copper",       "Zinc",
    "Gallium",      "Germanium",    "Arsenic",      "Selenium",     "Bromine",
    "Krypton",      "Rubidium",     "Strontium",    "Yttrium",      "Zirconium",
    "Niobium",      "Molybdenum",   "Technetium",   "Ruthenium",    "Rhodium",
    "Palladium",    "Silver",       "Cadmium",      "Indium",       "Tin",
    "Antimony",     "Tellurium",    "Iodine",       "Xenon",        "Cesium",
    "Barium",       "Lanthanum",    "Cerium",       "Praseodymium", "Neodymium",
    "Promethium",   "Samarium",     "Europium",     "Gadolinium",   "Terbium",
    "Dysprosium",   "Holmium",      "Erbium",       "Thulium",      "Ytterbium",
    "Lutetium",     "Hafnium",      "Tantalum",     "Tungsten",     "Rhenium",
    "Osmium",       "Iridium",      "Platinum",     "Gold",         "Mercury",
    "Thallium",     "Lead",         "Bismuth",      "Polonium",     "Astatine",
    "Radon",        "Francium",     "Radium",       "Actinium",     "Thorium",
    "Protactinium", "Uranium",      "Neptunium",    "Plutonium",    "Americium",
    "Curium",       "Berkelium",    "Californium",  "Einsteinium",  "Fermium",
    "Mendelevium",  "Nobelium",     "Lawrencium",   "Unnilquadium", "Unnilpentium",
    "Unnilhexium",
};
// clang-format on

constinit const std::array<SElementSpelling, 3> OtherElementSpellings = {{
    {"Aluminum", 13},
    {"Sulphur", 16},
    {"Caesium", 55},
}};

// clang-format off
constinit const std::array<std::string_view, ElementCount> ElementNamesFrench = {
    "Hydrog?ne",    "H?lium",       "Lithium",      "B?ryllium",    "Bore",
    "Carbone",      "Azote",        "Oxyg?ne",      "Fluor",        "N?on",
    "Sodium",       "Magn?sium",    "Aluminium",    "Silicium",     "Phosphore",
    "Soufre",       "Chlore",       "Argon",        "Potassium",    "Calcium",
    "Scandium",     "Titane",       "Vanadium",     "Chrome",       "Mangan?se",
    "Fer",          "Cobalt",       "Nickel",       "Cuivre",       "Zinc",
    "Gallium",      "Germanium",    "Arsenic",      "S?l?nium",     "Brome",
    "Krypton",      "Rubidium",     "Strontium",    "Yttrium",      "Zirconium",
    "Niobium",      "Molybd?ne",    "Techn?tium",   "Ruth?nium",    "Rhodium",
    "Palladium",    "Argent",       "Cadmium",      "Indium",       "?tain",
    "Antimoine",    "Tellure",      "Iode",         "X?non",        "C?sium",
    "Barium",       "Lanthane",     "C?rium",       "Pras?odyme",   "N?odyme",
    "Prom?thium",   "Samarium",     "Europium",     "Gadolinium",   "Terbium",
    "Dysprosium",   "Holmium",      "Erbium",       "Thulium",      "Ytterbium",
    "Lut?cium",     "Hafnium",      "Tantale",      "Tungst?ne",    "Rh?nium",
    "Osmium",       "Iridium",      "Platine",      "Or",           "Mercure",
    "Thallium",     "Plomb",        "Bismuth",      "Polonium",     "Astate",
    "Radon",        "Francium",     "Radium",       "Actinium",     "Thorium",
    "Protactinium", "Uranium",      "Neptunium",    "Plutonium",    "Am?ricium",
    "Curium",       "Berk?lium",    "Californium",  "Einsteinium",  "Fermium",
    "Mend?l?vium",  "Nob?lium",     "Lawrencium",   "Unnilquadium", "Unnilpentium",
    "Unnilhexium",
};
// clang-format on

// Lower-case symbols, one-letter symbols doubled, for H to Pu; from Am on
// the plain lower-case symbol (see the header).
// clang-format off
constinit const std::array<std::string_view, ElementCount> ElementFileSymbols = {
    "hh", "he", "li", "be", "bb", "cc", "nn", "oo", "ff", "ne",
    "na", "mg", "al", "si", "pp", "ss", "cl", "ar", "kk", "ca",
    "sc", "ti", "vv", "cr", "mn", "fe", "co", "ni", "cu", "zn",
    "ga", "ge", "as", "se", "br", "kr", "rb", "sr", "yy", "zr",
    "nb", "mo", "tc", "ru", "rh", "pd", "ag", "cd", "in", "sn",
    "sb", "te", "ii", "xe", "cs", "ba", "la", "ce", "pr", "nd",
    "pm", "sm", "eu", "gd", "tb", "dy", "ho", "er", "tm", "yb",
    "lu", "hf", "ta", "ww", "re", "os", "ir", "pt", "au", "hg",
    "tl", "pb", "bi", "po", "at", "rn", "fr", "ra", "ac", "th",
    "pa", "uu", "np", "pu", "am", "cm", "bk", "cf", "es", "fm",
    "md", "no", "lr", "unq", "unp", "unh",
};
// clang-format on

namespace {

// A table holding `common` for Z 1 to ElementFermiCount, except the listed
// (Z, value) pairs, and 0 beyond.
constexpr std::array<double, ElementCount> MakeFermiTable(double common,
                                                          std::initializer_list<std::pair<int, double>> exceptions)
{
    std::array<double, ElementCount> table{};
    for (int z = 1; z <= ElementFermiCount; ++z)
        table[z - 1] = common;
    for (const auto& [z, value] : exceptions)
        table[z - 1] = value;
    return table;
}

}  // namespace

// clang-format off
constinit const std::array<double, ElementCount> ElementFermiEnergy = MakeFermiTable(1.0, {
    {3, 4.7},    // Li
    {11, 3.1},   // Na
    {14, 0.555}, // Si
    {29, 7.0},   // Cu
    {47, 5.5},   // Ag
    {79, 5.5},   // Au
    {99, 0.0},   // Es
});
// clang-format on

// clang-format off
constinit const std::array<double, ElementCount> ElementKFermi = MakeFermiTable(7e7, {
    {3, 1.1e8},   // Li
    {11, 9e7},    // Na
    {14, 4e7},    // Si
    {29, 1.35e8}, // Cu
    {47, 1.19e8}, // Ag
    {79, 1.19e8}, // Au
    {99, 0.0},    // Es
});
// clang-format on

// clang-format off
constinit const std::array<double, ElementCount> ElementPlasmonEnergy = MakeFermiTable(15.0, {
    {3, 7.1},   {4, 18.7},  {5, 22.7},  {11, 5.7},  {12, 10.3}, {14, 16.7},
    {19, 3.7},  {20, 8.8},  {21, 14.0}, {22, 17.9}, {23, 21.8}, {24, 24.9},
    {25, 21.6}, {26, 23.0}, {27, 20.9}, {28, 20.7}, {29, 19.3}, {30, 17.2},
    {31, 13.8}, {32, 16.2}, {37, 3.41}, {38, 8.0},  {39, 12.5}, {48, 19.2},
    {50, 13.4}, {51, 15.2}, {52, 17.0}, {53, 11.4}, {55, 2.9},  {56, 7.2},
    {65, 13.3}, {68, 14.0}, {78, 35.0}, {82, 13.0}, {83, 14.2}, {89, 25.0},
});
// clang-format on

}  // namespace elementtables

std::string_view ResultFolderSymbol(int z)
{
    if (z < 1 || z > ElementCount)
        return {};
    return ElementFileSymbols[z - 1];
}

bool IsAtomicNumberFromFileValid(int z) { return z >= 1 && z <= MaxAtomicNumberFromFile; }

std::string AtomicNumberFromFileError(int z, std::string_view fileName, std::string_view fieldName)
{
    if (IsAtomicNumberFromFileValid(z))
        return {};
    std::string message = "Invalid atomic number ";
    message += std::to_string(z);
    message += " in the field \"";
    message += fieldName;
    message += "\" of the file \"";
    message += fileName;
    message += "\": an element must have an atomic number from 1 to ";
    message += std::to_string(MaxAtomicNumberFromFile);
    message += ".";
    return message;
}
