#include "results/CResultEnergyLossHandle.h"

#include "electron/STrajectory.h"
#include "options/SOptionResultDistribution.h"
#include "options/SOptionSimulation.h"
#include "results/CDistributionLayout.h"
#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "results/CopyDistribution.h"
#include "results/SResultGeneral.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using EOutOfRange = CDistributionLayout::EOutOfRange;

constexpr int Quantities = SResultELoss::QuantityCount;
constexpr double ExtentFraction = 0.997;

enum FamilyKind { FamilyDepth, FamilyRadial, FamilyLateral };

using Family1D = std::array<SDistribution1D, Quantities>;
using Family2D = std::array<SDistribution2D, Quantities>;

// Lays out the six distributions of a family on one layout, or switches the
// family off (handle and option) when the option's count is below 2.
template <typename Family>
void LayFamily(Family& family, double min, double max, int optionCount, const char* optionName, bool& handleFlag,
               bool& optionFlag, EHandleLayout layout)
{
    for (auto& distribution : family)
        CDistributionLayout::LayOut(distribution, min, max, optionCount, optionName, 2, handleFlag, optionFlag,
                                    layout);
}

// Clamps a channel found by FindChannel into the layout, moving the position
// with it.
void Clamp(int& channel, double& position, double min, double max, int count)
{
    if (channel == -1) {
        channel = 0;
        position = min;
    } else if (channel == -2) {
        channel = count - 1;
        position = max;
    }
}

// clang-format off
const char* const QuantityNames[Quantities] = {"ELossTot",  "ELossBethe", "ELossElectric",
                                               "dEdSTot",   "dEdSBethe",  "dEdSElectric"};
// clang-format on

const char* QuantityUnit(int q) { return q < 3 ? "(eV/e-)" : "(eV/nm/e-)"; }

double Radius(double x, double y)
{
    const double r2 = x * x + y * y;
    return r2 > 0.0 ? std::sqrt(r2) : 0.0;
}

}  // namespace

namespace {

void AddScaled(SResultArray& totals, const SResultArray& segment, double weight)
{
    for (int q = 0; q < Quantities; ++q)
        totals.m_values[q] += segment.m_values[q] * weight;
}

// The segment whole: the same sums as a weight of 1, without the products.
void AddWhole(SResultArray& totals, const SResultArray& segment)
{
    for (int q = 0; q < Quantities; ++q)
        totals.m_values[q] += segment.m_values[q];
}

}  // namespace

void CResultEnergyLossHandle::SChannelTotals::Resize(std::size_t size)
{
    m_totals.assign(size, SResultArray{});
    m_first = std::numeric_limits<int>::max();
    m_last = -1;
}

void CResultEnergyLossHandle::SChannelTotals::Clear()
{
    for (int i = m_first; i <= m_last; ++i)
        m_totals[i] = SResultArray{};
    m_first = std::numeric_limits<int>::max();
    m_last = -1;
}

void CResultEnergyLossHandle::SElectronTotals::Resize(std::size_t size)
{
    m_totals.assign(size, SResultArray{});
    m_touched.assign(size, 0);
    m_list.clear();
    m_list.reserve(size);
}

SResultArray& CResultEnergyLossHandle::SElectronTotals::At(int index)
{
    if (!m_touched[index]) {
        m_touched[index] = 1;
        m_list.push_back(index);
    }
    return m_totals[index];
}

void CResultEnergyLossHandle::SElectronTotals::Clear()
{
    for (const int index : m_list) {
        m_totals[index] = SResultArray{};
        m_touched[index] = 0;
    }
    m_list.clear();
}

CResultEnergyLossHandle::CResultEnergyLossHandle(const SResultGeneral& generalResult,
                                                 const SOptionResultDistribution& distribution,
                                                 const SOptionSimulation& simulation, EHandleLayout layout)
    : m_resultFolder(generalResult.m_resultFolder),
      m_compute(distribution.ComputeEnergyLossDistribution),
      m_computeDepth(distribution.ComputeEnergyLossDepth),
      m_computeLateral(distribution.ComputeEnergyLossLateral),
      m_computeSpatial(distribution.ComputeEnergyLossSpatial),
      m_computeRadial(distribution.ComputeEnergyLossRadial),
      m_beamX_nm(simulation.PosXInit),
      m_beamY_nm(simulation.PosYInit)
{
    m_result.m_nbElectron = simulation.NbElectron;
    if (m_compute)
        SetUpDistributions(generalResult, distribution, layout);
}

