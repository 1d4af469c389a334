/*
 * Builds the X-ray result record of one run point from the options, then accumulates electrons
 * into it and turns the accumulated sums into results. The constructor lays out the axes, the
 * per-region continuum and characteristic records, the element-by-element specimen total and the
 * spectrum, then hands the record to the caller through HandOverRecord. After that, AddElectron is
 * called once per electron: each step of the trajectory is spread over depth bins in per-region
 * scratch arrays, which are then folded into sums and sums of squares and cleared. ComputeResults
 * runs once at the end: it turns the sums into means and errors scaled by the dose, adds the
 * regions into the specimen totals, lets the detector build the spectrum and shares the peak areas
 * back out to the regions. Without X-rays no scratch exists and the record is moved out, so
 * AddElectron adds nothing.
 */
#include "xray/CResultXRayHandle.h"

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "electron/STrajectory.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "options/SOptionXRayDetector.h"
#include "options/XRayChannelCount.h"
#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "results/SResultGeneral.h"
#include "numerics/CBatchShares.h"
#include "xray/CXRayFractionLine.h"
#include "xray/XRayLines.h"
#include "xray/XRayRecordSizes.h"
#include "xray/XRayRecordZeros.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

// 2 pi and 1 / (4 pi).
constexpr double TwoPi = 2.0 * std::numbers::pi;
// Together with the solid angle in the dose factor, this gives the share of isotropically emitted
// characteristic photons that reaches the detector.
constexpr double OneOverFourPi = 1.0 / (4.0 * std::numbers::pi);
// 1 / 511003: the bremsstrahlung cross section per unit of photon energy in
// electron rest energies, turned into one per eV.
constexpr double PerRestEnergy = 1.9569356735674744e-6;
// nm3 to cm3, where a cross section (nm2) and a length (nm) meet an atom
// density per cm3.
constexpr double CubicCentimetresPerCubicNanometre = 1e-21;

// The curves of the per-electron scratch of an element, in line-code order.
enum Curve : int {
    // Each element owns CurveCount consecutive curves in the scratch, one value per depth bin
    // each: a shell's generated curve sits at its own index and its lines follow it, so K takes
    // 0-4, L takes 5-9 and M takes 10-11.
    CurveK = 0,
    CurveKa1,
    CurveKa2,
    CurveKb1,
    CurveKb2,
    CurveL,
    CurveLa,
    CurveLb1,
    CurveLb2,
    CurveLg,
    CurveM,
    CurveMa,
    CurveCount
};

// One shell of an element record with its lines.
struct ShellView {
    bool present;
    // The shell's ionisation film value from ComputeFilmIntensity; the depth curves are divided by
    // it in the results.
    double film;
    // Points into the element record the view was built from, so a view is only used within the
    // call that built it.
    SXRayPhiRhoZG* generated;
    int curve;  // scratch curve of the shell; its lines follow
    // How many of the four line slots are used: 4 for K and L, 1 for M. Slots beyond it are false
    // or null.
    int lineCount;
    bool lineFlag[4];
    SXRayPhiRhoZE* emitted[4];
    int lineIndex[4];  // index in SXRayElement::Line
    // The code passed to LineFraction for the line's share of the shell.
    int lineCode[4];
};

// K, L and M of an element record.
void ShellsOf(SXRayElement& e, ShellView (&shells)[3])
{
    // The K lines take Line slots 1-4 and codes 1-4.
    shells[0] = {e.HasK,
                 e.FilmK,
                 &e.GeneratedK,
                 CurveK,
                 4,
                 {e.HasKa1, e.HasKa2, e.HasKb1, e.HasKb2},
                 {&e.EmittedKa1, &e.EmittedKa2, &e.EmittedKb1, &e.EmittedKb2},
                 {1, 2, 3, 4},
                 {1, 2, 3, 4}};
    // The L lines take Line slots 5-8 but codes 6-9, because code 5 is the L shell itself.
    shells[1] = {e.HasL,
                 e.FilmL,
                 &e.GeneratedL,
                 CurveL,
                 4,
                 {e.HasLa, e.HasLb1, e.HasLb2, e.HasLg},
                 {&e.EmittedLa, &e.EmittedLb1, &e.EmittedLb2, &e.EmittedLg},
                 {5, 6, 7, 8},
                 {6, 7, 8, 9}};
    // M has only Ma, in Line slot 9 with code 11; the unused slots are false or null, so loops
    // that stop at lineCount never reach them.
    shells[2] = {e.HasM,
                 e.FilmM,
                 &e.GeneratedM,
                 CurveM,
                 1,
                 {e.HasMa, false, false, false},
                 {&e.EmittedMa, nullptr, nullptr, nullptr},
                 {9, 0, 0, 0},
                 {11, 0, 0, 0}};
}

// Only Z from 1 to ElementCount indexes the per-element tables; any other Z reads as 0, which
// callers take as no edge, no yield or no line.
bool IsZInTables(int Z) { return Z >= 1 && Z <= ElementCount; }

double TableValue(const std::array<double, ElementCount>& table, int Z)
{
    // The tables start with hydrogen at index 0, so Z = 26 reads entry 25.
    return IsZInTables(Z) ? table[static_cast<std::size_t>(Z - 1)] : 0.0;
}

// Shell 0, 1 and 2 are K, L and M; L takes the L3 edge and M takes the M5 edge, the lowest edge of
// each shell.
double EdgeEnergy(int Z, int shell)
{
    switch (shell) {
    case 0: return TableValue(EdgeEnergyK, Z);
    case 1: return TableValue(EdgeEnergyL3, Z);
    case 2: return TableValue(EdgeEnergyM5, Z);
    default: return 0.0;
    }
}

// An unknown shell or Z gives a yield of 0, which makes IsLineVisible drop the shell.
double FluorescenceYield(int Z, int shell)
{
    switch (shell) {
    case 0: return TableValue(FluorescenceYieldK, Z);
    case 1: return TableValue(FluorescenceYieldL, Z);
    case 2: return TableValue(FluorescenceYieldM, Z);
    default: return 0.0;
    }
}

// The share of the shell's emission that goes to one line: codes 1-4 are K lines, 6-9 are L lines
// and 11 is Ma. The shell codes 0, 5 and 10, and any other code, give 0.
double LineFraction(int Z, int lineCode)
{
    const CXRayFractionLine fraction;
    const auto code = static_cast<std::uint8_t>(lineCode);
    if (lineCode >= 1 && lineCode <= 4)
        return fraction.ComputeKLineFraction(Z, code);
    if (lineCode >= 6 && lineCode <= 9)
        return fraction.ComputeLLineFraction(Z, code);
    if (lineCode == 11)
        return fraction.ComputeMLineFraction(Z, code);
    return 0.0;
}

// Energy of the line of a line code (1-4, 6-9, 11); 0 for another code.
double LineEnergyOfCode(int Z, int lineCode)
{
    // A linear search over XRayLines; the first entry with the code wins.
    for (const SXRayLineInfo& line : XRayLines) {
        if (line.lineCode == lineCode)
            return LineEnergyOf(Z, line);
    }
    return 0.0;
}

// Beyond the largest counts the X-ray set-up lays out (XRayLayoutBounds.h),
// a run point is refused with the option named, rather than left allocating
// for minutes.
void RefuseAbove(double count, double limit, const std::string& what)
{
    // A count equal to the limit passes. A NaN count fails the comparison and is refused.
    if (count <= limit)
        return;
    char text[64];
    // With %.15g, a fractional or huge count still prints readably (for example 2.5e+09), while
    // the limit prints as an integer.
    std::snprintf(text, sizeof text, "%.15g", count);
    throw std::runtime_error("Too many " + what + ": " + text + " (at most "
                             + std::to_string(static_cast<std::int64_t>(limit)) + ").");
}

