#include "xray/CXRay.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "electron/STrajectory.h"
#include "options/DetectorDirection.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "numerics/CBatchAcos.h"
#include "numerics/CBatchCosSin.h"
#include "numerics/CBatchExp.h"
#include "xray/CMAC.h"
#include "numerics/CWideVectors.h"
#include "xray/SResultXRay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The steps of the generation are inlined into its loop: they are one loop,
// cut into named pieces for reading.
#if defined(__GNUC__)
#define KORVALIS_XRAY_STEP [[gnu::always_inline]] inline
#else
#define KORVALIS_XRAY_STEP inline
#endif

namespace {

// 1 / 511003: the bremsstrahlung cross section per unit of photon energy in rest
// energies turned into a value per eV.
constexpr double PerElectronVolt = 1.9569356735674744e-6;

constexpr int LineCount = LineEnergyTableCount;  // Ka1 .. Ma

// Line energy (eV) of line index 0 .. 8 for Z; 0 when the element has none.
double LineEnergyOf(int Z, int line) { return Z >= 1 && Z <= ElementCount ? LineEnergy[line][Z - 1] : 0.0; }

double EdgeOf(const std::array<double, ElementCount>& table, int Z)
{
    return Z >= 1 && Z <= ElementCount ? table[Z - 1] : 0.0;
}

// The point array [region][element] of a shell or line, or null when the
// trajectory does not hold it.
double* PointArray(std::vector<std::vector<std::vector<double>>>& arrays, std::size_t region, std::size_t element)
{
    if (region >= arrays.size() || element >= arrays[region].size() || arrays[region][element].empty()) {
        return nullptr;
    }
    return arrays[region][element].data();
}

// The flags of an element record and the data of each shell, in the order of
// XRayShellArrays (K, L, M): the shell flag, the flags of its lines and their
// indices into LineEnergy (null and -1 past the shell's lines), the edge that
// the shell's ionisation starts from (K, L3, M5).
struct ShellOfRecord {
    bool SXRayElement::*has;
    std::array<bool SXRayElement::*, 4> lineHas;
    std::array<int, 4> line;
    const std::array<double, ElementCount>* edge;
};

const std::array<ShellOfRecord, 3> ShellsOfRecord = {{
    {&SXRayElement::HasK,
     {&SXRayElement::HasKa1, &SXRayElement::HasKa2, &SXRayElement::HasKb1, &SXRayElement::HasKb2},
     {LineEnergyKa1, LineEnergyKa2, LineEnergyKb1, LineEnergyKb2},
     &EdgeEnergyK},
    {&SXRayElement::HasL,
     {&SXRayElement::HasLa, &SXRayElement::HasLb1, &SXRayElement::HasLb2, &SXRayElement::HasLg},
     {LineEnergyLa, LineEnergyLb1, LineEnergyLb2, LineEnergyLg},
     &EdgeEnergyL3},
    {&SXRayElement::HasM,
     {&SXRayElement::HasMa, nullptr, nullptr, nullptr},
     {LineEnergyMa, -1, -1, -1},
     &EdgeEnergyM5},
}};

// CXRay::AbsorptionFactorOfExponent of an exponent whose exp the batch
// computed.
inline double FactorOfPower(double exponent, double power) { return exponent >= 709.0 ? 0.0 : power; }

#if KORVALIS_WIDE_VECTORS
using Octet = double __attribute__((vector_size(64)));

// The quotients -mu rho depth / z of SurfaceAbsorptionExponents eight at a
// time, operation for operation; returns how many it formed (a multiple of 8).
KORVALIS_WIDE int ExponentsEightAtATime(const double* mu, int count, double regionFactor, double depth_nm,
                                        double directionZ, double* exponents)
{
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        Octet m;
        std::memcpy(&m, mu + k, sizeof m);
        const Octet exponent = -m * regionFactor * depth_nm / directionZ;
        std::memcpy(exponents + k, &exponent, sizeof exponent);
    }
    return k;
}
#endif

// The continuum of a step from the sums of its windows (cross section per eV
// times atom density) and the exps of their absorption exponents, in arrays
// that do not overlap, which lets the loop go several windows at a time.
void StoreBremsstrahlung(const double* __restrict sum, const double* __restrict exponent,
                         const double* __restrict power, int count, double length_nm, double* __restrict generated,
                         double* __restrict emitted)
{
    for (int k = 0; k < count; ++k) {
        const double value = sum[k] * length_nm * 1e-21;
        generated[k] = value;
        // The exp is read whatever the exponent, so that the choice needs no
        // jump.
        const double factor = power[k];
        emitted[k] = value * FactorOfPower(exponent[k], factor);
    }
}

