#include "run/RunPointMemory.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "electron/CElectronCrossSection.h"
#include "electron/SResultTrajectory.h"
#include "options/SOption.h"
#include "options/XRayChannelCount.h"
#include "results/SResultArray.h"
#include "xray/CResultXRayHandle.h"
#include "xray/CXRayCrossSection.h"
#include "xray/SXRayChunk.h"
#include "xray/SXRayElement.h"
#include "xray/SXRayPhiRhoZGE.h"
#include "xray/SXRaySpectrumLine.h"
#include "xray/XRayLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The general results of a run point, its entries of every result list (the
// records of the distributions it does not compute among them) and the
// nodes of its branch of the result tree beside those of its results
// (TreeItemBytes each).
constexpr double GeneralBytes = 24.0 * 1024.0;
// One node of the window's result tree: the item, its text and its key.
constexpr double TreeItemBytes = 512.0;
// The run point's own options, its physics objects and the tables they read
// on first use (cross sections, absorption coefficients, ionisation), beside
// the Mott angle tables (MottAngleBytes an element); and what the worker's
// thread takes once, for the first run point: its stack and its
// allocator's arena.
constexpr double SetUpBytes = 1.5 * 1024.0 * 1024.0;
// The angles of one element's Mott table, 26 energies of 200, with the
// second derivatives of the cubic-spline interpolation.
constexpr double MottAngleBytes = 3.0 * 26.0 * 200.0 * 8.0;
// The bookkeeping of one heap block.
constexpr double HeapBlockBytes = 16.0;
// A vector of its own: the vector and its heap block.
constexpr double VectorBytes = 24.0 + HeapBlockBytes;
// One point of the walk's trajectory: fourteen doubles, the region and the
// virtual-collision flag.
constexpr double WalkPointBytes = 14.0 * 8.0 + 4.0 + 1.0;
// The per-electron channel sums of the energy loss: six quantities a
// channel, and for the x-y grid a flag and an index a cell beside.
constexpr double ChannelSumBytes = sizeof(SResultArray);
constexpr double CellSumBytes = ChannelSumBytes + 1.0 + 4.0;
// Lines of an element (Ka1 .. Ma), and its curves with the three shells.
constexpr double LinesPerElement = static_cast<double>(XRayLines.size());
constexpr double CurvesPerElement = CResultXRayHandle::LineCodeCount;
// The spectrum's arrays: total, background and characteristic in five
// states, generated and emitted.
constexpr double SpectrumArrays = 2.0 * 5.0 * 3.0;
// What the allocator takes beside the blocks counted: the rounding of small
// blocks, pages of blocks of their own, the memory it keeps free between
// blocks; more of it for the many small blocks of the results a batch keeps
// than for the large arrays a run point works in.
constexpr double KeptMargin = 1.1;
constexpr double WorkingMargin = 1.05;

// What a part of a run point keeps, what it holds beside while it runs, and
// what it holds for a moment of its set-up, before the rest is laid out.
struct SPart {
    double kept = 0.0;
    double working = 0.0;
    double setUp = 0.0;
};

// A count as the run lays it out: none below 1, made even.
double Channels(std::int32_t count)
{
    const double n = std::max<std::int32_t>(count, 0);
    return n + static_cast<double>(count > 0 && count % 2 != 0);
}

// A distribution of n channels: position, value, error, cumulative and its
// error.
double Profile(std::int32_t count) { return 5.0 * (8.0 * Channels(count) + VectorBytes); }