// Only Generated and Emitted are summed; the errors and Detected of the target are left as they
// are.
void AddGeneratedEmitted(SXRayIntensityGED& to, const SXRayIntensityGED& from)
{
    to.Generated += from.Generated;
    to.Emitted += from.Emitted;
}

}  // namespace

// ==================================================================== set-up

CResultXRayHandle::CResultXRayHandle(const SOptionPhysicsModel& physicsModel, const SOptionAdvanced& advancedOption,
                                     const SOptionSimulation& simulation, std::string dataFolder,
                                     const SResultGeneral& generalResult, const SOptionSpecimen& specimen,
                                     const SOptionXRayDetector& detectorOption, SResultXRay& result,
                                     EHandleLayout layout, CMacTables* macTables)
    : m_crossSection(physicsModel.TypeXRayCrossSectionBremsstrahlung,
                     physicsModel.TypeXRayCrossSectionCharacteristic),
      m_mac(physicsModel.TypeMAC, dataFolder, macTables),
      m_detector(physicsModel.TypeMAC, dataFolder, &detectorOption, &simulation, &advancedOption),
      m_resultFolder(generalResult.m_resultFolder),
      m_nbElectron(simulation.NbElectron),
      m_advanced(advancedOption),
      m_detectorOption(detectorOption)
{
    // The options are copied into the handle and edited there; WriteBack hands the edited values
    // back to the caller's options.
    SOptionAdvanced& advanced = m_advanced;
    SOptionXRayDetector& detector = m_detectorOption;
    // The channel count follows from the incident energy and the eV-per-channel type, and
    // ComputeChannelCount throws when it exceeds MaxSpectrumChannels.
    detector.NbChannel = ComputeChannelCount(simulation.IncidentEnergy, detector.TypeeVChannel);
    // There cannot be more energy windows than spectrum channels: with 1000 channels, a NbWindow
    // of 2000 becomes 1000. This must happen before the regions read NbWindow.
    if (detector.NbChannel < advanced.NbWindow.m_value)
        advanced.NbWindow.m_value = detector.NbChannel;

    // Without X-rays, its arrays of zeros are not laid out: nothing fills them.
    const bool computes = simulation.XRayCompute && layout == EHandleLayout::Whole;
    // Read by the set-up below and by HandOverRecord. It decides whether the curves and windows
    // get their zero arrays and whether scratch is laid out.
    m_layOutZeros = computes;
    m_result.ComputeBremsstrahlung = simulation.XRayComputeBackground;
    m_result.ComputeCharacteristic = simulation.XRayComputeCharacteristic;
    m_result.NbRegion = static_cast<std::int32_t>(specimen.Region.size());
    m_result.Region.resize(specimen.Region.size());
    // Each region gets its own axes and records. The first SetUpDepthAxis may round NbFilm up to
    // an even count, so later regions see the value that is already even.
    for (std::size_t i = 0; i < specimen.Region.size(); ++i) {
        SetUpRegionBremsstrahlung(m_result.Region[i].Bremsstrahlung, advanced, simulation, generalResult,
                                  specimen.Region[i]);
        SetUpRegionCharacteristic(m_result.Region[i].Characteristic, advanced, simulation, generalResult,
                                  specimen.Region[i]);
    }
    // The specimen's continuum takes the first region's axes. Every region is built from the same
    // options, so the axes of all regions match.
    if (!m_result.Region.empty()) {
        const SXRayBremsstrahlung& first = m_result.Region[0].Bremsstrahlung;
        m_result.Bremsstrahlung.EnergyAxis = first.EnergyAxis;
        if (m_layOutZeros)
            m_result.Bremsstrahlung.Window.assign(static_cast<std::size_t>(std::max(first.EnergyAxis.NbBin, 0)),
                                                  SXRayIntensityGE());
        m_result.Bremsstrahlung.DepthAxis = first.DepthAxis;
    }
    // This comes after the regions, because it copies their element records, curves and line
    // absorptions included.
    SetUpTotalCharacteristic(m_result.Characteristic, m_result.Region);
    // One pair of Z and symbol per distinct element, passed to LineFileElements for the per-line
    // files.
    std::vector<std::pair<int, std::string>> named;
    for (const SXRayElement& element : m_result.Characteristic.Element)
        named.emplace_back(element.Z, element.Symbol);
    m_lineFiles = LineFileElements(named);
    // Without X-rays nothing fills the spectrum's channels: they are left out
    // below as the zeros they would hold, and so are the channels' centres,
    // which the axis gives again.
    SetUpSpectrum(m_result.Spectrum, detector.NbChannel, simulation, computes);

    // A solid angle given by the user is kept; otherwise it is the cone that the crystal subtends
    // at the detector distance.
    if (!detector.UserDefineSolidAngle)
        detector.SolidAngle = ComputeSolidAngle(detector.DistanceDetector, detector.CrystalRadius);
    m_solidAngle_sr = detector.SolidAngle;
    m_detector.SetSolidAngle(m_solidAngle_sr);
    // The number of electrons delivered (current times time over the elementary charge) times the
    // steradians; means per electron are scaled by it.
    m_doseFactor = m_solidAngle_sr * simulation.BeamCurrent * detector.Time / PhysicalConstants::ElementaryCharge;

    // This comes last, after every field is set, because the record is copied or moved out here.
    HandOverRecord(result);
}

void CResultXRayHandle::HandOverRecord(SResultXRay& result)
{
    // With X-rays, the handle keeps its record to accumulate into and the caller gets a copy; the
    // scratch is sized from the finished record.
    if (m_layOutZeros) {
        SetUpScratch();
        result = m_result;
        return;
    }
    // Nothing will fill its arrays, and the handle computes nothing: the
    // record is the entry's alone.
    LeaveOutZerosNotLaidOut(m_result);
    // Scratch is never set up on this path, so AddElectron's checks for empty scratch turn both
    // parts off.
    result = std::move(m_result);
}

void CResultXRayHandle::WriteBack(SOptionAdvanced& advanced, SOptionXRayDetector& detector) const
{
    // Hands back the values the set-up derived or adjusted: the channel count, the solid angle,
    // the window count capped by the channels and the film count made even.
    detector.NbChannel = m_detectorOption.NbChannel;
    detector.SolidAngle = m_detectorOption.SolidAngle;
    advanced.NbWindow = m_advanced.NbWindow;
    advanced.NbFilm = m_advanced.NbFilm;
}

std::int32_t CResultXRayHandle::ComputeChannelCount(double incidentEnergy_eV, std::int8_t typeeVChannel)
{
    // Refused beyond what a spectrum lays out before it becomes an integer.
    const double count = SpectrumChannelCount(incidentEnergy_eV, typeeVChannel);
    // The energy is shown in keV in the message, so 20000 eV prints as 20.
    char energy[32];
    std::snprintf(energy, sizeof energy, "%.6g", incidentEnergy_eV * 0.001);
    RefuseAbove(count, MaxSpectrumChannels,
                std::string("X-ray spectrum channels for the incident energy ") + energy + " keV");
    // Truncates any fraction left by SpectrumChannelCount.
    return static_cast<std::int32_t>(count);
}

