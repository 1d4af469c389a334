#include "options/OptionConsistency.h"

#include "options/AgreesWithDerived.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/RunComposition.h"
#include "options/DensityConsistency.h"
#include "options/ElementSymbolConsistency.h"
#include "options/DerivedValueConsistency.h"
#include "options/SOption.h"
#include "options/SpecimenDepth.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"
#include "data/ListedText.h"
#include "data/ShortNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The tolerances, explained with the checks in the header.
constexpr double kFractionStep = 1e-5;
constexpr double kMeanStep = 1e-4;
constexpr double kTotalStep = 1e-3;

bool Agree(double stored, double derived, double absolute) { return AgreesWithDerived(stored, derived, absolute); }

std::string Number(double value) { return CIniFile::FormatFloat(value); }

std::string Count(std::int64_t value) { return std::to_string(value); }

// Composition

// How far an atomic fraction converted from the weight fractions may lie
// from the stored one: one step of its fifth decimal, of the element's
// weight fraction and of the sum of w / A the conversion divides by.
double AtomicFractionSlack(const SElement& element, double atomicFraction, double weightPerMass)
{
    if (weightPerMass <= 0.0 || element.AtomicMass <= 0.0)
        return kFractionStep;
    return kFractionStep + std::abs(atomicFraction) * kFractionStep / weightPerMass
           + kFractionStep / (element.AtomicMass * weightPerMass);
}

double WeightPerMass(const std::vector<SElement>& elements)
{
    double sum = 0.0;
    for (const SElement& e : elements)
        if (e.AtomicMass > 0.0)
            sum += e.WeightFraction / e.AtomicMass;
    return sum;
}

// One region of a specimen as the composition check takes it: the region,
// its section, and the keys the run derives that its configuration file
// did not give.
struct SCheckedRegion {
    const SRegion& stored;
    std::string section;
    const std::vector<SSettingKey>& notInFile;

    // Whether the file gave the value of key, whose row has defaultValue: a
    // value the reader filled in is no one's to correct.
    bool Held(const std::string& key, double value, double defaultValue) const
    {
        return !FilledByReader(notInFile, section, key, value, defaultValue);
    }
};

// "AtomicDensity_1 = 4.5e+22 (the run uses 5.6e+22 atoms/cm3)" for each
// derived value the file gave that the run's differs from, into differences.
void CompareElements(const SCheckedRegion& checked, const SRegion& run, std::vector<std::string>& differences)
{
    const auto& table = COptionSpecimenHandle::ElementTable();
    const double densityDefault = table.Find("AtomicDensity_")->defaultValue;
    const double fractionDefault = table.Find("AtomicFraction_")->defaultValue;
    const double weightPerMass = WeightPerMass(run.Element);
    for (std::size_t m = 0; m < run.Element.size(); ++m) {
        const SElement& s = checked.stored.Element[m];
        const SElement& r = run.Element[m];
        const std::string number = Count(static_cast<std::int64_t>(m) + 1);
        if (checked.Held("AtomicDensity_" + number, s.AtomicDensity, densityDefault)
            && !Agree(s.AtomicDensity, r.AtomicDensity, 0.0))
            differences.push_back("AtomicDensity_" + number + " = " + ShortNumber(s.AtomicDensity)
                                  + " (the run uses " + ShortNumber(r.AtomicDensity) + " atoms/cm3)");
        if (checked.Held("AtomicFraction_" + number, s.AtomicFraction, fractionDefault)
            && !Agree(s.AtomicFraction, r.AtomicFraction, AtomicFractionSlack(s, r.AtomicFraction, weightPerMass)))
            differences.push_back("AtomicFraction_" + number + " = " + ShortNumber(s.AtomicFraction)
                                  + " (the run uses " + ShortNumber(r.AtomicFraction) + ")");
    }
}

// A region's totals and means: each stored value against the run's, or,
// for the totals of the fractions, which only the dialogs show, against
// what the fractions add up to: the stored weight fractions (unless they
// do not add up to 1: the normalisation's own line says so then), and the
// atomic fractions the run derives. The densities have their own check
// (CheckRegionDensities).
struct SRegionQuantity {
    const char* key;
    double SRegion::*field;
    double step;
    const char* unit;
    const char* against;  // what the value is told against, "the run uses"
    bool storedSum;       // compared with the sum of the stored weight fractions
};