void CResultEnergyLossHandle::WriteBack(SOptionResultDistribution& distribution) const
{
    distribution.ComputeEnergyLossDepth = m_computeDepth;
    distribution.ComputeEnergyLossLateral = m_computeLateral;
    distribution.ComputeEnergyLossSpatial = m_computeSpatial;
    distribution.ComputeEnergyLossRadial = m_computeRadial;
}

void CResultEnergyLossHandle::SetUpDistributions(const SResultGeneral& generalResult,
                                                 const SOptionResultDistribution& distribution, EHandleLayout layout)
{
    // A copy: what the layout switches off is told by WriteBack.
    SOptionResultDistribution o = distribution;
    const double depth = generalResult.m_rangeDepth_nm;
    const double lateral = generalResult.m_rangeLateral_nm;
    const bool gridAsked = m_computeSpatial;
    if (m_computeDepth)
        LayFamily(m_result.m_depth, -depth, 0.0, o.NbEnergyLossDepth, "NbEnergyLossDepth", m_computeDepth,
                  o.ComputeEnergyLossDepth, layout);
    if (m_computeSpatial) {
        LayFamily(m_result.m_spatial, -lateral, lateral, o.NbEnergyLossSpatial, "NbEnergyLossSpatial",
                  m_computeSpatial, o.ComputeEnergyLossSpatial, layout);
        // The lateral families follow the grid's switch as it stood before its set-up.
        if (m_computeLateral) {
            LayFamily(m_result.m_lateralX, -lateral, lateral, o.NbEnergyLossSpatial, "NbEnergyLossSpatial",
                      m_computeLateral, o.ComputeEnergyLossLateral, layout);
            LayFamily(m_result.m_lateralY, -lateral, lateral, o.NbEnergyLossSpatial, "NbEnergyLossSpatial",
                      m_computeLateral, o.ComputeEnergyLossLateral, layout);
        }
    }
    if (m_computeRadial)
        LayFamily(m_result.m_radial, 0.0, lateral, o.NbEnergyLossRadial, "NbEnergyLossRadial", m_computeRadial,
                  o.ComputeEnergyLossRadial, layout);
    if (layout == EHandleLayout::Whole)
        SetUpWorkingSpace(gridAsked);
}

void CResultEnergyLossHandle::SetUpWorkingSpace(bool gridAsked)
{
    if (m_computeDepth) {
        const SDistribution1D& d = m_result.m_depth[0];
        m_depthTotals.Resize(d.m_count);
        m_depthLayout = SLayout::Of(d.m_min, d.m_max, d.m_width, d.m_count);
    }
    if (m_computeSpatial) {
        const SDistribution2D& d = m_result.m_spatial[0];
        const auto count = static_cast<std::size_t>(d.m_count);
        m_cellTotals.Resize(count * count);
        m_points.reserve(16);
        m_spatialLayout = SLayout::Of(d.m_min, d.m_max, d.m_width, d.m_count);
    }
    if (gridAsked && m_computeLateral) {
        m_rowTotals.Resize(m_result.m_lateralX[0].m_count);
        m_columnTotals.Resize(m_result.m_lateralY[0].m_count);
    }
    if (m_computeRadial) {
        const SDistribution1D& d = m_result.m_radial[0];
        m_radialTotals.Resize(d.m_count);
        m_radialLayout = SLayout::Of(d.m_min, d.m_max, d.m_width, d.m_count);
    }
}

CResultEnergyLossHandle::SLayout CResultEnergyLossHandle::SLayout::Of(double min, double max, double width,
                                                                      int count)
{
    return {min, max, width, count};
}

int CResultEnergyLossHandle::SLayout::Channel(double position) const
{
    return CDistributionLayout::FindChannel(position, m_min, m_max, m_width, m_count, EOutOfRange::Report);
}