// The solid angle of a cone with half-angle atan(r/d) is 2 pi (1 - d / sqrt(d^2 + r^2)); for
// example, d = r gives 2 pi x 0.2929 = 1.840 sr.
double CResultXRayHandle::ComputeSolidAngle(double distance_nm, double crystalRadius_nm)
{
    const double s2 = distance_nm * distance_nm + crystalRadius_nm * crystalRadius_nm;
    // This test also catches NaN inputs and d = r = 0, which give 0 sr instead of 0/0.
    if (!(s2 > 0.0))
        return 0.0;
    const double s = std::sqrt(s2);
    if (s == 0.0)
        return 0.0;
    return TwoPi * (1.0 - distance_nm / s);
}

void CResultXRayHandle::SetUpRegionBremsstrahlung(SXRayBremsstrahlung& b, SOptionAdvanced& advanced,
                                                  const SOptionSimulation& simulation,
                                                  const SResultGeneral& generalResult, const SRegion& region)
{
    // The energy axis is built from the window count already capped by the channel count, before
    // the refusal below.
    SetUpEnergyAxis(b.EnergyAxis, advanced, simulation);
    RefuseAbove(advanced.NbWindow.m_value, MaxEnergyWindows, "X-ray energy windows in the option Nb Window");
    // A negative window count gives no windows.
    const std::size_t nbWindow = static_cast<std::size_t>(std::max(advanced.NbWindow.m_value, 0));
    SetUpDepthAxis(b.DepthAxis, advanced, generalResult);
    // This is read after SetUpDepthAxis, so it is the even count.
    const std::size_t nbFilm = static_cast<std::size_t>(std::max(advanced.NbFilm.m_value, 0));
    // Without X-rays the curves of the windows are left out with their zeros
    // (LeaveOutZerosNotLaidOut).
    if (m_layOutZeros) {
        b.PhiRhoZ.assign(nbWindow, SXRayPhiRhoZGE());
        b.Window.assign(nbWindow, SXRayIntensityGE());
        for (SXRayPhiRhoZGE& curve : b.PhiRhoZ)
            curve.Curve.assign(nbFilm, SXRayIntensityGE());
    }
    // Film values are kept even without X-rays, one per window.
    b.Film.assign(nbWindow, 0.0);
    // Each window's film uses the depth step, so the depth axis must be built first.
    ComputeFilmBremsstrahlung(b.Film, b.EnergyAxis, region, simulation, b.DepthAxis.Step);
}

void CResultXRayHandle::SetUpRegionCharacteristic(SXRayCharacteristic& c, SOptionAdvanced& advanced,
                                                  const SOptionSimulation& simulation,
                                                  const SResultGeneral& generalResult, const SRegion& region)
{
    SetUpDepthAxis(c.DepthAxis, advanced, generalResult);
    const std::size_t nbElement = region.Element.size();
    c.NbElement = static_cast<std::uint32_t>(nbElement);
    // Fresh records, so the sums of every line start at zero.
    c.Element.assign(nbElement, SXRayElement());
    for (std::size_t i = 0; i < nbElement; ++i) {
        SXRayElement& element = c.Element[i];
        SetUpElement(element, c.DepthAxis, region.Element[i], simulation);
        // Only lines present at this incident energy get a mass absorption: the region's mixture
        // coefficient at the line's energy.
        for (const SXRayLineInfo& line : XRayLines) {
            if (HasLineFlag(element, line))
                element.Line[static_cast<std::size_t>(line.lineIndex)].MassAbsorption =
                    ComputeRegionMac(LineEnergyOf(element.Z, line), region);
        }
    }
}

void CResultXRayHandle::SetUpTotalCharacteristic(SXRayCharacteristic& total, const std::vector<SXRayRegion>& regions)
{
    // The total is rebuilt from scratch on each call.
    total.Total = SXRayIntensityGED();
    if (!regions.empty())
        total.DepthAxis = regions[0].Characteristic.DepthAxis;
    total.NbElement = 0;
    total.Element.clear();
    // Elements are merged by Z across regions. The first region that holds an element supplies its
    // record (flags, curves and absorption); later regions with the same Z add nothing here.
    for (const SXRayRegion& region : regions) {
        const SXRayCharacteristic& c = region.Characteristic;
        for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
            const bool known = std::any_of(total.Element.begin(), total.Element.end(),
                                           [&](const SXRayElement& t) { return t.Z == c.Element[e].Z; });
            if (!known)
                total.Element.push_back(c.Element[e]);
        }
    }
    total.NbElement = static_cast<std::uint32_t>(total.Element.size());
}

void CResultXRayHandle::SetUpEnergyAxis(SXRayArray& axis, const SOptionAdvanced& advanced,
                                        const SOptionSimulation& simulation)
{
    // The windows split the range from 0 to the incident energy evenly: 20000 eV in 100 windows
    // gives a 200 eV step and centres at 100, 300, ..., 19900 eV.
    axis.NbBin = advanced.NbWindow.m_value;
    axis.Minimum = 0.0;
    axis.Maximum = simulation.IncidentEnergy;
    // With no windows, Step and Centre are left as they were.
    if (axis.NbBin > 0) {
        axis.Step = (axis.Maximum - axis.Minimum) / axis.NbBin;
        axis.Centre.assign(static_cast<std::size_t>(axis.NbBin), 0.0);
        for (int i = 0; i < axis.NbBin; ++i)
            axis.Centre[static_cast<std::size_t>(i)] = axis.Minimum + 0.5 * axis.Step + i * axis.Step;
    }
}

void CResultXRayHandle::SetUpDepthAxis(SXRayArray& axis, SOptionAdvanced& advanced,
                                       const SResultGeneral& generalResult)
{
    // An odd bin count is then raised by one, so 99 becomes 100.
    RefuseAbove(advanced.NbFilm.m_value, MaxDepthBins, "X-ray depth bins in the option NbFilm");
    if (advanced.NbFilm.m_value % 2 != 0)
        advanced.NbFilm.m_value += 1;
    axis.NbBin = advanced.NbFilm.m_value;
    // Depth runs from minus the range (the deepest point) up to 0 at the surface.
    axis.Minimum = -1.0 * generalResult.m_range_nm;
    axis.Maximum = 0.0;
    // The step divides the span into NbBin - 1 intervals and each centre sits half a step above
    // its lower edge: a range of 1000 nm with 100 bins gives a step of 10.101 nm. With one bin or
    // none, Step and Centre are left as they were.
    if (axis.NbBin - 1 > 0) {
        axis.Step = (axis.Maximum - axis.Minimum) / (axis.NbBin - 1);
        axis.Centre.assign(static_cast<std::size_t>(axis.NbBin), 0.0);
        for (int i = 0; i < axis.NbBin; ++i)
            axis.Centre[static_cast<std::size_t>(i)] = axis.Minimum + 0.5 * axis.Step + i * axis.Step;
    }
}

void CResultXRayHandle::ComputeFilmBremsstrahlung(std::vector<double>& film, const SXRayArray& energyAxis,
                                                  const SRegion& region, const SOptionSimulation& simulation,
                                                  double depthStep_nm) const
{
    // The loop is bounded by both the axis and the film array.
    const std::size_t nbWindow = std::min(BinCount(energyAxis), film.size());
    for (std::size_t i = 0; i < nbWindow; ++i) {
        // The sum over the region's elements of the cross section at the window centre times the
        // atomic density; multiplying by the depth step in nm and by 1e-21 cm3 per nm3 gives the
        // window's film value.
        double s = 0.0;
        for (const SElement& element : region.Element)
            s += m_crossSection.ComputeBremsstrahlung(simulation.IncidentEnergy, energyAxis.Centre[i], element.Z,
                                                      simulation.AngleThetaDetector)
                 * PerRestEnergy * element.AtomicDensity;
        film[i] = s * depthStep_nm * CubicCentimetresPerCubicNanometre;
    }
}