// clang-format off
const SRegionQuantity kRegionQuantities[] = {
    {"TotalWeightFraction", &SRegion::TotalWeightFraction, kTotalStep, "", "the weight fractions add up to", true},
    {"TotalAtomicFraction", &SRegion::TotalAtomicFraction, kTotalStep, "",
     "the atomic fractions the run derives add up to", false},
    {"MeanZ", &SRegion::MeanZ, kMeanStep, "", "the run uses", false},
    {"MeanAtomicMass", &SRegion::MeanAtomicMass, kMeanStep, " g/mol", "the run uses", false},
};
// clang-format on

void CompareRegion(const SCheckedRegion& checked, const SRegion& run, std::vector<std::string>& differences)
{
    const auto& table = COptionSpecimenHandle::RegionTable();
    for (const SRegionQuantity& q : kRegionQuantities) {
        const double value = checked.stored.*q.field;
        const double derived = q.storedSum ? StoredWeightFractionSum(checked.stored) : run.*q.field;
        if (!checked.Held(q.key, value, table.Find(q.key)->defaultValue) || Agree(value, derived, q.step)
            || (q.storedSum && !Agree(derived, 1.0, kTotalStep)))
            continue;
        differences.push_back(std::string(q.key) + " = " + ShortNumber(value) + " (" + q.against + " "
                              + ShortNumber(derived) + q.unit + ")");
    }
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

// The normalised fractions, each element by the element table's symbol of
// its Z, "Fe 0.625, Ni 0.375".
std::string DescribeFractions(const SRegion& run)
{
    std::vector<std::string> parts;
    for (const SElement& e : run.Element)
        parts.push_back(COptionSpecimenHandle::GetElementSymbol(e.Z) + " " + ShortNumber(e.WeightFraction));
    return Join(parts);
}

void CheckRegionComposition(const SCheckedRegion& checked, bool userDefinedDensity, bool walked,
                            const std::string& where, CWarningSink& warnings)
{
    const SRegion& region = checked.stored;
    // What the run refuses to start on needs no word on its values; a
    // region without matter that the walk does not use, one line.
    if (const SRunCompositionFault fault = FindRunCompositionFault(region, userDefinedDensity)) {
        if (fault.noMatter && !walked)
            warnings.Add(where + " holds no matter (" + fault.key + "): " + fault.problem
                         + ". The run does not use the region, so it starts all the same.");
        return;
    }
    const SRegion run = RunRegion(region, userDefinedDensity);
    const double sum = StoredWeightFractionSum(region);
    if (!Agree(sum, 1.0, kTotalStep))
        warnings.Add(where + ": the weight fractions add up to " + ShortNumber(sum) + "; the run normalises them to "
                     + DescribeFractions(run) + ". Make them add up to 1 to silence this.");
    std::vector<std::string> differences;
    CompareElements(checked, run, differences);
    CompareRegion(checked, run, differences);
    if (differences.empty())
        return;
    // The element editor's Ok sets the region's density to the mixture.
    warnings.Add(
        where + " stores " + Join(differences) + "; the run derives "
        + (differences.size() == 1 ? "this value" : "these values") + " from the weight fractions and the "
        + (userDefinedDensity ? "density the user defined (MeanDensity)" : "element densities")
        + ". Write the values the run uses, or edit the region's elements in the Specimen dialog and press Ok"
        + (userDefinedDensity ? " (then type the region's density again in its Mean Density (g/cm^3), which"
                                " the element editor sets to the mixture of the elements' densities)"
                              : "")
        + ", to silence this.");
}

// Series

// One series of the simulation options: its words, keys and fields.
struct SSeries {
    const char* name;   // "energy", as in "the energy series"
    const char* value;  // one value of it, and several
    const char* values;
    const char* multiKey;
    const char* startKey;
    const char* endKey;
    const char* stepKey;
    const char* countKey;
    bool SOptionSimulation::*multi;
    double SOptionSimulation::*start;
    double SOptionSimulation::*end;
    double SOptionSimulation::*step;
    std::int32_t SOptionSimulation::*count;
    bool (COptionSimulationHandle::*compute)();
    // From the record's unit to the file's.
    double toFile;
    const char* unit;
};

using S = SOptionSimulation;

// clang-format off
const SSeries kSeries[] = {
    {"energy", "energy", "energies", "MultiEnergy", "StartEnergy", "EndEnergy", "StepEnergy", "NbStepEnergy",
     &S::MultiEnergy, &S::StartEnergy, &S::EndEnergy, &S::StepEnergy, &S::NbStepEnergy,
     &COptionSimulationHandle::ComputeNbStepEnergy, 0.001, " keV"},
    {"beam X", "beam X position", "beam X positions", "MultiPosXInit", "StartPosXInit", "EndPosXInit",
     "StepPosXInit", "NbStepPosXInit", &S::MultiPosXInit, &S::StartPosXInit, &S::EndPosXInit, &S::StepPosXInit,
     &S::NbStepPosXInit, &COptionSimulationHandle::ComputeNbStepPosXInit, 1.0, " nm"},
    {"beam Y", "beam Y position", "beam Y positions", "MultiPosYInit", "StartPosYInit", "EndPosYInit",
     "StepPosYInit", "NbStepPosYInit", &S::MultiPosYInit, &S::StartPosYInit, &S::EndPosYInit, &S::StepPosYInit,
     &S::NbStepPosYInit, &COptionSimulationHandle::ComputeNbStepPosYInit, 1.0, " nm"},
};
// clang-format on

// The run takes at least one value of every series.
std::int64_t RunCount(const S& simulation, const SSeries& s)
{
    return std::max<std::int64_t>(simulation.*s.count, 1);
}

// Whether the run's count is one a writer of the derived series gives
// (SeriesCountAgrees): on the values as they stand, or, for values that came
// through a simulation file's six digits, on any values it would have
// written as these.
bool CountAgrees(std::int64_t runCount, const S& stored, const S& derived, const SSeries& s, bool sixDigits)
{
    if (runCount == derived.*s.count)
        return true;
    // Without the switch, or without a step, the series is one value.
    if (!(derived.*s.multi) || stored.*s.step == 0.0 || std::isnan(stored.*s.step))
        return false;
    return COptionSimulationHandle::SeriesCountAgrees(runCount, derived.*s.start, derived.*s.end, derived.*s.step,
                                                      sixDigits);
}

// A value of the series as the configuration file holds it, with its unit.
std::string InFileUnit(double value, const SSeries& s) { return Number(value * s.toFile) + s.unit; }

std::string DescribeSeries(double start, double step, std::int64_t count, const SSeries& s)
{
    if (count <= 1)
        return "1 " + std::string(s.value) + " of " + InFileUnit(start, s);
    const double last = start + static_cast<double>(count - 1) * step;
    return Count(count) + " " + s.values + " from " + InFileUnit(start, s) + " to " + InFileUnit(last, s);
}

// The keys where the series as stored differs from the series as its
// switch, start, end and step make it: "StartEnergy = 30 keV" ("no
// NbStepEnergy" for a key the file does not give), and the same keys with
// the values the Simulation dialog would store.
struct SSeriesDifference {
    std::vector<std::string> stored;
    std::vector<std::string> derived;
};

// The keys of a series and which of them the file gives (notInFile).
struct SSeriesKeys {
    const S& stored;
    const std::vector<SSettingKey>& notInFile;

    bool Held(const char* key) const { return COptionSimulationHandle::Table().Held(notInFile, key, stored); }
};

SSeriesDifference DifferencesOf(const SSeriesKeys& keys, const S& derived, const SSeries& s, bool sixDigits)
{
    const S& stored = keys.stored;
    SSeriesDifference difference;
    const auto add = [&](const char* key, const std::string& storedValue, const std::string& derivedValue) {
        difference.stored.push_back(keys.Held(key) ? std::string(key) + " = " + storedValue
                                                   : "no " + std::string(key));
        difference.derived.push_back(std::string(key) + " = " + derivedValue);
    };
    const auto value = [&s](double v) { return InFileUnit(v, s); };
    const std::int64_t runCount = RunCount(stored, s);
    if (!Agree(stored.*s.start, derived.*s.start, 0.0))
        add(s.startKey, value(stored.*s.start), value(derived.*s.start));
    // The step matters only to a run of more than one value.
    if (runCount > 1 && !Agree(stored.*s.step, derived.*s.step, 0.0))
        add(s.stepKey, value(stored.*s.step), value(derived.*s.step));
    if (!CountAgrees(runCount, stored, derived, s, sixDigits))
        add(s.countKey, Count(stored.*s.count), Count(derived.*s.count));
    return difference;
}

// "MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 25 keV and StepEnergy
// = 5 keV": the keys that make a series, those the file leaves out named
// as missing ("StartEnergy = 5 keV and StepEnergy = 5 keV (the file gives
// no MultiEnergy and EndEnergy)").
std::string SeriesKeysGiven(const SSeriesKeys& keys, const SSeries& s)
{
    const S& stored = keys.stored;
    const struct {
        const char* key;
        std::string value;
    } all[] = {{s.multiKey, stored.*s.multi ? "1" : "0"},
               {s.startKey, InFileUnit(stored.*s.start, s)},
               {s.endKey, InFileUnit(stored.*s.end, s)},
               {s.stepKey, InFileUnit(stored.*s.step, s)}};
    std::vector<std::string> given;
    std::vector<std::string> missing;
    for (const auto& k : all) {
        if (keys.Held(k.key))
            given.push_back(std::string(k.key) + " = " + k.value);
        else
            missing.push_back(k.key);
    }
    if (missing.empty())
        return ListedText(given);
    if (given.empty())
        return "the defaults of " + ListedText(missing) + ", which the file does not give,";
    return ListedText(given) + " (the file gives no " + ListedText(missing) + ")";
}

void CheckOneSeries(const SSeriesKeys& keys, const SSeries& s, const std::string& source, bool sixDigits,
                    CWarningSink& warnings)
{
    const S& stored = keys.stored;
    COptionSimulationHandle handle;
    handle.SetOption(stored);
    (handle.*s.compute)();
    S derived;
    handle.GetOption(derived);
    const SSeriesDifference difference = DifferencesOf(keys, derived, s, sixDigits);
    if (difference.stored.empty())
        return;
    warnings.Add(source + ": section [" + COptionSimulationHandle::Table().Section() + "], "
                 + Join(difference.stored) + ": the run takes "
                 + DescribeSeries(stored.*s.start, stored.*s.step, RunCount(stored, s), s) + " (" + s.startKey
                 + " + j x " + s.stepKey + "), but " + SeriesKeysGiven(keys, s) + " make "
                 + DescribeSeries(derived.*s.start, derived.*s.step, derived.*s.count, s) + ". Set "
                 + ListedText(difference.derived) + ", as the Simulation dialog's Ok does, to silence this.");
}

}  // namespace

