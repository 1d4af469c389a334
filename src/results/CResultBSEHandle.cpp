/*
 * Gathers electrons whose trajectories end in region 0 as backscattered. For each it keeps a
 * count, running statistics, and depth, radial, x-y, lateral, energy and exit-angle channel lists
 * laid out by CDistributionLayout; out-of-range values go to the first or the hidden last channel.
 * The constructor sets the counters and two empirical coefficients and lays out the lists, and
 * AddElectron or AddBackscattered runs once per trajectory. ComputeResults replaces counts and
 * sums in place with the coefficient, means, densities, cumulative fractions, extents and a
 * cosine-law curve, so it runs once, before CopyResults and WriteFiles.
 */
#include "results/CResultBSEHandle.h"

#include "electron/STrajectory.h"
#include "options/SOptionResultDistribution.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "results/CDistributionLayout.h"
#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "results/CopyDistribution.h"
#include "results/SResultGeneral.h"

#include <numbers>
#include <cmath>

namespace {

using EOutOfRange = CDistributionLayout::EOutOfRange;

// Half pi bounds the angular layout and marks the tilt and angle at which the formulas below are
// skipped.
constexpr double HalfPi = std::numbers::pi / 2.0;
constexpr double TwoPi = 2.0 * std::numbers::pi;
// 180 / pi, turning angular channel centres into degrees for the angular table.
constexpr double DegreesPerRadian = 57.29577951308232;
// The share of the in-range fraction that an extent must hold.
constexpr double ExtentFraction = 0.997;

// How Normalize divides a channel: by its width, by width times centre radius, or by the solid
// angle 2 pi |cos a - cos b| between its centre and the next one.
enum NormalizeKind { PerWidth, PerRadialWidth, PerSolidAngle };

// Row orders of the tables.
enum TableOrder { Upward, SurfaceFirst, WithRelativeEnergy };

// max is seeded low and min high so the first AddStatistic replaces both; note that the argument
// order is max, then min.
void StartStatistic(SStat& stat, double max, double min)
{
    stat = SStat{};
    stat.m_max = max;
    stat.m_min = min;
}

// The tilt correction of a backscatter coefficient: 0.89 (eta / 0.89)^cos(theta),
// except at a tilt of exactly pi/2. A coefficient of 0 or less is left as it
// is: no power of it is defined for every tilt.
double Tilt(double eta, double beamTheta)
{
    // For example, eta 0.3 at a tilt of pi/3: cos is 0.5, and 0.3 / 0.89 is about 0.337, whose
    // square root 0.581 times 0.89 gives about 0.517. At a tilt of 0, eta is unchanged.
    if (beamTheta == HalfPi || !(eta > 0.0))
        return eta;
    return std::pow(eta * (1.0 / 0.89), std::cos(beamTheta)) * 0.89;
}

}  // namespace

// The folder is held by reference to the general result's string, which must outlive the handle.
// Every spatial layout uses the general result's m_range_nm.
CResultBSEHandle::CResultBSEHandle(const SResultGeneral& generalResult, const SOptionSpecimen& specimen,
                                   const SOptionResultDistribution& distribution,
                                   const SOptionSimulation& simulation, EHandleLayout layout)
    : m_resultFolder(generalResult.m_resultFolder),
      m_compute(distribution.ComputeBSEDistribution),
      m_computeDepth(distribution.ComputeBSEDepth),
      m_computeRadial(distribution.ComputeBSERadial),
      m_computeSpatial(distribution.ComputeBSESpatial),
      m_computeLateral(distribution.ComputeBSELateral),
      m_computeEnergy(distribution.ComputeBSEEnergy),
      m_computeAngular(distribution.ComputeBSEAngular),
      m_range_nm(generalResult.m_range_nm),
      m_incidentEnergy_eV(simulation.IncidentEnergy),
      m_beamX_nm(simulation.PosXInit),
      m_beamY_nm(simulation.PosYInit)
{
    // Without the master switch no counter or list is set up, and AddBackscattered counts nothing.
    if (m_compute)
        SetUpDistributions(&specimen, &distribution, &simulation, layout);
}

// Every sub-switch goes back, since LayOut may have cleared any of them.
void CResultBSEHandle::WriteBack(SOptionResultDistribution& distribution) const
{
    distribution.ComputeBSEDepth = m_computeDepth;
    distribution.ComputeBSERadial = m_computeRadial;
    distribution.ComputeBSESpatial = m_computeSpatial;
    distribution.ComputeBSELateral = m_computeLateral;
    distribution.ComputeBSEEnergy = m_computeEnergy;
    distribution.ComputeBSEAngular = m_computeAngular;
}

