#include "xray/CMAC.h"

#include "xray/HeinrichTables.h"
#include "xray/ThinhLerouxTables.h"

#include "platform/WhyNotARegularFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// File symbols of the tables: the lower-case element symbols, Z = 1 first.
// clang-format off
const std::array<const char*, CMAC::LastAtomicNumber> MacFileSymbols = {
    "h",  "he", "li", "be", "b",   "c",   "n",   "o",  "f",  "ne", "na", "mg", "al", "si",
    "p",  "s",  "cl", "ar", "k",   "ca",  "sc",  "ti", "v",  "cr", "mn", "fe", "co", "ni",
    "cu", "zn", "ga", "ge", "as",  "se",  "br",  "kr", "rb", "sr", "y",  "zr", "nb", "mo",
    "tc", "ru", "rh", "pd", "ag",  "cd",  "in",  "sn", "sb", "te", "i",  "xe", "cs", "ba",
    "la", "ce", "pr", "nd", "pm",  "sm",  "eu",  "gd", "tb", "dy", "ho", "er", "tm", "yb",
    "lu", "hf", "ta", "w",  "re",  "os",  "ir",  "pt", "au", "hg", "tl", "pb", "bi", "po",
    "at", "rn", "fr", "ra", "ac",  "th",  "pa",  "u",  "np", "pu", "am", "cm", "bk", "cf",
    "es", "fm", "md", "no", "lr",  "unq", "unp", "unh"};
// clang-format on

// "Cu (Z = 29)": the element as the warnings name it.
std::string ElementLabel(int Z)
{
    std::string symbol = MacFileSymbols[Z - 1];
    symbol[0] = static_cast<char>(symbol[0] - 'a' + 'A');
    return symbol + " (Z = " + std::to_string(Z) + ")";
}

// exp(x), with the term left out (0) when its argument is 709 or more.
double GuardedExp(double x) { return x >= 709.0 ? 0.0 : std::exp(x); }

struct LineAbsorberValue {
    double energy_keV;
    int Z;
    double value;
};

// Fixed coefficients of some line and absorber pairs, tried in this order.
// clang-format off
constexpr LineAbsorberValue HeinrichFixedValues[] = {
    {8.047, 29, 52.4},   {8.027, 29, 52.4},   {0.93, 29, 1582.0},  {8.047, 47, 218.4},
    {8.027, 47, 218.4},  {0.93, 47, 8066.0},  {8.047, 79, 209.3},  {8.027, 79, 209.3},
    {0.93, 79, 5774.0},  {2.984, 29, 799.0},  {2.984, 47, 517.0},  {2.984, 79, 2141.0},
    {9.713, 29, 238.9},  {2.123, 29, 1955.0}, {9.713, 47, 131.3},  {2.123, 47, 1225.0},
    {9.713, 79, 127.3},  {2.123, 79, 1060.0}, {7.477, 28, 60.0},   {7.46, 28, 60.0},
    {0.852, 28, 1806.0}, {7.477, 13, 61.3},   {7.46, 13, 61.3},    {0.852, 13, 1783.0},
    {1.487, 13, 397.5},  {1.486, 13, 397.5},  {1.487, 28, 4234.0}, {1.486, 28, 4234.0}};
// clang-format on

double Wavelength(int table, int Z) { return HeinrichEdgeWavelength[table][Z - 1]; }

double Coefficient(int table, int Z) { return HeinrichCoefficient[table][Z - 1]; }

// The numbers of a text separated by white space, up to the first token that
// is not a finite number (a leading '+' allowed); that token and its line.
struct SNumberScan {
    std::vector<double> values;
    std::string badToken;
    std::size_t badLine = 0;
};

