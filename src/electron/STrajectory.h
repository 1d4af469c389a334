#pragma once

#include <cstdint>
#include <vector>

// The working record of the walk: the points of the electron being walked
// (at most MaxPoints) and the statistics of its points. One record serves a
// whole run point; every walk overwrites it from point 0, and points above
// m_lastPoint keep values of earlier electrons that no reader uses.
//
// Lengths in nm, energies in eV, angles in radians, stopping powers in
// eV/nm. Point i holds the state at the end of the step i - 1 -> i; point 0
// is the entry point on the surface.
struct STrajectory
{
    // Statistic of one quantity over the scattering points: mean (the sum
    // while accumulating), maximum, minimum, variance (the sum of squares
    // while accumulating).
    struct SPointStatistic
    {
        double m_mean = 0.0;
        double m_maximum = 0.0;
        double m_minimum = 0.0;
        double m_variance = 0.0;
    };

    std::int32_t m_lastPoint = 0;     // points 0 .. m_lastPoint
    std::int32_t m_nbScattering = 0;  // points that are not virtual collisions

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
    std::int32_t m_nbSubStep = 0;      // of the last integrated step
    double m_subStepMean = 0.0;        // sum, then mean
    std::int32_t m_subStepMax = 0;
    std::int32_t m_subStepMin = 0;
    double m_subStepVariance = 0.0;    // sum of squares, then variance

    // Point arrays, MaxPoints entries each while m_allocated is set.
    bool m_allocated = false;
    std::vector<std::int32_t> m_region;             // 1 inside the specimen, 0 above it
    std::vector<std::uint8_t> m_virtualCollision;   // 1 for the entry and the exit point
    std::vector<double> m_x, m_y, m_z;
    std::vector<double> m_cosineX, m_cosineY, m_cosineZ;  // of the step ending at the point
    std::vector<double> m_theta, m_phi;             // scattering angles; beam angles at point 0
    std::vector<double> m_freePath;                 // mean free path of the step
    std::vector<double> m_step;                     // length of the step
    std::vector<double> m_energy;
    std::vector<double> m_dEdSTotal;                // (E_i - E_(i-1)) / s_i
    std::vector<double> m_dEdSBethe;                // continuous-loss stopping power of the step
    std::vector<double> m_dEdSElectric;             // energy change by the field per length

    // Sizes every point array to MaxPoints entries, all 0, and sets
    // m_allocated. Throws std::bad_alloc when memory runs out; the record is
    // then released.
    void AllocatePoints();
    // Releases the point arrays and clears m_allocated.
    void ReleasePoints();

    // ---- X-ray arrays of the current electron --------------------------
    // Bremsstrahlung and characteristic generation per region, element and
    // point, filled by the X-ray generation along the trajectory. They belong
    // to the X-ray code and are added with it.
    // ---------------------------------------------------------------------
};
