/*
 * Checks every configuration against two sets of limits and returns the first value it finds
 * outside them, together with a message naming the configuration, the section and the key. The
 * first set is each options table's own file range. The second is the bounds of what a run lays
 * out, which are checked only after the ranges pass: the last values of the energy and beam
 * position series, the electron range of region 1, the X-ray windows and depth bins, and the
 * channel counts of the distributions. Checks run in a fixed order and stop at the first finding.
 * An empty finding means none was found.
 */
#include "options/OptionFileLimits.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/DistributionRange.h"
#include "options/RunComposition.h"
#include "options/SpecimenDepth.h"
#include "options/XRayChannelCount.h"
#include "data/DistributionBounds.h"
#include "data/ShortNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Numbers configurations from 1 in messages, so index 0 reads "Configuration 1". The file name in
// brackets is added only when GetFileName gives one.
std::string Configuration(const SOption& options, int i)
{
    const std::string name = options.m_general[static_cast<size_t>(i)].GetFileName();
    return "Configuration " + std::to_string(i + 1) + (name.empty() ? "" : " (" + name + ")");
}

// A finding of configuration i in section, at key: what it says, and how
// the value's text reads where it may mean another number.
SOptionOutsideLimits Found(const SOption& options, int i, const std::string& section, const std::string& key,
                           const std::string& what)
{
    // The warnings recorded while this configuration's file was read are passed on so that
    // WithReadOtherwise can say how the text at this section and key was read.
    const std::vector<SReadWarning>& read = options.m_general[static_cast<size_t>(i)].m_readWarnings;
    const std::string detail = WithReadOtherwise("section [" + section + "], " + what, read, section, key);
    // The full message carries the configuration's name in front of the detail, and the detail is
    // also kept alone for callers that name the configuration themselves.
    return {i, section, key, Configuration(options, i) + ": " + detail, detail};
}

// The first field of record i of the list outside its file range, into found.
template <typename Handle, typename Record>
bool FindIn(const SOption& options, const std::vector<Record>& list, int i, SOptionOutsideLimits& found)
{
    // The handle's table holds each field's file range. FirstOutOfFileLimits gives null when every
    // field of record i lies within its range.
    const auto& table = Handle::Table();
    const auto* field = table.FirstOutOfFileLimits(list[static_cast<size_t>(i)]);
    if (field == nullptr)
        return false;
    found = Found(options, i, table.Section(), field->key,
                  table.DescribeOutside(*field, list[static_cast<size_t>(i)]) + ".");
    return true;
}

// A region of configuration i that a run cannot start on (region 1
// without matter, a derived number that is not finite).
bool FindRegionRunCannotStartOn(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SUnusableRegion unusable = FindUnusableRegion(options.m_specimen[static_cast<size_t>(i)]);
    if (!unusable)
        return false;
    const std::string section = COptionSpecimenHandle::RegionSection(unusable.region);
    const SRunCompositionFault& fault = unusable.fault;
    found = Found(options, i, section, fault.key, fault.key + ": " + fault.problem + ".");
    return true;
}

// A specimen whose z bounds the walk cannot take (FindSpecimenDepthFault).
bool FindDepthRunCannotStartOn(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SSpecimenDepthFault fault = FindSpecimenDepthFault(options.m_specimen[static_cast<size_t>(i)]);
    if (!fault)
        return false;
    found = Found(options, i, COptionSpecimenHandle::Table().Section(), fault.key,
                  "key " + fault.key + ": " + fault.problem);
    return true;
}

// Checks the specimen tables' ranges first. Only a specimen whose fields all lie in range goes on
// to the depth check and then to the region check, so for one specimen a range finding comes
// before a depth fault, and a depth fault before an unusable region.
bool FindInSpecimen(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SOptionSpecimen& specimen = options.m_specimen[static_cast<size_t>(i)];
    const auto outside = COptionSpecimenHandle::FindOutsideFileLimits(specimen);
    if (!outside)
        return FindDepthRunCannotStartOn(options, i, found) || FindRegionRunCannotStartOn(options, i, found);
    found = Found(options, i, outside.section, outside.key, outside.description + ".");
    return true;
}