namespace {

// The parts of a path between its slashes, "." and empty ones left out.
std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

// The last `count` parts of a path's parts (all of them when it has fewer).
std::vector<std::string> LastParts(const std::vector<std::string>& parts, std::size_t count)
{
    return {parts.end() - static_cast<std::ptrdiff_t>(std::min(count, parts.size())), parts.end()};
}

// The end of path, as it stands there, that begins with its last `count` parts.
std::string PathEnd(const std::string& path, std::size_t count)
{
    std::size_t begin = path.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t slash = path.find_last_not_of('/', begin == 0 ? 0 : begin - 1);
        begin = slash == std::string::npos ? 0 : path.find_last_of('/', slash);
        begin = begin == std::string::npos ? 0 : begin + 1;
    }
    return path.substr(begin);
}

// The shortest end of the path that the path of no other configuration ends
// with; the whole path as given when no end is short of it.
std::string DistinctPathEnd(const SOption& options, std::size_t i)
{
    const std::string& path = options.m_general[i].m_sourceFile;
    const std::vector<std::string> parts = PathParts(path);
    for (std::size_t count = 1; count <= parts.size(); ++count) {
        const std::vector<std::string> end = LastParts(parts, count);
        const bool shared = std::any_of(options.m_general.begin(), options.m_general.end(), [&](const auto& other) {
            return !other.m_sourceFile.empty() && other.m_sourceFile != path
                   && LastParts(PathParts(other.m_sourceFile), count) == end;
        });
        if (!shared)
            return PathEnd(path, count);
    }
    return path;
}

}  // namespace