bool ShellPresent(const std::vector<std::vector<std::uint8_t>>& flags, std::size_t region, std::size_t element)
{
    return region < flags.size() && element < flags[region].size() && flags[region][element] != 0;
}

}  // namespace

CXRay::CXRay(const SOptionAdvanced& advanced, const SOptionSimulation& simulation,
             const SOptionPhysicsModel& physics, const SOptionSpecimen& specimen)
    : m_crossSection(physics.TypeXRayCrossSectionBremsstrahlung, physics.TypeXRayCrossSectionCharacteristic),
      m_ionisationShells(&IonisationShells())
{
    const int nbWindow = advanced.NbWindow.m_value;
    if (simulation.XRayCompute) {
        m_detectorDirection = ::DetectorDirection(simulation);
        m_windowWidth_eV = nbWindow != 0 ? simulation.IncidentEnergy / nbWindow : 1.0;
        m_halfWindowWidth_eV = 0.5 * m_windowWidth_eV;
    }
    // Both entries of the routine table, for TypeSpecimen 0 and any other, hold
    // the plane-surface absorption.
    const Absorption routines[2] = {&CXRay::ComputeAbsorptionPlaneSurface, &CXRay::ComputeAbsorptionPlaneSurface};
    m_computeAbsorption = routines[specimen.TypeSpecimen == 0 ? 0 : 1];

    const std::size_t regions = specimen.Region.size();
    m_regionFactor.resize(regions);
    for (std::size_t r = 0; r < regions; ++r) {
        m_regionFactor[r] = specimen.Region[r].MeanDensity * 1e-7;
    }

    m_nbWindow = std::max(0, nbWindow);
    m_windowCentre_eV.resize(m_nbWindow);
    m_windowRestEnergy.resize(m_nbWindow);
    for (int k = 0; k < m_nbWindow; ++k) {
        m_windowCentre_eV[k] = k * m_windowWidth_eV + m_halfWindowWidth_eV;
        m_windowRestEnergy[k] = CXRayCrossSection::RestEnergies(m_windowCentre_eV[k]);
    }
    m_windowMac.assign(regions, std::vector<double>(m_nbWindow, 0.0));
    m_lineMac.resize(regions);
    std::vector<std::size_t> elementsOfRegions(regions);
    for (std::size_t r = 0; r < regions; ++r) {
        m_lineMac[r].assign(specimen.Region[r].Element.size() * LineCount, 0.0);
        elementsOfRegions[r] = specimen.Region[r].Element.size();
    }
    m_chunk.Allocate(elementsOfRegions, MaxPoints, m_nbWindow, LineCount);
    m_lines.Allocate(elementsOfRegions, ShellCount, LineCount);
}

const CXRay::IonisationShellTable& CXRay::IonisationShells()
{
    static_assert(XRayShellArrays.size() == ShellCount && ShellsOfRecord.size() == ShellCount);
    static const IonisationShellTable table = [] {
        IonisationShellTable shells;
        for (std::size_t shell = 0; shell < shells.size(); ++shell) {
            for (int Z = 0; Z <= ElementCount; ++Z) {
                shells[shell][static_cast<std::size_t>(Z)] = CXRayCrossSection::IonisationShell(
                    EdgeOf(*ShellsOfRecord[shell].edge, Z), static_cast<int>(shell));
            }
        }
        return shells;
    }();
    return table;
}

double CXRay::DepthOfStep(const STrajectory& trajectory, const SOptionSpecimen& specimen, int point)
{
    const double zm = trajectory.m_z[point - 1] + 0.5 * (trajectory.m_z[point] - trajectory.m_z[point - 1]);
    return specimen.hZMaxSpecimen - zm;
}

bool CXRay::ContinuumOn(const STrajectory& trajectory, int region)
{
    return trajectory.m_bremsstrahlungOn && region < static_cast<int>(trajectory.m_bremsstrahlungGenerated.size())
           && !trajectory.m_bremsstrahlungGenerated[region].empty();
}

bool CXRay::LinesOn(const STrajectory& trajectory, const SResultXRay& record, int region)
{
    return trajectory.m_characteristicOn && region < static_cast<int>(record.Region.size());
}

