#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SOptionAdvanced;
struct SOptionSimulation;
struct SOptionSpecimen;

// The working record of the walk: the points of the electron being walked
// (at most MaxPoints) and the statistics of its points. One record serves a
// whole run point; every walk overwrites it from point 0, and points above
// m_lastPoint keep values of earlier electrons that no reader uses.
//
// Lengths in nm, energies in eV, angles in radians, stopping powers in
// eV/nm. Point i holds the state at the end of the step i - 1 -> i; point 0
// is the entry point on the surface.
struct STrajectory {
    // Statistic of one quantity over the scattering points: mean (the sum
    // while accumulating), maximum, minimum, variance (the sum of squares
    // while accumulating).
    struct SPointStatistic {
        double m_mean = 0.0;
        double m_maximum = 0.0;
        double m_minimum = 0.0;
        double m_variance = 0.0;
    };

    std::int32_t m_lastPoint = 0;     // points 0 .. m_lastPoint
    std::int32_t m_nbScattering = 0;  // points that are not virtual collisions
    // The electron left through the specimen's bottom (hZMinSpecimen): it is
    // transmitted, neither absorbed nor backscattered, although its last
    // point, on the bottom, keeps region number 1.
    bool m_transmitted = false;

    SPointStatistic m_statX, m_statY, m_statZ;
    SPointStatistic m_statCosineX, m_statCosineY, m_statCosineZ;  // reset only
    SPointStatistic m_statTheta, m_statPhi, m_statFreePath, m_statStep, m_statEnergy, m_statdEdS;

    // Uniform random draws of the walk and their statistics.
    std::int32_t m_nbRandom = 0;
    double m_randomMean = 0.0;
    double m_randomMax = 0.0;
    double m_randomMin = 0.0;
    double m_randomVariance = 0.0;

    // Sub-steps of the steps integrated in the electric field.
    std::int32_t m_nbSubStep = 0;  // of the last integrated step
    double m_subStepMean = 0.0;    // sum, then mean
    std::int32_t m_subStepMax = 0;
    std::int32_t m_subStepMin = 0;
    double m_subStepVariance = 0.0;  // sum of squares, then variance

    // Point arrays, MaxPoints entries each while m_allocated is set.
    bool m_allocated = false;
    std::vector<std::int32_t> m_region;            // 1 inside the specimen, 0 above it
    std::vector<std::uint8_t> m_virtualCollision;  // 1 for the entry and the exit point
    std::vector<double> m_x, m_y, m_z;
    std::vector<double> m_cosineX, m_cosineY, m_cosineZ;  // of the step ending at the point
    std::vector<double> m_theta, m_phi;                   // scattering angles; beam angles at point 0
    std::vector<double> m_freePath;                       // mean free path of the step
    std::vector<double> m_step;                           // length of the step
    std::vector<double> m_energy;
    std::vector<double> m_dEdSTotal;     // (E_i - E_(i-1)) / s_i
    std::vector<double> m_dEdSBethe;     // continuous-loss stopping power of the step
    std::vector<double> m_dEdSElectric;  // energy change by the field per length

    // Sizes every point array to MaxPoints entries, all 0, and sets
    // m_allocated. Throws std::bad_alloc when memory runs out; the record is
    // then released.
    void AllocatePoints();
    // Releases the point arrays and clears m_allocated.
    void ReleasePoints();

    // ---- X-ray arrays of the current electron --------------------------
    // Bremsstrahlung and characteristic generation per region, element and
    // point, written by CXRay::GenerateXRays for every point of the electron
    // and read by the X-ray result handle. Region r is the specimen region of
    // index r (region number r + 1; the exit point, number 0, counts in region
    // 0), element e the element of index e within its region.
    //
    // The walk fills the first XRayRegionsFilled regions only (it treats the
    // specimen as its first region); the arrays and shell flags of the other
    // regions stay empty, as no point can ask for them.
    static constexpr int XRayRegionsFilled = 1;

    bool m_bremsstrahlungOn = false;  // XRayComputeBackground: the two bremsstrahlung arrays exist
    bool m_characteristicOn = false;  // XRayComputeCharacteristic: the shell flags and arrays exist
    std::int32_t m_nbWindow = 0;      // windows per point of the bremsstrahlung arrays (NbWindow)

    // [region][point * m_nbWindow + window]: bremsstrahlung generated on the step
    // ending at the point in each energy window, and the part emitted towards
    // the detector (MaxPoints * m_nbWindow values per filled region).
    std::vector<std::vector<double>> m_bremsstrahlungGenerated;
    std::vector<std::vector<double>> m_bremsstrahlungEmitted;

    // [region][element]: 1 when the shell's edge (K, L3, M5) of the element is
    // not 0 and lies below the incident energy; the shell's arrays below exist
    // (MaxPoints values) exactly where the flag is 1.
    std::vector<std::vector<std::uint8_t>> m_kShellPresent, m_lShellPresent, m_mShellPresent;

    // [region][element][point]: ionisations of the shell on the step ending at
    // the point (cross section times step, nm3), and of each line the part
    // emitted towards the detector.
    std::vector<std::vector<std::vector<double>>> m_kGenerated, m_ka1Emitted, m_ka2Emitted, m_kb1Emitted,
        m_kb2Emitted;
    std::vector<std::vector<std::vector<double>>> m_lGenerated, m_laEmitted, m_lb1Emitted, m_lb2Emitted, m_lgEmitted;
    std::vector<std::vector<std::vector<double>>> m_mGenerated, m_maEmitted;

    // Sizes the X-ray arrays for a run point, all 0: the flags from the
    // switches XRayComputeBackground and XRayComputeCharacteristic, the windows
    // from NbWindow (a negative count as 0), the shells from the edges of each
    // element against IncidentEnergy. Releases earlier X-ray arrays first.
    // Throws std::bad_alloc when memory runs out; the X-ray arrays are then
    // released.
    void AllocateXRayArrays(const SOptionSimulation& simulation, const SOptionSpecimen& specimen,
                            const SOptionAdvanced& advanced);
    // Releases the X-ray arrays and clears both switches.
    void ReleaseXRayArrays();
};

// The characteristic X-ray arrays of STrajectory shell by shell (K, L, M): the
// shell flags, the generated array and the emitted array of each line, in line
// order (Ka1, Ka2, Kb1, Kb2; La, Lb1, Lb2, Lg; Ma), null past the shell's lines.
struct SXRayShellArrays {
    using Flags = std::vector<std::vector<std::uint8_t>>;
    using PerElement = std::vector<std::vector<std::vector<double>>>;
    Flags STrajectory::*present;
    PerElement STrajectory::*generated;
    std::array<PerElement STrajectory::*, 4> emitted;
};

// clang-format off
inline constexpr std::array<SXRayShellArrays, 3> XRayShellArrays = {{
    {&STrajectory::m_kShellPresent, &STrajectory::m_kGenerated,
     {&STrajectory::m_ka1Emitted, &STrajectory::m_ka2Emitted, &STrajectory::m_kb1Emitted, &STrajectory::m_kb2Emitted}},
    {&STrajectory::m_lShellPresent, &STrajectory::m_lGenerated,
     {&STrajectory::m_laEmitted, &STrajectory::m_lb1Emitted, &STrajectory::m_lb2Emitted, &STrajectory::m_lgEmitted}},
    {&STrajectory::m_mShellPresent, &STrajectory::m_mGenerated, {&STrajectory::m_maEmitted, nullptr, nullptr, nullptr}},
}};
// clang-format on