int CResultEnergyLossHandle::SLayout::ClampedChannel(double& position) const
{
    int channel = Channel(position);
    Clamp(channel, position, m_min, m_max, m_count);
    return channel;
}

void CResultEnergyLossHandle::SLayout::Place(double position, SPlace& place) const
{
    place.m_value = position;
    place.m_clamped = position;
    place.m_channel = ClampedChannel(place.m_clamped);
}

// The lower and the upper end as std::min and std::max pick them (a position
// that is not a number gives both ends to p).
void CResultEnergyLossHandle::SLayout::Split(const SPlace& p, const SPlace& q, int& firstChannel, int& lastChannel,
                                             double& firstFraction, double& lastFraction,
                                             double& middleFraction) const
{
    const SPlace& lo = q.m_value < p.m_value ? q : p;
    const SPlace& hi = p.m_value < q.m_value ? q : p;
    const double extent = hi.m_value - lo.m_value;
    firstChannel = lo.m_channel;
    lastChannel = hi.m_channel;
    if (firstChannel == lastChannel || extent == 0.0)
        return;
    const double inverseExtent = 1.0 / extent;
    middleFraction = m_width * inverseExtent;
    firstFraction = (m_min + (firstChannel + 1) * m_width - lo.m_clamped) * inverseExtent;
    lastFraction = (hi.m_clamped - (m_min + lastChannel * m_width)) * inverseExtent;
}

void CResultEnergyLossHandle::SplitSegment(double p, double q, double min, double max, double width, int count,
                                           int& firstChannel, int& lastChannel, double& firstFraction,
                                           double& lastFraction, double& middleFraction)
{
    const SLayout layout = SLayout::Of(min, max, width, count);
    SPlace placeP;
    SPlace placeQ;
    layout.Place(p, placeP);
    layout.Place(q, placeQ);
    layout.Split(placeP, placeQ, firstChannel, lastChannel, firstFraction, lastFraction, middleFraction);
}

// Every segment of the trajectory is taken, from point 0 to its last point:
// the exit step through the surface and the last step of an electron that
// stops are part of the energy it lost.
void CResultEnergyLossHandle::AddElectron(const STrajectory& t)
{
    if (!m_compute)
        return;
    BeginElectron();
    // The points are placed a batch ahead of the segments they end, so that
    // the divisions of the places do not wait on the spreading before them.
    constexpr int Batch = 64;
    SPointPlaces places[Batch + 1];  // [0] the start of the batch's first segment
    const auto place = [&](SPointPlaces& into, int i) { Place(into, t.m_x[i], t.m_y[i], t.m_z[i]); };
    place(places[0], 0);
    for (int first = 1; first <= t.m_lastPoint; first += Batch) {
        const int count = std::min(Batch, t.m_lastPoint - first + 1);
        for (int k = 1; k <= count; ++k)
            place(places[k], first + k - 1);
        for (int k = 1; k <= count; ++k) {
            const int i = first + k - 1;
            const double s = t.m_step[i];
            SResultArray segment;
            segment.m_values = {t.m_dEdSTotal[i] * s, t.m_dEdSBethe[i] * s, t.m_dEdSElectric[i] * s,
                                t.m_dEdSTotal[i],     t.m_dEdSBethe[i],     t.m_dEdSElectric[i]};
            AddSegment(places[k - 1], places[k], segment);
        }
        places[0] = places[count];
    }
    EndElectron();
}

void CResultEnergyLossHandle::BeginElectron()
{
    m_depthTotals.Clear();
    m_radialTotals.Clear();
    m_cellTotals.Clear();
}

void CResultEnergyLossHandle::AddSegment(double x0, double y0, double z0, double x1, double y1, double z1,
                                         double step, double dEdSTotal, double dEdSBethe, double dEdSElectric)
{
    if (!m_compute)
        return;
    SResultArray segment;
    // clang-format off
    segment.m_values = {dEdSTotal * step, dEdSBethe * step, dEdSElectric * step,
                        dEdSTotal,        dEdSBethe,        dEdSElectric};
    // clang-format on
    SPointPlaces from;
    SPointPlaces to;
    Place(from, x0, y0, z0);
    Place(to, x1, y1, z1);
    AddSegment(from, to, segment);
}