int CXRay::RegionIndex(const STrajectory& trajectory, int point)
{
    const int r = trajectory.m_region[point];
    return r == 0 ? 0 : r - 1;
}

double CXRay::AbsorptionFactorOfExponent(double x)
{
    if (x >= 709.0) {
        return 0.0;
    }
    double factor;
    CBatchExp::Compute(&x, 1, &factor);
    return factor;
}

double CXRay::SurfaceAbsorptionFactor(double mu, double regionFactor, double depth_nm, double directionZ)
{
    return AbsorptionFactorOfExponent(SurfaceAbsorptionExponent(mu, regionFactor, depth_nm, directionZ));
}

KORVALIS_XRAY_STEP
void CXRay::SurfaceAbsorptionExponents(const double* mu, int count, double regionFactor, double depth_nm,
                                       double* exponents) const
{
    const double directionZ = m_detectorDirection[2];
    if (!(directionZ > 0.0)) {
        for (int k = 0; k < count; ++k) {
            exponents[k] = SurfaceAbsorptionExponent(mu[k], regionFactor, depth_nm, directionZ);
        }
        return;
    }
    // The same quotient as SurfaceAbsorptionExponent, in a loop without a branch.
    int k = 0;
#if KORVALIS_WIDE_VECTORS
    if (count >= 8 && CWideVectors::Available()) {
        k = ExponentsEightAtATime(mu, count, regionFactor, depth_nm, directionZ, exponents);
    }
#endif
    for (; k < count; ++k) {
        exponents[k] = -mu[k] * regionFactor * depth_nm / directionZ;
    }
}

double CXRay::ComputeAbsorptionPlaneSurface(const STrajectory& trajectory, const SOptionSpecimen& specimen,
                                            double photonEnergy_eV, int point, CMAC& mac) const
{
    if (photonEnergy_eV <= 0.0) {
        return 0.0;
    }
    const int j = RegionIndex(trajectory, point);
    if (j < 0 || j >= static_cast<int>(specimen.Region.size()) || j >= static_cast<int>(m_regionFactor.size())) {
        return 0.0;
    }
    double mu = 0.0;
    for (const SElement& element : specimen.Region[j].Element) {
        mu += mac.ComputeMAC(photonEnergy_eV, element.Z) * element.WeightFraction;
    }
    const double zm = trajectory.m_z[point - 1] + 0.5 * (trajectory.m_z[point] - trajectory.m_z[point - 1]);
    return SurfaceAbsorptionFactor(mu, m_regionFactor[j], specimen.hZMaxSpecimen - zm, m_detectorDirection[2]);
}

void CXRay::FillAbsorptionCache(const STrajectory& trajectory, const SOptionSpecimen& specimen, CMAC& mac,
                                const SResultXRay& record)
{
    // Only the energies the generation uses are looked up: a coefficient asked
    // for at an energy that no photon of the run point has could raise a
    // warning about a model limit that the run never meets.
    const std::size_t regions = std::min(specimen.Region.size(), m_windowMac.size());
    for (std::size_t r = 0; r < regions; ++r) {
        const std::vector<SElement>& elements = specimen.Region[r].Element;
        // The same sums, in the same order, as ComputeAbsorptionPlaneSurface.
        const auto regionMac = [&](double energy) {
            double mu = 0.0;
            for (const SElement& element : elements) {
                mu += mac.ComputeMAC(energy, element.Z) * element.WeightFraction;
            }
            return mu;
        };
        if (trajectory.m_bremsstrahlungOn) {
            for (int k = 0; k < m_nbWindow; ++k) {
                m_windowMac[r][k] = regionMac(m_windowCentre_eV[k]);
            }
        }
        if (!trajectory.m_characteristicOn || r >= record.Region.size()) {
            continue;
        }
        const std::vector<SXRayElement>& records = record.Region[r].Characteristic.Element;
        const std::size_t count = std::min({elements.size(), records.size(), m_lineMac[r].size() / LineCount});
        for (std::size_t e = 0; e < count; ++e) {
            const SXRayElement& element = records[e];
            for (const ShellOfRecord& shell : ShellsOfRecord) {
                if (!(element.*shell.has)) {
                    continue;
                }
                for (std::size_t l = 0; l < shell.lineHas.size() && shell.lineHas[l] != nullptr; ++l) {
                    const int line = shell.line[l];
                    const double energy = LineEnergyOf(element.Z, line);
                    if (element.*shell.lineHas[l] && energy > 0.0) {
                        m_lineMac[r][e * LineCount + line] = regionMac(energy);
                    }
                }
            }
        }
    }
    m_cachedMac = &mac;
}