// Wraps FindOutsideRunBounds so that its section, key and problem get the same configuration name
// and read-warning detail as a table finding.
bool FindBeyondRunBounds(const SOption& options, int i, SOptionOutsideLimits& found)
{
    const SOutsideRunBounds outside = FindOutsideRunBounds(options, i);
    if (!outside)
        return false;
    found = Found(options, i, outside.m_section, outside.m_key, "key " + outside.m_key + ": " + outside.m_problem);
    return true;
}

// The option's channel count made even, as the run lays it out.
std::int64_t EvenChannels(std::int32_t count) { return std::int64_t{count} + (count % 2 != 0 ? 1 : 0); }

// A profile of the run, into found when its count is beyond the bound.
bool ProfileBeyond(bool laidOut, std::int32_t count, const char* key, SOutsideRunBounds& found)
{
    // A profile that the run does not lay out is never checked, whatever its count. The count is
    // made even in 64 bits first, so a count of 7 is taken as 8, and the largest int32 count
    // cannot overflow when one is added.
    if (!laidOut || EvenChannels(count) <= MaxProfileChannels)
        return false;
    const std::string problem =
        std::string(key) + "=" + std::to_string(count) + " gives " + std::to_string(EvenChannels(count))
        + " channels, more than a distribution holds (at most " + std::to_string(MaxProfileChannels) + ").";
    found = {"ResultDistribution", key, problem};
    return true;
}

// Works like ProfileBeyond, but the bound applies to each side of a square grid. A count of 101
// gives 102 x 102 channels, and that is refused when 102 is above MaxGridChannelsPerAxis.
bool GridBeyond(bool laidOut, std::int32_t count, const char* key, SOutsideRunBounds& found)
{
    if (!laidOut || EvenChannels(count) <= MaxGridChannelsPerAxis)
        return false;
    const std::string side = std::to_string(EvenChannels(count));
    const std::string problem = std::string(key) + "=" + std::to_string(count) + " gives " + side + " x " + side
                                + " channels, more than an x-y grid holds (at most "
                                + std::to_string(MaxGridChannelsPerAxis) + " per axis).";
    found = {"ResultDistribution", key, problem};
    return true;
}

// The first value of configuration i outside the range a file may hold.
bool FindOutsideTables(const SOption& options, int i, SOptionOutsideLimits& found)
{
    // Short-circuit order fixes which finding wins when several tables have one: simulation first,
    // then specimen, X-ray detector, advanced, physics model, the three result tables, and
    // electric field last.
    return FindIn<COptionSimulationHandle>(options, options.m_simulation, i, found)
           || FindInSpecimen(options, i, found)
           || FindIn<COptionXRayDetectorHandle>(options, options.m_xrayDetector, i, found)
           || FindIn<COptionAdvancedHandle>(options, options.m_advanced, i, found)
           || FindIn<COptionPhysicsModelHandle>(options, options.m_physicsModel, i, found)
           || FindIn<COptionResultDistributionHandle>(options, options.m_resultDistribution, i, found)
           || FindIn<COptionResultGeneralHandle>(options, options.m_resultGeneral, i, found)
           || FindIn<COptionResultTrajectoryHandle>(options, options.m_resultTrajectory, i, found)
           || FindIn<COptionElectricFieldHandle>(options, options.m_electricField, i, found);
}

}  // namespace

// Two passes over all configurations. Every configuration's table ranges are checked before any
// configuration's run bounds, so a range finding in configuration 3 is reported ahead of a
// run-bound finding in configuration 1.
SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options)
{
    SOptionOutsideLimits found;
    for (int i = 0; i < options.m_count; ++i)
        if (FindOutsideTables(options, i, found))
            return found;
    // Once every field lies in its range: the fields taken together.
    for (int i = 0; i < options.m_count; ++i)
        if (FindBeyondRunBounds(options, i, found))
            return found;
    // Nothing was found in either pass, so found is still default-constructed.
    return found;
}

SOptionOutsideLimits FindOptionOutsideFileLimits(const SOption& options, int i)
{
    SOptionOutsideLimits found;
    // Same order as the batch version, limited to configuration i. A finding that is not returned
    // is replaced by an empty one.
    if (FindOutsideTables(options, i, found) || FindBeyondRunBounds(options, i, found))
        return found;
    return {};
}