void CResultBSEHandle::SetUpDistributions(const SOptionSpecimen* specimen,
                                          const SOptionResultDistribution* distribution,
                                          const SOptionSimulation* simulation, EHandleLayout layout)
{
    // The counters and both reference coefficients are set before the layout, whichever lists
    // survive it.
    SetUpCounters(specimen, simulation);
    // A copy: what the layout switches off is told by WriteBack.
    SOptionResultDistribution o = *distribution;
    SResultBSE& r = m_result;
    const double range = m_range_nm;
    // A channel count of 0 or less switches a distribution off.
    auto lay = [layout](auto& d, double min, double max, int count, const char* name, bool& flag, bool& option) {
        // With a smallest count of 1, an option count of 51 becomes 52 channels, 51 of them inside
        // the range.
        CDistributionLayout::LayOut(d, min, max, count, name, 1, flag, option, layout);
    };
    if (m_computeDepth)
        lay(r.m_depth, -range, 0.0, o.NbBSEDepth, "NbBSEDepth", m_computeDepth, o.ComputeBSEDepth);
    if (m_computeRadial)
        lay(r.m_radial, 0.0, range, o.NbBSERadial, "NbBSERadial", m_computeRadial, o.ComputeBSERadial);
    // The lateral lists are laid out only inside the x-y branch.
    if (m_computeSpatial) {
        lay(r.m_spatial, -range, range, o.NbBSESpatial, "NbBSESpatial", m_computeSpatial, o.ComputeBSESpatial);
        if (m_computeLateral) {
            lay(r.m_lateralX, -range, range, o.NbBSELateral, "NbBSELateral", m_computeLateral, o.ComputeBSELateral);
            lay(r.m_lateralY, -range, range, o.NbBSELateral, "NbBSELateral", m_computeLateral, o.ComputeBSELateral);
        }
    }
    // Energy channels span 0 to the incident energy; exit angles span -pi/2 to pi/2.
    if (m_computeEnergy)
        lay(r.m_energy, 0.0, m_incidentEnergy_eV, o.NbBSEEnergy, "NbBSEEnergy", m_computeEnergy, o.ComputeBSEEnergy);
    if (m_computeAngular) {
        lay(r.m_angular, -HalfPi, HalfPi, o.NbBSEAngular, "NbBSEAngular", m_computeAngular, o.ComputeBSEAngular);
        // Tested again because the layout above may just have cleared the angular switch. In that
        // case, or with SettingsOnly, the theory curve is switched off but still gets the angular
        // count, so both lists keep the same size.
        if (m_computeAngular && layout == EHandleLayout::Whole)
            CDistributionLayout::SetUp(r.m_angularTheory, -HalfPi, HalfPi, r.m_angular.m_count);
        else
            CDistributionLayout::SetOff(r.m_angularTheory, -HalfPi, HalfPi, r.m_angular.m_count);
    }
}

void CResultBSEHandle::SetUpCounters(const SOptionSpecimen* specimen, const SOptionSimulation* simulation)
{
    SResultBSE& r = m_result;
    r.m_nbBSE = 0;
    r.m_nbElectron = simulation->NbElectron;
    // The coefficient, its error and the backscattered current stay 0 until ComputeResults.
    r.m_coefficient = 0.0;
    r.m_coefficientError = 0.0;
    r.m_currentBSE = 0.0;
    r.m_currentIncident = simulation->BeamCurrent;
    r.m_coefficientTheory = ComputeTheoreticalCoefficient(*specimen, m_incidentEnergy_eV, simulation->BeamTheta);
    // The Reuter value exists only for an incident energy of exactly 20000 eV; otherwise it is 0,
    // and the general file leaves its line out.
    r.m_coefficientReuter = m_incidentEnergy_eV == 20000.0
                                ? ComputeReuterCoefficient(*specimen, m_incidentEnergy_eV, simulation->BeamTheta)
                                : 0.0;
    // Collision counts start with max 0 and min 2e9, the other five with wide seeds, so the first
    // exit replaces both extremes.
    StartStatistic(r.m_statCollision, 0.0, 2e9);
    StartStatistic(r.m_statExitX, -3e38, 3e38);
    StartStatistic(r.m_statExitY, -3e38, 3e38);
    StartStatistic(r.m_statExitEnergy, 0.0, 3e38);
    StartStatistic(r.m_statMaxDepth, -3e38, 3e38);
    StartStatistic(r.m_statMeanDepth, -3e38, 3e38);
}