// Each place written where it stays: built elsewhere and copied over, the
// small records would be read back wider than they were written.
// The lateral positions are measured from the beam position, so that the
// ranges laid out around 0 hold the electrons of every position of a scan.
void CResultEnergyLossHandle::Place(SPointPlaces& places, double x, double y, double z) const
{
    const double fromBeamX = x - m_beamX_nm;
    const double fromBeamY = y - m_beamY_nm;
    if (m_computeDepth)
        m_depthLayout.Place(z, places.m_z);
    if (m_computeRadial)
        m_radialLayout.Place(Radius(fromBeamX, fromBeamY), places.m_r);
    if (m_computeSpatial) {
        m_spatialLayout.Place(fromBeamX, places.m_x);
        m_spatialLayout.Place(fromBeamY, places.m_y);
    }
}

void CResultEnergyLossHandle::AddSegment(const SPointPlaces& from, const SPointPlaces& to,
                                         const SResultArray& segment)
{
    if (m_computeDepth)
        SpreadSegment(m_depthLayout, m_depthTotals, from.m_z, to.m_z, segment);
    if (m_computeRadial)
        SpreadSegment(m_radialLayout, m_radialTotals, from.m_r, to.m_r, segment);
    if (m_computeSpatial)
        SpreadSpatialSegment(from.m_x, from.m_y, to.m_x, to.m_y, segment);
}

void CResultEnergyLossHandle::EndElectron()
{
    if (!m_compute)
        return;
    if (m_computeDepth)
        AddTotals(m_result.m_depth, m_depthTotals);
    if (m_computeRadial)
        AddTotals(m_result.m_radial, m_radialTotals);
    if (m_computeSpatial)
        AddSpatial();
}

// A segment whose ends fall in one channel goes whole into it (twice a half).
void CResultEnergyLossHandle::SpreadSegment(const SLayout& layout, SChannelTotals& totals, const SPlace& p,
                                            const SPlace& q, const SResultArray& segment)
{
    int first = 0;
    int last = 0;
    double firstFraction = 0.5;
    double lastFraction = 0.5;
    double middleFraction = 0.0;
    layout.Split(p, q, first, last, firstFraction, lastFraction, middleFraction);
    SResultArray* channels = totals.m_totals.data();
    totals.Touch(first, last);
    if (first == last) {
        AddWhole(channels[first], segment);
        return;
    }
    AddScaled(channels[first], segment, firstFraction);
    AddScaled(channels[last], segment, lastFraction);
    for (int c = first + 1; c < last; ++c)
        AddScaled(channels[c], segment, middleFraction);
}

// The segment is cut at the grid lines it crosses (on the line through its
// ends clamped into the grid); each section goes to the cell that holds it, with
// its length over the length of the whole segment.
void CResultEnergyLossHandle::SpreadSpatialSegment(const SPlace& fromX, const SPlace& fromY, const SPlace& toX,
                                                   const SPlace& toY, const SResultArray& segment)
{
    const double dx = toX.m_value - fromX.m_value;
    const double dy = toY.m_value - fromY.m_value;
    const double l2 = dx * dx + dy * dy;
    // Taken from its end of lower x, and from here on with its ends clamped
    // into the grid.
    const bool reversed = toX.m_value < fromX.m_value;
    const SPlace& px0 = reversed ? toX : fromX;
    const SPlace& py0 = reversed ? toY : fromY;
    const SPlace& px1 = reversed ? fromX : toX;
    const SPlace& py1 = reversed ? fromY : toY;
    const double x0 = px0.m_clamped;
    const double y0 = py0.m_clamped;
    const double x1 = px1.m_clamped;
    const double y1 = py1.m_clamped;
    const int ix0 = px0.m_channel;
    const int ix1 = px1.m_channel;
    const int iy0 = py0.m_channel;
    const int iy1 = py1.m_channel;
    const int crossings = (ix1 - ix0) + std::abs(iy1 - iy0);
    if (crossings <= 0 || !(l2 > 0.0)) {
        AddWhole(m_cellTotals.At(ix0 * m_spatialLayout.m_count + iy0), segment);
        return;
    }
    CollectGridCrossings({x0, y0, ix0, iy0}, {x1, y1, ix1, iy1});
    SpreadSections(segment, std::sqrt(l2));
}

