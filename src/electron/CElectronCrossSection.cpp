/*
 * Gives an electron's total elastic cross section and draws its polar scattering angle from a
 * random number, using one of five models bound per instance through member pointers. The Mott
 * models read one total and one partial table per element from binary files, lazily on first use.
 * Each table's state is kept as NotTried, Loaded or Failed, so a file is read at most once.
 * Energies outside the tables, unreadable files and untabulated elements fall back to the
 * relativistic screened Rutherford model, with a warning. The energy interval of the last call is
 * cached across elements, and cubic-spline coefficients are built for an element the first time
 * they are needed.
 */
#include "electron/CElectronCrossSection.h"

#include "platform/CWarningSink.h"
#include "platform/WhyNotARegularFile.h"
#include "electron/CubicSpline.h"
#include "electron/Stringify.h"

#include "data/ElementData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <stdexcept>

// clang-format off
const std::array<double, CElectronCrossSection::kNbEnergy> CElectronCrossSection::kEnergies_eV = {
    20,   50,   75,   100,  200,  300,  400,  500,   600,   700,   800,   900,   1000,
    2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 15000, 20000, 25000, 30000};
// clang-format on

namespace {
constexpr double kHighestEnergy_eV = CElectronCrossSection::kHighestTabulatedEnergy_eV;
constexpr double kLowestAngleEnergy_eV = 20.0;
// pi / 180 rounded up in its last digit, so 180 degrees converts to just above pi.
constexpr double kDegreeToRadian = 0.017453293;

bool IsTabulated(int atomicNumber)
{
    return atomicNumber >= 1 && atomicNumber <= CElectronCrossSection::kNbTabulatedElement;
}

// A failed internal consistency check: the run reports the exception.
void Require(bool condition, const char* text)
{
    if (!condition)
        throw std::logic_error(std::string("CElectronCrossSection: assertion failed: ") + text);
}

double ReadLittleEndianDouble(const unsigned char* bytes)
{
    // Byte 7 is shifted in first and ends as the most significant, so the file's little-endian
    // layout is read the same on any host.
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k)
        word = (word << 8) | bytes[k];
    return std::bit_cast<double>(word);
}

float ReadLittleEndianFloat(const unsigned char* bytes)
{
    std::uint32_t word = 0;
    for (int k = 3; k >= 0; --k)
        word = (word << 8) | bytes[k];
    return std::bit_cast<float>(word);
}

// Reads the whole file when it has exactly the expected size. A name that is
// no plain file is refused before it is opened: a FIFO would block the reader.
bool ReadExactly(const std::string& fileName, std::size_t size, std::vector<unsigned char>& bytes,
                 std::string& error)
{
    // An empty error string means the name is a regular file.
    error = WhyNotARegularFile(fileName);
    if (!error.empty())
        return false;
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        error = "the file cannot be opened";
        return false;
    }
    // One byte more than expected is requested so that a longer file shows up as read > size. A
    // shorter file only sets eof and fail, so bad alone marks a read error.
    bytes.assign(size + 1, 0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size + 1));
    const std::size_t read = static_cast<std::size_t>(file.gcount());
    if (file.bad()) {
        error = "the file cannot be read";
        return false;
    }
    // Only an exact size is accepted, and the message says whether the file was longer or shorter.
    if (read != size) {
        error = read > size ? "the file is longer than " + std::to_string(size) + " bytes"
                            : "the file holds " + std::to_string(read) + " bytes instead of " + std::to_string(size);
        return false;
    }
    return true;
}

// trunc(value) for a value computed in double precision whose exact
// counterpart is computed in extended precision by `exact`: the double result
// is taken unless it lies within 1e-9 of an integer, where the two could
// truncate differently.
template <typename Exact>
int TruncateAsExtended(double value, Exact exact)
{
    // The callers' values lie within the random-number grid (0 to 200);
    // anything else is held there before it becomes an integer.
    if (!(value > 0.0))
        return 0;
    // Values of 1e6 and above are clamped before the cast, which would otherwise overflow int.
    if (!(value < 1e6))
        return 1000000;
    const int truncated = static_cast<int>(value);
    const double fraction = value - truncated;
    // A fraction within 1e-9 of 0 or 1 means the double product may sit on the wrong side of an
    // integer, as for random = 0.9, whose product lands next to 100. Only then is the
    // extended-precision value truncated.
    if (fraction > 1e-9 && fraction < 1.0 - 1e-9)
        return truncated;
    return static_cast<int>(std::trunc(exact()));
}