// Hunger H.-J., Kuechler L., Phys. Status Solidi A 56 (1979) K45: the
// backscatter coefficient of an element as E^m C(Z), E in keV.
double CResultBSEHandle::ComputeTheoreticalCoefficient(const SOptionSpecimen& specimen, double incidentEnergy_eV,
                                                       double beamTheta)
{
    // Only the first region's elements count; with no region the result is 0.
    if (specimen.Region.empty())
        return 0.0;
    // For example, Z 25 gives square root 5 and m = 0.1382 - 0.9211 / 5, about -0.046, so E^m
    // falls slowly as the energy in keV rises.
    const double energy_keV = incidentEnergy_eV * 0.001;
    double eta = 0.0;
    for (const SElement& element : specimen.Region.front().Element) {
        const int z = element.Z;
        // Any element with Z of 0 or below makes the whole coefficient 0, not just its own term.
        if (z <= 0)
            return 0.0;
        const double lnZ = std::log(static_cast<double>(z));
        const double m = 0.1382 - 0.9211 / std::sqrt(static_cast<double>(z));
        const double c = 0.1904 - 0.2235 * lnZ + 0.1292 * lnZ * lnZ - 0.01491 * lnZ * lnZ * lnZ;
        // Each term is weighted by the element's weight fraction; the fractions are summed as
        // given, without rescaling.
        eta += element.WeightFraction * std::pow(energy_keV, m) * c;
    }
    return Tilt(eta, beamTheta);
}

// Reuter W., Proc. 6th Int. Conf. on X-ray Optics and Microanalysis (1972)
// 121: the backscatter coefficient of an element at 20 keV as a cubic in Z.
double CResultBSEHandle::ComputeReuterCoefficient(const SOptionSpecimen& specimen, double incidentEnergy_eV,
                                                  double beamTheta)
{
    // Tested on the truncated energy, so 20000.5 eV also passes here, though SetUpCounters calls
    // this only at exactly 20000.
    if (!(std::trunc(incidentEnergy_eV) == 20000.0) || specimen.Region.empty())
        return 0.0;
    double eta = 0.0;
    for (const SElement& element : specimen.Region.front().Element) {
        const double z = element.Z;
        // For example, Z 29 alone gives -0.0254 + 0.464 - 0.1564 + 0.0202, about 0.302, before the
        // tilt correction.
        eta += element.WeightFraction * (-0.0254 + 0.016 * z - 0.000186 * z * z + 8.3e-7 * z * z * z);
    }
    return Tilt(eta, beamTheta);
}

double CResultBSEHandle::ComputeCosineLaw(double coefficient, double theta)
{
    // Exactly pi/2 gives 0; otherwise the result is 2 eta cos|theta|, so eta 0.3 at the normal
    // gives 0.6.
    if (theta == HalfPi)
        return 0.0;
    return 2.0 * coefficient * std::cos(std::fabs(theta));
}

// The angle between the step and the z axis, atan(horizontal length / |dz|), given the sign of dx;
// a step with no z change gives pi/2. For example, dx 1, dy 0, dz -1 gives pi/4, and dx -1 gives
// -pi/4.
double CResultBSEHandle::ExitAngle(double dx, double dy, double dz)
{
    const double h2 = dx * dx + dy * dy;
    const double h = h2 == 0.0 ? 1.0 : std::sqrt(h2);
    const double a = dz != 0.0 ? std::atan(std::fabs(h / dz)) : HalfPi;
    return dx < 0.0 ? -a : a;
}

// Keeps count, sum and sum of squares for ComputeStatistic, along with the running extremes.
void CResultBSEHandle::AddStatistic(SStat& stat, double value)
{
    ++stat.m_count;
    stat.m_sum += value;
    stat.m_sumSquares += value * value;
    if (value > stat.m_max)
        stat.m_max = value;
    if (value < stat.m_min)
        stat.m_min = value;
}