// The segment's ends (start of lower x) and the points where it crosses the
// grid lines between them, in m_points, in order along it.
void CResultEnergyLossHandle::CollectGridCrossings(const SPoint& start, const SPoint& end)
{
    const double min = m_spatialLayout.m_min;
    const double width = m_spatialLayout.m_width;
    const double a = -(end.m_y - start.m_y);
    const double b = end.m_x - start.m_x;
    const double c = -start.m_x * a - start.m_y * b;
    m_points.clear();
    m_points.push_back(start);
    for (int j = start.m_indexX + 1; j <= end.m_indexX; ++j) {
        const double x = min + j * width;
        m_points.push_back({x, -(a * x + c) / b, 0, 0});
    }
    const int rowFirst = std::min(start.m_indexY, end.m_indexY) + 1;
    const int rowLast = std::max(start.m_indexY, end.m_indexY);
    for (int j = rowFirst; j <= rowLast; ++j) {
        const double y = min + j * width;
        m_points.push_back({-(b * y + c) / a, y, 0, 0});
    }
    m_points.push_back(end);
    std::sort(m_points.begin(), m_points.end(), ComparePoint);
}

// Each section between two points of m_points goes to the cell of its
// midpoint, which settles sections that start on a grid line or pass a grid
// corner, with its length over the segment's.
void CResultEnergyLossHandle::SpreadSections(const SResultArray& segment, double length)
{
    const SLayout& layout = m_spatialLayout;
    for (std::size_t m = 0; m + 1 < m_points.size(); ++m) {
        SPoint& from = m_points[m];
        const SPoint& to = m_points[m + 1];
        const double dx = to.m_x - from.m_x;
        const double dy = to.m_y - from.m_y;
        const double d2 = dx * dx + dy * dy;
        if (!(d2 > 0.0))
            continue;
        double midX = from.m_x + 0.5 * dx;
        double midY = from.m_y + 0.5 * dy;
        from.m_indexX = layout.ClampedChannel(midX);
        from.m_indexY = layout.ClampedChannel(midY);
        AddScaled(m_cellTotals.At(from.m_indexX * layout.m_count + from.m_indexY), segment, std::sqrt(d2) / length);
    }
}

void CResultEnergyLossHandle::AddTotals(Family1D& family, SChannelTotals& totals)
{
    for (int i = totals.m_first; i <= totals.m_last; ++i) {
        const auto& t = totals.m_totals[i].m_values;
        for (int q = 0; q < Quantities; ++q) {
            family[q].m_value[i] += t[q];
            family[q].m_error[i] += t[q] * t[q];
        }
    }
    totals.Clear();
}

void CResultEnergyLossHandle::AddSpatial()
{
    const int count = m_result.m_spatial[0].m_count;
    for (const int index : m_cellTotals.m_list) {
        const int i = index / count;
        const int j = index % count;
        const SResultArray& t = m_cellTotals.m_totals[index];
        for (int q = 0; q < Quantities; ++q) {
            m_result.m_spatial[q].m_value[i][j] += t.m_values[q];
            m_result.m_spatial[q].m_error[i][j] += t.m_values[q] * t.m_values[q];
        }
        if (m_computeLateral) {
            m_rowTotals.Touch(i, i);
            AddWhole(m_rowTotals.m_totals[i], t);
            m_columnTotals.Touch(j, j);
            AddWhole(m_columnTotals.m_totals[j], t);
        }
    }
    m_cellTotals.Clear();
    if (m_computeLateral) {
        AddTotals(m_result.m_lateralX, m_rowTotals);
        AddTotals(m_result.m_lateralY, m_columnTotals);
    }
}