// Cell of the random-number grid holding R, for the linear and log-log
// schemes: index c (0 below the first grid point), lower grid point d and
// step s. The divisions are multiplications by reciprocals in extended
// precision.
void FindRandomCell(double random, int& c, double& d, double& s)
{
    const long double r = random;
    // The grid runs 100 steps of 0.009 up to 0.9, then 50 of 0.0016 up to 0.98, then 50 of 0.0004
    // up to 1.0, giving 200 points. For example, random = 0.0135 gives c = 1, d = 0.009, s =
    // 0.009.
    if (random <= 0.9) {
        c = TruncateAsExtended(random * (1.0 / 0.009), [r] { return r * (1.0L / static_cast<long double>(0.009)); });
        d = c * 0.009;
        s = 0.009;
    } else if (random <= 0.98) {
        // The offset of 100 continues the index after the first segment: random = 0.9016 gives c =
        // 101 and d = 0.9016.
        c = TruncateAsExtended((random - 0.9) * 625.0 + 100.0,
                               [r] { return (r - static_cast<long double>(0.9)) * 625.0L + 100.0L; });
        d = (c - 100) * 0.0016 + 0.9;
        s = 0.0016;
    } else if (random <= 1.0) {
        c = TruncateAsExtended((random - 0.98) * 2500.0 + 150.0,
                               [r] { return (r - static_cast<long double>(0.98)) * 2500.0L + 150.0L; });
        d = (c - 150) * 0.0004 + 0.98;
        s = 0.0004;
    } else {
        // A random number above 1 (or NaN) gets c = 0, which callers take as angle 0.
        c = 0;
        d = 0.0;
        s = 0.0;
    }
}
}  // namespace

CElectronCrossSection::CElectronCrossSection(std::int8_t typeTotalCrossSection, std::int8_t typePartialCrossSection,
                                             std::string tabulatedFolder)
{
    using C = CElectronCrossSection;
    // Every EModel value is handled in both switches, so both routine pointers are always set.
    switch (ModelOf(typeTotalCrossSection)) {
    case EModel::MottLogLog: m_totalRoutine = &C::ComputeTotalMottLogLog; break;
    case EModel::MottLinear: m_totalRoutine = &C::ComputeTotalMottLinear; break;
    case EModel::MottCubicSpline: m_totalRoutine = &C::ComputeTotalMottCubicSpline; break;
    case EModel::RutherfordRelativistic: m_totalRoutine = &C::ComputeTotalRutherfordRelativistic; break;
    case EModel::Rutherford: m_totalRoutine = &C::ComputeTotalRutherford; break;
    }
    switch (ModelOf(typePartialCrossSection)) {
    case EModel::MottLogLog: m_polarAngleRoutine = &C::ComputePolarAngleMottLogLog; break;
    case EModel::MottLinear: m_polarAngleRoutine = &C::ComputePolarAngleMottLinear; break;
    case EModel::MottCubicSpline: m_polarAngleRoutine = &C::ComputePolarAngleMottCubicSpline; break;
    case EModel::RutherfordRelativistic: m_polarAngleRoutine = &C::ComputePolarAngleRutherfordRelativistic; break;
    case EModel::Rutherford: m_polarAngleRoutine = &C::ComputePolarAngleRutherford; break;
    }
    // Nothing is read here; each table is loaded on its first request.
    m_totalState.fill(TableState::NotTried);
    m_partialState.fill(TableState::NotTried);
    m_total.assign(kNbTabulatedElement, {});
    m_logTotal.assign(kNbTabulatedElement, {});

    // Appends a separator unless the folder is empty or already ends in one, so the table folder
    // name joins correctly.
    if (!tabulatedFolder.empty() && tabulatedFolder.back() != '/' && tabulatedFolder.back() != '\\')
        tabulatedFolder += '/';
    m_folder = tabulatedFolder + "ECSMott";

    // Per-Z Rutherford constants are computed once, for Z from 0 to kNbPrecomputed - 1.
    for (int z = 0; z < kNbPrecomputed; ++z) {
        SRutherfordConstants& constants = m_rutherford[z];
        constants.zTwoThirds = std::pow(static_cast<double>(z), kTwoThirds);
        constants.rutherfordFactor = RutherfordFactor(kRutherfordConstant, z);
        constants.relativisticFactor = RutherfordFactor(kRelativisticConstant, z);
        constants.screeningEnergy = std::numeric_limits<double>::quiet_NaN();
        constants.screening = 0.0;
    }
    // Logarithms of the energy grid, used by the log-log interpolation and the energy-cell ratio.
    for (int i = 0; i < kNbEnergy; ++i)
        m_logEnergies[i] = std::log(kEnergies_eV[i]);
}