// Codes 0-4 belong to K, 5-9 to L and 10-11 to M; 0, 5 and 10 stand for the shell itself.
bool CResultXRayHandle::IsLineVisible(double incidentEnergy_eV, int Z, int lineCode)
{
    if (!IsZInTables(Z))
        return false;
    int shell = -1;
    if (lineCode >= 0 && lineCode <= 4)
        shell = 0;
    else if (lineCode >= 5 && lineCode <= 9)
        shell = 1;
    else if (lineCode == 10 || lineCode == 11)
        shell = 2;
    if (shell < 0)
        return false;
    const double edge = EdgeEnergy(Z, shell);
    // A shell counts only where the beam energy exceeds a known edge and the yield is positive;
    // the negated test also rejects a NaN energy.
    if (!(incidentEnergy_eV > edge && edge > 0.0 && FluorescenceYield(Z, shell) > 0.0))
        return false;
    if (lineCode == 0 || lineCode == 5 || lineCode == 10)
        return true;
    // A line also needs a known energy and a positive share of its shell, so a line whose fraction
    // is 0 for this Z is dropped.
    return LineEnergyOfCode(Z, lineCode) > 0.0 && LineFraction(Z, lineCode) > 0.0;
}

void CResultXRayHandle::ComputeFilmIntensity(double& film, const SElement& element,
                                             const SOptionSimulation& simulation, double depthStep_nm,
                                             int shell) const
{
    // A shell out of range leaves the film value untouched.
    if (shell < 0 || shell > 2)
        return;
    // The ionisation cross section at the shell edge times the depth step;
    // ComputeCharacteristicResults divides the depth curves by it.
    film = depthStep_nm
           * m_crossSection.ComputeIonisation(simulation.IncidentEnergy, EdgeEnergy(element.Z, shell), shell);
}

void CResultXRayHandle::SetUpElement(SXRayElement& e, const SXRayArray& depthAxis, const SElement& element,
                                     const SOptionSimulation& simulation) const
{
    e.Z = element.Z;
    e.Symbol = element.Symbol;
    e.Name = element.Name;
    e.AtomicDensity = element.AtomicDensity;

    const double E0 = simulation.IncidentEnergy;
    e.HasK = IsLineVisible(E0, e.Z, 0);
    e.HasKa1 = IsLineVisible(E0, e.Z, 1);
    e.HasKa2 = IsLineVisible(E0, e.Z, 2);
    e.HasKb1 = IsLineVisible(E0, e.Z, 3);
    e.HasKb2 = IsLineVisible(E0, e.Z, 4);
    e.HasL = IsLineVisible(E0, e.Z, 5);
    e.HasLa = IsLineVisible(E0, e.Z, 6);
    e.HasLb1 = IsLineVisible(E0, e.Z, 7);
    e.HasLb2 = IsLineVisible(E0, e.Z, 8);
    e.HasLg = IsLineVisible(E0, e.Z, 9);
    e.HasM = IsLineVisible(E0, e.Z, 10);
    e.HasMa = IsLineVisible(E0, e.Z, 11);

    // A negative bin count gives empty curves.
    const std::size_t n = static_cast<std::size_t>(std::max(depthAxis.NbBin, 0));
    ShellView shells[3];
    // ShellsOf copies the Has flags by value, so it must come after the flags are set.
    ShellsOf(e, shells);
    double* films[3] = {&e.FilmK, &e.FilmL, &e.FilmM};
    for (int s = 0; s < 3; ++s) {
        if (!shells[s].present)
            continue;
        // Curves are laid out only for a present shell and its present lines, one entry per depth
        // bin.
        if (m_layOutZeros) {
            shells[s].generated->Curve.assign(n, SXRayIntensityG());
            for (int l = 0; l < shells[s].lineCount; ++l) {
                if (shells[s].lineFlag[l])
                    shells[s].emitted[l]->Curve.assign(n, SXRayIntensityE());
            }
        }
        // The film value is computed even without X-rays, but only for a present shell; an absent
        // shell's film is not touched.
        ComputeFilmIntensity(*films[s], element, simulation, depthAxis.Step, s);
    }
}

double CResultXRayHandle::ComputeRegionMac(double energy_eV, const SRegion& region)
{
    double mac = 0.0;
    for (const SElement& element : region.Element)
        mac += m_mac.ComputeMAC(energy_eV, element.Z) * element.WeightFraction;
    return mac;
}

void CResultXRayHandle::SetUpSpectrum(SXRaySpectrum& spectrum, std::int32_t channelCount,
                                      const SOptionSimulation& simulation, bool channels)
{
    SXRayArray& axis = spectrum.Axis;
    // NbBin, Minimum and Maximum are always set, so the axis describes the spectrum even when
    // nothing else is laid out.
    axis.NbBin = channelCount;
    axis.Minimum = 0.0;
    axis.Maximum = simulation.IncidentEnergy;
    // With fewer than one channel, Step and the arrays are left untouched.
    if (channelCount < 1)
        return;
    // For example, 20000 eV over 2000 channels gives 10 eV per channel.
    axis.Step = (axis.Maximum - axis.Minimum) / channelCount;
    const std::size_t n = static_cast<std::size_t>(channelCount);
    if (!channels)
        return;
    axis.Centre.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        axis.Centre[i] = AxisCentre(axis, i);
    // Every detector state of both photon kinds gets zeroed total, background and characteristic
    // arrays, one value per channel.
    for (SXRaySpectrumTypePhoton* photon : {&spectrum.Generated, &spectrum.Emitted}) {
        for (SXRaySpectrumTypeDetector& state : photon->State) {
            state.Total.assign(n, 0.0);
            state.Background.assign(n, 0.0);
            state.Characteristic.assign(n, 0.0);
        }
    }
}

// The continuum scratch of a region is bin-major (bin x windows + window); the characteristic
// scratch is ordered by element, then curve, then bin.
void CResultXRayHandle::SetUpScratch()
{
    const std::size_t nbRegion = m_result.Region.size();
    m_tempBrems.assign(nbRegion, STempBrems());
    m_bremsstrahlungSums.assign(nbRegion, SBremsstrahlungSums());
    m_tempChar.assign(nbRegion, STempChar());
    std::size_t largestWindowCount = 0;
    for (std::size_t r = 0; r < nbRegion; ++r) {
        const SXRayBremsstrahlung& b = m_result.Region[r].Bremsstrahlung;
        const std::size_t windows = b.Window.size();
        // For example, 100 windows and 100 depth bins make 10000 values per array.
        const std::size_t size = windows * static_cast<std::size_t>(std::max(b.DepthAxis.NbBin, 0));
        largestWindowCount = std::max(largestWindowCount, windows);
        // The arrays of a part that is not computed stay empty; AddElectron checks that part's
        // flag before touching them.
        if (m_result.ComputeBremsstrahlung) {
            m_tempBrems[r].m_generated.assign(size, 0.0);
            m_tempBrems[r].m_emitted.assign(size, 0.0);
            SBremsstrahlungSums& sums = m_bremsstrahlungSums[r];
            sums.m_generated.assign(size, 0.0);
            sums.m_generatedSquare.assign(size, 0.0);
            sums.m_emitted.assign(size, 0.0);
            sums.m_emittedSquare.assign(size, 0.0);
        }
        const SXRayCharacteristic& c = m_result.Region[r].Characteristic;
        if (m_result.ComputeCharacteristic)
            m_tempChar[r].m_curves.assign(
                ElementCountOf(c) * CurveCount * static_cast<std::size_t>(std::max(c.DepthAxis.NbBin, 0)), 0.0);
    }
    // One buffer holds an electron's per-window sums, generated then emitted, sized for the region
    // with the most windows.
    m_windowSums.assign(2 * largestWindowCount, 0.0);
}

