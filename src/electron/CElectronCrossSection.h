#pragma once

#include <numbers>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

// Elastic scattering of an electron by an atom: the total elastic cross
// section at an energy and a polar scattering angle drawn with a uniform
// random number. Two model codes choose the total and the angular model
// independently:
//
//   code 0, 3   tabulated Mott cross sections, log-log interpolation
//   code 2      tabulated Mott cross sections, linear interpolation
//   code 4      tabulated Mott cross sections, cubic-spline interpolation
//   code 8      screened Rutherford with relativistic correction
//   otherwise   screened Rutherford
//
// The Mott tables (relativistic partial-wave cross sections of the free atom,
// computed by tools/mott) are read lazily per element from
// "<tabulated>/ECSMott/r<ss>.tot" and "r<ss>.r". Above 30 keV, below 20 eV for the angle, for atomic numbers
// outside 1 to 94 and for an element whose table cannot be read the Mott
// models answer with the relativistic screened Rutherford routines. A table
// that cannot be read (missing, not a plain file, damaged) is reported once
// through CWarningSink and not opened again by this object; TableMissed then
// says so.
//
// Units: energies in eV, cross sections in nm2, angles in radians. One object
// serves one run point on one thread.
class CElectronCrossSection
{
public:
    static constexpr int kNbEnergy = 26;
    static constexpr int kNbRandom = 200;
    static constexpr int kNbTabulatedElement = 94;
    static constexpr std::size_t kTotalFileSize = 416;
    static constexpr std::size_t kPartialFileSize = 20800;
    // The highest tabulation energy E_25 (eV): above it the Mott models
    // answer with the relativistic screened Rutherford routines.
    static constexpr double kHighestTabulatedEnergy_eV = 30000.0;
    // The tabulation energies E_0 .. E_25 (eV).
    static const std::array<double, kNbEnergy> kEnergies_eV;
    // Random-number grid point R_k, k = 1 to 200, of the angle tables:
    // 0.009 k up to 0.9, then steps of 0.0016 up to 0.98 and of 0.0004 up to 1.
    static double RandomGridPoint(int k)
    {
        if (k <= 100)
            return 0.009 * k;
        if (k <= 150)
            return 0.9 + 0.0016 * (k - 100);
        return 0.98 + 0.0004 * (k - 150);
    }

    enum class EModel { MottLogLog, MottLinear, MottCubicSpline, RutherfordRelativistic, Rutherford };
    // The model of a code (the options keep the integer; see above).
    static EModel ModelOf(int code)
    {
        switch (code) {
        case 0:
        case 3: return EModel::MottLogLog;
        case 2: return EModel::MottLinear;
        case 4: return EModel::MottCubicSpline;
        case 8: return EModel::RutherfordRelativistic;
        default: return EModel::Rutherford;
        }
    }

    // Whether the code selects one of the Mott models.
    static bool IsMott(int code)
    {
        const EModel model = ModelOf(code);
        return model == EModel::MottLogLog || model == EModel::MottLinear || model == EModel::MottCubicSpline;
    }

    // tabulatedFolder: the folder of the tabulated physics data.
    CElectronCrossSection(std::int8_t typeTotalCrossSection, std::int8_t typePartialCrossSection,
                          std::string tabulatedFolder);
    ~CElectronCrossSection();
    CElectronCrossSection(const CElectronCrossSection&) = delete;
    CElectronCrossSection& operator=(const CElectronCrossSection&) = delete;

    // Total elastic cross section (nm2) of element Z at energy E (eV). A Mott
    // model answers -1 for a negative energy or one that is not a number.
    double ComputeTotalCrossSection(double energy_eV, int atomicNumber)
    {
        // The default model is called directly, so that it inlines.
        if (m_totalRoutine == &CElectronCrossSection::ComputeTotalRutherfordRelativistic)
            return ComputeTotalRutherfordRelativistic(energy_eV, atomicNumber);
        return (this->*m_totalRoutine)(energy_eV, atomicNumber);
    }

    // Polar scattering angle (radians) for the uniform random number R. A
    // Mott model answers -1 for a negative energy or one that is not a number,
    // unless R alone settles the angle.
    double ComputePolarAngle(double energy_eV, int atomicNumber, double random)
    {
        if (m_polarAngleRoutine == &CElectronCrossSection::ComputePolarAngleRutherfordRelativistic)
            return ComputePolarAngleRutherfordRelativistic(energy_eV, atomicNumber, random);
        return (this->*m_polarAngleRoutine)(energy_eV, atomicNumber, random);
    }

    // Screened Rutherford models.
    double ComputeTotalRutherford(double energy_eV, int atomicNumber);
    double ComputeTotalRutherfordRelativistic(double energy_eV, int atomicNumber);
    double ComputePolarAngleRutherford(double energy_eV, int atomicNumber, double random);
    double ComputePolarAngleRutherfordRelativistic(double energy_eV, int atomicNumber, double random);