CElectronCrossSection::~CElectronCrossSection() = default;

double CElectronCrossSection::RutherfordFactor(double constant, int atomicNumber)
{
    // constant x Z^2 x 4 pi; for example, Z = 2 gives 16 pi times the constant.
    return constant * static_cast<double>(atomicNumber) * atomicNumber * 4 * std::numbers::pi;
}

// ---------------------------------------------------------------------------
// Mott: table access and fall-backs

std::string CElectronCrossSection::TotalFileName(int atomicNumber) const
{
    // Callers pass only tabulated atomic numbers, so the symbol index atomicNumber - 1 stays in
    // range.
    return m_folder + "/r" + std::string(ElementFileSymbols[atomicNumber - 1]) + ".tot";
}

std::string CElectronCrossSection::PartialFileName(int atomicNumber) const
{
    return m_folder + "/r" + std::string(ElementFileSymbols[atomicNumber - 1]) + ".r";
}

void CElectronCrossSection::ReportUnreadable(const std::string& fileName, int atomicNumber)
{
    // m_lastLoadError holds the message of the load that HasTable has just tried.
    CWarningSink::Warn("The Mott table \"" + fileName + "\" cannot be read (" + m_lastLoadError
                       + "); the relativistic screened Rutherford cross sections are used for Z = "
                       + std::to_string(atomicNumber) + ".");
}

void CElectronCrossSection::ReportNoTable(int atomicNumber)
{
    // A std::set insert returns false for a number already present, so each untabulated element is
    // warned about once.
    if (!m_reportedAtomicNumbers.insert(atomicNumber).second)
        return;
    CWarningSink::Warn("There is no Mott table for Z = " + std::to_string(atomicNumber)
                       + " (tables exist for Z = 1 to 94); the relativistic screened Rutherford "
                         "cross sections are used.");
}

bool CElectronCrossSection::HasTable(int atomicNumber, TableState& state, bool partial)
{
    // A Failed state is never retried, so a broken file is read and reported once per element and
    // kind of table.
    if (state == TableState::NotTried) {
        const int error =
            partial ? LoadPartialCrossSectionFile(atomicNumber) : LoadTotalCrossSectionFile(atomicNumber);
        if (error == 0) {
            state = TableState::Loaded;
        } else {
            state = TableState::Failed;
            ReportUnreadable(partial ? PartialFileName(atomicNumber) : TotalFileName(atomicNumber), atomicNumber);
        }
    }
    return state == TableState::Loaded;
}

bool CElectronCrossSection::TableMissed() const
{
    const auto failed = [](TableState state) { return state == TableState::Failed; };
    return std::any_of(m_totalState.begin(), m_totalState.end(), failed)
           || std::any_of(m_partialState.begin(), m_partialState.end(), failed);
}

bool CElectronCrossSection::HasTotalTable(int atomicNumber)
{
    // The check keeps atomicNumber - 1 inside the state array.
    if (!IsTabulated(atomicNumber)) {
        ReportNoTable(atomicNumber);
        return false;
    }
    return HasTable(atomicNumber, m_totalState[atomicNumber - 1], false);
}

bool CElectronCrossSection::HasPartialTable(int atomicNumber)
{
    if (!IsTabulated(atomicNumber)) {
        ReportNoTable(atomicNumber);
        return false;
    }
    return HasTable(atomicNumber, m_partialState[atomicNumber - 1], true);
}

