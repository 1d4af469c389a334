/*
 * Counts electrons whose trajectories end in a nonzero region into depth, radial, x-y and lateral
 * channel lists laid out by CDistributionLayout, and counts transmitted ones apart. A value
 * outside its range falls into the hidden last channel. The constructor lays the lists out, and
 * AddElectron or AddAbsorbed then runs once per trajectory. ComputeResults turns raw counts into
 * fractions per unit length or area in place, so it runs once, after the last electron and before
 * CopyResults or WriteFiles. WriteBack returns the switches the layout may have cleared, and
 * WriteFiles gathers every failed file into one CResultFileError.
 */
#include "results/CResultAbsorbedElectronHandle.h"

#include "electron/STrajectory.h"
#include "options/SOptionResultDistribution.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "results/CDistributionLayout.h"
#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "results/CopyDistribution.h"
#include "results/SResultGeneral.h"

#include <cmath>

namespace {

using EOutOfRange = CDistributionLayout::EOutOfRange;

// Which way ComputeExtent sums its channels; any kind other than depth or radial takes the
// lateral, centre-outward path.
enum ExtentKind { ExtentDepth, ExtentRadial, ExtentLateral };

// The share of the in-range absorbed fraction that the extent must hold.
constexpr double ExtentFraction = 0.997;

}  // namespace

// The folder is held by reference to the general result's string, so that record must outlive the
// handle.
CResultAbsorbedElectronHandle::CResultAbsorbedElectronHandle(const SResultGeneral& generalResult,
                                                             const SOptionSpecimen& specimen,
                                                             const SOptionResultDistribution& distribution,
                                                             const SOptionSimulation& simulation,
                                                             EHandleLayout layout)
    : m_resultFolder(generalResult.m_resultFolder),
      m_compute(distribution.ComputeElectronDistribution),
      m_computeDepth(distribution.ComputeElectronDepth),
      m_computeRadial(distribution.ComputeElectronRadial),
      m_computeLateral(distribution.ComputeElectronLateral),
      m_computeSpatial(distribution.ComputeElectronSpatial),
      m_film(IsFilm(specimen)),
      m_beamX_nm(simulation.PosXInit),
      m_beamY_nm(simulation.PosYInit)
{
    // Without the master switch nothing is laid out, and AddElectron and AddAbsorbed count
    // nothing.
    if (m_compute)
        InitDistributions(&generalResult, &distribution, &simulation, layout);
}

// Only the four sub-switches go back, since LayOut may have cleared any of them.
void CResultAbsorbedElectronHandle::WriteBack(SOptionResultDistribution& distribution) const
{
    distribution.ComputeElectronDepth = m_computeDepth;
    distribution.ComputeElectronRadial = m_computeRadial;
    distribution.ComputeElectronLateral = m_computeLateral;
    distribution.ComputeElectronSpatial = m_computeSpatial;
}