std::string DescribeConfigurationSource(const SOption& options, int i)
{
    const std::size_t index = static_cast<std::size_t>(i);
    const OptionsGeneral& general = options.m_general.at(index);
    const std::string number = "configuration " + std::to_string(i + 1);
    if (general.m_sourceFile.empty())
        return general.FileName.empty() ? number : number + " (" + general.FileName + ")";
    const std::string name = DistinctPathEnd(options, index);
    for (std::size_t j = 0; j < options.m_general.size(); ++j)
        if (j != index && options.m_general[j].m_sourceFile == general.m_sourceFile)
            return name + ", " + number;
    return name;
}

std::vector<std::string> NamedReadWarnings(const SOption& options, int i)
{
    const std::string source = DescribeConfigurationSource(options, i);
    std::vector<std::string> named;
    for (const SReadWarning& warning : options.m_general.at(static_cast<std::size_t>(i)).m_readWarnings)
        if (warning.kind != EReadLine::TableValues)
            named.push_back(source + ": " + warning.text);
    return named;
}

void CheckRegionsUsed(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings, bool xrays)
{
    const std::size_t n = specimen.Region.size();
    if (n < 2)
        return;
    const std::string label = specimen.Region[0].Label;
    const bool one = n == 2;
    std::string unused =
        one ? "region 2 is carried in the options, and "
            : "regions 2 to " + Count(static_cast<std::int64_t>(n)) + " are carried in the options, and ";
    if (!xrays)
        unused += one ? "the run does not use it" : "the run does not use them";
    else
        unused += std::string(one ? "no electron enters it; only its own X-ray results, whose intensities are 0, "
                                    "take their thin-film values and absorption coefficients from its composition"
                                  : "no electron enters them; only their own X-ray results, whose intensities are "
                                    "0, take their thin-film values and absorption coefficients from their "
                                    "compositions")
                  + (one ? " and density" : " and densities");
    warnings.Add(source + ": the specimen has " + Count(static_cast<std::int64_t>(n))
                 + " regions, but the electron walk uses the composition of region 1"
                 + (label.empty() ? std::string() : " (" + label + ")") + " throughout the specimen: " + unused
                 + ".");
}