// A count of 0 or 1 gives no steps. For example, StartEnergy 5000, StepEnergy 1000 and
// NbStepEnergy 3 give 7000 eV. With a negative step the start is the highest value, which std::max
// picks.
double HighestSeriesEnergy_eV(const SOptionSimulation& s)
{
    // The count is converted to double before subtracting 1, so a large NbStepEnergy times the
    // step is computed without integer overflow.
    const double steps = static_cast<double>(std::max(s.NbStepEnergy, 1)) - 1.0;
    const double last = s.StartEnergy + steps * s.StepEnergy;
    // A series that is not a number has no highest energy: it counts as infinite.
    if (std::isnan(last) || std::isnan(s.StartEnergy))
        return std::numeric_limits<double>::infinity();
    return std::max(s.StartEnergy, last);
}

// Uses the same step count as HighestSeriesEnergy_eV, with std::min choosing the start when the
// step is positive.
double LowestSeriesEnergy_eV(const SOptionSimulation& s)
{
    const double steps = static_cast<double>(std::max(s.NbStepEnergy, 1)) - 1.0;
    return std::min(s.StartEnergy, s.StartEnergy + steps * s.StepEnergy);
}

// Names the key the user should change. It is StepEnergy only when more than one run point lies
// above the start, because then the steps set the highest energy. Otherwise it is StartEnergy.
SOutsideRunBounds FindEnergySeriesOutsideRunBounds(const SOptionSimulation& s, const SOptionXRayDetector& detector)
{
    const double highest_eV = HighestSeriesEnergy_eV(s);
    // The key that sets the highest energy: the start alone, or the steps.
    const char* key = s.NbStepEnergy > 1 && highest_eV > s.StartEnergy ? "StepEnergy" : "StartEnergy";
    // A NaN series has already been turned into infinity, so this one test covers a NaN, an
    // infinite start and an overflowing last energy. SpectrumChannelCount is then only called with
    // a finite energy.
    if (!std::isfinite(highest_eV))
        return {"OptionSimulation", key,
                "the last energy of the series, StartEnergy + (NbStepEnergy - 1) x StepEnergy, is not a finite "
                "number. Lower StepEnergy or NbStepEnergy."};
    // The spectrum must reach the highest energy of the series at the detector's channel width.
    // The message converts eV to keV and gives the highest energy the bound allows.
    const double channels = SpectrumChannelCount(highest_eV, detector.TypeeVChannel);
    if (channels <= MaxSpectrumChannels)
        return {};
    const double width_eV = SpectrumChannelWidth_eV(detector.TypeeVChannel);
    return {"OptionSimulation", key,
            "the highest energy of the series, " + ShortNumber(highest_eV * 1e-3) + " keV, gives "
                + ShortNumber(channels) + " X-ray spectrum channels of " + ShortNumber(width_eV)
                + " eV, more than a spectrum holds (at most " + ShortNumber(MaxSpectrumChannels) + ", up to "
                + ShortNumber(MaxSpectrumChannels * width_eV * 1e-3) + " keV)."};
}

// Called after the energy series has passed, so the highest energy used for the channel count is
// finite.
SOutsideRunBounds FindXRayLayoutOutsideRunBounds(const SOptionSimulation& simulation,
                                                 const SOptionXRayDetector& detector,
                                                 const SOptionAdvanced& advanced)
{
    const double channels = SpectrumChannelCount(HighestSeriesEnergy_eV(simulation), detector.TypeeVChannel);
    const std::int32_t windows = advanced.NbWindow.m_value;
    // Windows are counted at most up to the spectrum's channel count. An NbWindow above
    // MaxEnergyWindows is refused only when the channels also exceed that bound.
    if (std::min<double>(windows, channels) > MaxEnergyWindows)
        return {"OptionAdvanced", "NbWindow",
                "NbWindow=" + std::to_string(windows)
                    + " asks for more X-ray energy windows than a run point lays out "
                      "(at most "
                    + std::to_string(MaxEnergyWindows) + ")."};
    // The depth bin count is checked without any cap, unlike the window count.
    const std::int32_t bins = advanced.NbFilm.m_value;
    if (bins > MaxDepthBins)
        return {"OptionAdvanced", "NbFilm",
                "NbFilm=" + std::to_string(bins)
                    + " asks for more X-ray depth bins than a run point lays out (at most "
                    + std::to_string(MaxDepthBins) + ")."};
    return {};
}