// An x-y grid of n x n channels: positions, and rows of values and errors.
double Grid(std::int32_t count)
{
    const double n = Channels(count);
    return 8.0 * n + 2.0 * n * (8.0 * n + VectorBytes) + 3.0 * VectorBytes;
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

// One quantity of the energy loss: its distributions, their positions
// alone, and the handle's channel sums of all six quantities.
struct SEnergyLossQuantity {
    double bytes = 0.0;
    double positions = 0.0;
    double sums = 0.0;
};

SEnergyLossQuantity EnergyLossQuantity(const SOptionResultDistribution& d)
{
    const bool lateral = d.ComputeEnergyLossSpatial && d.ComputeEnergyLossLateral;
    // The channels of each distribution: depth, radial, grid, two laterals.
    const double channels[] = {
        d.ComputeEnergyLossDepth ? Channels(d.NbEnergyLossDepth) : 0.0,
        d.ComputeEnergyLossRadial ? Channels(d.NbEnergyLossRadial) : 0.0,
        d.ComputeEnergyLossSpatial ? Channels(d.NbEnergyLossSpatial) : 0.0,
        lateral ? Channels(d.NbEnergyLossSpatial) : 0.0,
        lateral ? Channels(d.NbEnergyLossSpatial) : 0.0,
    };
    SEnergyLossQuantity one;
    for (const double n : channels)
        one.positions += n > 0.0 ? 8.0 * n + VectorBytes : 0.0;
    one.bytes += d.ComputeEnergyLossDepth ? Profile(d.NbEnergyLossDepth) : 0.0;
    one.bytes += d.ComputeEnergyLossRadial ? Profile(d.NbEnergyLossRadial) : 0.0;
    one.bytes += d.ComputeEnergyLossSpatial ? Grid(d.NbEnergyLossSpatial) : 0.0;
    one.bytes += lateral ? 2.0 * Profile(d.NbEnergyLossSpatial) : 0.0;
    one.sums = ChannelSumBytes * (channels[0] + channels[1] + channels[3] + channels[4])
               + CellSumBytes * channels[2] * channels[2];
    return one;
}

// The run point keeps a copy of each record its handle fills; the energy
// loss without an electric field leaves out the zeros of its two electric
// quantities once copied, all but their positions.
SPart DistributionPart(const SOption& options, int i)
{
    const auto c = static_cast<std::size_t>(i);
    const SOptionResultDistribution& d = options.m_resultDistribution[c];
    SPart part;
    const double records = (d.ComputeBSEDistribution ? BackscatterBytes(d) : 0.0)
                           + (d.ComputeElectronDistribution ? AbsorbedBytes(d) : 0.0);
    part.kept += records;
    part.working += records;
    if (d.ComputeEnergyLossDistribution) {
        const bool field =
            options.m_electricField.size() <= c || options.m_electricField[c].ComputeElectricField.m_value;
        const SEnergyLossQuantity one = EnergyLossQuantity(d);
        part.kept += field ? 6.0 * one.bytes : 4.0 * one.bytes + 2.0 * one.positions;
        part.working += 6.0 * one.bytes + one.sums + (field ? 0.0 : 2.0 * one.bytes - 2.0 * one.positions);
    }
    return part;
}

// What the X-ray set-up of a run point is laid out from, at its energy.
struct SXRayCounts {
    double channels = 0.0;           // spectrum channels
    double windows = 0.0;            // energy windows, at most one a channel
    double bins = 0.0;               // depth bins, made even
    double regions = 0.0;            // of the specimen
    double elements = 0.0;           // over the regions
    double mostElements = 0.0;       // of one region
    double lineChannels = 0.0;       // of a line's window of the spectrum
    double firstRegionArrays = 0.0;  // the walk's line arrays: shells and lines below the energy
};

// The arrays of the shells (K, L3, M5 edges below the energy) and of their
// lines that the walk keeps for an element.
double ShellArrays(int z, double energy_eV)
{
    if (z < 1 || z > ElementCount)
        return 0.0;
    const auto below = [energy_eV](double edge_eV) { return edge_eV != 0.0 && edge_eV < energy_eV; };
    const auto k = static_cast<std::size_t>(z - 1);
    return (below(EdgeEnergyK[k]) ? 5.0 : 0.0) + (below(EdgeEnergyL3[k]) ? 5.0 : 0.0)
           + (below(EdgeEnergyM5[k]) ? 2.0 : 0.0);
}

SXRayCounts XRayCountsOf(const SOption& options, int i, double energy_eV)
{
    const auto c = static_cast<std::size_t>(i);
    SXRayCounts counts;
    // The channel count the run derives at this energy, never the stored
    // NbChannel, which the run replaces.
    const std::int8_t channelType = options.m_xrayDetector[c].TypeeVChannel;
    counts.channels = SpectrumChannelCount(std::min(energy_eV, 1e300), channelType);
    counts.windows = std::min<double>(std::max(options.m_advanced[c].NbWindow.m_value, 0), counts.channels);
    counts.bins = Channels(options.m_advanced[c].NbFilm.m_value);
    // A line's window covers three standard deviations of the detector's
    // resolution either side, the broader one's at the run point's energy.
    const double fwhm_eV = std::sqrt(1.661168 * std::max(energy_eV, 0.0) + 2500.0);
    counts.lineChannels =
        std::min(counts.channels, 6.0 * 0.42466 * fwhm_eV / SpectrumChannelWidth_eV(channelType) + 3.0);
    const std::vector<SRegion>& regions = options.m_specimen[c].Region;
    counts.regions = static_cast<double>(regions.size());
    for (const SRegion& region : regions) {
        counts.elements += static_cast<double>(region.Element.size());
        counts.mostElements = std::max(counts.mostElements, static_cast<double>(region.Element.size()));
    }
    if (!regions.empty())
        for (const SElement& element : regions.front().Element)
            counts.firstRegionArrays += ShellArrays(element.Z, energy_eV);
    return counts;
}

// One element of the record: its curves (three shells and nine lines).
double ElementBytes(const SXRayCounts& c)
{
    return sizeof(SXRayElement) + CurvesPerElement * (16.0 * c.bins + HeapBlockBytes);
}

// The whole record: each region's continuum (windows with their phi-rho-z
// curves and film values) and elements; the totals over the regions; the
// spectrum.
double XRayRecordBytes(const SXRayCounts& c)
{
    const double window = 8.0 + 32.0 + 8.0 + sizeof(SXRayPhiRhoZGE) + HeapBlockBytes + 32.0 * c.bins;
    const double regions = c.regions * (c.windows * window + 16.0 * c.bins + 6.0 * VectorBytes);
    const double totals = c.windows * 40.0 + 16.0 * c.bins + 4.0 * VectorBytes;
    const double elements = 2.0 * c.elements * ElementBytes(c);  // in the regions and in the totals
    const double spectrum = 8.0 * c.channels * (1.0 + SpectrumArrays) + (1.0 + SpectrumArrays) * VectorBytes;
    return regions + totals + elements + spectrum;
}

// The arrays of zeros a record without X-rays leaves out, less the length
// it notes for each.
double XRayZeroBytes(const SXRayCounts& c)
{
    const double perRegion = 32.0 * c.windows * (1.0 + c.bins);
    const double perElement = CurvesPerElement * 16.0 * c.bins;
    const double arrays = c.regions * (1.0 + c.windows) + 1.0 + 2.0 * c.elements * CurvesPerElement + SpectrumArrays;
    return c.regions * perRegion + 32.0 * c.windows + 2.0 * c.elements * perElement
           + 8.0 * c.channels * SpectrumArrays - 4.0 * arrays;
}

// The lines of the computed spectrum, in its four lists, each with the
// channels of its window.
double SpectrumLineBytes(const SXRayCounts& c)
{
    const double line = sizeof(SXRaySpectrumLine) + 4.0 * (8.0 * c.lineChannels + HeapBlockBytes);
    return 4.0 * c.elements * LinesPerElement * line;
}

// The X-ray generation's scratch, laid out with or without X-rays: its
// chunk (MaxPoints a quantity of the steps, the windows, the exps of the
// pairs of steps and elements) and its windows' and lines' coefficients.
double XRayGenerationBytes(const SXRayCounts& c)
{
    const double steps = SXRayChunk::Steps;
    const double pairs = steps * c.mostElements;
    const double exps = 2.0 * 8.0 * pairs * (CXRayCrossSection::BremsstrahlungExpCount + LinesPerElement);
    const double chunk = 4.0 * 8.0 * MaxPoints + 4.0 * 8.0 * c.windows + exps
                         + pairs * sizeof(CXRayCrossSection::SBremsstrahlungFactors)
                         + 8.0 * c.elements * SXRayChunk::Shells * steps;
    return chunk + 8.0 * c.windows * (2.0 + c.regions) + 8.0 * c.elements * LinesPerElement;
}

// With X-rays: the walk's X-ray arrays and the handle's scratch and sums.
double XRayScratchBytes(const SXRayCounts& c, const SOptionSimulation& s)
{
    double bytes = 8.0 * MaxPoints * (s.XRayComputeCharacteristic ? c.firstRegionArrays : 0.0);
    if (s.XRayComputeBackground)
        bytes += 2.0 * 8.0 * MaxPoints * c.windows * std::min(c.regions, 1.0)
                 + c.regions * 6.0 * 8.0 * c.bins * c.windows;
    if (s.XRayComputeCharacteristic)
        bytes += 8.0 * CurvesPerElement * c.bins * c.elements;
    return bytes + 2.0 * 8.0 * c.windows;
}

// The record a run point keeps (whole with X-rays, without its arrays of
// zeros otherwise); the handle holds its own while it runs, and the whole
// one for a moment of its set-up without X-rays.
SPart XRayPart(const SOption& options, int i, double energy_eV)
{
    const SOptionSimulation& s = options.m_simulation[static_cast<std::size_t>(i)];
    const SXRayCounts counts = XRayCountsOf(options, i, energy_eV);
    const double record = XRayRecordBytes(counts);
    SPart part;
    if (s.XRayCompute) {
        part.kept = record + SpectrumLineBytes(counts);
        part.working = part.kept + XRayScratchBytes(counts, s);
    } else {
        part.kept = record - XRayZeroBytes(counts);
        part.working = part.kept;
        part.setUp = record;
    }
    part.working += XRayGenerationBytes(counts);
    return part;
}

// The trajectories kept for the window or for the files, each at the most
// points a trajectory of so many takes on average at the energy; the handle
// holds them to the end of the run point, its list of them grown by
// doubling, and the run point keeps a copy of those shown.
SPart TrajectoryPart(const SOption& options, int i, const CTrajectoryPointBound& bound, double energy_eV)
{
    const auto c = static_cast<std::size_t>(i);
    const SOptionResultTrajectory& t = options.m_resultTrajectory[c];
    const bool shown = t.DisplayTrajectory;
    if (!shown && t.TrajectorySaveInFile == 0)
        return {};
    const double kept = std::max(std::min(t.NbTrajectory, options.m_simulation[c].NbElectron), 0);
    const double points = bound.Points(energy_eV, kept);
    const double one = points * sizeof(SResultTrajectoryArray) + 2.0 * HeapBlockBytes;
    SPart part;
    part.working = kept * (one + 2.0 * sizeof(SResultTrajectory));
    part.kept = shown ? kept * (one + sizeof(SResultTrajectory)) : 0.0;
    return part;
}

// The nodes of the run point's branch of the result tree beside its own:
// its groups and leaves.
double TreeBytes(const SOption& options, int i)
{
    const auto c = static_cast<std::size_t>(i);
    const SOptionResultDistribution& d = options.m_resultDistribution[c];
    const SOptionSimulation& s = options.m_simulation[c];
    const bool field =
        options.m_electricField.size() <= c || options.m_electricField[c].ComputeElectricField.m_value;
    double items = 0.0;
    items += options.m_resultTrajectory[c].DisplayTrajectory ? 2.0 : 0.0;
    items += d.ComputeBSEDistribution ? 7.0 : 0.0;
    items += d.ComputeElectronDistribution ? 5.0 : 0.0;
    items += d.ComputeEnergyLossDistribution ? (field ? 17.0 : 9.0) : 0.0;
    if (s.XRayCompute) {
        const double first = options.m_specimen[c].Region.empty()
                                 ? 0.0
                                 : static_cast<double>(options.m_specimen[c].Region.front().Element.size());
        items += 5.0 + 2.0 * first * (1.0 + LinesPerElement);
    }
    return TreeItemBytes * items;
}

// The walk's arrays and the Mott angle tables it reads.
double WalkBytes(const SOption& options, int i)
{
    const auto c = static_cast<std::size_t>(i);
    const SOptionPhysicsModel& physics = options.m_physicsModel[c];
    const bool mottAngles = CElectronCrossSection::ModelOf(physics.TypePartialCrossSection)
                            < CElectronCrossSection::EModel::RutherfordRelativistic;
    const std::vector<SRegion>& regions = options.m_specimen[c].Region;
    const double elements = regions.empty() ? 0.0 : static_cast<double>(regions.front().Element.size());
    return WalkPointBytes * MaxPoints + (mottAngles ? elements * MottAngleBytes : 0.0);
}

double Saturated(double bytes) { return bytes < SaturatedBytes ? bytes : SaturatedBytes; }

}  // namespace