int CElectronCrossSection::LoadTotalCrossSectionFile(int atomicNumber)
{
    m_lastLoadError.clear();
    if (!IsTabulated(atomicNumber)) {
        m_lastLoadError = "no table for this atomic number";
        return 1;
    }
    std::vector<unsigned char> bytes;
    if (!ReadExactly(TotalFileName(atomicNumber), kTotalFileSize, bytes, m_lastLoadError))
        return 1;
    std::array<double, kNbEnergy> values;
    for (int i = 0; i < kNbEnergy; ++i) {
        // Each energy takes a 16-byte record whose second 8 bytes hold the cross section; the
        // first 8 are not read.
        values[i] = ReadLittleEndianDouble(bytes.data() + 16 * i + 8);
        // Values must be finite and above 0 because their logarithms are taken below.
        if (!std::isfinite(values[i]) || !(values[i] > 0.0)) {
            m_lastLoadError = "total cross section " + std::to_string(i + 1) + " of 26 is " + stringify(values[i])
                              + ", not a finite value above 0";
            return 1;
        }
    }
    // The table is stored only after every value has passed, so a rejected file leaves no partial
    // entry.
    m_total[atomicNumber - 1] = values;
    for (int i = 0; i < kNbEnergy; ++i)
        m_logTotal[atomicNumber - 1][i] = std::log(values[i]);
    return 0;
}

int CElectronCrossSection::LoadPartialCrossSectionFile(int atomicNumber)
{
    m_lastLoadError.clear();
    if (!IsTabulated(atomicNumber)) {
        m_lastLoadError = "no table for this atomic number";
        return 1;
    }
    std::vector<unsigned char> bytes;
    if (!ReadExactly(PartialFileName(atomicNumber), kPartialFileSize, bytes, m_lastLoadError))
        return 1;
    std::vector<double> table(kNbEnergy * kNbRandom);
    // The floats are stored row by row, kNbRandom angles per energy, so k / kNbRandom is the
    // energy and k % kNbRandom the random-number point.
    for (int k = 0; k < kNbEnergy * kNbRandom; ++k) {
        const double angle = ReadLittleEndianFloat(bytes.data() + 4 * k);
        // Angles in degrees must lie in (0, 180], because the log-log scheme takes their
        // logarithms.
        if (!std::isfinite(angle) || !(angle > 0.0) || angle > 180.0) {
            m_lastLoadError = "angle " + std::to_string(k % kNbRandom + 1) + " of energy "
                              + std::to_string(k / kNbRandom + 1) + " is " + stringify(angle)
                              + " degrees, outside (0, 180]";
            return 1;
        }
        table[k] = angle;
    }
    m_partial[atomicNumber - 1] = std::move(table);
    return 0;
}

// ---------------------------------------------------------------------------
// Mott: total cross sections

bool CElectronCrossSection::SettleMottTotal(double energy_eV, int atomicNumber, double& answer)
{
    // A negative or NaN energy is settled as -1.
    if (!(energy_eV >= 0.0)) {
        answer = -1.0;
        return true;
    }
    // The energy test comes first, so an energy above the table never causes a table to be loaded.
    if (energy_eV > kHighestEnergy_eV || !HasTotalTable(atomicNumber)) {
        answer = ComputeTotalRutherfordRelativistic(energy_eV, atomicNumber);
        return true;
    }
    return false;
}

bool CElectronCrossSection::SettleMottAngle(double energy_eV, int atomicNumber, double random, double lowestRandom,
                                            double& answer)
{
    // Random numbers at the ends are settled before the energy is looked at: near 1 the angle is
    // pi, and at or below lowestRandom it is 0.
    if (random >= 0.99999999)
        answer = kPolarAnglePi;
    else if (random <= lowestRandom)
        answer = 0.0;
    else if (!(energy_eV >= 0.0))
        answer = -1.0;
    else if (energy_eV < kLowestAngleEnergy_eV || energy_eV > kHighestEnergy_eV || !HasPartialTable(atomicNumber))
        answer = ComputePolarAngleRutherfordRelativistic(energy_eV, atomicNumber, random);
    else
        return false;
    return true;
}

double CElectronCrossSection::ComputeTotalMottLinear(double energy_eV, int atomicNumber)
{
    double answer = 0.0;
    if (SettleMottTotal(energy_eV, atomicNumber, answer))
        return answer;
    // Once settled is false the table is loaded and the energy lies within the grid; the tabulated
    // value is scaled by 0.01.
    return InterpolateTotalLinear(energy_eV, atomicNumber) * 0.01;
}