// Each count is checked only when the run lays it out: its distribution is on and its own switch
// is on. Lateral profiles also need the grid to be on. The first count beyond its bound fills
// found and stops the chain.
SOutsideRunBounds FindDistributionOutsideRunBounds(const SOptionResultDistribution& d)
{
    SOutsideRunBounds found;
    const bool bse = d.ComputeBSEDistribution;
    const bool bseGrid = bse && d.ComputeBSESpatial;
    const bool absorbed = d.ComputeElectronDistribution;
    const bool absorbedGrid = absorbed && d.ComputeElectronSpatial;
    const bool loss = d.ComputeEnergyLossDistribution;
    // The energy-loss lateral profiles come with the grid and take its count.
    const bool lossGrid = loss && d.ComputeEnergyLossSpatial;
    // found may be set only by the check that returns true, so when nothing is beyond, an empty
    // value is returned instead of found.
    const bool beyond =
        ProfileBeyond(bse && d.ComputeBSEDepth, d.NbBSEDepth, "NbBSEDepth", found)
        || ProfileBeyond(bse && d.ComputeBSERadial, d.NbBSERadial, "NbBSERadial", found)
        || GridBeyond(bseGrid, d.NbBSESpatial, "NbBSESpatial", found)
        || ProfileBeyond(bseGrid && d.ComputeBSELateral, d.NbBSELateral, "NbBSELateral", found)
        || ProfileBeyond(bse && d.ComputeBSEEnergy, d.NbBSEEnergy, "NbBSEEnergy", found)
        || ProfileBeyond(bse && d.ComputeBSEAngular, d.NbBSEAngular, "NbBSEAngular", found)
        || ProfileBeyond(loss && d.ComputeEnergyLossDepth, d.NbEnergyLossDepth, "NbEnergyLossDepth", found)
        || ProfileBeyond(loss && d.ComputeEnergyLossRadial, d.NbEnergyLossRadial, "NbEnergyLossRadial", found)
        || GridBeyond(lossGrid, d.NbEnergyLossSpatial, "NbEnergyLossSpatial", found)
        || ProfileBeyond(absorbed && d.ComputeElectronDepth, d.NbElectronDepth, "NbElectronDepth", found)
        || ProfileBeyond(absorbed && d.ComputeElectronRadial, d.NbElectronRadial, "NbElectronRadial", found)
        || GridBeyond(absorbedGrid, d.NbElectronSpatial, "NbElectronSpatial", found)
        || ProfileBeyond(absorbedGrid && d.ComputeElectronLateral, d.NbElectronLateral, "NbElectronLateral", found);
    return beyond ? found : SOutsideRunBounds{};
}

// Checks beam X before beam Y, each with the same step rule as the energy series.
SOutsideRunBounds FindPositionSeriesOutsideRunBounds(const SOptionSimulation& s)
{
    const struct {
        const char* name;
        const char* start;
        const char* step;
        const char* count;
        double first;
        double stepValue;
        std::int32_t steps;
    } series[] = {
        {"X", "StartPosXInit", "StepPosXInit", "NbStepPosXInit", s.StartPosXInit, s.StepPosXInit, s.NbStepPosXInit},
        {"Y", "StartPosYInit", "StepPosYInit", "NbStepPosYInit", s.StartPosYInit, s.StepPosYInit, s.NbStepPosYInit},
    };
    for (const auto& p : series) {
        // As with energy, a count below 1 gives no steps, so a finite start is enough for the
        // series to pass.
        const double last = p.first + (static_cast<double>(std::max(p.steps, 1)) - 1.0) * p.stepValue;
        if (std::isfinite(p.first) && std::isfinite(last))
            continue;
        const std::string step = p.step;
        // The start is named when it is not finite itself. Otherwise the step and count are what
        // make the last position not finite.
        return {"OptionSimulation", std::isfinite(p.first) ? p.step : p.start,
                std::string("the last beam ") + p.name + " position of the series, " + p.start + " + (" + p.count
                    + " - 1) x " + step + ", is not a finite number. Lower " + step + " or " + p.count + "."};
    }
    return {};
}

