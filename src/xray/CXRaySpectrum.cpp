#include "xray/CXRaySpectrum.h"

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"

#include <charconv>
#include <numbers>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int Beryllium = 4;
constexpr int Carbon = 6;
constexpr int Silicon = 14;
constexpr int Germanium = 32;
constexpr int Gold = 79;

constexpr std::int8_t WindowBeryllium = 1;
constexpr std::int8_t WindowUserTable = 3;
constexpr std::int8_t CrystalGermanium = 1;
constexpr std::int8_t CrystalSilicon = 2;

// The factor 1e-7 turns nm into cm in the absorption exponents.
constexpr double CentimetresPerNanometre = 1e-7;
// exp() of 709 or more overflows a double: the factor is then left at 1.
constexpr double LargestExponent = 709.0;

double Exponent(double mac_cm2g, int Z, double thickness_nm)
{
    return -mac_cm2g * ElementDensity[Z - 1] * thickness_nm * CentimetresPerNanometre;
}

// Reads the numbers of a whitespace-separated text up to the first token that
// is not a whole number.
std::vector<double> ReadNumbers(std::istream& in)
{
    std::vector<double> numbers;
    std::string token;
    while (in >> token) {
        double value = 0.0;
        const char* begin = token.data();
        const char* end = begin + token.size();
        const auto [ptr, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || ptr != end)
            break;
        numbers.push_back(value);
    }
    return numbers;
}

bool IsMonotonic(const std::vector<double>& values)
{
    const bool ascending = values.back() >= values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (ascending ? values[i] < values[i - 1] : values[i] > values[i - 1])
            return false;
    }
    return true;
}

}  // namespace

CXRaySpectrum::CXRaySpectrum(std::int8_t macModel, std::string dataFolder, const SOptionXRayDetector* detector,
                             const SOptionSimulation* simulation, const SOptionAdvanced* advanced)
    : m_dataFolder(std::move(dataFolder)),
      m_typeWindow(detector->TypeWindow),
      m_mac(macModel, m_dataFolder),
      m_windowThickness_nm(detector->WindowThickness),
      m_carbonThickness_nm(detector->CarbonThickness),
      m_deadLayerThickness_nm(detector->DeadLayerThickness),
      m_goldThickness_nm(detector->GoldThickness),
      m_typeCrystal(detector->TypeCrystal),
      m_crystalThickness_nm(detector->CrystalThickness),
      m_factorB(advanced->FactorB),
      m_factorK(advanced->FactorK),
      m_factorL(advanced->FactorL),
      m_factorM(advanced->FactorM)
{
    const double charge = simulation->BeamCurrent * detector->Time;
    if (charge != 0.0) {
        m_chargeFactor = PhysicalConstants::ElementaryCharge / charge;
        m_hasChargeFactor = true;
    } else {
        m_warnings.push_back("The beam current times the acquisition time is 0: the spectrum per electron "
                             "(\"XSEmi_Spectrum_N.txt\") is not available and stays 0.");
    }
    if (m_typeWindow == WindowUserTable)
        ReadUserWindowFile();
}

void CXRaySpectrum::SetSolidAngle(double solidAngle_sr)
{
    m_solidAngle_sr = solidAngle_sr;
    if (m_solidAngle_sr != 0.0)
        m_chargeFactor /= m_solidAngle_sr;
}

void CXRaySpectrum::ReadUserWindowFile()
{
    const std::string path = (std::filesystem::path(m_dataFolder) / UserWindowFileName).generic_string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_warnings.push_back("User window file \"" + path
                             + "\" cannot be opened: the window transmission is taken as 1.");
        return;
    }
    file.imbue(std::locale::classic());
    const std::vector<double> numbers = ReadNumbers(file);
    const std::size_t pairs = numbers.size() / 2;
    if (pairs < 2) {
        m_warnings.push_back("User window file \"" + path + "\" holds " + std::to_string(pairs)
                             + " pair(s) of energy and transmission, at least 2 are needed: the window "
                               "transmission is taken as 1.");
        return;
    }
    std::vector<double> energies(pairs);
    std::vector<double> transmissions(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        energies[i] = numbers[2 * i];
        transmissions[i] = numbers[2 * i + 1];
    }
    if (!IsMonotonic(energies)) {
        m_warnings.push_back("User window file \"" + path
                             + "\": the energies are neither ascending nor descending: the window "
                               "transmission is taken as 1.");
        return;
    }
    m_userWindowEnergies = std::move(energies);
    m_userWindowTransmissions = std::move(transmissions);
}