void CXRay::GenerateXRays(STrajectory& trajectory, const SOptionSpecimen& specimen, CMAC& mac,
                          const SResultXRay& record)
{
    if (m_cachedMac != &mac) {
        FillAbsorptionCache(trajectory, specimen, mac, record);
    }
    const int last = std::min({trajectory.m_lastPoint, static_cast<int>(trajectory.m_region.size()) - 1,
                               static_cast<int>(m_chunk.stepCosine.size()) - 1});
    const int regions = static_cast<int>(std::min(specimen.Region.size(), m_regionFactor.size()));
    if (trajectory.m_bremsstrahlungOn) {
        EmissionAngles(trajectory, last);
    }
    if (trajectory.m_characteristicOn) {
        PlanLines(trajectory, specimen, record);
    }

    for (int first = 1; first <= last; first += SXRayChunk::Steps) {
        const int end = std::min(last, first + SXRayChunk::Steps - 1);
        ExpsOfSteps(trajectory, specimen, record, first, end, regions);
        if (trajectory.m_characteristicOn) {
            ComputeIonisations(trajectory, first, end);
        }
        for (int i = first; i <= end; ++i) {
            const int j = RegionIndex(trajectory, i);
            if (j < 0 || j >= regions) {
                continue;
            }
            const SStep step{i,
                             j,
                             trajectory.m_energy[i - 1],
                             trajectory.m_step[i],
                             m_regionFactor[j],
                             DepthOfStep(trajectory, specimen, i),
                             specimen.Region[j].Element};
            const int c = i - first;
            if (ContinuumOn(trajectory, j)) {
                GenerateBremsstrahlung(trajectory, step, m_chunk.factors.data() + m_chunk.stepFirstPair[c]);
            }
            if (LinesOn(trajectory, record, j)) {
                GenerateCharacteristic(step, m_chunk.argument.data() + m_chunk.stepFirstSlot[c],
                                       m_chunk.power.data() + m_chunk.stepFirstSlot[c]);
            }
        }
    }
}

KORVALIS_XRAY_STEP
void CXRay::ExpsOfSteps(const STrajectory& trajectory, const SOptionSpecimen& specimen, const SResultXRay& record,
                        int first, int end, int regions)
{
    // Every exp of the steps but those of the windows, in one batch: five
    // per (step, element) pair of the continuum, then one per line of each
    // step that the electron writes (m_lines) for the absorption of the
    // lines.
    constexpr int Exps = CXRayCrossSection::BremsstrahlungExpCount;
    double* argument = m_chunk.argument.data();
    int pairs = 0;
    for (int i = first; i <= end; ++i) {
        m_chunk.stepFirstPair[i - first] = pairs;
        const int j = RegionIndex(trajectory, i);
        if (j < 0 || j >= regions || !ContinuumOn(trajectory, j)) {
            continue;
        }
        for (const SElement& element : specimen.Region[j].Element) {
            CXRayCrossSection::BremsstrahlungExpArguments(trajectory.m_energy[i - 1], element.Z,
                                                          argument + Exps * pairs++);
        }
    }
    int count = Exps * pairs;
    for (int i = first; i <= end; ++i) {
        m_chunk.stepFirstSlot[i - first] = count;
        const int j = RegionIndex(trajectory, i);
        if (j < 0 || j >= regions || !LinesOn(trajectory, record, j)) {
            continue;
        }
        const std::size_t region = static_cast<std::size_t>(j);
        const int exps = static_cast<int>(m_lines.expCount[region]);
        SurfaceAbsorptionExponents(m_lines.mac.data() + m_lines.lineStart[region], exps, m_regionFactor[j],
                                   DepthOfStep(trajectory, specimen, i), argument + count);
        count += exps;
    }
    CBatchExp::Compute(argument, count, m_chunk.power.data());

    // The factors of the continuum's cross section, pair by pair.
    const double* power = m_chunk.power.data();
    for (int i = first; i <= end; ++i) {
        int p = m_chunk.stepFirstPair[i - first];
        const int j = RegionIndex(trajectory, i);
        if (j < 0 || j >= regions || !ContinuumOn(trajectory, j)) {
            continue;
        }
        for (const SElement& element : specimen.Region[j].Element) {
            m_chunk.factors[p] =
                m_crossSection.BremsstrahlungFactors(trajectory.m_energy[i - 1], element.Z, m_chunk.stepCosTheta[i],
                                                     m_chunk.stepSinTheta[i], argument + Exps * p, power + Exps * p);
            ++p;
        }
    }
}