void CResultBSEHandle::AddElectron(const STrajectory& t)
{
    const int n = t.m_lastPoint;
    // Only trajectories whose last point lies in region 0 count as backscattered; a negative last
    // point means there is no point at all.
    if (n < 0 || t.m_region[n] != 0)
        return;
    SExit exit;
    exit.m_lastPoint = n;
    exit.m_nbCollision = t.m_nbScattering;
    exit.m_exitX = t.m_x[n];
    exit.m_exitY = t.m_y[n];
    exit.m_exitEnergy = t.m_energy[n];
    exit.m_lowestZ = t.m_statZ.m_minimum;
    exit.m_meanZ = t.m_statZ.m_mean;
    // The last point inside needs two points, and the step before it needs three; shorter
    // trajectories leave those SExit fields unset here.
    if (n >= 1) {
        exit.m_insideX = t.m_x[n - 1];
        exit.m_insideY = t.m_y[n - 1];
    }
    if (n >= 2) {
        exit.m_stepDx = t.m_x[n - 1] - t.m_x[n - 2];
        exit.m_stepDy = t.m_y[n - 1] - t.m_y[n - 2];
        exit.m_stepDz = t.m_z[n - 1] - t.m_z[n - 2];
    }
    AddBackscattered(exit);
}

void CResultBSEHandle::AddBackscattered(const SExit& exit)
{
    if (!m_compute)
        return;
    SResultBSE& r = m_result;
    // Every backscattered electron enters the count and all six statistics, whatever the
    // distribution switches.
    ++r.m_nbBSE;
    AddStatistic(r.m_statCollision, exit.m_nbCollision);
    AddStatistic(r.m_statExitX, exit.m_exitX);
    AddStatistic(r.m_statExitY, exit.m_exitY);
    AddStatistic(r.m_statExitEnergy, exit.m_exitEnergy);
    AddStatistic(r.m_statMaxDepth, exit.m_lowestZ);
    AddStatistic(r.m_statMeanDepth, exit.m_meanZ);

    // Rule FirstOrLast: below min goes to channel 0, and above max or not a number goes to the
    // hidden last channel, so every electron lands in some channel.
    auto add = [](SDistribution1D& d, double v) {
        d.m_value[CDistributionLayout::FindChannel(v, d.m_min, d.m_max, d.m_width, d.m_count,
                                                   EOutOfRange::FirstOrLast)] += 1.0;
    };
    // The depth list takes the deepest z reached; below -range it lands in channel 0, the deepest
    // channel shown.
    if (m_computeDepth)
        add(r.m_depth, exit.m_lowestZ);
    // The positions are those of the last point inside, which a trajectory
    // of the entry and the exit point alone does not have beyond its entry.
    // Measured from the beam position, so that the ranges laid out around 0
    // hold the electrons of every position of a scan.
    const bool hasInside = exit.m_lastPoint >= 1;
    const double x = exit.m_insideX - m_beamX_nm;
    const double y = exit.m_insideY - m_beamY_nm;
    if (m_computeRadial && hasInside) {
        const double r2 = x * x + y * y;
        // An electron on the beam axis goes to radius 0, channel 0.
        add(r.m_radial, r2 > 0.0 ? std::sqrt(r2) : 0.0);
    }
    if (m_computeSpatial && hasInside) {
        SDistribution2D& s = r.m_spatial;
        const int i =
            CDistributionLayout::FindChannel(x, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::FirstOrLast);
        const int j =
            CDistributionLayout::FindChannel(y, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::FirstOrLast);
        s.m_value[i][j] += 1.0;
        // Each electron counts 0 or 1 per cell, so this grid of squares equals the counts;
        // NormalizeSpatial turns it into the binomial error.
        s.m_error[i][j] += 1.0;
        if (m_computeLateral) {
            add(r.m_lateralX, x);
            add(r.m_lateralY, y);
        }
    }
    if (m_computeEnergy)
        add(r.m_energy, exit.m_exitEnergy);
    // The exit angle needs the step between the two points before the exit.
    if (m_computeAngular && exit.m_lastPoint >= 2)
        add(r.m_angular, ExitAngle(exit.m_stepDx, exit.m_stepDy, exit.m_stepDz));
}

