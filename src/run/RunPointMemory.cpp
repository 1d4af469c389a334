#include "run/RunPointMemory.h"

#include "data/MaxPoints.h"
#include "electron/SResultTrajectory.h"
#include "options/OptionFileLimits.h"
#include "options/SOption.h"
#include "options/XRayChannelCount.h"
#include "xray/CResultXRayHandle.h"
#include "xray/SXRayElement.h"
#include "xray/SXRayIntensityE.h"
#include "xray/SXRayIntensityG.h"
#include "xray/SXRayIntensityGE.h"
#include "xray/SXRayPhiRhoZGE.h"

#include <algorithm>
#include <cstdint>

namespace {

// The general results and the run point's branch of the result tree, beside
// the X-ray record (38 kB with it, and 0.4 kB, measured for a silicon scan
// without X-rays), rounded up.
constexpr double GeneralBytes = 32.0 * 1024.0;
// The bookkeeping of one heap block.
constexpr double HeapBlockBytes = 16.0;
// Two vectors of doubles in a heap block each, with their bookkeeping.
constexpr double VectorBytes = 24.0 + HeapBlockBytes;
// Emitted lines of one element, at most (K, L and M families).
constexpr double LinesPerElement = CResultXRayHandle::LineCodeCount;

// A count as the run lays it out: none below 1, made even.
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

double BackscatterBytes(const SOptionResultDistribution& d)
{
    double bytes = 0.0;
    bytes += d.ComputeBSEDepth ? Profile(d.NbBSEDepth) : 0.0;
    bytes += d.ComputeBSERadial ? Profile(d.NbBSERadial) : 0.0;
    bytes += d.ComputeBSEEnergy ? Profile(d.NbBSEEnergy) : 0.0;
    bytes += d.ComputeBSEAngular ? 2.0 * Profile(d.NbBSEAngular) : 0.0;  // with the cosine law
    if (d.ComputeBSESpatial)                                             // the lateral profiles come with the grid
        bytes += Grid(d.NbBSESpatial) + (d.ComputeBSELateral ? 2.0 * Profile(d.NbBSELateral) : 0.0);
    return bytes;
}

double AbsorbedBytes(const SOptionResultDistribution& d)
{
    double bytes = 0.0;
    bytes += d.ComputeElectronDepth ? Profile(d.NbElectronDepth) : 0.0;
    bytes += d.ComputeElectronRadial ? Profile(d.NbElectronRadial) : 0.0;
    if (d.ComputeElectronSpatial)
        bytes += Grid(d.NbElectronSpatial) + (d.ComputeElectronLateral ? 2.0 * Profile(d.NbElectronLateral) : 0.0);
    return bytes;
}

double EnergyLossBytes(const SOption& options, int i)
{
    const SOptionResultDistribution& d = options.m_resultDistribution[i];
    // Six quantities; without an electric field its two stay out.
    const bool field = options.m_electricField.size() <= static_cast<std::size_t>(i)
                       || options.m_electricField[i].ComputeElectricField.m_value;
    const double quantities = field ? 6.0 : 4.0;
    double one = 0.0;
    one += d.ComputeEnergyLossDepth ? Profile(d.NbEnergyLossDepth) : 0.0;
    one += d.ComputeEnergyLossRadial ? Profile(d.NbEnergyLossRadial) : 0.0;
    if (d.ComputeEnergyLossSpatial)
        one +=
            Grid(d.NbEnergyLossSpatial) + (d.ComputeEnergyLossLateral ? 2.0 * Profile(d.NbEnergyLossSpatial) : 0.0);
    return quantities * one;
}

double DistributionBytes(const SOption& options, int i)
{
    const SOptionResultDistribution& d = options.m_resultDistribution[i];
    return (d.ComputeBSEDistribution ? BackscatterBytes(d) : 0.0)
           + (d.ComputeElectronDistribution ? AbsorbedBytes(d) : 0.0)
           + (d.ComputeEnergyLossDistribution ? EnergyLossBytes(options, i) : 0.0);
}

// What the X-ray record of a run point is laid out from.
struct SXRayCounts {
    double channels;  // spectrum channels at the series' highest energy
    double windows;   // energy windows, at most one a channel
    double bins;      // depth bins, made even
    double regions;
    double elements;  // over the regions
};

SXRayCounts XRayCountsOf(const SOption& options, int i)
{
    const SOptionSimulation& s = options.m_simulation[i];
    SXRayCounts counts{};
    // The channel count the run derives, never the stored NbChannel, which
    // the run replaces. Past the spectrum's bound the run point is refused:
    // counted at the bound, the estimate stays a number.
    const double highest_eV = std::min(HighestSeriesEnergy_eV(s), 1e300);
    counts.channels = SpectrumChannelCount(highest_eV, options.m_xrayDetector[i].TypeeVChannel);
    counts.windows = std::min<double>(std::max(options.m_advanced[i].NbWindow.m_value, 0), counts.channels);
    counts.bins = Channels(options.m_advanced[i].NbFilm.m_value);
    counts.regions = static_cast<double>(options.m_specimen[i].Region.size());
    for (const SRegion& region : options.m_specimen[i].Region)
        counts.elements += static_cast<double>(region.Element.size());
    return counts;
}

// The record as a run point without X-rays keeps it: the axes, the records
// of the windows, curves and elements, and a length for every array of zeros
// left out; each region and their sums.
double XRayLayoutBytes(const SXRayCounts& c)
{
    const double axes = 8.0 * c.channels + (c.regions + 1.0) * 8.0 * (c.windows + 2.0 * c.bins);
    const double windows =
        (c.regions + 1.0) * c.windows * (sizeof(SXRayPhiRhoZGE) + sizeof(SXRayIntensityGE) + 8.0 + 4.0);
    const double elements = 2.0 * c.elements * (sizeof(SXRayElement) + 8.0 * c.bins + 4.0 * 32.0);
    return axes + windows + elements;
}

// The intensities of a run point with X-rays.
double XRayIntensityBytes(const SXRayCounts& c)
{
    // Total, background and characteristic channels in five states,
    // generated and emitted.
    const double spectrum = 8.0 * c.channels * (2.0 * 5.0 * 3.0);
    // Continuum per region: the windows, their films and phi-rho-z curves.
    const double continuum = c.windows * (sizeof(SXRayIntensityGE) * (1.0 + c.bins) + 8.0 + VectorBytes);
    // Lines per element: three shells generated, every line emitted.
    const double element = c.bins * (3.0 * sizeof(SXRayIntensityG) + LinesPerElement * sizeof(SXRayIntensityE))
                           + (3.0 + LinesPerElement) * VectorBytes;
    // Each region, and their sums (the continuum once, the lines per element).
    return spectrum + (c.regions + 1.0) * continuum + 2.0 * c.elements * element;
}

double XRayBytes(const SOption& options, int i)
{
    const SXRayCounts counts = XRayCountsOf(options, i);
    const double layout = XRayLayoutBytes(counts);
    return options.m_simulation[i].XRayCompute ? layout + XRayIntensityBytes(counts) : layout;
}

double TrajectoryBytes(const SOption& options, int i)
{
    if (!options.m_resultTrajectory[i].DisplayTrajectory)
        return 0.0;  // written to their files as they come, not kept
    const SOptionSimulation& s = options.m_simulation[i];
    const double kept = std::max(std::min(options.m_resultTrajectory[i].NbTrajectory, s.NbElectron), 0);
    // Counted at the cap: an electron followed down to a low minimum energy
    // takes nearly all of its points. The list of trajectories grows by
    // doubling, so it may hold room for twice as many records.
    const double one = MaxPoints * sizeof(SResultTrajectoryArray) + HeapBlockBytes + 2.0 * sizeof(SResultTrajectory);
    return kept * one;
}

}  // namespace

double EstimateRunPointBytes(const SOption& options, int i)
{
    const double bytes =
        GeneralBytes + DistributionBytes(options, i) + XRayBytes(options, i) + TrajectoryBytes(options, i);
    // Saturated: a sum that is not a number counts as the most.
    return bytes < SaturatedBytes ? bytes : SaturatedBytes;
}