double CElectronCrossSection::ComputeTotalMottLogLog(double energy_eV, int atomicNumber)
{
    double answer = 0.0;
    if (SettleMottTotal(energy_eV, atomicNumber, answer))
        return answer;
    return InterpolateTotalLogLog(energy_eV, atomicNumber) * 0.01;
}

double CElectronCrossSection::ComputeTotalMottCubicSpline(double energy_eV, int atomicNumber)
{
    double answer = 0.0;
    if (SettleMottTotal(energy_eV, atomicNumber, answer))
        return answer;
    return InterpolateTotalCubicSpline(energy_eV, atomicNumber) * 0.01;
}

void CElectronCrossSection::FindEnergyInterval(double energy_eV, int& i, int& j)
{
    // Energies off the grid clamp to an end point, with i = j.
    if (energy_eV < kEnergies_eV[0]) {
        i = j = 0;
        return;
    }
    if (energy_eV > kEnergies_eV[kNbEnergy - 1]) {
        i = j = kNbEnergy - 1;
        return;
    }
    // The first tabulation energy at or above E.
    j = static_cast<int>(std::lower_bound(kEnergies_eV.begin(), kEnergies_eV.end(), energy_eV)
                         - kEnergies_eV.begin());
    i = energy_eV == kEnergies_eV[j] ? j : j - 1;
}

const CElectronCrossSection::SEnergyCell& CElectronCrossSection::EnergyCell(double energy_eV) const
{
    // The cache is keyed on the exact energy alone, so one cell serves every element and both the
    // total and angle lookups.
    if (!(energy_eV == m_energyCell.energy)) {
        SEnergyCell& cell = m_energyCell;
        // Most steps keep the electron inside the interval of the last energy.
        if (!(cell.i != cell.j && kEnergies_eV[cell.i] < energy_eV && energy_eV < kEnergies_eV[cell.j]))
            FindEnergyInterval(energy_eV, cell.i, cell.j);
        // The position of log E within the interval, 0 when i = j. For example, E = 150 eV gives
        // ln 1.5 / ln 2, about 0.585.
        cell.logRatio = cell.i != cell.j ? (std::log(energy_eV) - m_logEnergies[cell.i])
                                               / (m_logEnergies[cell.j] - m_logEnergies[cell.i])
                                         : 0.0;
        cell.energy = energy_eV;
    }
    return m_energyCell;
}

double CElectronCrossSection::InterpolateTotalLinear(double energy_eV, int atomicNumber) const
{
    const std::array<double, kNbEnergy>& t = m_total[atomicNumber - 1];
    const SEnergyCell& cell = EnergyCell(energy_eV);
    const int i = cell.i, j = cell.j;
    if (i != j || energy_eV > kHighestEnergy_eV) {
        const double d = kEnergies_eV[j] - kEnergies_eV[i];
        if (d == 0.0)
            return -1.0;
        // Linear in energy: E = 150 eV gives t[3] + (t[4] - t[3]) x 50 / 100.
        return t[i] + (t[j] - t[i]) * (energy_eV - kEnergies_eV[i]) / d;
    }
    return t[i];
}

double CElectronCrossSection::InterpolateTotalLogLog(double energy_eV, int atomicNumber) const
{
    const SEnergyCell& cell = EnergyCell(energy_eV);
    const int i = cell.i, j = cell.j;
    if (i == j && energy_eV <= kHighestEnergy_eV)
        return m_total[atomicNumber - 1][i];
    const std::array<double, kNbEnergy>& logT = m_logTotal[atomicNumber - 1];
    // Interpolating the logarithms against logRatio follows a power law between the two grid
    // energies.
    return std::exp(logT[i] + cell.logRatio * (logT[j] - logT[i]));
}

double CElectronCrossSection::InterpolateTotalCubicSpline(double energy_eV, int atomicNumber)
{
    const int k = atomicNumber - 1;
    // The spline data is built lazily and per element; the energy grid is shared by all elements.
    if (m_energies_eV.empty() || m_totalY[k].empty() || m_totalSecondDerivativeY[k].empty())
        SetUpTotalCubicSpline(atomicNumber);
    return EvaluateCubicSpline(m_energies_eV, m_totalY[k], m_totalSecondDerivativeY[k], energy_eV);
}