void CResultBSEHandle::ComputeResults()
{
    SResultBSE& r = m_result;
    const int n = r.m_nbElectron;
    // For example, 300 of 1000 electrons backscattered give eta 0.3, error sqrt(0.21 / 1000),
    // about 0.0145, and a backscattered current of 0.3 times the incident current.
    if (n != 0) {
        const double eta = static_cast<double>(r.m_nbBSE) / n;
        const double v = (eta - eta * eta) / n;
        r.m_coefficient = eta;
        r.m_coefficientError = v > 0.0 ? std::sqrt(v) : 0.0;
        r.m_currentBSE = eta * r.m_currentIncident;
    }
    // Each statistic now holds its mean and deviation in place of its sums, so this pass must run
    // only once.
    ComputeStatistic(r.m_statCollision);
    ComputeStatistic(r.m_statExitX);
    ComputeStatistic(r.m_statExitY);
    ComputeStatistic(r.m_statExitEnergy);
    ComputeStatistic(r.m_statMaxDepth);
    ComputeStatistic(r.m_statMeanDepth);

    if (m_computeDepth) {
        // Each list is normalised before its extent, which reads the cumulative fractions.
        Normalize(r.m_depth, PerWidth);
        ComputeDepthExtent(r.m_depth);
    }
    if (m_computeRadial) {
        Normalize(r.m_radial, PerRadialWidth);
        ComputeCumulativeExtent(r.m_radial);
    }
    if (m_computeSpatial) {
        NormalizeSpatial();
        if (m_computeLateral) {
            Normalize(r.m_lateralX, PerWidth);
            ComputeCumulativeExtent(r.m_lateralX);
            Normalize(r.m_lateralY, PerWidth);
            ComputeCumulativeExtent(r.m_lateralY);
        }
    }
    if (m_computeEnergy) {
        Normalize(r.m_energy, PerWidth);
        ComputeCumulativeExtent(r.m_energy);
    }
    if (m_computeAngular) {
        Normalize(r.m_angular, PerSolidAngle);
        // The theory curve uses the coefficient computed at the top of this method.
        ComputeCosineLawCurve();
    }
}

// Mean and sample standard deviation, sqrt((sum x^2 - n mean^2) / (n - 1)),
// in place of the sum and the sum of squares. One value is its own mean with
// a deviation of 0; without values the statistic stays as it is.
void CResultBSEHandle::ComputeStatistic(SStat& stat)
{
    // For example, values 2 and 4 give mean 3, sum of squares 20, variance (20 - 18) / 1 = 2 and
    // deviation about 1.41.
    const int n = stat.m_count;
    if (n == 0)
        return;
    const double mean = stat.m_sum / n;
    double deviation = 0.0;
    if (n > 1) {
        const double variance = (stat.m_sumSquares - n * mean * mean) / (n - 1);
        if (variance > 0.0)
            deviation = std::sqrt(variance);
    }
    stat.m_sum = mean;
    stat.m_sumSquares = deviation;
}

void CResultBSEHandle::Normalize(SDistribution1D& d, int kind) const
{
    const int n = m_result.m_nbElectron;
    double s = 0.0;
    auto standardError = [n](double p) {
        double e = p - p * p;
        if (n != 0)
            e /= n;
        return e > 0.0 ? std::sqrt(e) : 0.0;
    };
    // Only channels 0 to count - 2 are handled; the hidden last channel is left raw.
    for (int i = 0; i + 1 < d.m_count; ++i) {
        s += d.m_value[i];
        // The running count up to this channel; divided by n, it becomes the fraction of incident
        // electrons at or below the channel.
        d.m_cumulative[i] = s;
        if (n != 0) {
            d.m_value[i] /= n;
            d.m_cumulative[i] /= n;
        }
        // Both errors are binomial on the fractions and are taken before the value becomes a
        // density.
        d.m_error[i] = standardError(d.m_value[i]);
        d.m_cumulativeError[i] = standardError(d.m_cumulative[i]);
        double divisor = d.m_width;
        if (kind == PerRadialWidth)
            divisor = d.m_width * d.m_position[i];
        else if (kind == PerSolidAngle)
            divisor = std::fabs((std::cos(d.m_position[i]) - std::cos(d.m_position[i + 1])) * TwoPi);
        // Only the value and its error become densities; the cumulative columns stay plain
        // fractions.
        if (divisor != 0.0) {
            d.m_value[i] /= divisor;
            d.m_error[i] /= divisor;
        }
    }
}