namespace {

// The common end of the normalisations: the error (the mean of the squares)
// less the squared mean, over the electron count, as a standard error.
double StandardError(double meanOfSquares, double mean, int nbElectron)
{
    const double variance = (meanOfSquares - mean * mean) / nbElectron;
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

// A channel of zero width (a run point whose range is 0) keeps its means per
// channel instead of being divided by zero.
double Normalize1D(SDistribution1D& d, int nbElectron, bool radial)
{
    double total = 0.0;
    for (int i = 0; i < d.m_count; ++i) {
        double unit = radial ? d.m_position[i] * d.m_width : d.m_width;
        if (unit == 0.0)
            unit = 1.0;
        const double value = d.m_value[i] / (nbElectron * unit);
        d.m_error[i] = StandardError(d.m_error[i] / (nbElectron * unit * unit), value, nbElectron);
        d.m_value[i] = value;
        total += value;
    }
    return total;
}

}  // namespace

double CResultEnergyLossHandle::NormalizeDistribution(SDistribution1D& distribution, int nbElectron)
{
    if (nbElectron == 0)
        return 0.0;
    return Normalize1D(distribution, nbElectron, false);
}

double CResultEnergyLossHandle::NormalizeRadialDistribution(SDistribution1D& distribution, int nbElectron)
{
    if (nbElectron == 0)
        return 0.0;
    return Normalize1D(distribution, nbElectron, true);
}

void CResultEnergyLossHandle::NormalizeSpatialDistribution(SDistribution2D& d, int nbElectron)
{
    if (nbElectron == 0)
        return;
    const double area = d.m_width * d.m_width != 0.0 ? d.m_width * d.m_width : 1.0;
    for (int i = 0; i < d.m_count; ++i)
        for (int j = 0; j < d.m_count; ++j) {
            const double value = d.m_value[i][j] / (nbElectron * area);
            d.m_error[i][j] = StandardError(d.m_error[i][j] / (nbElectron * area * area), value, nbElectron);
            d.m_value[i][j] = value;
        }
}

void CResultEnergyLossHandle::ComputeResults()
{
    const int n = m_result.m_nbElectron;
    if (n == 0)
        return;
    if (m_computeDepth)
        ComputeFamily(m_result.m_depth, FamilyDepth);
    if (m_computeRadial)
        ComputeFamily(m_result.m_radial, FamilyRadial);
    if (!m_computeSpatial)
        return;
    for (SDistribution2D& distribution : m_result.m_spatial)
        NormalizeSpatialDistribution(distribution, n);
    if (m_computeLateral) {
        ComputeFamily(m_result.m_lateralX, FamilyLateral);
        ComputeFamily(m_result.m_lateralY, FamilyLateral);
    }
}

// Normalises the family and finds the extent of its total energy change:
// for depth the depth from the surface down to which 0.997 of the total
// lies, for radial the radius reached summing from the outermost channel
// inward, for lateral the position reached summing from the centre outward.
void CResultEnergyLossHandle::ComputeFamily(Family1D& family, int kind)
{
    const int n = m_result.m_nbElectron;
    SDistribution1D& d = family[0];
    const double total = kind == FamilyRadial ? NormalizeRadialDistribution(d, n) : NormalizeDistribution(d, n);
    if (total != 0.0) {
        const int last = d.m_count - 2;
        double s = 0.0;
        auto reached = [&](int i) {
            s += d.m_value[i];
            return s / total >= ExtentFraction;
        };
        if (kind == FamilyLateral) {
            const int c = last / 2;
            if (last >= 0 && reached(c)) {
                d.m_extent = d.m_position[c];
            } else {
                for (int k = 1; c + k <= last; ++k)
                    if (reached(c + k) || reached(c - k)) {
                        d.m_extent = d.m_position[c + k];
                        break;
                    }
            }
        } else {
            for (int i = last; i >= 0; --i)
                if (reached(i)) {
                    d.m_extent = kind == FamilyDepth ? -d.m_position[i] : d.m_position[i];
                    break;
                }
        }
    }
    for (int q = 1; q < Quantities; ++q) {
        if (kind == FamilyRadial)
            NormalizeRadialDistribution(family[q], n);
        else
            NormalizeDistribution(family[q], n);
    }
}

void CResultEnergyLossHandle::CopyResults(SResultELoss* result) const
{
    result->m_nbElectron = m_result.m_nbElectron;
    auto copy1D = [](const Family1D& source, Family1D& destination) {
        for (int q = 0; q < Quantities; ++q)
            CopyDistribution1D(source[q], destination[q]);
    };
    if (m_computeDepth)
        copy1D(m_result.m_depth, result->m_depth);
    if (m_computeRadial)
        copy1D(m_result.m_radial, result->m_radial);
    if (!m_computeSpatial)
        return;
    for (int q = 0; q < Quantities; ++q)
        CopyDistribution2D(m_result.m_spatial[q], result->m_spatial[q]);
    if (m_computeLateral) {
        copy1D(m_result.m_lateralX, result->m_lateralX);
        copy1D(m_result.m_lateralY, result->m_lateralY);
    }
}

void CResultEnergyLossHandle::WriteFiles()
{
    SFailedFiles failed;
    if (m_computeDepth)
        WriteTable(m_result.m_depth, DepthFileName, "Z", "#Z (nm)", failed);
    if (m_computeSpatial) {
        WriteSpatialFile(failed);
        if (m_computeLateral) {
            WriteTable(m_result.m_lateralX, LateralXFileName, "X", "#X from beam (nm)", failed);
            WriteTable(m_result.m_lateralY, LateralYFileName, "Y", "#Y from beam (nm)", failed);
        }
    }
    if (m_computeRadial)
        WriteTable(m_result.m_radial, RadialFileName, "R", "#R from beam (nm)", failed);
    WriteGeneralFile(failed);
    if (!failed.empty())
        throw CResultFileError(failed);
}

namespace {

// The header cells of the quantities, "ELossTot(Z) (eV/e-)" and
// "Var ELossTot(Z) (eV/e-) (3S)", each followed by a tab.
void QuantityHeader(CResultTextFile& file, const std::string& axis)
{
    for (int q = 0; q < Quantities; ++q) {
        const std::string name = std::string(QuantityNames[q]) + "(" + axis + ") " + QuantityUnit(q);
        file.Cell(name).Cell("Var " + name + " (3S)");
    }
    file.EndLine();
}

// A stored mean is printed negated, so that a loss reads positive (and an
// empty channel reads 0, not -0).
double Printed(double mean) { return 0.0 - mean; }

}  // namespace

void CResultEnergyLossHandle::WriteTable(const Family1D& family, const char* fileName, const char* axis,
                                         const char* firstCell, SFailedFiles& failed) const
{
    CResultTextFile::Write(
        m_resultFolder + fileName,
        [&](CResultTextFile& file) {
            file.Cell(firstCell);
            QuantityHeader(file, axis);
            const SDistribution1D& layout = family[0];
            for (int i = 0; i + 1 < layout.m_count; ++i) {
                file.Cell(layout.m_position[i]);
                for (int q = 0; q < Quantities; ++q)
                    file.Cell(Printed(family[q].m_value[i])).Cell(3.0 * family[q].m_error[i]);
                file.EndLine();
            }
        },
        failed);
}

void CResultEnergyLossHandle::WriteSpatialFile(SFailedFiles& failed) const
{
    const Family2D& family = m_result.m_spatial;
    const SDistribution2D& layout = family[0];
    const std::vector<std::string> positions = CResultTextFile::PositionCells(layout);
    CResultTextFile::Write(
        m_resultFolder + SpatialFileName,
        [&](CResultTextFile& file) {
            file.Cell("#X from beam (nm)").Cell("Y from beam (nm)");
            QuantityHeader(file, "X,Y");
            for (int i = 0; i + 1 < layout.m_count; ++i)
                for (int j = 0; j + 1 < layout.m_count; ++j) {
                    file.Text(positions[static_cast<std::size_t>(i)]).Text(positions[static_cast<std::size_t>(j)]);
                    for (int q = 0; q < Quantities; ++q)
                        file.Cell(Printed(family[q].m_value[i][j])).Cell(3.0 * family[q].m_error[i][j]);
                    file.EndLine();
                }
        },
        failed);
}

void CResultEnergyLossHandle::WriteGeneralFile(SFailedFiles& failed) const
{
    CResultTextFile file;
    file.Labelled("Nb Electron: ", m_result.m_nbElectron)
        .Line()
        .Line("EnergyLoss Result File: General")
        .Labelled("Path: ", m_resultFolder)
        .Line();
    file.Save(m_resultFolder + GeneralFileName, failed);
}