void CheckSpecimenSides(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings)
{
    const auto& table = COptionSpecimenHandle::Table();
    std::vector<std::string> sides;
    for (const char* key : {"hXMinSpecimen", "hXMaxSpecimen", "hYMinSpecimen", "hYMaxSpecimen"}) {
        const auto* field = table.Find(key);
        const double value = field->get(specimen);
        if (!(value == field->defaultValue))
            sides.push_back(std::string(key) + " = " + Number(value) + " nm");
    }
    if (sides.empty())
        return;
    const std::string keys = ListedText(sides);
    const double side = table.Find("hXMaxSpecimen")->defaultValue;
    warnings.Add(source + ": section [" + table.Section() + "], " + keys
                 + ": the electron walk uses only the specimen's z bounds, hZMinSpecimen and hZMaxSpecimen, and"
                   " takes the specimen as unbounded in x and y, so that no electron leaves it through a side. Set"
                   " the x and y bounds to "
                 + Number(-side) + " and " + Number(side) + " nm to silence this.");
}

namespace {

// "region 1's hZMaxRegion = -2.5E-11 nm" for each region whose top the run
// takes as 0 beside the specimen's.
std::vector<std::string> RegionTopsTaken(const SOptionSpecimen& specimen)
{
    std::vector<std::string> taken;
    for (std::size_t r = 0; r < specimen.Region.size(); ++r)
        if (TopTakenAsZero(specimen.Region[r].hZMaxRegion))
            taken.push_back("region " + Count(static_cast<std::int64_t>(r) + 1)
                            + "'s hZMaxRegion = " + Number(specimen.Region[r].hZMaxRegion) + " nm");
    return taken;
}

// A top within the rounding below 0, which the run takes as 0.
void WarnOfTopTakenAsZero(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings)
{
    const std::vector<std::string> regions = RegionTopsTaken(specimen);
    const std::string also = ListedText(regions);
    warnings.Add(source + ": section [" + COptionSpecimenHandle::Table().Section() + "], hZMaxSpecimen = "
                 + Number(specimen.hZMaxSpecimen) + " nm: the specimen's top lies below z = 0, where the beam"
                 + " enters, by no more than the " + Number(TopRounding_nm) + " nm of a rounding, so the run takes"
                 + " it as 0" + (regions.empty() ? std::string() : ", and " + also + " as 0 too") + ". Set "
                 + (regions.empty() ? "hZMaxSpecimen" : "each of these tops") + " to 0 to silence this.");
}

}  // namespace