// The whole file, or nothing when it cannot be opened or is no plain file
// (a FIFO would block the reader).
std::optional<std::string> ReadWholeFile(const std::string& path)
{
    if (!WhyNotARegularFile(path).empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

SNumberScan ScanNumbers(const std::string& text)
{
    SNumberScan scan;
    std::size_t position = 0;
    std::size_t line = 1;
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (position < text.size()) {
        while (position < text.size() && isSpace(text[position])) {
            line += text[position] == '\n' ? 1 : 0;
            ++position;
        }
        if (position >= text.size()) {
            break;
        }
        std::size_t end = position;
        while (end < text.size() && !isSpace(text[end])) {
            ++end;
        }
        const char* first = text.data() + position;
        const char* last = text.data() + end;
        if (*first == '+') {
            ++first;
        }
        double value = 0.0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
            scan.badToken.assign(text.data() + position, text.data() + end);
            scan.badLine = line;
            break;
        }
        scan.values.push_back(value);
        position = end;
    }
    return scan;
}

constexpr double NoLaw = -1.0;

// One piece of an element's own law: below, up to or above its bound (keV;
// the last piece of a law has none), one of the forms below.
struct SLawPiece {
    enum class EForm { None, Constant, Exponential, Linear, Power };
    enum class EBound { Below, UpTo, Above };
    double bound_keV;
    EBound bound;
    EForm form;
    double a;
    double b;
    double c;

    bool Holds(double ek) const
    {
        return bound == EBound::Below ? ek < bound_keV : bound == EBound::UpTo ? ek <= bound_keV : ek > bound_keV;
    }
    // None: no law; Constant: a; Exponential: a + b exp(-ek / c); Linear:
    // a + b ek; Power: a lambda^b.
    double Value(double ek, double lambda) const
    {
        switch (form) {
        case EForm::Constant: return a;
        case EForm::Exponential: return a + b * GuardedExp(-ek / c);
        case EForm::Linear: return a + b * ek;
        case EForm::Power: return a * std::pow(lambda, b);
        case EForm::None: break;
        }
        return NoLaw;
    }
};

// The own law of an element, before (or instead of) the edge laws.
struct SOwnLaw {
    int Z;
    // Applies below upTo_keV (strictly) and beyond the lowest range of the
    // edge laws only; otherwise up to upTo_keV inclusive.
    bool belowKOnly;
    double upTo_keV;
    std::array<SLawPiece, 5> pieces;
    int count;

    double Evaluate(double ek, double lambda) const
    {
        for (int p = 0; p + 1 < count; ++p)
            if (pieces[p].Holds(ek))
                return pieces[p].Value(ek, lambda);
        return pieces[count - 1].Value(ek, lambda);
    }
};

using EForm = SLawPiece::EForm;
using EBound = SLawPiece::EBound;
constexpr double Open = 0.0;  // bound of a law's last piece

// Heinrich, K. F. J., Proc. 11th Int. Conf. on X-ray Optics and
// Microanalysis (1986) 67, as modified for the light elements and uranium.
// clang-format off
constexpr SOwnLaw HeinrichOwnLawsFirst[] = {
    {8, true, 0.573, {{{Open, EBound::Below, EForm::Exponential, 966.13475, 112892.91073, 0.09001}}}, 1},
    {92, false, 19.279,
     {{{0.452, EBound::Below, EForm::None, 0.0, 0.0, 0.0},
       {3.769, EBound::Below, EForm::Exponential, 44.52929, 21035.28628, 0.88597},
       {4.466, EBound::Below, EForm::Linear, 4772.51995, -841.12898, 0.0},
       {17.479, EBound::Below, EForm::Exponential, 0.0, 5971.08984, 2.85443},
       {Open, EBound::Below, EForm::Linear, 326.89695, -12.66197, 0.0}}},
     5},
    {5, true, 0.277, {{{Open, EBound::Below, EForm::Constant, 2861.0, 0.0, 0.0}}}, 1},
    {7, true, 0.452, {{{Open, EBound::Below, EForm::Exponential, 848.73782, 87359.4118, 0.08157}}}, 1},
};
// clang-format on

// Tungsten: its own power laws between its edges.
constexpr SOwnLaw HeinrichTungsten = {74,
                                      false,
                                      Open,
                                      {{{69.508, EBound::Above, EForm::Power, 1344.73, 2.85, 0.0},
                                        {12.09, EBound::Above, EForm::Power, 233.79, 2.65, 0.0},
                                        {11.535, EBound::Above, EForm::Power, 223.05, 2.6143, 0.0},
                                        {10.198, EBound::Above, EForm::Power, 197.21, 2.3554, 0.0},
                                        {Open, EBound::Above, EForm::Power, 54.46, 2.575, 0.0}}},
                                      5};

// The laws below the edges, from the lowest edge up: for Z in [zMin, zMax]
// and a wavelength beyond the edge, coefficient x lambda^exponent (the
// element's exponent for 0); no law (coefficient -1) between the M5 and M4
// edges.
struct SEdgeLaw {
    int zMin;
    int zMax;
    int wavelength;
    int coefficient;
    double exponent;
};
// clang-format off
constexpr SEdgeLaw HeinrichEdgeLaws[] = {
    {63, 85, HeinrichWaveM5, HeinrichCoefM, 2.22},  {63, 85, HeinrichWaveM4, -1, 0.0},
    {58, 85, HeinrichWaveM3, HeinrichCoefM3, 2.6},  {56, 85, HeinrichWaveM2, HeinrichCoefM2, 2.6},
    {55, 85, HeinrichWaveM1, HeinrichCoefM1, 2.6},  {33, 85, HeinrichWaveL3, HeinrichCoefL3, 2.6},
    {30, 85, HeinrichWaveL2, HeinrichCoefL2, 0.0},  {29, 85, HeinrichWaveL1, HeinrichCoefL1, 0.0},
    {12, 39, HeinrichWaveK, HeinrichCoefK, 0.0},
};
// clang-format on

}  // namespace

