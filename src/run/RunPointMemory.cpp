#include "run/RunPointMemory.h"

#include "options/SOption.h"
#include "xray/CResultXRayHandle.h"
#include "xray/SXRayIntensityE.h"
#include "xray/SXRayIntensityG.h"
#include "xray/SXRayIntensityGE.h"

#include <algorithm>
#include <cstdint>

namespace {

// The general results, the X-ray set-up kept without its arrays of zeros
// and the run point's branch of the result tree (38 kB and 0.4 kB measured
// for a silicon scan), rounded up.
constexpr double GeneralBytes = 48.0 * 1024.0;
// Two vectors of doubles in a heap block each, with their bookkeeping.
constexpr double VectorBytes = 24.0 + 16.0;
// Points of a kept trajectory at 15 keV and the bytes of each.
constexpr double TrajectoryPointsAt15keV = 400.0;
constexpr double TrajectoryPointBytes = 24.0;
// Emitted lines of one element, at most (K, L and M families).
constexpr double LinesPerElement = CResultXRayHandle::LineCodeCount;

double Channels(std::int32_t count)
{
    const double n = std::max<std::int32_t>(count, 0);
    return n + static_cast<double>(count > 0 && count % 2 != 0);
}

// A distribution of n channels: position, value, error, cumulative and its
// error.
double Profile(std::int32_t count) { return 5.0 * 8.0 * Channels(count); }

// An x-y grid of n x n channels: positions, and rows of values and errors.
double Grid(std::int32_t count)
{
    const double n = Channels(count);
    return 8.0 * n + 2.0 * n * (8.0 * n + VectorBytes);
}

double DistributionBytes(const SOption& options, int i)
{
    const SOptionResultDistribution& d = options.m_resultDistribution[i];
    double bytes = 0.0;
    if (d.ComputeBSEDistribution) {
        bytes += d.ComputeBSEDepth ? Profile(d.NbBSEDepth) : 0.0;
        bytes += d.ComputeBSERadial ? Profile(d.NbBSERadial) : 0.0;
        bytes += d.ComputeBSEEnergy ? Profile(d.NbBSEEnergy) : 0.0;
        bytes += d.ComputeBSEAngular ? 2.0 * Profile(d.NbBSEAngular) : 0.0;  // with the cosine law
        bytes += d.ComputeBSELateral ? 2.0 * Profile(d.NbBSELateral) : 0.0;
        bytes += d.ComputeBSESpatial ? Grid(d.NbBSESpatial) : 0.0;
    }
    if (d.ComputeElectronDistribution) {
        bytes += d.ComputeElectronDepth ? Profile(d.NbElectronDepth) : 0.0;
        bytes += d.ComputeElectronRadial ? Profile(d.NbElectronRadial) : 0.0;
        bytes += d.ComputeElectronLateral ? 2.0 * Profile(d.NbElectronLateral) : 0.0;
        bytes += d.ComputeElectronSpatial ? Grid(d.NbElectronSpatial) : 0.0;
    }
    if (d.ComputeEnergyLossDistribution) {
        // Six quantities; without an electric field its two stay out.
        const bool field = options.m_electricField.size() <= static_cast<std::size_t>(i)
                           || options.m_electricField[i].ComputeElectricField.m_value;
        const double quantities = field ? 6.0 : 4.0;
        double one = 0.0;
        one += d.ComputeEnergyLossDepth ? Profile(d.NbEnergyLossDepth) : 0.0;
        one += d.ComputeEnergyLossRadial ? Profile(d.NbEnergyLossRadial) : 0.0;
        if (d.ComputeEnergyLossSpatial)
            one += Grid(d.NbEnergyLossSpatial)
                   + (d.ComputeEnergyLossLateral ? 2.0 * Profile(d.NbEnergyLossSpatial) : 0.0);
        bytes += quantities * one;
    }
    return bytes;
}

double HighestEnergy_eV(const SOptionSimulation& s)
{
    // The run's energies are StartEnergy + j StepEnergy, j from 0 to the
    // step count less one.
    const double last = s.StartEnergy + std::max(s.NbStepEnergy - 1, 0) * s.StepEnergy;
    return std::max(s.StartEnergy, last);
}

double XRayBytes(const SOption& options, int i)
{
    const SOptionSimulation& s = options.m_simulation[i];
    if (!s.XRayCompute)
        return 0.0;
    const SOptionAdvanced& advanced = options.m_advanced[i];
    const SOptionXRayDetector& detector = options.m_xrayDetector[i];
    const double channels = std::max<double>(
        {0.0, static_cast<double>(detector.NbChannel),
         static_cast<double>(CResultXRayHandle::ComputeChannelCount(HighestEnergy_eV(s), detector.TypeeVChannel))});
    // The set-up lowers the window count to the channel count.
    const double windows = std::min<double>(std::max(advanced.NbWindow.m_value, 0), channels);
    const double bins = Channels(advanced.NbFilm.m_value);
    // The spectrum: its axis, and total, background and characteristic
    // channels in five states, generated and emitted.
    const double spectrum = 8.0 * channels * (1.0 + 2.0 * 5.0 * 3.0);
    // Continuum per region: the windows, their films and phi-rho-z curves.
    const double continuum = windows * (sizeof(SXRayIntensityGE) * (5.0 + bins) + 8.0 + VectorBytes);
    // Lines per element: three shells generated, every line emitted.
    const double element = bins * (3.0 * sizeof(SXRayIntensityG) + LinesPerElement * sizeof(SXRayIntensityE));
    double elements = 0.0;
    for (const SRegion& region : options.m_specimen[i].Region)
        elements += static_cast<double>(region.Element.size());
    const double regions = static_cast<double>(options.m_specimen[i].Region.size());
    // Each region, and their sums (the continuum once, the lines per element).
    return spectrum + (regions + 1.0) * continuum + 2.0 * elements * element;
}

double TrajectoryBytes(const SOption& options, int i)
{
    if (!options.m_resultTrajectory[i].DisplayTrajectory)
        return 0.0;  // written to their files as they come, not kept
    const SOptionSimulation& s = options.m_simulation[i];
    const double kept = std::max(std::min(options.m_resultTrajectory[i].NbTrajectory, s.NbElectron), 0);
    const double scale = std::max(1.0, HighestEnergy_eV(s) / 15000.0);
    return kept * (TrajectoryPointsAt15keV * scale * TrajectoryPointBytes + VectorBytes);
}

}  // namespace

double EstimateRunPointBytes(const SOption& options, int i)
{
    return GeneralBytes + DistributionBytes(options, i) + XRayBytes(options, i) + TrajectoryBytes(options, i);
}