void CElectronCrossSection::SetUpTotalCubicSpline(int atomicNumber)
{
    const int k = atomicNumber - 1;
    if (m_energies_eV.empty())
        m_energies_eV.assign(kEnergies_eV.begin(), kEnergies_eV.end());
    if (m_totalY[k].empty())
        m_totalY[k].assign(m_total[k].begin(), m_total[k].end());
    if (m_totalSecondDerivativeY[k].empty()) {
        std::vector<double> data(m_totalY[k].size(), 0.0);
        // Require throws std::logic_error, which the run reports, when the sizes disagree.
        Require(m_energies_eV.size() == m_totalY[k].size(), "m_energies_eV.size() == y.size()");
        Require(m_totalY[k].size() == data.size(), "y.size() == data.size()");
        // Zero slope at both ends.
        ComputeSplineSecondDerivatives(m_energies_eV, m_totalY[k], 0.0, 0.0, data);
        m_totalSecondDerivativeY[k] = std::move(data);
    }
}

// ---------------------------------------------------------------------------
// Mott: polar angles

namespace {
// A polar angle taken back within [0, pi]: the cubic spline overshoots
// between grid points next to a steep step of a table, and 180 degrees
// times the rounded degree factor lies just above pi. An angle inside is
// returned unchanged.
double WithinZeroToPi(double angle_rad)
{
    constexpr double kPi = std::numbers::pi;
    // A NaN angle passes through unchanged, since both comparisons are false.
    return angle_rad < 0.0 ? 0.0 : (angle_rad > kPi ? kPi : angle_rad);
}
}  // namespace

double CElectronCrossSection::ComputePolarAngleMottLinear(double energy_eV, int atomicNumber, double random)
{
    double answer = 0.0;
    if (SettleMottAngle(energy_eV, atomicNumber, random, 1e-8, answer))
        return answer;
    return WithinZeroToPi(InterpolatePolarAngleLinear(energy_eV, atomicNumber, random) * kDegreeToRadian);
}

double CElectronCrossSection::ComputePolarAngleMottLogLog(double energy_eV, int atomicNumber, double random)
{
    double answer = 0.0;
    if (SettleMottAngle(energy_eV, atomicNumber, random, 1e-8, answer))
        return answer;
    return WithinZeroToPi(InterpolatePolarAngleLogLog(energy_eV, atomicNumber, random) * kDegreeToRadian);
}

double CElectronCrossSection::ComputePolarAngleMottCubicSpline(double energy_eV, int atomicNumber, double random)
{
    double answer = 0.0;
    // 0.009 is the first point of the random-number grid the spline is built on, so lower random
    // numbers are settled as angle 0.
    if (SettleMottAngle(energy_eV, atomicNumber, random, 0.009, answer))
        return answer;
    return WithinZeroToPi(InterpolatePolarAngleCubicSpline(energy_eV, atomicNumber, random) * kDegreeToRadian);
}

bool CElectronCrossSection::InterpolateInRandom(int atomicNumber, double random, int i, int j, double& li,
                                                double& lj, double& settled) const
{
    int c = 0;
    double d = 0.0, s = 0.0;
    FindRandomCell(random, c, d, s);
    // c = 0 means below the first grid point (or above 1), which gives 0 degrees. c = kNbRandom,
    // as for random = 1.0, gives 180 degrees.
    if (c == 0) {
        settled = 0.0;
        return false;
    }
    if (c == kNbRandom) {
        settled = 180.0;
        return false;
    }
    const double* table = m_partial[atomicNumber - 1].data();
    // Row i of the flat table holds the kNbRandom angles of energy i.
    const double* rowI = table + i * kNbRandom;
    const double* rowJ = table + j * kNbRandom;
    // Entry c - 1 belongs to the grid point d and entry c to d + s, because the grid's first
    // point, 0.009, sits at index 0.
    li = rowI[c - 1] + (rowI[c] - rowI[c - 1]) * (random - d) / s;
    lj = rowJ[c - 1] + (rowJ[c] - rowJ[c - 1]) * (random - d) / s;
    return true;
}