CMAC::CMAC(int8_t modelCode, std::string dataFolder, CMacTables* tables)
    : m_computeMAC(&CMAC::ComputeHenke),
      m_tables(tables),
      m_macFolder((std::filesystem::path(dataFolder) / "MACText" / "").generic_string()),
      m_missingTable(LastAtomicNumber + 1, false),
      m_heinrichFallbackReported(LastAtomicNumber + 1, false)
{
    switch (ModelOf(modelCode)) {
    case EModel::HeinrichModified: m_computeMAC = &CMAC::ComputeHeinrichModified; break;
    case EModel::ThinhLeroux: m_computeMAC = &CMAC::ComputeThinhLeroux; break;
    case EModel::Tabulated: m_computeMAC = &CMAC::ComputeHenke; break;
    }
}

double CMAC::ComputeMAC(double energy_eV, int Z)
{
    if (Z < 1 || Z > LastAtomicNumber) {
        throw std::out_of_range("Mass absorption coefficient: atomic number " + std::to_string(Z)
                                + " is outside 1 to " + std::to_string(LastAtomicNumber) + ".");
    }
    return (this->*m_computeMAC)(energy_eV, Z);
}

std::string CMAC::TablePath(int Z) const { return m_macFolder + MacFileSymbols[Z - 1] + ".dat"; }

void CMAC::Warn(std::string text) { m_warnings.push_back(std::move(text)); }

bool CMAC::TableMissed() const
{
    return std::find(m_missingTable.begin(), m_missingTable.end(), true) != m_missingTable.end();
}

// ------------------------------------------------------------------ Thinh-Leroux

double CMAC::ComputeThinhLeroux(double energy_eV, int Z)
{
    if (Z > ThinhLerouxElementCount) {
        return 1.0;  // nothing tabulated
    }
    const int z = Z - 1;
    const auto edge = [z](int q) { return ThinhLerouxEdgeEnergy[q - 1][z]; };
    const auto exponent = [z](int q) { return ThinhLerouxExponent[q - 1][z]; };
    const double lambda = 12398.52 / energy_eV;
    const auto law = [&](double c, double n) {
        if (n == 0.0 || energy_eV == 0.0) {
            return 1.0;
        }
        return c * std::pow(lambda, n);
    };

    if (energy_eV >= edge(1)) {
        if (Z >= 6 && Z <= 33 && energy_eV < ThinhLerouxNearKLimit[z]) {
            return law(ThinhLerouxNearKC[z] * 0.001, ThinhLerouxNearKExponent[z]);
        }
        return law(ThinhLerouxC[z] * edge(1), exponent(1));
    }
    for (int q = 1; q <= ThinhLerouxEdgeCount - 1; ++q) {
        if (energy_eV < edge(q) && energy_eV >= edge(q + 1)) {
            return law(ThinhLerouxC[z] * edge(q + 1), exponent(q + 1));
        }
    }
    return 1.0;
}

// ------------------------------------------------------------------ Heinrich