KORVALIS_XRAY_STEP
void CXRay::EmissionAngles(const STrajectory& trajectory, int last)
{
    // The cosine of the angle between each step's direction and the
    // detector's, then the angle, then its cosine and sine, each as one
    // batch over the steps.
    double* cosine = m_chunk.stepCosine.data();
    for (int i = 1; i <= last; ++i) {
        const double c = trajectory.m_cosineX[i] * m_detectorDirection[0]
                         + trajectory.m_cosineY[i] * m_detectorDirection[1]
                         + trajectory.m_cosineZ[i] * m_detectorDirection[2];
        cosine[i] = std::clamp(c, -1.0, 1.0);
    }
    CBatchAcos::Compute(cosine + 1, last, m_chunk.stepAngle.data() + 1);
    CBatchCosSin::Compute(m_chunk.stepAngle.data() + 1, last, m_chunk.stepCosTheta.data() + 1,
                          m_chunk.stepSinTheta.data() + 1);
}

void CXRay::PlanLines(STrajectory& trajectory, const SOptionSpecimen& specimen, const SResultXRay& record)
{
    // The regions GenerateCharacteristic may meet, and in each the elements
    // it reads, in its order.
    m_lines.Clear();
    const std::size_t regions = std::min({specimen.Region.size(), m_regionFactor.size(), record.Region.size(),
                                          m_lineMac.size(), m_lines.expCount.size()});
    for (std::size_t j = 0; j < regions; ++j) {
        const std::vector<SXRayElement>& records = record.Region[j].Characteristic.Element;
        const std::size_t elements =
            std::min({records.size(), specimen.Region[j].Element.size(), m_lineMac[j].size() / LineCount});
        std::size_t line = m_lines.lineStart[j];
        for (std::size_t e = 0; e < elements; ++e) {
            for (std::size_t shell = 0; shell < XRayShellArrays.size(); ++shell) {
                if (records[e].*ShellsOfRecord[shell].has
                    && ShellPresent(trajectory.*XRayShellArrays[shell].present, j, e)) {
                    line = PlanShell(trajectory, records[e], j, e, shell, line);
                }
            }
        }
    }
}

std::size_t CXRay::PlanShell(STrajectory& trajectory, const SXRayElement& element, std::size_t region, std::size_t e,
                             std::size_t shell, std::size_t line)
{
    const ShellOfRecord& flags = ShellsOfRecord[shell];
    const SXRayShellArrays& arrays = XRayShellArrays[shell];
    const int Z = element.Z;
    const std::size_t atomicNumber = Z >= 0 && Z <= ElementCount ? static_cast<std::size_t>(Z) : 0;
    SXRayLinePlan::SShell& planned = m_lines.shells[m_lines.shellStart[region] + m_lines.shellCount[region]++];
    planned = {&(*m_ionisationShells)[shell][atomicNumber], m_chunk.Ionisations(region, e, shell),
               (trajectory.*arrays.generated)[region][e].data(), line, 0};
    for (std::size_t l = 0; l < flags.lineHas.size() && flags.lineHas[l] != nullptr; ++l) {
        double* values = element.*flags.lineHas[l] ? PointArray(trajectory.*arrays.emitted[l], region, e) : nullptr;
        if (values == nullptr) {
            continue;
        }
        const int index = flags.line[l];
        int exp = -1;
        if (LineEnergyOf(Z, index) > 0.0) {
            std::size_t& exps = m_lines.expCount[region];
            exp = static_cast<int>(exps);
            m_lines.mac[m_lines.lineStart[region] + exps++] =
                m_lineMac[region][e * LineCount + static_cast<std::size_t>(index)];
        }
        m_lines.lines[line++] = {values, exp};
        ++planned.lineCount;
    }
    return line;
}