void CResultBSEHandle::NormalizeSpatial()
{
    SDistribution2D& d = m_result.m_spatial;
    const int n = m_result.m_nbElectron;
    // Without incident electrons the grid keeps its raw counts.
    if (n == 0)
        return;
    const double area = d.m_width * d.m_width;
    // Unlike the one-dimensional lists, every row and column is normalised here, including the
    // hidden last ones.
    for (int i = 0; i < d.m_count; ++i) {
        for (int j = 0; j < d.m_count; ++j) {
            const double f = d.m_value[i][j] / n;
            // The mean square count over n minus the squared fraction, all over n, gives f(1 -
            // f)/n, since each electron counts 0 or 1.
            double e = (d.m_error[i][j] / n - f * f) / n;
            e = e > 0.0 ? std::sqrt(e) : 0.0;
            if (area != 0.0) {
                d.m_value[i][j] = f / area;
                d.m_error[i][j] = e / area;
            } else {
                d.m_value[i][j] = f;
                d.m_error[i][j] = e;
            }
        }
    }
}

// The first channel, from channel 0 upward, whose cumulative fraction holds
// 0.997 of the fraction inside the range gives the extent: its centre (a
// radius, a lateral position or an energy).
void CResultBSEHandle::ComputeCumulativeExtent(SDistribution1D& d)
{
    // A list with fewer than two channels has no channel inside the range.
    const int last = d.m_count - 2;
    if (last < 0)
        return;
    const double x = d.m_cumulative[last];
    // With nothing inside the range, the extent keeps its earlier value.
    if (x == 0.0)
        return;
    // For example, a cumulative fraction of 0.25 at last requires a channel reaching 0.24925.
    for (int i = 0; i <= last; ++i)
        if (d.m_cumulative[i] / x >= ExtentFraction) {
            d.m_extent = d.m_position[i];
            return;
        }
}

// The depth from the surface inward down to which 0.997 of the electrons
// inside the range reached, a positive depth.
void CResultBSEHandle::ComputeDepthExtent(SDistribution1D& d)
{
    const int last = d.m_count - 2;
    if (last < 0)
        return;
    const double x = d.m_cumulative[last];
    if (x == 0.0)
        return;
    // Channels run from -range at 0 up to the surface at last. The share of channels i to last
    // grows as i moves deeper, so the first i reaching 0.997 gives the extent, its centre made
    // positive.
    for (int i = last; i >= 0; --i) {
        const double fromSurface = x - (i > 0 ? d.m_cumulative[i - 1] : 0.0);
        if (fromSurface / x >= ExtentFraction) {
            d.m_extent = -d.m_position[i];
            return;
        }
    }
}

void CResultBSEHandle::ComputeCosineLawCurve()
{
    // The curve lies on the angular layout's centres and width.
    SDistribution1D& d = m_result.m_angularTheory;
    const double eta = m_result.m_coefficient;
    double s = 0.0;
    for (int i = 0; i + 1 < d.m_count; ++i) {
        const double theta = d.m_position[i];
        if (std::fabs(theta) == HalfPi)
            continue;
        d.m_value[i] = ComputeCosineLaw(eta, theta);
        // sin(theta) is signed, so the cumulative sum falls over negative angles and rises over
        // positive ones.
        s += std::sin(theta) * d.m_value[i] * d.m_width;
        d.m_cumulative[i] = s;
    }
}

void CResultBSEHandle::CopyResults(SResultBSE* result) const
{
    // After ComputeResults, each statistic's m_sum and m_sumSquares hold its mean and deviation.
    const SResultBSE& r = m_result;
    result->m_nbBSE = r.m_nbBSE;
    result->m_nbElectron = r.m_nbElectron;
    result->m_coefficient = r.m_coefficient;
    result->m_coefficientError = r.m_coefficientError;
    result->m_currentBSE = r.m_currentBSE;
    result->m_currentIncident = r.m_currentIncident;
    result->m_coefficientTheory = r.m_coefficientTheory;
    result->m_coefficientReuter = r.m_coefficientReuter;
    result->m_statCollision = r.m_statCollision;
    result->m_statExitX = r.m_statExitX;
    result->m_statExitY = r.m_statExitY;
    result->m_statExitEnergy = r.m_statExitEnergy;
    result->m_statMaxDepth = r.m_statMaxDepth;
    result->m_statMeanDepth = r.m_statMeanDepth;
    // A distribution is copied only when its switch is on; the record's other distributions stay
    // as they were.
    if (m_computeDepth)
        CopyDistribution1D(r.m_depth, result->m_depth);
    if (m_computeRadial)
        CopyDistribution1D(r.m_radial, result->m_radial);
    if (m_computeSpatial) {
        CopyDistribution2D(r.m_spatial, result->m_spatial);
        if (m_computeLateral) {
            CopyDistribution1D(r.m_lateralX, result->m_lateralX);
            CopyDistribution1D(r.m_lateralY, result->m_lateralY);
        }
    }
    if (m_computeEnergy)
        CopyDistribution1D(r.m_energy, result->m_energy);
    if (m_computeAngular) {
        CopyDistribution1D(r.m_angular, result->m_angular);
        CopyDistribution1D(r.m_angularTheory, result->m_angularTheory);
    }
}