double CElectronCrossSection::InterpolatePolarAngleLinear(double energy_eV, int atomicNumber, double random) const
{
    const SEnergyCell& cell = EnergyCell(energy_eV);
    const int i = cell.i, j = cell.j;
    double li = 0.0, lj = 0.0, settled = 0.0;
    if (!InterpolateInRandom(atomicNumber, random, i, j, li, lj, settled))
        return settled;
    // With i = j the row angle is used at its grid energy without interpolation.
    if (i == j)
        return li;
    const double d = kEnergies_eV[j] - kEnergies_eV[i];
    if (d == 0.0)
        return -1.0;
    return li + (lj - li) * (energy_eV - kEnergies_eV[i]) / d;
}

double CElectronCrossSection::InterpolatePolarAngleLogLog(double energy_eV, int atomicNumber, double random) const
{
    const SEnergyCell& cell = EnergyCell(energy_eV);
    const int i = cell.i, j = cell.j;
    double li = 0.0, lj = 0.0, settled = 0.0;
    if (!InterpolateInRandom(atomicNumber, random, i, j, li, lj, settled))
        return settled;
    if (i == j)
        return li;
    // Both angles are above 0 after loading, so their logarithms are finite.
    const double logLi = std::log(li);
    return std::exp(logLi + cell.logRatio * (std::log(lj) - logLi));
}

double CElectronCrossSection::InterpolatePolarAngleCubicSpline(double energy_eV, int atomicNumber, double random)
{
    const int k = atomicNumber - 1;
    if (m_energies_eV.empty() || m_partialY[k].empty() || m_partialSecondDerivativeY[k].empty())
        SetUpPartialCubicSpline(atomicNumber);
    // The spline runs in two dimensions, over energy and the random number.
    return EvaluateBicubicSpline(m_energies_eV, m_randomNumbers, m_partialY[k], m_partialSecondDerivativeY[k],
                                 energy_eV, random);
}

void CElectronCrossSection::SetUpPartialCubicSpline(int atomicNumber)
{
    const int k = atomicNumber - 1;
    if (m_energies_eV.empty())
        m_energies_eV.assign(kEnergies_eV.begin(), kEnergies_eV.end());
    Require(m_energies_eV.size() == kNbEnergy, "m_energies_eV.size() == 26");
    // The grid is built by repeated addition to match the segments of FindRandomCell: 0.009 to
    // 0.9, then 0.9016 to 0.98, then 0.9804 to about 1.0.
    if (m_randomNumbers.empty()) {
        double r = 0.0;
        for (int n = 0; n < 100; ++n)
            m_randomNumbers.push_back(r += 0.009);
        for (int n = 0; n < 50; ++n)
            m_randomNumbers.push_back(r += 0.0016);
        for (int n = 0; n < 50; ++n)
            m_randomNumbers.push_back(r += 0.0004);
    }
    Require(m_randomNumbers.size() == kNbRandom, "m_randomNumbers.size() == 200");

    // Both grids are traced each time the coefficients are set up for an element.
    CWarningSink::Trace("Mott cubic spline: energy grid m_energies_eV (eV)");
    for (double e : m_energies_eV)
        CWarningSink::Trace(stringify(e));
    CWarningSink::Trace("Mott cubic spline: random-number grid m_randomNumbers");
    for (double r : m_randomNumbers)
        CWarningSink::Trace(stringify(r));

    if (m_partialY[k].empty()) {
        Rows rows;
        const std::vector<double>& table = m_partial[k];
        for (int i = 0; i < kNbEnergy; ++i) {
            // The flat table is split into one row of kNbRandom angles per energy.
            std::vector<double> values(table.begin() + i * kNbRandom, table.begin() + (i + 1) * kNbRandom);
            Require(values.size() == kNbRandom, "values.size() == 200");
            rows.push_back(std::move(values));
        }
        m_partialY[k] = std::move(rows);
    }
    Require(m_partialY[k].size() == kNbEnergy, "m_partialY[atomicNumber].size() == 26");
    // Second derivatives are computed per row, over the energy grid and the random-number grid.
    if (m_partialSecondDerivativeY[k].empty())
        ComputeRowSplineSecondDerivatives(m_energies_eV, m_randomNumbers, m_partialY[k],
                                          m_partialSecondDerivativeY[k]);
    Require(m_partialSecondDerivativeY[k].size() == kNbEnergy,
            "m_partialSecondDerivativeY[atomicNumber].size() == 26");
}