void CXRay::ComputeIonisations(const STrajectory& trajectory, int first, int end)
{
    // Every shell of the plan, of every region the steps may meet.
    const double* energies = trajectory.m_energy.data() + (first - 1);
    const int count = end - first + 1;
    for (std::size_t j = 0; j < m_lines.shellCount.size(); ++j) {
        const SXRayLinePlan::SShell* shells = m_lines.shells.data() + m_lines.shellStart[j];
        for (std::size_t k = 0; k < m_lines.shellCount[j]; ++k) {
            m_crossSection.ComputeIonisations(*shells[k].ionisation, energies, count, shells[k].crossSections);
        }
    }
}

KORVALIS_XRAY_STEP
int CXRay::WindowsBelow(double energy_eV, int windows) const
{
    int n = 0;
    if (m_windowWidth_eV > 0.0) {
        const double ratio = energy_eV / m_windowWidth_eV;
        n = ratio >= windows ? windows : (ratio > 0.0 ? static_cast<int>(ratio) : 0);
        if (n == 0 && energy_eV > m_halfWindowWidth_eV && windows > 0) {
            n = 1;
        }
    }
    return n;
}

KORVALIS_XRAY_STEP
void CXRay::GenerateBremsstrahlung(STrajectory& trajectory, const SStep& step,
                                   const CXRayCrossSection::SBremsstrahlungFactors* factors)
{
    // Locals, which the stores into the trajectory's arrays cannot change.
    const int i = step.point;
    const int j = step.region;
    const double E = step.energy_eV;
    const double s = step.length_nm;
    const std::vector<SElement>& elements = step.elements;
    const int stride = trajectory.m_nbWindow;
    double* generated = trajectory.m_bremsstrahlungGenerated[j].data() + static_cast<std::size_t>(i) * stride;
    double* emitted = trajectory.m_bremsstrahlungEmitted[j].data() + static_cast<std::size_t>(i) * stride;

    // The electric field can lift an electron above the incident energy.
    const int n = WindowsBelow(E, std::min(stride, m_nbWindow));

    // Window by window the sum over the elements in element order, as the
    // definition adds them; each element's pass runs over all windows, which
    // lets the divisions of the cross section go several windows at a time.
    const std::size_t count = elements.size();
    double* sum = m_chunk.windowSum.data();
    double* crossSection = m_chunk.windowCrossSection.data();
    std::fill(sum, sum + n, 0.0);
    for (std::size_t e = 0; e < count; ++e) {
        CXRayCrossSection::BremsstrahlungForPhotons(factors[e], m_windowRestEnergy.data(), n, crossSection);
        const double density = elements[e].AtomicDensity;
        for (int k = 0; k < n; ++k) {
            sum[k] += crossSection[k] * PerElectronVolt * density;
        }
    }
    double* exponent = m_chunk.windowExponent.data();
    double* power = m_chunk.windowPower.data();
    SurfaceAbsorptionExponents(m_windowMac[j].data(), n, step.regionFactor, step.depth_nm, exponent);
    CBatchExp::Compute(exponent, n, power);
    StoreBremsstrahlung(sum, exponent, power, n, s, generated, emitted);
    if (n < stride) {
        std::memset(generated + n, 0, sizeof(double) * static_cast<std::size_t>(stride - n));
        std::memset(emitted + n, 0, sizeof(double) * static_cast<std::size_t>(stride - n));
    }
}

KORVALIS_XRAY_STEP
void CXRay::GenerateCharacteristic(const SStep& step, const double* lineExponents, const double* linePowers)
{
    // Locals, which the stores into the trajectory's arrays cannot change.
    const int i = step.point;
    const std::size_t j = static_cast<std::size_t>(step.region);
    const double s = step.length_nm;
    const SXRayLinePlan::SShell* shells = m_lines.shells.data() + m_lines.shellStart[j];
    const std::size_t count = m_lines.shellCount[j];
    const SXRayLinePlan::SLine* lines = m_lines.lines.data();
    for (std::size_t k = 0; k < count; ++k) {
        const SXRayLinePlan::SShell& shell = shells[k];
        const double g = shell.crossSections[(i - 1) % SXRayChunk::Steps] * s;
        shell.generated[i] = g;
        for (std::size_t l = shell.firstLine; l < shell.firstLine + shell.lineCount; ++l) {
            const int exp = lines[l].exp;
            const double factor = exp >= 0 ? FactorOfPower(lineExponents[exp], linePowers[exp]) : 0.0;
            lines[l].emitted[i] = g * factor;
        }
    }
}