// ============================================================== accumulation

int CResultXRayHandle::FindDepthBin(double z, double minimum, double maximum, double step, std::int32_t count)
{
    // Above the surface, z lies beyond the shallowest bin and goes to the last bin.
    if (z > maximum)
        return count - 1;
    if (z < minimum)
        return 0;  // deeper than the axis: the deepest bin
    // A zero step would divide by zero, so every z inside the axis then goes to bin 0.
    if (step == 0.0)
        return 0;
    // For example, minimum -1000, step 10.101 and z = -500 give 500 / 10.101 = 49.5, which is bin
    // 49. The clamp covers rounding at the ends.
    const int bin = static_cast<int>((z - minimum) / step);
    return std::clamp(bin, 0, std::max(count - 1, 0));
}

CResultXRayHandle::SDepthSegment CResultXRayHandle::ComputeSegmentFractions(double z0, double z1, double minimum,
                                                                            double maximum, double step,
                                                                            std::int32_t count)
{
    // The order of the ends does not matter: a step up and a step down give the same shares.
    const double a = std::min(z0, z1);
    const double b = std::max(z0, z1);
    SDepthSegment s;
    s.first = FindDepthBin(a, minimum, maximum, step, count);
    s.last = FindDepthBin(b, minimum, maximum, step, count);
    // Within one bin, the fractions keep the defaults of SDepthSegment, and the spreading code
    // adds both end shares to that bin.
    if (s.last == s.first)
        return s;
    const double d = b - a;
    if (d == 0.0)
        return s;
    // The shares are parts of the step's length. For example, with step 10, minimum 0, a = 5 and b
    // = 25: bin 0 gets (10 - 5) / 20 = 0.25, bin 2 gets (25 - 20) / 20 = 0.25 and bin 1 gets 10 /
    // 20 = 0.5.
    s.fullFraction = step / d;
    s.firstFraction = std::max(((s.first + 1) * step + minimum - a) / d, 0.0);
    s.lastFraction = std::max((b - (s.last * step + minimum)) / d, 0.0);
    return s;
}

void CResultXRayHandle::AddElectron(const STrajectory& t)
{
    // Each part runs only if the run computes it, the trajectory carries it and scratch exists.
    const bool bremsstrahlung = m_result.ComputeBremsstrahlung && t.m_bremsstrahlungOn && !m_tempBrems.empty();
    const bool characteristic = m_result.ComputeCharacteristic && t.m_characteristicOn && !m_tempChar.empty();
    const int nbRegion = static_cast<int>(m_result.Region.size());
    // The source pointers are gathered once per electron, before the points are walked.
    if (characteristic) {
        for (int r = 0; r < nbRegion; ++r)
            FindCharacteristicSources(r, t);
    }
    // Each step from point i - 1 to point i is booked in the region of point i.
    for (int i = 1; i <= t.m_lastPoint; ++i) {
        // The exit point (region number 0) counts in the first region.
        const int number = t.m_region[static_cast<std::size_t>(i)];
        const int r = number == 0 ? 0 : number - 1;
        // A region number beyond the specimen's regions is skipped.
        if (r < 0 || r >= nbRegion)
            continue;
        const double z0 = t.m_z[static_cast<std::size_t>(i - 1)];
        const double z1 = t.m_z[static_cast<std::size_t>(i)];
        const SXRayRegion& region = m_result.Region[static_cast<std::size_t>(r)];
        const SXRayArray& bremsstrahlungAxis = region.Bremsstrahlung.DepthAxis;
        const SXRayArray& characteristicAxis = region.Characteristic.DepthAxis;
        SDepthSegment segment;
        if (bremsstrahlung && bremsstrahlungAxis.NbBin > 0) {
            segment = ComputeSegmentFractions(z0, z1, bremsstrahlungAxis.Minimum, bremsstrahlungAxis.Maximum,
                                              bremsstrahlungAxis.Step, bremsstrahlungAxis.NbBin);
            SpreadBremsstrahlung(r, t, i, segment);
        }
        if (characteristic && characteristicAxis.NbBin > 0) {
            // Both parts of a region share their depth bins.
            const bool sameAxis = bremsstrahlung && bremsstrahlungAxis.NbBin == characteristicAxis.NbBin
                                  && bremsstrahlungAxis.Minimum == characteristicAxis.Minimum
                                  && bremsstrahlungAxis.Maximum == characteristicAxis.Maximum
                                  && bremsstrahlungAxis.Step == characteristicAxis.Step;
            // Otherwise the segment is worked out again on the characteristic axis; when the
            // continuum is off, segment holds only its defaults and is always recomputed here.
            if (!sameAxis)
                segment = ComputeSegmentFractions(z0, z1, characteristicAxis.Minimum, characteristicAxis.Maximum,
                                                  characteristicAxis.Step, characteristicAxis.NbBin);
            SpreadCharacteristic(r, i, segment);
        }
    }
    // This runs once per electron after all its points, so the squares are squares of per-electron
    // totals, which the errors across electrons need.
    for (int r = 0; r < nbRegion; ++r) {
        if (bremsstrahlung)
            AddBremsstrahlungSums(r);
        if (characteristic)
            AddCharacteristicSums(r);
    }
}

namespace {

// One bin of an electron's scratch into the sums and squares of the bin and
// the electron's sums per window; the scratch is left at 0. The arrays do not
// overlap.
void FoldBin(double* __restrict scratch, double* __restrict sum, double* __restrict squares,
             double* __restrict windowSum, std::size_t n)
{
    // The square is of this electron's contribution to the bin, so the later error is taken across
    // electrons.
    for (std::size_t w = 0; w < n; ++w) {
        const double x = scratch[w];
        sum[w] += x;
        squares[w] += x * x;
        windowSum[w] += x;
        scratch[w] = 0.0;
    }
}

}  // namespace