void CResultAbsorbedElectronHandle::InitDistributions(const SResultGeneral* generalResult,
                                                      const SOptionResultDistribution* distribution,
                                                      const SOptionSimulation* simulation, EHandleLayout layout)
{
    // Stored before any layout, so they are set whichever lists survive it.
    m_result.m_nbElectron = simulation->NbElectron;
    m_result.m_beamCurrent = simulation->BeamCurrent;
    const double depth = generalResult->m_rangeDepth_nm;
    const double lateral = generalResult->m_rangeLateral_nm;
    // A copy: what the layout switches off is told by WriteBack.
    SOptionResultDistribution o = *distribution;
    // A channel count of 0 or less switches a distribution off.
    auto lay = [layout](auto& d, double min, double max, int count, const char* name, bool& flag, bool& option) {
        // With a smallest count of 1, an option count of 51 becomes 52 channels: 51 over the range
        // and one hidden beyond it.
        CDistributionLayout::LayOut(d, min, max, count, name, 1, flag, option, layout);
    };
    // Depth runs from -depth to the surface at 0, radial from the beam axis out to the lateral
    // range, and x-y and lateral from -lateral to +lateral.
    if (m_computeDepth)
        lay(m_result.m_depth, -depth, 0.0, o.NbElectronDepth, "NbElectronDepth", m_computeDepth,
            o.ComputeElectronDepth);
    if (m_computeRadial)
        lay(m_result.m_radial, 0.0, lateral, o.NbElectronRadial, "NbElectronRadial", m_computeRadial,
            o.ComputeElectronRadial);
    // The lateral lists are laid out only inside the x-y branch, so the lateral switch alone lays
    // nothing out.
    if (m_computeSpatial) {
        lay(m_result.m_spatial, -lateral, lateral, o.NbElectronSpatial, "NbElectronSpatial", m_computeSpatial,
            o.ComputeElectronSpatial);
        if (m_computeLateral) {
            lay(m_result.m_lateralX, -lateral, lateral, o.NbElectronLateral, "NbElectronLateral", m_computeLateral,
                o.ComputeElectronLateral);
            // Both lateral axes use the same count and switches, and either call can clear
            // m_computeLateral.
            lay(m_result.m_lateralY, -lateral, lateral, o.NbElectronLateral, "NbElectronLateral", m_computeLateral,
                o.ComputeElectronLateral);
        }
    }
}

void CResultAbsorbedElectronHandle::AddElectron(const STrajectory& t)
{
    const int n = t.m_lastPoint;
    // A negative last point means an empty trajectory. One ending in region 0 is left out here;
    // the backscatter handle takes only those.
    if (n < 0 || t.m_region[n] == 0)
        return;
    // Tested before AddAbsorbed, so a transmitted electron stays out of m_nbAbsorbed and every
    // channel.
    if (t.m_transmitted) {
        if (m_compute)
            ++m_nbTransmitted;
        return;
    }
    // The last point is where the electron came to rest.
    AddAbsorbed(t.m_x[n], t.m_y[n], t.m_z[n]);
}

void CResultAbsorbedElectronHandle::AddAbsorbed(double xSpecimen, double ySpecimen, double z)
{
    if (!m_compute)
        return;
    // Measured from the beam position, so that the ranges laid out around 0
    // hold the electrons of every position of a scan.
    const double x = xSpecimen - m_beamX_nm;
    const double y = ySpecimen - m_beamY_nm;
    // Counted before any channel, so this total includes electrons outside every range, which the
    // hidden last channels take.
    ++m_result.m_nbAbsorbed;
    // Rule Last: any value outside [min, max], or not a number, lands in channel count - 1, which
    // no table shows. Per-distribution totals therefore count only in-range electrons.
    auto add = [](SDistribution1D& d, double v) {
        d.m_value[CDistributionLayout::FindChannel(v, d.m_min, d.m_max, d.m_width, d.m_count, EOutOfRange::Last)] +=
            1.0;
    };
    if (m_computeDepth)
        add(m_result.m_depth, z);
    if (m_computeRadial) {
        const double r2 = x * x + y * y;
        // An electron exactly on the beam axis, with r2 of 0, is not added to the radial list at
        // all.
        if (r2 > 0.0)
            add(m_result.m_radial, std::sqrt(r2));
    }
    if (m_computeSpatial) {
        SDistribution2D& s = m_result.m_spatial;
        // x picks the grid's first index and y its second, both on the same layout.
        const int i = CDistributionLayout::FindChannel(x, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::Last);
        const int j = CDistributionLayout::FindChannel(y, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::Last);
        s.m_value[i][j] += 1.0;
        if (m_computeLateral) {
            add(m_result.m_lateralX, x);
            add(m_result.m_lateralY, y);
        }
    }
}

void CResultAbsorbedElectronHandle::ComputeResults()
{
    // The transmitted fraction does not depend on any distribution switch.
    ComputeTransmitted();
    if (m_computeDepth) {
        // Each list is normalised before its extent, which reads the normalised values.
        Compute1D(m_result.m_depth, false);
        ComputeExtent(m_result.m_depth, ExtentDepth);
    }
    if (m_computeRadial) {
        Compute1D(m_result.m_radial, true);
        ComputeExtent(m_result.m_radial, ExtentRadial);
    }
    if (m_computeSpatial) {
        ComputeSpatial();
        if (m_computeLateral) {
            Compute1D(m_result.m_lateralX, false);
            ComputeExtent(m_result.m_lateralX, ExtentLateral);
            Compute1D(m_result.m_lateralY, false);
            ComputeExtent(m_result.m_lateralY, ExtentLateral);
        }
    }
}