void CResultBSEHandle::WriteFiles()
{
    SFailedFiles failed;
    // The general file comes first and is written whatever the switches; every file is attempted,
    // and all failures are thrown together at the end.
    WriteGeneralFile(failed);
    if (m_computeDepth)
        WriteTable(m_result.m_depth, DepthFileName,
                   {"#Z (nm)", "n(z)", "Error n(z) (3S)", "cum n(z)", "Error cum n(z) (3S)"}, SurfaceFirst, failed);
    if (m_computeRadial)
        WriteTable(m_result.m_radial, RadialFileName,
                   {"#R from beam (nm)", "n(r)", "Error n(r) (3S)", "cum n(r)", "Error cum n(r) (3S)"}, Upward,
                   failed);
    if (m_computeSpatial) {
        WriteSpatialFile(failed);
        if (m_computeLateral) {
            WriteTable(m_result.m_lateralX, LateralXFileName,
                       {"#x from beam (nm)", "n(x)", "Error n(x) (3S)", "cum n(x)", "Error cum n(x) (3S)"}, Upward,
                       failed);
            WriteTable(m_result.m_lateralY, LateralYFileName,
                       {"#y from beam (nm)", "n(y)", "Error n(y) (3S)", "cum n(y)", "Error cum n(y) (3S)"}, Upward,
                       failed);
        }
    }
    if (m_computeEnergy)
        WriteTable(m_result.m_energy, EnergyFileName,
                   {"#E (eV)", "E/Eo", "n(E)", "Error n(E) (3S)", "cum n(E)", "Error cum n(E) (3S)"},
                   WithRelativeEnergy, failed);
    if (m_computeAngular)
        WriteAngularFile(failed);
    if (!failed.empty())
        throw CResultFileError(failed);
}

void CResultBSEHandle::WriteGeneralFile(SFailedFiles& failed) const
{
    const SResultBSE& r = m_result;
    CResultTextFile file;
    file.Line("BSE Result File: General").Line();
    file.Labelled("BackScattered Coeffcient: ", r.m_coefficient);
    file.Labelled("Error BSC (3S): ", 3.0 * r.m_coefficientError);
    file.Labelled("BackScattered Coeffcient Theoritical: ", r.m_coefficientTheory);
    // Matches SetUpCounters: the Reuter line appears only at exactly 20000 eV.
    if (m_incidentEnergy_eV == 20000.0)
        file.Labelled("BackScattered Coeffcient Theoritical (Reuter): ", r.m_coefficientReuter);
    file.Labelled("Number of BackScattered Electron: ", r.m_nbBSE);
    file.Labelled("Number of Electron: ", r.m_nbElectron).Line();
    file.Labelled("BackScattered Courant: ", r.m_currentBSE);
    file.Labelled("Incident Courant: ", r.m_currentIncident).Line();

    // Extents appear only for lists that are on; the lateral lines depend on the lateral switch
    // alone.
    if (m_computeDepth)
        file.Labelled("Range Depth (nm): ", r.m_depth.m_extent).Line();
    if (m_computeRadial)
        file.Labelled("Range Radial (nm): ", r.m_radial.m_extent).Line();
    if (m_computeEnergy)
        file.Labelled("Range Energy (eV): ", r.m_energy.m_extent).Line();
    if (m_computeAngular)
        file.Labelled("Range Angular (rad): ", r.m_angular.m_extent).Line();
    if (m_computeLateral) {
        file.Labelled("Range Lat X (nm): ", r.m_lateralX.m_extent).Line();
        file.Labelled("Range Lat Y (nm): ", r.m_lateralY.m_extent).Line();
    }

    // Read after ComputeStatistic, when m_sum holds the mean and m_sumSquares the deviation.
    auto block = [&file](const char* title, const SStat& stat) {
        file.Line(title)
            .Labelled("Mean: ", stat.m_sum)
            .Labelled("Standart Deviation: ", stat.m_sumSquares)
            .Labelled("Max: ", stat.m_max)
            .Labelled("Min: ", stat.m_min)
            .Labelled("Number of data: ", stat.m_count)
            .Line();
    };
    block("Statistic on scattering event", r.m_statCollision);
    block("Statistic on the position X of exit", r.m_statExitX);
    block("Statistic on the position Y of exit", r.m_statExitY);
    block("Statistic on the energy exit", r.m_statExitEnergy);
    block("Statistic on the maximum depth", r.m_statMaxDepth);
    block("Statistic on the mean depth", r.m_statMeanDepth);
    file.Save(m_resultFolder + GeneralFileName, failed);
}