void CResultXRayHandle::SpreadBremsstrahlung(int r, const STrajectory& t, int point, const SDepthSegment& s)
{
    const std::size_t region = static_cast<std::size_t>(r);
    // A trajectory without continuum arrays for the region adds nothing.
    if (region >= t.m_bremsstrahlungGenerated.size() || region >= t.m_bremsstrahlungEmitted.size())
        return;
    const std::vector<double>& generatedAll = t.m_bremsstrahlungGenerated[region];
    const std::vector<double>& emittedAll = t.m_bremsstrahlungEmitted[region];
    const SXRayBremsstrahlung& b = m_result.Region[region].Bremsstrahlung;
    // The scratch stride is the handle's window count and the trajectory's per-point stride is its
    // own m_nbWindow; only the windows common to both are used.
    const std::size_t stride = b.Window.size();
    const std::size_t pointWindows = static_cast<std::size_t>(std::max(t.m_nbWindow, 0));
    std::size_t windows = std::min(stride, pointWindows);
    // A photon cannot carry more than the electron's energy at the start of
    // the step: the windows above it hold 0 and are skipped.
    if (b.EnergyAxis.Step > 0.0) {
        // For example, an electron at 3000 eV with a 200 eV step gives 3000 / 200 + 1 = 16
        // windows, including the window that holds 3000 eV.
        const double above = t.m_energy[static_cast<std::size_t>(point - 1)] / b.EnergyAxis.Step + 1.0;
        // The cap at 1e9 keeps the cast in range; a count that is not positive gives no windows.
        windows = above > 0.0 ? std::min(windows, static_cast<std::size_t>(std::min(above, 1e9))) : 0;
    }
    // Point i's windows start at i x m_nbWindow in the trajectory's flat arrays.
    const std::size_t offset = static_cast<std::size_t>(point) * pointWindows;
    // Arrays that are too short make the step add nothing instead of reading past their end.
    if (windows == 0 || offset + windows > generatedAll.size() || offset + windows > emittedAll.size())
        return;
    const double* G = generatedAll.data() + offset;
    const double* E = emittedAll.data() + offset;

    STempBrems& temp = m_tempBrems[region];
    double* const generated = temp.m_generated.data();
    double* const emitted = temp.m_emitted.data();
    const int count = static_cast<int>(windows);
    // Adds the point's windows, times a share, into one depth bin's row of the scratch.
    const auto add = [&](int bin, double share) {
        const std::size_t k = static_cast<std::size_t>(bin) * stride;
        CBatchShares::Add(generated + k, G, count, share);
        CBatchShares::Add(emitted + k, E, count, share);
    };
    // Within one bin, both end shares go to that bin.
    if (s.first == s.last) {
        const std::size_t k = static_cast<std::size_t>(s.first) * stride;
        CBatchShares::AddBoth(generated + k, G, count, s.firstFraction, s.lastFraction);
        CBatchShares::AddBoth(emitted + k, E, count, s.firstFraction, s.lastFraction);
    } else {
        add(s.first, s.firstFraction);
        add(s.last, s.lastFraction);
        for (int bin = s.first + 1; bin < s.last; ++bin)
            add(bin, s.fullFraction);
    }
    // Widens the range of touched bins, so AddBremsstrahlungSums folds only those bins.
    temp.m_touched.Add(s);
}

void CResultXRayHandle::FindCharacteristicSources(int r, const STrajectory& t)
{
    const std::size_t region = static_cast<std::size_t>(r);
    SXRayCharacteristic& c = m_result.Region[region].Characteristic;
    const std::size_t bins = static_cast<std::size_t>(std::max(c.DepthAxis.NbBin, 0));
    // Pointers into m_curves are kept in the sources, so the array must not be resized while they
    // are in use.
    double* const curves = m_tempChar[region].m_curves.data();
    std::vector<STempChar::SSource>& sources = m_tempChar[region].m_sources;
    // Rebuilt for each electron, because each trajectory has its own arrays.
    sources.clear();
    // The array of the trajectory at [region][element], where it exists.
    const auto add = [&](const SXRayShellArrays::PerElement& byRegion, std::size_t element, std::size_t curve) {
        // Each source pairs a scratch curve (element e, curve index) with the trajectory's
        // per-point values for that shell or line.
        if (region < byRegion.size() && element < byRegion[region].size() && !byRegion[region][element].empty())
            sources.push_back({curves + (element * CurveCount + curve) * bins, byRegion[region][element].data(),
                               byRegion[region][element].size()});
    };
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        ShellView shells[3];
        ShellsOf(c.Element[e], shells);
        for (std::size_t k = 0; k < 3; ++k) {
            const ShellView& shell = shells[k];
            if (!shell.present)
                continue;
            // XRayShellArrays[k] names the STrajectory members that hold shell k's generated
            // values and per-line emitted values.
            const SXRayShellArrays& arrays = XRayShellArrays[k];
            // Generated values go to the shell's own curve, and line l goes to the curve at
            // shell.curve + 1 + l.
            add(t.*arrays.generated, e, static_cast<std::size_t>(shell.curve));
            for (int l = 0; l < shell.lineCount; ++l) {
                if (shell.lineFlag[l])
                    add(t.*arrays.emitted[static_cast<std::size_t>(l)], e,
                        static_cast<std::size_t>(shell.curve + 1 + l));
            }
        }
    }
}

void CResultXRayHandle::SpreadCharacteristic(int r, int point, const SDepthSegment& s)
{
    STempChar& temp = m_tempChar[static_cast<std::size_t>(r)];
    const std::size_t p = static_cast<std::size_t>(point);
    // The step read once: the curves written below could, as far as the
    // compiler knows, hold it.
    const int first = s.first;
    const int last = s.last;
    const double firstShare = s.firstFraction;
    const double lastShare = s.lastFraction;
    const double fullShare = s.fullFraction;
    for (const STempChar::SSource& source : temp.m_sources) {
        // Points beyond a source's array add nothing.
        if (p >= source.m_size)
            continue;
        // The value at the step's end point, spread over the step's bins in the same way as the
        // continuum.
        const double value = source.m_values[p];
        double* const curve = source.m_curve;
        if (first == last) {
            // Both shares added in turn to the bin's value held aside.
            double sum = curve[first];
            sum += value * firstShare;
            sum += value * lastShare;
            curve[first] = sum;
            continue;
        }
        curve[first] += value * firstShare;
        curve[last] += value * lastShare;
        for (int bin = first + 1; bin < last; ++bin)
            curve[bin] += value * fullShare;
    }
    // Widens the touched range read by AddCharacteristicSums.
    temp.m_touched.Add(s);
}

void CResultXRayHandle::AddBremsstrahlungSums(int r)
{
    const std::size_t region = static_cast<std::size_t>(r);
    STempBrems& temp = m_tempBrems[region];
    // An electron that left nothing in the region adds zeros only.
    if (temp.m_touched.Empty())
        return;
    SXRayBremsstrahlung& b = m_result.Region[region].Bremsstrahlung;
    SBremsstrahlungSums& sums = m_bremsstrahlungSums[region];
    const std::size_t windows = b.Window.size();
    // The generated sums go in the first half of the buffer and the emitted sums after them, at
    // offset windows.
    double* windowGenerated = m_windowSums.data();
    double* windowEmitted = m_windowSums.data() + windows;
    // Cleared on each call, because FoldBin only adds.
    std::fill(m_windowSums.begin(), m_windowSums.end(), 0.0);

    // Only the bins from the first to the last touched one are folded; untouched bins between them
    // hold 0 and add nothing.
    const std::size_t begin = static_cast<std::size_t>(temp.m_touched.m_first) * windows;
    const std::size_t end = static_cast<std::size_t>(temp.m_touched.m_last + 1) * windows;
    for (std::size_t k = begin; k < end; k += windows) {
        FoldBin(temp.m_generated.data() + k, sums.m_generated.data() + k, sums.m_generatedSquare.data() + k,
                windowGenerated, windows);
        FoldBin(temp.m_emitted.data() + k, sums.m_emitted.data() + k, sums.m_emittedSquare.data() + k, windowEmitted,
                windows);
    }
    double totalGenerated = 0.0;
    double totalEmitted = 0.0;
    // The window errors get the square of the electron's sum per window: an electron that gives 2
    // and 3 in two bins of a window adds 5 to it and 25 to its error.
    for (std::size_t w = 0; w < windows; ++w) {
        SXRayIntensityGE& window = b.Window[w];
        window.Generated += windowGenerated[w];
        window.GeneratedError += windowGenerated[w] * windowGenerated[w];
        window.Emitted += windowEmitted[w];
        window.EmittedError += windowEmitted[w] * windowEmitted[w];
        totalGenerated += windowGenerated[w];
        totalEmitted += windowEmitted[w];
    }
    b.Total.Generated += totalGenerated;
    b.Total.GeneratedError += totalGenerated * totalGenerated;
    b.Total.Emitted += totalEmitted;
    b.Total.EmittedError += totalEmitted * totalEmitted;
    // Only the range is reset here; FoldBin has already zeroed the scratch.
    temp.m_touched.Clear();
}