void CResultAbsorbedElectronHandle::ComputeTransmitted()
{
    const int n = m_result.m_nbElectron;
    if (n == 0)
        return;
    // Binomial fraction with standard error sqrt(f(1 - f)/n). For example, 100 of 1000 electrons
    // transmitted gives f 0.1 and error sqrt(0.09/1000), about 0.0095. A zero variance (f of 0 or
    // 1) leaves the error unchanged.
    const double f = static_cast<double>(m_nbTransmitted) / n;
    m_result.m_transmitted = f;
    const double v = (f - f * f) / n;
    if (v > 0.0)
        m_result.m_transmittedError = std::sqrt(v);
}

void CResultAbsorbedElectronHandle::Compute1D(SDistribution1D& d, bool radial) const
{
    const int n = m_result.m_nbElectron;
    // Only channels 0 to count - 2 are handled; the hidden last channel is neither totalled nor
    // normalised.
    for (int i = 0; i + 1 < d.m_count; ++i) {
        // The total gathers the raw count before it is replaced by its fraction.
        d.m_total += d.m_value[i];
        if (n == 0)
            continue;
        // For example, 20 of 1000 electrons in a 2 nm channel give f 0.02 and error about 0.0044,
        // which become 0.01 per nm and about 0.0022 per nm.
        const double f = d.m_value[i] / n;
        d.m_value[i] = f;
        const double v = (f - f * f) / n;
        if (v > 0.0)
            d.m_error[i] = std::sqrt(v);
        // Radial channels are divided by centre radius times width, the others by width alone; a
        // divisor of 0 leaves the fraction undivided.
        const double divisor = radial ? d.m_position[i] * d.m_width : d.m_width;
        if (divisor != 0.0) {
            d.m_value[i] /= divisor;
            d.m_error[i] /= divisor;
        }
    }
}

void CResultAbsorbedElectronHandle::ComputeSpatial()
{
    SDistribution2D& d = m_result.m_spatial;
    const int n = m_result.m_nbElectron;
    // Every cell has the same area, width squared.
    const double area = d.m_width * d.m_width;
    // The hidden last row and column are neither totalled nor normalised.
    for (int i = 0; i + 1 < d.m_count; ++i) {
        for (int j = 0; j + 1 < d.m_count; ++j) {
            d.m_total += d.m_value[i][j];
            if (n == 0)
                continue;
            const double f = d.m_value[i][j] / n;
            d.m_value[i][j] = f;
            const double v = (f - f * f) / n;
            if (v > 0.0)
                d.m_error[i][j] = std::sqrt(v);
            if (area != 0.0) {
                d.m_value[i][j] /= area;
                d.m_error[i][j] /= area;
            }
        }
    }
}