void CheckSpecimenTop(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings)
{
    const double top = specimen.hZMaxSpecimen;
    if (TopTakenAsZero(top))
        WarnOfTopTakenAsZero(specimen, source, warnings);
    if (!(top > 0.0))
        return;
    const std::string height = Number(top) + " nm";
    warnings.Add(source + ": section [" + COptionSpecimenHandle::Table().Section() + "], hZMaxSpecimen = " + height
                 + ": the specimen's top lies above z = 0, where the beam enters, so the walk starts every electron "
                 + height + " below the top, counts it backscattered only when it rises above z = " + height
                 + ", and then moves its exit point back along its last step onto z = 0; the X-rays are absorbed on"
                   " their way up to the top. Set hZMaxSpecimen = 0 to silence this.");
}

void CheckStoredComposition(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                            const std::vector<SSettingKey>& notInFile)
{
    for (std::size_t r = 0; r < specimen.Region.size(); ++r) {
        const SCheckedRegion checked{specimen.Region[r], COptionSpecimenHandle::RegionSection(static_cast<int>(r)),
                                     notInFile};
        const std::string where = source + ": region " + Count(static_cast<std::int64_t>(r) + 1);
        CheckRegionComposition(checked, specimen.UserDefinedDensity, r == 0, where, warnings);
    }
}

void CheckSeries(const SOptionSimulation& simulation, const std::string& source, CWarningSink& warnings,
                 bool throughSimulationFile, const std::vector<SSettingKey>& notInFile)
{
    const SSeriesKeys keys{simulation, notInFile};
    for (const SSeries& s : kSeries)
        CheckOneSeries(keys, s, source, throughSimulationFile, warnings);
}

bool ReadFromSimulationFile(const OptionsGeneral& general)
{
    const std::string& file = general.m_sourceFile;
    return general.m_throughSimulationFile || (file.size() >= 3 && file.compare(file.size() - 3, 3, "kvs") == 0);
}

void CheckConfiguration(const SOption& options, int i, CWarningSink& warnings, EConfigurationChecks checks)
{
    const std::string source = DescribeConfigurationSource(options, i);
    const std::size_t index = static_cast<std::size_t>(i);
    const SOptionSimulation& simulation = options.m_simulation.at(index);
    CheckRegionsUsed(options.m_specimen.at(index), source, warnings,
                     simulation.XRayCompute
                         && (simulation.XRayComputeBackground || simulation.XRayComputeCharacteristic));
    const std::vector<SSettingKey>& notInFile = options.m_general.at(index).m_keysNotInFile;
    CheckElementSymbols(options.m_specimen.at(index), source, warnings, notInFile);
    CheckRepeatedElements(options.m_specimen.at(index), source, warnings, notInFile);
    CheckSpecimenSides(options.m_specimen.at(index), source, warnings);
    CheckSpecimenTop(options.m_specimen.at(index), source, warnings);
    CheckStoredComposition(options.m_specimen.at(index), source, warnings, notInFile);
    CheckRegionDensities(options.m_specimen.at(index), source, warnings, notInFile);
    CheckSeries(simulation, source, warnings, ReadFromSimulationFile(options.m_general.at(index)), notInFile);
    CheckSingleRegionBox(options.m_specimen.at(index), source, warnings, notInFile);
    CheckDerivedSimulation(simulation, source, warnings, notInFile);
    CheckTakeOffAngle(simulation, source, warnings);
    if (checks == EConfigurationChecks::All)
        CheckFieldDepth(options.m_electricField.at(index), options.m_specimen.at(index),
                        options.m_simulation.at(index), source, warnings);
    CheckSeed(options.m_physicsModel.at(index), source, warnings, notInFile);
}