void CResultXRayHandle::AddCharacteristicSums(int r)
{
    const std::size_t region = static_cast<std::size_t>(r);
    STempChar& temp = m_tempChar[region];
    if (temp.m_touched.Empty())
        return;
    SXRayCharacteristic& c = m_result.Region[region].Characteristic;
    const std::size_t bins = static_cast<std::size_t>(std::max(c.DepthAxis.NbBin, 0));
    // Only the touched bins are read and zeroed.
    const std::size_t first = static_cast<std::size_t>(temp.m_touched.m_first);
    const std::size_t last = static_cast<std::size_t>(temp.m_touched.m_last);
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        SXRayElement& element = c.Element[e];
        ShellView shells[3];
        ShellsOf(element, shells);
        double* base = temp.m_curves.data() + e * CurveCount * bins;
        for (const ShellView& shell : shells) {
            if (!shell.present)
                continue;
            double* scratch = base + static_cast<std::size_t>(shell.curve) * bins;
            std::vector<SXRayIntensityG>& curve = shell.generated->Curve;
            // The electron's generated total for the shell, summed over the touched bins.
            double shellSum = 0.0;
            for (std::size_t b = first; b <= last && b < curve.size(); ++b) {
                const double s = scratch[b];
                curve[b].Generated += s;
                curve[b].GeneratedError += s * s;
                shellSum += s;
                scratch[b] = 0.0;
            }
            for (int l = 0; l < shell.lineCount; ++l) {
                if (!shell.lineFlag[l])
                    continue;
                double* lineScratch = base + static_cast<std::size_t>(shell.curve + 1 + l) * bins;
                std::vector<SXRayIntensityE>& lineCurve = shell.emitted[l]->Curve;
                double lineSum = 0.0;
                for (std::size_t b = first; b <= last && b < lineCurve.size(); ++b) {
                    const double x = lineScratch[b];
                    lineCurve[b].Emitted += x;
                    lineCurve[b].EmittedError += x * x;
                    lineSum += x;
                    lineScratch[b] = 0.0;
                }
                // Every line of the shell gets the shell's generated total; the line's fraction is
                // applied in ComputeCharacteristicResults.
                SXRayIntensityGED& line = element.Line[static_cast<std::size_t>(shell.lineIndex[l])];
                line.Generated += shellSum;
                line.GeneratedError += shellSum * shellSum;
                line.Emitted += lineSum;
                line.EmittedError += lineSum * lineSum;
            }
        }
    }
    temp.m_touched.Clear();
}

// =================================================================== results

void CResultXRayHandle::ComputeMeanAndError(double& value, double& error, double x) const
{
    // Without electrons there is no mean: both stay 0 rather than 0 / 0.
    if (m_nbElectron <= 0 || x == 0.0) {
        value = 0.0;
        error = 0.0;
        return;
    }
    // value holds the sum over electrons and error the sum of squares: mean = sum / (n x) and
    // error = sqrt((squares / (x^2 n) - mean^2) / n). For example, n = 4, x = 1, sum 8 and squares
    // 20 give mean 2, variance (5 - 4) / 4 = 0.25 and error 0.5.
    const double n = static_cast<double>(m_nbElectron);
    value = value / (n * x);
    error = error / (x * x * n);
    error = error - value * value;
    error = error / n;
    // Rounding can make the variance slightly negative; a negative or NaN variance is taken as 0.
    error = error > 0.0 ? std::sqrt(error) : 0.0;
}

namespace {

// The region's continuum added into the specimen's total.
void AddToTotal(SXRayBremsstrahlung& total, const SXRayBremsstrahlung& region)
{
    // Called after the region's results are computed, so means are added here, not raw sums.
    AddGeneratedEmitted(total.Total, region.Total);
    // Only Generated and Emitted of each window are added.
    const std::size_t windows = std::min({BinCount(total.EnergyAxis), total.Window.size(), region.Window.size()});
    for (std::size_t j = 0; j < windows; ++j) {
        total.Window[j].Generated += region.Window[j].Generated;
        total.Window[j].Emitted += region.Window[j].Emitted;
    }
}

// The region's lines added into the total record of each element.
void AddToTotal(SXRayCharacteristic& total, const SXRayCharacteristic& c)
{
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        // Matched by Z. The total holds each Z once, so each region element adds into one record.
        for (std::size_t t = 0; t < ElementCountOf(total); ++t) {
            SXRayElement& element = total.Element[t];
            if (element.Z != c.Element[e].Z)
                continue;
            for (const SXRayLineInfo& line : XRayLines) {
                // Only lines flagged on the total's record are added.
                if (IsLineFlagged(element, line)) {
                    const auto l = static_cast<std::size_t>(line.lineIndex);
                    AddGeneratedEmitted(element.Line[l], c.Element[e].Line[l]);
                }
            }
        }
    }
}

// The part of the specimen's detected intensity of a line that comes from a
// region: the detector passes the same fraction of a line whichever region
// emitted it, so the region's part is its share of the specimen's emitted
// intensity (all of it for a single region), and nothing where it emitted
// none.
double RegionDetected(double specimenDetected, double regionEmitted, double specimenEmitted)
{
    // For example, a peak area of 1000, with the region emitting 30 of the specimen's 120, gives
    // 250.
    if (!(regionEmitted > 0.0) || !(specimenEmitted > 0.0))
        return 0.0;
    return specimenDetected * (regionEmitted / specimenEmitted);
}

// The detected spectrum is that of the whole specimen: every region that
// holds the element gets its part of the line's peak area.
void SpreadDetectedAreas(SResultXRay& result)
{
    const SXRayCharacteristic& totalCharacteristic = result.Characteristic;
    for (SXRayRegion& region : result.Region) {
        SXRayCharacteristic& c = region.Characteristic;
        // Each line record of the emitted spectrum is matched to the total element by Z and line
        // name, then to every region element with that Z.
        for (const SXRaySpectrumLine& record : result.Spectrum.Emitted.Line) {
            for (std::size_t t = 0; t < ElementCountOf(totalCharacteristic); ++t) {
                const SXRayElement& total = totalCharacteristic.Element[t];
                if (total.Z != record.Z)
                    continue;
                for (const SXRayLineInfo& line : XRayLines) {
                    if (!IsLineFlagged(total, line) || record.LineName != line.name)
                        continue;
                    const auto l = static_cast<std::size_t>(line.lineIndex);
                    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
                        if (c.Element[e].Z != record.Z)
                            continue;
                        SXRayIntensityGED& own = c.Element[e].Line[l];
                        // The total's Emitted is the sum of the region values from AddToTotal, so
                        // the regions' parts add up to the peak area.
                        own.Detected = RegionDetected(record.PeakArea, own.Emitted, total.Line[l].Emitted);
                    }
                }
            }
        }
    }
}

}  // namespace

void CResultXRayHandle::ComputeResults()
{
    // Each region is turned into means first and then added into the specimen totals, so the
    // totals are sums of region means.
    for (std::size_t i = 0; i < m_result.Region.size(); ++i) {
        SXRayRegion& region = m_result.Region[i];
        if (m_result.ComputeBremsstrahlung) {
            // Where no sums were laid out for a region, an empty set is passed, which the size
            // check in ComputeBremsstrahlungResults treats as having none.
            static const SBremsstrahlungSums NoSums;
            ComputeBremsstrahlungResults(region.Bremsstrahlung,
                                         i < m_bremsstrahlungSums.size() ? m_bremsstrahlungSums[i] : NoSums);
            AddToTotal(m_result.Bremsstrahlung, region.Bremsstrahlung);
        }
        if (m_result.ComputeCharacteristic) {
            ComputeCharacteristicResults(region.Characteristic);
            AddToTotal(m_result.Characteristic, region.Characteristic);
        }
    }
    // Without either part there is no spectrum to compute.
    if (!m_result.ComputeBremsstrahlung && !m_result.ComputeCharacteristic)
        return;
    // The spectrum must come first, because SpreadDetectedAreas reads its peak areas.
    ComputeDetectedSpectrum(m_result);
    SpreadDetectedAreas(m_result);
}