// The 99.7 % extent: channels are summed (as fractions of the incident
// electrons) from the surface inward for depth, from the axis outward for
// radial and from the centre outward for lateral, until they hold 0.997 of
// the fraction absorbed inside the range.
void CResultAbsorbedElectronHandle::ComputeExtent(SDistribution1D& d, int kind) const
{
    // With no incident electrons, or nothing absorbed inside the range, the extent keeps its
    // earlier value.
    const int n = m_result.m_nbElectron;
    if (n == 0)
        return;
    // m is the absorbed fraction inside the range, the denominator of the 0.997 test.
    const double m = d.m_total / n;
    if (m == 0.0)
        return;
    // Stays at min if the running sum never reaches 0.997 of m.
    d.m_extent = d.m_min;
    // The last channel inside the range; the hidden one is skipped.
    const int last = d.m_count - 2;
    double s = 0.0;
    // Each call adds one channel's fraction, recovered from its per-width or per-area value.
    auto reached = [&](double added) {
        s += added;
        return s / m >= ExtentFraction;
    };
    switch (kind) {
    case ExtentDepth:
        // Depth channels run from -depth at 0 up to the surface at last, so the loop starts at the
        // surface; the extent is the channel centre made positive.
        for (int i = last; i >= 0; --i)
            if (reached(d.m_value[i] * d.m_width)) {
                d.m_extent = -d.m_position[i];
                return;
            }
        break;
    case ExtentRadial:
        // Position times width times value undoes the radial division and gives the channel's
        // fraction.
        for (int i = 0; i <= last; ++i)
            if (reached(d.m_position[i] * d.m_width * d.m_value[i])) {
                d.m_extent = d.m_position[i];
                return;
            }
        break;
    default: {
        // The count is even, so last is even and c is the exact middle; when c + k reaches last, c
        // - k reaches 0, so both indexes stay in range. For example, 52 channels give last 50, c
        // 25 and k up to 25.
        const int c = last / 2;
        if (reached(d.m_value[c] * d.m_width)) {
            d.m_extent = d.m_position[c];
            return;
        }
        for (int k = 1; c + k <= last; ++k) {
            // Channels are added in pairs around the centre. The extent is the positive-side
            // centre of the pair that reaches the share, so it is a half-width.
            if (reached(d.m_value[c + k] * d.m_width) || reached(d.m_value[c - k] * d.m_width)) {
                d.m_extent = d.m_position[c + k];
                return;
            }
        }
        break;
    }
    }
}

// The counts are always copied. A distribution is copied only when its switch is on, leaving the
// record's others as they were.
void CResultAbsorbedElectronHandle::CopyResults(SResultAbsE* result) const
{
    result->m_nbAbsorbed = m_result.m_nbAbsorbed;
    result->m_nbElectron = m_result.m_nbElectron;
    result->m_transmitted = m_result.m_transmitted;
    result->m_transmittedError = m_result.m_transmittedError;
    result->m_reserved = m_result.m_reserved;
    result->m_beamCurrent = m_result.m_beamCurrent;
    if (m_computeDepth)
        CopyDistribution1D(m_result.m_depth, result->m_depth);
    if (m_computeRadial)
        CopyDistribution1D(m_result.m_radial, result->m_radial);
    if (m_computeSpatial) {
        CopyDistribution2D(m_result.m_spatial, result->m_spatial);
        if (m_computeLateral) {
            CopyDistribution1D(m_result.m_lateralX, result->m_lateralX);
            CopyDistribution1D(m_result.m_lateralY, result->m_lateralY);
        }
    }
}

void CResultAbsorbedElectronHandle::WriteFiles()
{
    static const char* const depthHeader[3] = {"Z (nm)", "gD(Z) (#e/nm)", "Var gD(Z) (#e/nm)"};
    static const char* const radialHeader[3] = {"R from beam (nm)", "gD(R) (# e)", "Var gD(R) (# e)"};
    static const char* const lateralXHeader[3] = {"X from beam (nm)", "gD(X) (# e)", "Var gD(X) (# e)"};
    static const char* const lateralYHeader[3] = {"Y from beam (nm)", "gD(Y) (# e)", "Var gD(Y) (# e)"};

    // Failed names gather across every write, so one failing file does not stop the rest.
    SFailedFiles failed;
    if (m_computeDepth)
        WriteTable(m_result.m_depth, DepthFileName, depthHeader, "Electron Result File: Depth", failed);
    if (m_computeRadial)
        WriteTable(m_result.m_radial, RadialFileName, radialHeader, "Electron Result File: Radial", failed);
    if (m_computeSpatial) {
        WriteSpatialFile(failed);
        if (m_computeLateral) {
            WriteTable(m_result.m_lateralX, LateralXFileName, lateralXHeader, "Electron Result File: Lateral X",
                       failed);
            WriteTable(m_result.m_lateralY, LateralYFileName, lateralYHeader, "Electron Result File: Lateral Y",
                       failed);
        }
    }
    // The general file is written even when every distribution is off.
    WriteGeneralFile(failed);
    if (!failed.empty())
        throw CResultFileError(failed);
}