    // Mott models.
    double ComputeTotalMottLinear(double energy_eV, int atomicNumber);
    double ComputeTotalMottLogLog(double energy_eV, int atomicNumber);
    double ComputeTotalMottCubicSpline(double energy_eV, int atomicNumber);
    double ComputePolarAngleMottLinear(double energy_eV, int atomicNumber, double random);
    double ComputePolarAngleMottLogLog(double energy_eV, int atomicNumber, double random);
    double ComputePolarAngleMottCubicSpline(double energy_eV, int atomicNumber, double random);

    // Read the element's table; 0 on success, 1 when the file is missing,
    // has not its exact size or holds a value that is not usable (a total
    // cross section not above 0, an angle outside (0, 180] degrees, a value
    // that is not finite). LastLoadError() then says why.
    int LoadTotalCrossSectionFile(int atomicNumber);
    int LoadPartialCrossSectionFile(int atomicNumber);
    const std::string& LastLoadError() const { return m_lastLoadError; }

    // Whether a Mott routine asked for a table of an element from 1 to 94
    // that could not be read, and so answered by the relativistic screened
    // Rutherford routines in its place.
    bool TableMissed() const;

    std::string TotalFileName(int atomicNumber) const;
    std::string PartialFileName(int atomicNumber) const;

    // Indices (i, j) of the tabulation energies around E: (0, 0) below 20 eV,
    // (25, 25) above 30 keV, (j, j) on a tabulation energy.
    static void FindEnergyInterval(double energy_eV, int& i, int& j);

    // Interpolated tables of a loaded element: totals in 0.01 nm2, angles in
    // degrees.
    double InterpolateTotalLinear(double energy_eV, int atomicNumber) const;
    double InterpolateTotalLogLog(double energy_eV, int atomicNumber) const;
    double InterpolateTotalCubicSpline(double energy_eV, int atomicNumber);
    double InterpolatePolarAngleLinear(double energy_eV, int atomicNumber, double random) const;
    double InterpolatePolarAngleLogLog(double energy_eV, int atomicNumber, double random) const;
    double InterpolatePolarAngleCubicSpline(double energy_eV, int atomicNumber, double random);

    void SetUpTotalCubicSpline(int atomicNumber);
    void SetUpPartialCubicSpline(int atomicNumber);

private:
    using TotalRoutine = double (CElectronCrossSection::*)(double, int);
    using PolarAngleRoutine = double (CElectronCrossSection::*)(double, int, double);
    using Rows = std::vector<std::vector<double>>;

    enum class TableState : std::uint8_t { NotTried, Loaded, Failed };

    // The tabulation interval of the last energy asked and, for the log-log
    // schemes, (ln E - ln E_i) / (ln E_j - ln E_i): the total and the angle of
    // a collision share them.
    struct SEnergyCell {
        double energy = std::numeric_limits<double>::quiet_NaN();
        int i = 0;
        int j = 0;
        double logRatio = 0.0;
    };
    const SEnergyCell& EnergyCell(double energy_eV) const;

    // Whether element Z has a usable table of the kind; tries to load it on
    // the first call and reports a failure once.
    bool HasTotalTable(int atomicNumber);
    bool HasPartialTable(int atomicNumber);
    // Loads one table of an element on first use and remembers the outcome.
    bool HasTable(int atomicNumber, TableState& state, bool partial);
    // The answers of the Mott routines that need no table: -1 for an energy
    // that is negative or not a number, the relativistic screened Rutherford
    // answer outside the tables, and for the angle the random numbers that
    // settle it (up to lowestRandom: 0; from 0.99999999: pi). False when the
    // table is to be interpolated.
    bool SettleMottTotal(double energy_eV, int atomicNumber, double& answer);
    bool SettleMottAngle(double energy_eV, int atomicNumber, double random, double lowestRandom, double& answer);
    void ReportUnreadable(const std::string& fileName, int atomicNumber);
    void ReportNoTable(int atomicNumber);
    // Interpolated angle of rows i and j at R for the linear and log-log
    // schemes, before the energy interpolation: false when R settles it
    // (angle given in degrees).
    bool InterpolateInRandom(int atomicNumber, double random, int i, int j, double& li, double& lj,
                             double& settled) const;
    double ZTwoThirds(int atomicNumber) const;
    // constant x Z x Z x 4 pi, the numerator of a Rutherford total.
    static double RutherfordFactor(double constant, int atomicNumber);
    // Screening parameter 3.4 Z^(2/3) / E, kept per element for the last
    // energy asked (the total and the angle of a collision share it).
    double ScreeningParameter(double energy_eV, int atomicNumber);

    TotalRoutine m_totalRoutine;
    PolarAngleRoutine m_polarAngleRoutine;

    std::array<TableState, kNbTabulatedElement> m_totalState;
    std::array<TableState, kNbTabulatedElement> m_partialState;
    // Row Z - 1: totals at the tabulation energies (0.01 nm2) and their logarithms.
    // (Held apart from the object, which stays small.)
    std::vector<std::array<double, kNbEnergy>> m_total;
    std::vector<std::array<double, kNbEnergy>> m_logTotal;
    // Entry Z - 1: 26 rows of 200 angles (degrees), empty until read.
    std::array<std::vector<double>, kNbTabulatedElement> m_partial;
    std::string m_folder;
    std::string m_lastLoadError;
    std::set<int> m_reportedAtomicNumbers;