double CMAC::HeinrichModifiedLaw(double energy_eV, int Z)
{
    if (energy_eV <= 0.0) {
        return 0.0;
    }
    const double ek = energy_eV * 0.001;
    for (const LineAbsorberValue& fixed : HeinrichFixedValues) {
        if (ek == fixed.energy_keV && Z == fixed.Z) {
            return fixed.value;
        }
    }
    const double lambda = 12.3779 / ek;
    // Beyond the absorption edge below the lowest range of the laws of Z (for
    // Z = 3 to 11 below the K edge).
    const double limit = Z <= HeinrichElementCount ? HeinrichLawLimitWavelength[Z - 1] : 0.0;
    const bool beyondLaws = limit > 0.0 && lambda > limit;
    // The own laws of O, N and B hold below their K edges; up to their
    // thresholds, which lie above those edges, the law above all edges applies.
    for (const SOwnLaw& law : HeinrichOwnLawsFirst) {
        if (Z == law.Z && (law.belowKOnly ? beyondLaws && ek < law.upTo_keV : ek <= law.upTo_keV)) {
            return law.Evaluate(ek, lambda);
        }
    }
    // Beyond the edge below the lowest range of its laws (for Z = 3 to 11 the K
    // edge: the law above all edges absorbs carbon K alpha in carbon some 27 times
    // too strongly), a law would be carried across an edge it does not know.
    if (Z > 85 || beyondLaws) {
        return NoLaw;
    }
    if (Z == HeinrichTungsten.Z) {
        return HeinrichTungsten.Evaluate(ek, lambda);
    }
    // Below the first edge of the cascade whose range of Z holds Z.
    const double n = HeinrichExponent[Z - 1];
    for (const SEdgeLaw& edge : HeinrichEdgeLaws) {
        if (Z >= edge.zMin && Z <= edge.zMax && lambda > Wavelength(edge.wavelength, Z)) {
            if (edge.coefficient < 0) {
                return NoLaw;
            }
            return Coefficient(edge.coefficient, Z) * std::pow(lambda, edge.exponent > 0.0 ? edge.exponent : n);
        }
    }
    if (Z >= 3 && Z <= 39) {  // above all edges
        return HeinrichTopCoefficient[Z - 1] * std::pow(lambda, HeinrichTopExponent[Z - 1]);
    }
    return NoLaw;  // H, He; Z = 40 to 85 above the L1 edge
}

double CMAC::ComputeHeinrichModified(double energy_eV, int Z)
{
    const double value = HeinrichModifiedLaw(energy_eV, Z);
    if (value >= 0.0) {
        return value;
    }
    if (!m_heinrichFallbackReported[Z]) {
        m_heinrichFallbackReported[Z] = true;
        Warn("The Heinrich mass absorption model has no coefficient for " + ElementLabel(Z)
             + " at some photon energies; the tabulated coefficients are used there.");
    }
    return ComputeHenke(energy_eV, Z);
}

// ------------------------------------------------------------------ tables

double CMAC::ComputeHenke(double energy_eV, int Z)
{
    if (!IsElementLoaded(Z)) {
        if (m_missingTable[Z] || !LoadHenkeFile(Z)) {
            m_missingTable[Z] = true;
            return ComputeThinhLeroux(energy_eV, Z);
        }
    }
    const std::size_t index = FindElementIndex(Z);
    const ElementMac& table = m_loadedElements[index];
    if (energy_eV < table.m_energyMin_eV) {
        return table.m_massAbsorptionCoefficients.front();
    }
    if (energy_eV > table.m_energyMax_eV) {
        return ComputeThinhLeroux(energy_eV, Z);
    }
    return InterpolateLinear(index, energy_eV);
}

bool CMAC::IsElementLoaded(int Z) const
{
    for (const ElementMac& table : m_loadedElements) {
        if (table.m_atomicNumber == Z) {
            return true;
        }
    }
    return false;
}

std::size_t CMAC::FindElementIndex(int Z) const
{
    for (std::size_t i = 0; i < m_loadedElements.size(); ++i) {
        if (m_loadedElements[i].m_atomicNumber == Z) {
            return i;
        }
    }
    return 0;
}

bool CMAC::LoadHenkeFile(int Z)
{
    const std::string path = TablePath(Z);
    std::optional<CMacTables::SRead> own;
    const CMacTables::SRead& read = m_tables != nullptr ? m_tables->Table(path, Z) : own.emplace(ReadTable(path, Z));
    for (const std::string& warning : read.warnings)
        Warn(warning);
    if (!read.table)
        return false;
    m_loadedElements.push_back(*read.table);
    return true;
}