double CXRaySpectrum::ReadUserWindowTransmission(double energy_eV) const
{
    if (m_userWindowEnergies.size() < 2)
        return 1.0;
    const int j = FindIndex(m_userWindowEnergies, energy_eV);
    if (j < 0)
        return 0.0;
    return m_userWindowTransmissions[static_cast<std::size_t>(j)];
}

int CXRaySpectrum::FindIndex(const std::vector<double>& table, double x)
{
    const int n = static_cast<int>(table.size());
    if (n < 2)
        return -1;
    const bool ascending = table[n - 1] >= table[0];
    int lo = -1;
    int hi = n;
    while (hi - lo > 1) {
        const int mid = (hi + lo) >> 1;
        if ((x >= table[mid]) == ascending)
            lo = mid;
        else
            hi = mid;
    }
    if (x == table[0])
        return 0;
    if (x == table[n - 1])
        return n - 2;
    return lo;
}

double CXRaySpectrum::LayerTransmission(double energy_eV, int Z, double thickness_nm)
{
    const double x = Exponent(m_mac.ComputeMAC(energy_eV, Z), Z, thickness_nm);
    return x >= LargestExponent ? 1.0 : std::exp(x);
}

double CXRaySpectrum::ComputeDetectorEfficiency(double energy_eV)
{
    double efficiency = 1.0;
    if (m_typeWindow == WindowBeryllium)
        efficiency *= LayerTransmission(energy_eV, Beryllium, m_windowThickness_nm);
    else if (m_typeWindow == WindowUserTable)
        efficiency *= ReadUserWindowTransmission(energy_eV);
    if (m_carbonThickness_nm != 0.0)
        efficiency *= LayerTransmission(energy_eV, Carbon, m_carbonThickness_nm);
    if (m_deadLayerThickness_nm != 0.0)
        efficiency *= LayerTransmission(energy_eV, Silicon, m_deadLayerThickness_nm);
    if (m_goldThickness_nm != 0.0)
        efficiency *= LayerTransmission(energy_eV, Gold, m_goldThickness_nm);

    int crystal = 0;
    if (m_typeCrystal == CrystalGermanium)
        crystal = Germanium;
    else if (m_typeCrystal == CrystalSilicon)
        crystal = Silicon;
    if (crystal != 0) {
        const double x = Exponent(m_mac.ComputeMAC(energy_eV, crystal), crystal, m_crystalThickness_nm);
        efficiency *= x >= LargestExponent ? 1.0 : 1.0 - std::exp(x);
    }
    return efficiency;
}

double CXRaySpectrum::ComputeFWHM(double energy_eV) const
{
    const double radicand =
        m_typeCrystal == CrystalGermanium ? 1.6 * energy_eV + 27.1 : 1.661168 * energy_eV + 2500.0;
    return radicand > 0.0 ? std::sqrt(radicand) : 1.0;
}

double CXRaySpectrum::ComputeGaussian(double sigma, double x, double mu)
{
    const double s = sigma * std::sqrt(2.0 * std::numbers::pi);
    if (s == 0.0)
        return 0.0;
    if (x - mu == 0.0)
        return 1.0 / s;
    const double d = 2.0 * sigma * sigma;
    if (d == 0.0)
        return 0.0;
    return std::exp(-(x - mu) * (x - mu) / d) / s;
}

std::vector<std::string> CXRaySpectrum::Warnings() const
{
    std::vector<std::string> warnings = m_warnings;
    warnings.insert(warnings.end(), m_mac.Warnings().begin(), m_mac.Warnings().end());
    return warnings;
}