// One row per channel inside the range: position (and, for the energy, the
// position over the incident energy), value, error, cumulative value and its
// error, the errors tripled, each cell followed by a tab.
void CResultBSEHandle::WriteTable(const SDistribution1D& d, const char* fileName,
                                  const std::vector<const char*>& header, int order, SFailedFiles& failed) const
{
    CResultTextFile::Write(
        m_resultFolder + fileName,
        [&](CResultTextFile& file) {
            file.Header({header.begin(), header.end()});
            // last is the last channel inside the range; the hidden channel is never written.
            const int last = d.m_count - 2;
            for (int k = 0; k <= last; ++k) {
                // SurfaceFirst reverses the order, so the depth table starts at the surface
                // channel.
                const int i = order == SurfaceFirst ? last - k : k;
                file.Cell(d.m_position[i]);
                // For example, a 15000 eV centre at 20000 eV incident writes 0.75; an incident
                // energy of 0 writes 0.
                if (order == WithRelativeEnergy)
                    file.Cell(m_incidentEnergy_eV != 0.0 ? d.m_position[i] / m_incidentEnergy_eV : 0.0);
                file.Cell(d.m_value[i])
                    .Cell(3.0 * d.m_error[i])
                    .Cell(d.m_cumulative[i])
                    .Cell(3.0 * d.m_cumulativeError[i])
                    .EndLine();
            }
        },
        failed);
}

void CResultBSEHandle::WriteSpatialFile(SFailedFiles& failed) const
{
    CResultTextFile::Write(
        m_resultFolder + SpatialFileName,
        [this](CResultTextFile& file) {
            file.Header({"#X from beam (nm)", "Y from beam (nm)", "n(x,y)", "Error n(x,y) (3S)"});
            file.GridRows(m_result.m_spatial);
        },
        failed);
}

void CResultBSEHandle::WriteAngularFile(SFailedFiles& failed) const
{
    const SDistribution1D& d = m_result.m_angular;
    const SDistribution1D& t = m_result.m_angularTheory;
    CResultTextFile::Write(
        m_resultFolder + AngularFileName,
        [&](CResultTextFile& file) {
            file.Header({"#Exit Angle (deg)", "Exit Angle (deg) Ori", "Exit Angle (rad)", "n(o)", "Error n(o) (3S)",
                         "cumul n(o)", "Error cumul n(o) (3S)", "n(o) theoritical", "cumul n(o) theoritical",
                         "n(o)*sin(o)*do"});
            // One row per angular channel inside the range, with the theory curve at the same
            // index.
            for (int i = 0; i + 1 < d.m_count; ++i) {
                const double theta = d.m_position[i];
                const double degrees = theta * DegreesPerRadian;
                // The second column maps negative angles into 0 to 360, so -30 becomes 330.
                file.Cell(degrees)
                    .Cell(degrees < 0.0 ? degrees + 360.0 : degrees)
                    .Cell(theta)
                    .Cell(d.m_value[i])
                    .Cell(3.0 * d.m_error[i])
                    .Cell(d.m_cumulative[i])
                    .Cell(3.0 * d.m_cumulativeError[i])
                    .Cell(t.m_value[i])
                    .Cell(t.m_cumulative[i]);
                // An empty channel below the normal reads 0, not -0.
                if (theta == 0.0)
                    file.Text("0.0");
                else
                    file.Value(std::sin(theta) * d.m_value[i] * d.m_width + 0.0);
                file.EndLine();
            }
            file.Line();
        },
        failed);
}