CMacTables::SRead CMAC::ReadTable(const std::string& path, int Z)
{
    CMacTables::SRead read;
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        read.warnings.push_back("Mass absorption table \"" + path
                                + "\" cannot be opened; the Thinh-Leroux model is used for " + ElementLabel(Z)
                                + ".");
        return read;
    }
    ElementMac table;
    table.m_atomicNumber = Z;
    const SNumberScan scan = ScanNumbers(*text);
    const std::vector<double>& values = scan.values;
    const std::size_t pairs = values.size() / 2;
    if (!scan.badToken.empty()) {
        read.warnings.push_back("Mass absorption table \"" + path + "\", line " + std::to_string(scan.badLine)
                                + ": \"" + scan.badToken + "\" is not a number; the " + std::to_string(pairs)
                                + " pairs before it are used.");
    }
    if (pairs < 2) {
        read.warnings.push_back("Mass absorption table \"" + path + "\" holds " + std::to_string(pairs)
                                + (pairs == 1 ? " pair" : " pairs")
                                + " of photon energy and coefficient, fewer than two;"
                                + " the Thinh-Leroux model is used for " + ElementLabel(Z) + ".");
        return read;
    }
    // The look-up needs ascending energies (its ends take the first and
    // last points as the lowest and highest) and coefficients that are not
    // negative: between such points it stays within them. A table that
    // breaks this (pairs out of step, a sign lost) counts as missing.
    bool ascending = true;
    bool positive = true;
    for (std::size_t i = 0; i < pairs; ++i) {
        positive = positive && values[2 * i] > 0.0 && values[2 * i + 1] >= 0.0;
        ascending = ascending && (i == 0 || values[2 * i] >= values[2 * i - 2]);
    }
    if (!positive || !ascending) {
        read.warnings.push_back("Mass absorption table \"" + path + "\" holds "
                                + (!positive ? std::string("a photon energy or coefficient that is not positive")
                                             : std::string("photon energies that are not ascending"))
                                + "; the Thinh-Leroux model is used for " + ElementLabel(Z) + ".");
        return read;
    }
    table.m_energyMin_eV = 1e30;
    table.m_energyMax_eV = 0.0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const double energy = values[2 * i];
        table.m_photonEnergies_eV.push_back(energy);
        table.m_massAbsorptionCoefficients.push_back(values[2 * i + 1]);
        table.m_energyMin_eV = std::min(table.m_energyMin_eV, energy);
        table.m_energyMax_eV = std::max(table.m_energyMax_eV, energy);
    }
    read.table = std::move(table);
    return read;
}

double CMAC::InterpolateLinear(std::size_t tableIndex, double energy_eV) const
{
    const ElementMac& table = m_loadedElements[tableIndex];
    std::size_t lo = 0;
    std::size_t hi = 0;
    FindEnergyInterval(energy_eV, table, lo, hi);
    const std::vector<double>& e = table.m_photonEnergies_eV;
    const std::vector<double>& mu = table.m_massAbsorptionCoefficients;
    if (lo == hi) {
        return mu[lo];
    }
    const double d = e[hi] - e[lo];
    if (d == 0.0) {
        return 0.0;
    }
    return mu[lo] + (mu[hi] - mu[lo]) * (energy_eV - e[lo]) / d;
}

void CMAC::FindEnergyInterval(double energy_eV, const ElementMac& table, std::size_t& lo, std::size_t& hi)
{
    const std::size_t n = table.m_photonEnergies_eV.size();
    if (energy_eV >= table.m_energyMax_eV) {
        lo = n - 2;
        hi = n - 1;
    } else if (energy_eV <= table.m_energyMin_eV) {
        lo = 0;
        hi = 1;
    } else {
        lo = LocateEnergy(table.m_photonEnergies_eV, energy_eV);
        hi = lo + 1;
    }
}

std::size_t CMAC::LocateEnergy(const std::vector<double>& e, double energy_eV)
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(e.size());
    const bool ascending = e[n - 1] >= e[0];
    std::ptrdiff_t jl = -1;
    std::ptrdiff_t ju = n;
    while (ju - jl > 1) {
        const std::ptrdiff_t jm = (ju + jl) / 2;
        if ((energy_eV >= e[jm]) == ascending) {
            jl = jm;
        } else {
            ju = jm;
        }
    }
    if (energy_eV == e[0]) {
        return 0;
    }
    if (energy_eV == e[n - 1]) {
        return static_cast<std::size_t>(n - 2);
    }
    // A table out of order can leave the bisection at either end; the interval
    // returned always lies inside the table.
    return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(jl, 0, n - 2));
}