CRunPointMemory::CRunPointMemory(const SOption& options, int i) : m_options(options), m_i(i), m_points(options, i) {}

SRunPointBytes CRunPointMemory::Estimate(double incidentEnergy_eV) const
{
    const SPart trajectories = TrajectoryPart(m_options, m_i, m_points, incidentEnergy_eV);
    const SPart parts[] = {DistributionPart(m_options, m_i), XRayPart(m_options, m_i, incidentEnergy_eV),
                           trajectories};
    double besideTrajectories = GeneralBytes + TreeBytes(m_options, m_i);
    // The walk's arrays are laid out after the handles' set-up.
    double working = WalkBytes(m_options, m_i);
    double setUp = 0.0;
    for (const SPart& part : parts) {
        working += part.working;
        setUp += part.setUp;
    }
    besideTrajectories += parts[0].kept + parts[1].kept;
    // Saturated: a sum that is not a number counts as the most.
    SRunPointBytes bytes;
    bytes.m_kept = Saturated(KeptMargin * (besideTrajectories + trajectories.kept));
    bytes.m_keptBesideTrajectories = std::min(Saturated(KeptMargin * besideTrajectories), bytes.m_kept);
    bytes.m_peak = Saturated(bytes.m_kept + WorkingMargin * (SetUpBytes + std::max(working, setUp)));
    return bytes;
}