void CResultAbsorbedElectronHandle::WriteTable(const SDistribution1D& d, const char* fileName,
                                               const char* const (&header)[3], const char* title,
                                               SFailedFiles& failed) const
{
    CResultTextFile::Write(
        m_resultFolder + fileName,
        [&](CResultTextFile& file) {
            for (const char* name : header)
                file.Cell(name);
            file.EndLine();
            // Rows stop before the hidden last channel; the third cell holds three standard
            // errors.
            for (int i = 0; i + 1 < d.m_count; ++i)
                file.Cell(d.m_position[i]).Cell(d.m_value[i]).Cell(3.0 * d.m_error[i]).EndLine();
            file.Line(title);
        },
        failed);
}

void CResultAbsorbedElectronHandle::WriteSpatialFile(SFailedFiles& failed) const
{
    CResultTextFile::Write(
        m_resultFolder + SpatialFileName,
        [this](CResultTextFile& file) {
            file.Cell("X from beam (nm)")
                .Cell("Y from beam (nm)")
                .Cell("gD(x,y) (# e)")
                .Cell("Var gD(x,y) (# e)")
                .EndLine();
            file.GridRows(m_result.m_spatial);
            file.Line("Electron Result File: Spatial");
        },
        failed);
}

void CResultAbsorbedElectronHandle::WriteGeneralFile(SFailedFiles& failed) const
{
    const SResultAbsE& r = m_result;
    CResultTextFile file;
    // The first line counts every absorbed electron, in range or not; the lines after it give each
    // distribution's in-range total.
    file.Labelled("Nb Electron Total", r.m_nbAbsorbed).Line();
    if (m_computeDepth)
        file.Labelled("Nb Electron Depth", r.m_depth.m_total).Line();
    if (m_computeRadial)
        file.Labelled("Nb Electron Radial", r.m_radial.m_total).Line();
    if (m_computeSpatial) {
        file.Labelled("Nb Electron Spatial", r.m_spatial.m_total).Line();
        if (m_computeLateral)
            file.Labelled("Nb Electron Lat X", r.m_lateralX.m_total)
                .Labelled("Nb Electron Lat Y", r.m_lateralY.m_total)
                .Line();
    }
    file.Labelled("Nb Electron: ", r.m_nbElectron).Line();

    auto layout = [&file](const char* title, const SDistribution1D& d) {
        file.Line(title)
            .Labelled("Nb Point: ", d.m_count)
            .Labelled("Min: ", d.m_min)
            .Labelled("Max: ", d.m_max)
            .Labelled("Step: ", d.m_width)
            .Labelled("Range: ", d.m_extent)
            .Line();
    };
    if (m_computeDepth)
        layout("Depth", r.m_depth);
    if (m_computeRadial)
        layout("Radial", r.m_radial);
    if (m_computeSpatial) {
        file.Line("Spatial")
            .Labelled("Nb Point: ", r.m_spatial.m_count)
            .Labelled("Min: ", r.m_spatial.m_min)
            .Labelled("Max: ", r.m_spatial.m_max)
            .Labelled("Step: ", r.m_spatial.m_width)
            .Line();
        if (m_computeLateral) {
            layout("Lateral X", r.m_lateralX);
            layout("Lateral Y", r.m_lateralY);
        }
    }
    file.Line("Electron Result File: General").Labelled("Path: ", m_resultFolder).Line();
    // These lines appear for a film, or for any specimen that transmitted at least one electron;
    // the printed error is three standard errors.
    if (m_film || m_nbTransmitted > 0)
        file.Labelled("Nb Electron Transmitted", m_nbTransmitted)
            .Labelled("Transmitted Fraction", r.m_transmitted)
            .Labelled("Error Transmitted (3S)", 3.0 * r.m_transmittedError)
            .Line();
    // Built in memory and saved once; a failed save is recorded in failed.
    file.Save(m_resultFolder + GeneralFileName, failed);
}