    // Cubic-spline members, filled on first use.
    std::vector<double> m_energies_eV;
    std::array<std::vector<double>, kNbTabulatedElement> m_totalY;
    std::array<std::vector<double>, kNbTabulatedElement> m_totalSecondDerivativeY;
    std::vector<double> m_randomNumbers;
    std::array<Rows, kNbTabulatedElement> m_partialY;
    std::array<Rows, kNbTabulatedElement> m_partialSecondDerivativeY;

    // Per atomic number (0 to kNbPrecomputed - 1) what the Rutherford
    // routines use at every collision, together in one cache line: Z^(2/3),
    // the constant numerators of the two totals and the screening parameter
    // of the last energy asked.
    struct SRutherfordConstants {
        double zTwoThirds;
        double rutherfordFactor;
        double relativisticFactor;
        double screeningEnergy;
        double screening;
    };
    static constexpr int kNbPrecomputed = 128;
    static constexpr double kTwoThirds = 0.6666666666666666;
    static constexpr double kRutherfordConstant = 0.1295956;  // nm2 eV2
    static constexpr double kRelativisticConstant = 0.521;    // nm2 eV2
    static constexpr double kPolarAnglePi = std::numbers::pi;
    std::array<SRutherfordConstants, kNbPrecomputed> m_rutherford;
    std::array<double, kNbEnergy> m_logEnergies;
    mutable SEnergyCell m_energyCell;
};

// ---------------------------------------------------------------------------
// The Rutherford routines serve every collision of the default models: they
// are defined here so that the walk inlines them.

inline double CElectronCrossSection::ZTwoThirds(int atomicNumber) const
{
    if (atomicNumber >= 0 && atomicNumber < kNbPrecomputed)
        return m_rutherford[atomicNumber].zTwoThirds;
    return std::pow(static_cast<double>(atomicNumber), kTwoThirds);
}

inline double CElectronCrossSection::ScreeningParameter(double energy_eV, int atomicNumber)
{
    if (atomicNumber < 0 || atomicNumber >= kNbPrecomputed)
        return 3.4 * ZTwoThirds(atomicNumber) / energy_eV;
    SRutherfordConstants& constants = m_rutherford[atomicNumber];
    if (energy_eV != constants.screeningEnergy) {
        constants.screeningEnergy = energy_eV;
        constants.screening = 3.4 * constants.zTwoThirds / energy_eV;
    }
    return constants.screening;
}

inline double CElectronCrossSection::ComputeTotalRutherford(double energy_eV, int atomicNumber)
{
    if (!(energy_eV > 1e-7))
        return 0.0;
    const double alpha = ScreeningParameter(energy_eV, atomicNumber);
    const double d = energy_eV * energy_eV * alpha * (1 + alpha);
    if (d == 0.0)
        return 0.0;
    const double factor = atomicNumber >= 0 && atomicNumber < kNbPrecomputed
                              ? m_rutherford[atomicNumber].rutherfordFactor
                              : RutherfordFactor(kRutherfordConstant, atomicNumber);
    return factor / d;
}

inline double CElectronCrossSection::ComputeTotalRutherfordRelativistic(double energy_eV, int atomicNumber)
{
    if (!(energy_eV > 1e-7))
        return 0.0;
    const double alpha = ScreeningParameter(energy_eV, atomicNumber);
    const double a = alpha * (alpha + 1);
    const double p = energy_eV + 511000;
    const double q = energy_eV + 1022000;
    const double denominator = a * energy_eV * energy_eV;
    if (a == 0.0 || q == 0.0 || denominator == 0.0)
        return 0.0;
    const double factor = atomicNumber >= 0 && atomicNumber < kNbPrecomputed
                              ? m_rutherford[atomicNumber].relativisticFactor
                              : RutherfordFactor(kRelativisticConstant, atomicNumber);
    return (p / q) * factor * (p / q) / denominator;
}

inline double CElectronCrossSection::ComputePolarAngleRutherford(double energy_eV, int atomicNumber, double random)
{
    if (energy_eV == 0.0)
        return 0.0;
    const double alpha = ScreeningParameter(energy_eV, atomicNumber);
    // B = 1 + a - R, summed as (1 - R) + a: 1 - R is exact for R near 1, so
    // R = 1 gives B = a and c = -1 exactly (1 + a would round a away).
    const double b = (1 - random) + alpha;
    if (b == 0.0)
        return 0.0;
    const double c = 1 - 2 * alpha * random / b;
    if (-1 < c && c < 1)
        return std::acos(c);
    if (c <= -1)
        return kPolarAnglePi;
    return 0.0;
}

// The relativistic model keeps the screened Rutherford angular distribution.
inline double CElectronCrossSection::ComputePolarAngleRutherfordRelativistic(double energy_eV, int atomicNumber,
                                                                             double random)
{
    return ComputePolarAngleRutherford(energy_eV, atomicNumber, random);
}