void CResultXRayHandle::ComputeBremsstrahlungResults(SXRayBremsstrahlung& b, const SBremsstrahlungSums& sums)
{
    ComputeMeanAndError(b.Total.Generated, b.Total.GeneratedError);
    ComputeMeanAndError(b.Total.Emitted, b.Total.EmittedError);
    // The total is scaled by the window step as well as the dose factor; the windows are scaled by
    // the dose factor alone.
    const double totalFactor = b.EnergyAxis.Step * m_doseFactor;
    b.Total.Generated *= totalFactor;
    b.Total.GeneratedError *= totalFactor;
    b.Total.Emitted *= totalFactor;
    b.Total.EmittedError *= totalFactor;

    const std::size_t windows = std::min({b.Window.size(), b.PhiRhoZ.size(), BinCount(b.EnergyAxis)});
    const std::size_t bins = static_cast<std::size_t>(std::max(b.DepthAxis.NbBin, 0));
    // The sums are used only when they were laid out for every window and bin of the region.
    const bool haveSums = sums.m_generated.size() == b.Window.size() * bins;
    for (std::size_t w = 0; w < windows; ++w) {
        SXRayIntensityGE& window = b.Window[w];
        ComputeMeanAndError(window.Generated, window.GeneratedError);
        ComputeMeanAndError(window.Emitted, window.EmittedError);
        window.Generated *= m_doseFactor;
        window.GeneratedError *= m_doseFactor;
        window.Emitted *= m_doseFactor;
        window.EmittedError *= m_doseFactor;

        std::vector<SXRayIntensityGE>& curve = b.PhiRhoZ[w].Curve;
        const double film = w < b.Film.size() ? b.Film[w] : 0.0;
        for (std::size_t bin = 0; bin < std::min(bins, curve.size()); ++bin) {
            SXRayIntensityGE& entry = curve[bin];
            if (haveSums) {
                // The sums are bin-major: bin 3, window 7 with 100 windows is index 307.
                const std::size_t k = bin * b.Window.size() + w;
                entry.Generated = sums.m_generated[k];
                entry.GeneratedError = sums.m_generatedSquare[k];
                entry.Emitted = sums.m_emitted[k];
                entry.EmittedError = sums.m_emittedSquare[k];
            }
            ComputeMeanAndError(entry.Generated, entry.GeneratedError);
            ComputeMeanAndError(entry.Emitted, entry.EmittedError);
            // Each depth curve is divided by its window's film value; with a film of 0, the mean
            // per electron is kept.
            if (film > 0.0) {
                entry.Generated /= film;
                entry.GeneratedError /= film;
                entry.Emitted /= film;
                entry.EmittedError /= film;
            }
        }
    }
}

void CResultXRayHandle::ComputeCharacteristicResults(SXRayCharacteristic& c)
{
    const std::size_t bins = static_cast<std::size_t>(std::max(c.DepthAxis.NbBin, 0));
    for (std::size_t e = 0; e < ElementCountOf(c); ++e) {
        SXRayElement& element = c.Element[e];
        ShellView shells[3];
        ShellsOf(element, shells);
        for (int s = 0; s < 3; ++s) {
            const ShellView& shell = shells[s];
            if (!shell.present)
                continue;
            // Per shell: atomic density times fluorescence yield times dose factor, with 1e-21 cm3
            // per nm3 for the units and 1/(4 pi) for isotropic emission.
            const double factor = element.AtomicDensity * FluorescenceYield(element.Z, s) * m_doseFactor
                                  * CubicCentimetresPerCubicNanometre * OneOverFourPi;
            for (int l = 0; l < shell.lineCount; ++l) {
                if (!shell.lineFlag[l])
                    continue;
                SXRayIntensityGED& line = element.Line[static_cast<std::size_t>(shell.lineIndex[l])];
                ComputeMeanAndError(line.Generated, line.GeneratedError);
                ComputeMeanAndError(line.Emitted, line.EmittedError);
                // Each line then takes its share of the shell by its line code, so a fraction of
                // 0.5 halves its scale.
                const double scale = LineFraction(element.Z, shell.lineCode[l]) * factor;
                line.Generated *= scale;
                line.GeneratedError *= scale;
                line.Emitted *= scale;
                line.EmittedError *= scale;
            }
        }
        for (std::size_t b = 0; b < bins; ++b) {
            for (const ShellView& shell : shells) {
                // A shell without a positive film value keeps its curves as sums.
                if (!shell.present || !(shell.film > 0.0))
                    continue;
                // Curves shorter than the depth axis are read only as far as they go.
                if (b < shell.generated->Curve.size()) {
                    SXRayIntensityG& entry = shell.generated->Curve[b];
                    ComputeMeanAndError(entry.Generated, entry.GeneratedError);
                    // Divided by the shell's film value (ionisation times depth step) set in
                    // SetUpElement.
                    entry.Generated /= shell.film;
                    entry.GeneratedError /= shell.film;
                }
                for (int l = 0; l < shell.lineCount; ++l) {
                    if (!shell.lineFlag[l] || b >= shell.emitted[l]->Curve.size())
                        continue;
                    SXRayIntensityE& entry = shell.emitted[l]->Curve[b];
                    ComputeMeanAndError(entry.Emitted, entry.EmittedError);
                    entry.Emitted /= shell.film;
                    entry.EmittedError /= shell.film;
                }
            }
        }
    }
}

void CResultXRayHandle::ComputeDetectedSpectrum(SResultXRay& result)
{
    // The totals are scaled before the spectrum is built from them; the efficiency is applied
    // before the convolution, and the totals are taken last.
    m_detector.ApplyScalingFactors(result.Bremsstrahlung, result.Characteristic);
    m_detector.ComputeSpectrum(result.Spectrum, result.Bremsstrahlung, result.Characteristic);
    m_detector.ApplyDetectorEfficiency(result.Spectrum);
    m_detector.ConvolveSpectrum(result.Spectrum);
    m_detector.ComputeTotals(result.Spectrum);
}

// Copies the whole record, curves included.
void CResultXRayHandle::CopyResults(SResultXRay* result) const { *result = m_result; }

std::vector<std::string> CResultXRayHandle::TakeWarnings(const std::vector<std::string>& more)
{
    // The detector's warnings come first, then the absorption model's, then the caller's.
    std::vector<std::string> all = m_detector.Warnings();
    all.insert(all.end(), m_mac.Warnings().begin(), m_mac.Warnings().end());
    all.insert(all.end(), more.begin(), more.end());
    std::vector<std::string> fresh;
    for (const std::string& warning : all) {
        // A warning returned by an earlier call is not returned again, and a text repeated within
        // one call is returned once; each check is a linear search over all warnings taken so far.
        if (std::find(m_warningsTaken.begin(), m_warningsTaken.end(), warning) == m_warningsTaken.end()) {
            m_warningsTaken.push_back(warning);
            fresh.push_back(warning);
        }
    }
    return fresh;
}
