#pragma once

#include "data/ElementData.h"
#include "xray/CXRayCrossSection.h"
#include "xray/SXRayChunk.h"
#include "xray/SXRayLinePlan.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

class CMAC;
struct SElement;
struct SOptionAdvanced;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SOptionSpecimen;
struct SResultXRay;
struct SXRayElement;
struct STrajectory;

// X-ray generation along one electron trajectory. For every step it computes
// the bremsstrahlung generated in each energy window and the K, L and M
// ionisations of each element, and for each the part that leaves the specimen
// towards the detector: the generated value times the absorption factor along a
// straight path from the middle of the step to the plane of the specimen's top
// surface, through a medium of the step's region. The values go into the X-ray
// arrays of the trajectory (STrajectory::AllocateXRayArrays).
//
// One object per run point. What depends on the run point alone is computed
// once: the window centres, and at the first call with a given CMAC the mass
// absorption coefficient of every region at every window centre and at every
// line of its elements; per electron the shells and lines its trajectory
// holds (SXRayLinePlan); per chunk of 64 steps (SXRayChunk) the exps of the
// bremsstrahlung cross section and of the absorption of those lines as one
// batch, the factors of the bremsstrahlung cross section that do not depend
// on the photon energy, and the ionisation cross sections of every shell of
// the plan (CXRayCrossSection::ComputeIonisations), several steps at a time.
// The results are those of the step-by-step definition (ComputeAbsorption,
// CXRayCrossSection) to the bit.
// No state passes from one electron to the next.
class CXRay
{
public:
    CXRay(const SOptionAdvanced& advanced, const SOptionSimulation& simulation, const SOptionPhysicsModel& physics,
          const SOptionSpecimen& specimen);

    // Fills the X-ray arrays of the trajectory for points 1 to m_lastPoint. The
    // CMAC is the run point's; record is the run point's X-ray result entry,
    // whose element records (in the order of the specimen's elements) say which
    // shells and lines are computed. A shell is written only where the
    // trajectory holds its arrays.
    void GenerateXRays(STrajectory& trajectory, const SOptionSpecimen& specimen, CMAC& mac,
                       const SResultXRay& record);

    // Absorption factor (0 to 1) of a photon of the given energy (eV) emitted in
    // the middle of step `point`, through m_computeAbsorption.
    double ComputeAbsorption(const STrajectory& trajectory, const SOptionSpecimen& specimen, double photonEnergy_eV,
                             int point, CMAC& mac) const
    {
        return (this->*m_computeAbsorption)(trajectory, specimen, photonEnergy_eV, point, mac);
    }
    // The only absorption routine: straight to the plane of the top surface.
    double ComputeAbsorptionPlaneSurface(const STrajectory& trajectory, const SOptionSpecimen& specimen,
                                         double photonEnergy_eV, int point, CMAC& mac) const;

    // The factor for a mass absorption coefficient mu (cm2/g), the region factor
    // (g/cm3 times 1e-7 cm/nm), the depth of the emission below the surface
    // plane (nm) and the z component of the detector direction.
    static double SurfaceAbsorptionFactor(double mu, double regionFactor, double depth_nm, double directionZ);
    // Its two halves: the exponent, and the factor of an exponent (0 from 709 on).
    static double SurfaceAbsorptionExponent(double mu, double regionFactor, double depth_nm, double directionZ)
    {
        return directionZ > 0.0 ? -mu * regionFactor * depth_nm / directionZ : -700.0;
    }
    static double AbsorptionFactorOfExponent(double x);

    // Region index of point i: region number - 1, the exit point (number 0) in
    // region 0; negative for a point to be skipped.
    static int RegionIndex(const STrajectory& trajectory, int point);

    const std::array<double, 3>& DetectorDirection() const { return m_detectorDirection; }
    double WindowWidth_eV() const { return m_windowWidth_eV; }

private:
    using Absorption = double (CXRay::*)(const STrajectory&, const SOptionSpecimen&, double, int, CMAC&) const;

    // [shell][Z]: the ionisation of the K, L3 and M5 edges of every atomic
    // number from 0 (no element, no edge) to ElementCount, prepared
    // (CXRayCrossSection::IonisationShell) once for the process.
    static constexpr std::size_t ShellCount = SXRayChunk::Shells;
    using IonisationShellTable =
        std::array<std::array<CXRayCrossSection::SIonisationShell, ElementCount + 1>, ShellCount>;
    static const IonisationShellTable& IonisationShells();