namespace {

// The key of region 1 whose value makes the range of the run's region not a
// finite number: an atomic mass, when the range of a unit mean atomic mass
// is finite, else a density.
std::string KeyOfRange(const SRegion& run, bool userDefinedDensity, double energy_eV)
{
    // Setting the mean atomic mass to 1 tests whether mass is the cause. If the range is still not
    // finite with a unit mass, the density is taken as the cause.
    SRegion unitMass = run;
    unitMass.MeanAtomicMass = 1.0;
    const bool density = !std::isfinite(DistributionRange_nm(unitMass, energy_eV));
    if (density && userDefinedDensity)
        return "MeanDensity";
    // Starts from element 0 and moves to a later element only when it is strictly greater, so ties
    // keep the lower index.
    std::size_t key = 0;
    for (std::size_t m = 1; m < run.Element.size(); ++m) {
        const SElement& e = run.Element[m];
        const SElement& k = run.Element[key];
        // For density, the key is the element with weight and the lowest density. For mass, it is
        // the element with the largest product of weight fraction and atomic mass.
        if (density ? e.WeightFraction > 0.0 && e.Density < k.Density
                    : e.WeightFraction * e.AtomicMass > k.WeightFraction * k.AtomicMass)
            key = m;
    }
    return COptionSpecimenHandle::ElementKey(density ? "Density_" : "AtomicMass_", static_cast<int>(key));
}

}  // namespace

// Returns nothing for a specimen without regions, or for a region 1 whose composition the run
// refuses. Those cases are reported by FindRegionRunCannotStartOn, which is run before any
// run-bound check.
SOutsideRunBounds FindRangeOutsideRunBounds(const SOptionSimulation& simulation, const SOptionSpecimen& specimen)
{
    if (specimen.Region.empty() || FindRunCompositionFault(specimen.Region[0], specimen.UserDefinedDensity))
        return {};
    const SRegion run = RunRegion(specimen.Region[0], specimen.UserDefinedDensity);
    // The range grows with energy, so it is checked at the highest energy of the series, where it
    // is largest.
    const double energy_eV = HighestSeriesEnergy_eV(simulation);
    if (std::isfinite(DistributionRange_nm(run, energy_eV)))
        return {};
    return {COptionSpecimenHandle::RegionSection(0), KeyOfRange(run, specimen.UserDefinedDensity, energy_eV),
            "the electron range the distributions are laid out on, 27.6 A E^1.67 / (Z^0.89 rho) nm with the "
            "region's means as the run derives them, A = "
                + ShortNumber(run.MeanAtomicMass) + " g/mol, Z = " + ShortNumber(run.MeanZ)
                + " and rho = " + ShortNumber(run.MeanDensity) + " g/cm3, is not a finite number at "
                + ShortNumber(energy_eV * 1e-3) + " keV (in the single precision the result files keep it)."};
}

// Order matters here. The energy series must be finite before the range and the X-ray layout use
// its highest energy. The distributions are checked last.
SOutsideRunBounds FindOutsideRunBounds(const SOption& options, int i)
{
    const auto at = static_cast<std::size_t>(i);
    if (const SOutsideRunBounds energy =
            FindEnergySeriesOutsideRunBounds(options.m_simulation[at], options.m_xrayDetector[at]))
        return energy;
    if (const SOutsideRunBounds position = FindPositionSeriesOutsideRunBounds(options.m_simulation[at]))
        return position;
    if (const SOutsideRunBounds range = FindRangeOutsideRunBounds(options.m_simulation[at], options.m_specimen[at]))
        return range;
    if (const SOutsideRunBounds xray = FindXRayLayoutOutsideRunBounds(
            options.m_simulation[at], options.m_xrayDetector[at], options.m_advanced[at]))
        return xray;
    return FindDistributionOutsideRunBounds(options.m_resultDistribution[at]);
}