    // Mass absorption coefficients of every region for the run point, at the
    // window centres and at the energies of the lines the record computes.
    void FillAbsorptionCache(const STrajectory& trajectory, const SOptionSpecimen& specimen, CMAC& mac,
                             const SResultXRay& record);

    // Step i of a trajectory as the generation sees it.
    struct SStep {
        int point;         // i: the step from point i - 1 to point i
        int region;        // region index
        double energy_eV;  // at the start of the step
        double length_nm;
        double regionFactor;
        double depth_nm;  // of the middle of the step below the top surface
        const std::vector<SElement>& elements;
    };
    // The depth below the top surface of the middle of step `point` (nm).
    static double DepthOfStep(const STrajectory& trajectory, const SOptionSpecimen& specimen, int point);
    // Whether the step of a region generates the continuum, and the lines.
    static bool ContinuumOn(const STrajectory& trajectory, int region);
    static bool LinesOn(const STrajectory& trajectory, const SResultXRay& record, int region);
    // For steps first to end: the factors of the continuum's cross section of
    // each (step, element) pair, and the exps of the lines' absorption, each
    // step's from its first slot on (one per line with an energy of the
    // step's region in m_lines).
    void ExpsOfSteps(const STrajectory& trajectory, const SOptionSpecimen& specimen, const SResultXRay& record,
                     int first, int end, int regions);
    // The shells and lines of the electron, region by region, into m_lines:
    // each shell that the record computes and the trajectory holds, with the
    // lines of it that both hold, in the order of the records.
    void PlanLines(STrajectory& trajectory, const SOptionSpecimen& specimen, const SResultXRay& record);
    // One shell of PlanLines and its lines from place line on; returns the
    // place after them.
    std::size_t PlanShell(STrajectory& trajectory, const SXRayElement& element, std::size_t region, std::size_t e,
                          std::size_t shell, std::size_t line);
    // For steps first to end: the cross sections (nm2) of every shell of
    // m_lines at the energies at the steps' starts, into the chunk
    // (SXRayChunk::Ionisations).
    void ComputeIonisations(const STrajectory& trajectory, int first, int end);
    // The continuum of the step into its windows; windows above the energy 0.
    // The factors of the cross section come computed, one per element.
    void GenerateBremsstrahlung(STrajectory& trajectory, const SStep& step,
                                const CXRayCrossSection::SBremsstrahlungFactors* factors);
    // The emission angle of the continuum at every step from 1 to last: the
    // angle between the step's direction and the detector's, its cosine and
    // its sine, into the per-step arrays.
    void EmissionAngles(const STrajectory& trajectory, int last);
    // Windows wholly below the energy, and window 0 when the energy lies above
    // its centre; never more than windows.
    int WindowsBelow(double energy_eV, int windows) const;
    // SurfaceAbsorptionExponent of count coefficients mu for the detector
    // direction, into exponents.
    void SurfaceAbsorptionExponents(const double* mu, int count, double regionFactor, double depth_nm,
                                    double* exponents) const;
    // The ionisations of every shell of the step's region in m_lines and the
    // lines they emit towards the detector. The absorption exponents of the
    // lines and their exps come computed, one per line with an energy.
    void GenerateCharacteristic(const SStep& step, const double* lineExponents, const double* linePowers);

    Absorption m_computeAbsorption = &CXRay::ComputeAbsorptionPlaneSurface;
    CXRayCrossSection m_crossSection;
    const IonisationShellTable* m_ionisationShells;
    std::array<double, 3> m_detectorDirection{};  // specimen towards detector, specimen frame
    double m_windowWidth_eV = 1.0;
    double m_halfWindowWidth_eV = 0.5;
    std::vector<double> m_regionFactor;  // MeanDensity * 1e-7 per region

    // Run-point caches.
    int m_nbWindow = 0;
    std::vector<double> m_windowCentre_eV;         // k * width + width / 2
    std::vector<double> m_windowRestEnergy;        // the centres in electron rest energies
    const CMAC* m_cachedMac = nullptr;             // the CMAC the coefficients below come from
    std::vector<std::vector<double>> m_windowMac;  // [region][window], cm2/g
    // [region][element * 9 + line]: the region's coefficient at each line of the
    // element (Ka1, Ka2, Kb1, Kb2, La, Lb1, Lb2, Lg, Ma; 0 for a line without energy).
    std::vector<std::vector<double>> m_lineMac;
    // What the generation computes a chunk of steps at a time.
    SXRayChunk m_chunk;
    // The shells and lines the electron's steps write.
    SXRayLinePlan m_lines;
};
