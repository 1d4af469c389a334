#include "options/DerivedValueConsistency.h"

#include "options/AgreesWithDerived.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/DetectorDirection.h"
#include "options/SOptionElectricField.h"
#include "options/SOptionPhysicsModel.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionSpecimen.h"
#include "options/SpecimenDepth.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"
#include "data/ListedText.h"
#include "data/ShortNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using H = COptionSimulationHandle;
using S = SOptionSimulation;

std::string Degrees(double radians) { return ShortNumber(radians * 180.0 / std::numbers::pi) + " degrees"; }

// In the digits a configuration file holds (up to 15): a TOA a hair above
// 90 degrees is told as such, not rounded to 90.
std::string WrittenDegrees(double radians)
{
    return CIniFile::FormatFloat(radians * 180.0 / std::numbers::pi) + " degrees";
}

// The single value of a series against the start the run takes.
struct SSingleValue {
    const char* key;
    const char* startKey;
    const char* values;  // "energies", as in "its energies"
    const char* seriesValue;
    const char* seriesValues;
    double S::*single;
    double S::*start;
    double S::*step;
    std::int32_t S::*count;
    double toFile;
    const char* unit;
};

// clang-format off
const SSingleValue kSingleValues[] = {
    {"IncidentEnergy", "StartEnergy", "energies", "energy", "energies", &S::IncidentEnergy, &S::StartEnergy,
     &S::StepEnergy, &S::NbStepEnergy, 0.001, " keV"},
    {"PosXInit", "StartPosXInit", "beam X positions", "beam X position", "beam X positions", &S::PosXInit,
     &S::StartPosXInit, &S::StepPosXInit, &S::NbStepPosXInit, 1.0, " nm"},
    {"PosYInit", "StartPosYInit", "beam Y positions", "beam Y position", "beam Y positions", &S::PosYInit,
     &S::StartPosYInit, &S::StepPosYInit, &S::NbStepPosYInit, 1.0, " nm"},
};
// clang-format on

void CheckSingleValue(const S& s, const SSingleValue& v, const std::vector<SSettingKey>& notInFile,
                      const std::string& source, CWarningSink& warnings)
{
    const double single = s.*v.single;
    const double start = s.*v.start;
    // A single value the file leaves out the run derives without a word.
    if (!H::Table().Held(notInFile, v.key, s) || AgreesWithDerived(single, start, 0.0))
        return;
    const std::int32_t count = std::max<std::int32_t>(s.*v.count, 1);
    const auto value = [&v](double x) { return ShortNumber(x * v.toFile) + v.unit; };
    const std::string taken = count == 1
                                  ? "1 " + std::string(v.seriesValue) + " of " + value(start)
                                  : std::to_string(count) + " " + v.seriesValues + " from " + value(start) + " to "
                                        + value(start + static_cast<double>(count - 1) * (s.*v.step));
    const bool startHeld = H::Table().Held(notInFile, v.startKey, s);
    const std::string startKey = v.startKey;
    warnings.Add(source + ": " + v.key + " = " + value(single) + ", but the run takes its " + v.values
                 + " from the series that starts at " + startKey
                 + (startHeld ? " = " + value(start) : ", which the file does not give") + "; the run uses " + taken
                 + ". "
                 + (startHeld ? "Set " + std::string(v.key) + " to " + startKey
                              : "Set " + startKey + " to the value meant, or leave " + v.key + " out,")
                 + " to silence this.");
}

// Codes of the generators (those of the physics model).
constexpr int kRan1 = 3;
constexpr int kRan2 = 4;
constexpr int kRan3 = 5;
constexpr int kRan4 = 6;
// The constant of the subtractive generator's start (Numerical Recipes' ran3).
constexpr std::int64_t kRan3Seed = 161803398;
constexpr std::int64_t kRan3Big = 1000000000;

// The value the restart of ran1 and ran2 starts from: 1 when the seed's
// 32-bit negative is below 1, else that negative.
std::int64_t RestartValue(int seed)
{
    const std::int32_t negated = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(seed));
    return negated < 1 ? 1 : negated;
}

// Which seeds each start a stream of their own at every run point, per
// generator.
const char* DistinctSeeds(int code)
{
    if (code == kRan1 || code == kRan2)
        return "the seeds from -1 to -2147483647 each start a stream of their own";
    return "the seeds from -1 to -161803398 each start a stream of their own";
}

// What a run point's Option.kvc gives, run again in a new program, and
// where it gives the run point's own results.
std::string WhatItsOptionFileGives(const std::string& what, const std::string& where)
{
    return "; a run point's Option.kvc, run again in a new program, gives " + what + " only where " + where;
}

std::string FirstOfItsProgram(const char* generator)
{
    return std::string("it was the first of its program to use ") + generator;
}

// What the generators do with a seed that does not restart them (a positive
// one, or 0 for ran3 and ran4), from the seed word on: ran1 restarts only
// where the program has not used it yet, and then from 1 whatever the seed;
// otherwise the seed restarts its Park-Miller sequence under the shuffle
// table left behind. ran2 restarts its first generator at the seed under the
// second generator and the shuffle table left behind. ran3 restarts only
// where the program has not used it yet, as the negative seed does, and
// otherwise ignores the seed. ran4 hashes the seed and its successors under
// the key the last negative seed set (0 at the start of a program).
std::string WhatRan1Does(int seed)
{
    return "the first run point of a program to use ran1 draws the random numbers of Idum = -1, whatever the"
           " positive seed, and every later one restarts ran1's sequence at "
           + std::to_string(seed)
           + " under the shuffle table the run points before it left, so that these draw nearly the same numbers"
             " as one another, in an order that depends on what ran before"
           + WhatItsOptionFileGives("the results of Idum = -1, its own", FirstOfItsProgram("ran1"));
}

std::string WhatRan2Does(int seed)
{
    return "each run point restarts ran2's first generator at " + std::to_string(seed)
           + " and takes its second generator and its shuffle table up where the run points before it in the"
             " program left them, so that it draws numbers of its own that depend on what ran before"
           + WhatItsOptionFileGives("its results again", FirstOfItsProgram("ran2"));
}

std::string WhatRan3Does(int seed)
{
    // The restart of a first use takes |seed| as a negative seed does; 0
    // starts where -323606796 does.
    const int first = seed > 0 ? SeedOfSameStream(kRan3, -seed) : static_cast<int>(-2 * kRan3Seed);
    const std::string drawsOf = "the random numbers of Idum = " + std::to_string(first);
    return "the first run point of a program to use ran3 draws " + drawsOf
           + ", and every later one takes ran3 up where the run points before it left it, whatever the seed, so"
             " that its results depend on what ran before"
           + WhatItsOptionFileGives(drawsOf + ", its own", FirstOfItsProgram("ran3"));
}

std::string WhatRan4Does(int seed)
{
    return "every run point draws the same numbers, the hashes of " + std::to_string(seed)
           + " and its successors under the key that the last negative seed of ran4 in the program left (none"
             " at its start), so that the run points of a configuration repeat one another's random numbers"
           + WhatItsOptionFileGives("its results again", "no negative seed of ran4 ran before it in its program");
}

// The generator of code, "TypeRandomGenerator = 5" where the file gives
// that key, "ran3 (the file gives no TypeRandomGenerator)" where it stands
// for the missing key.
std::string Generator(int code, bool held)
{
    if (held)
        return "TypeRandomGenerator = " + std::to_string(code);
    const char* name = code == kRan1 ? "ran1" : code == kRan2 ? "ran2" : code == kRan3 ? "ran3" : "ran4";
    return std::string(name) + " (the file gives no TypeRandomGenerator)";
}

// The warning of a seed that does not restart its generator at each run point.
void WarnOfContinuedStream(const SOptionPhysicsModel& physics, const std::string& generator,
                           const std::string& source, CWarningSink& warnings)
{
    const int code = physics.TypeRandomGenerator;
    const int seed = physics.Idum;
    const std::string what = code == kRan1   ? WhatRan1Does(seed)
                             : code == kRan2 ? WhatRan2Does(seed)
                             : code == kRan4 ? WhatRan4Does(seed)
                                             : WhatRan3Does(seed);
    warnings.Add(source + ": Idum = " + std::to_string(seed) + " does not restart the random numbers of " + generator
                 + " at each run point: " + what
                 + ". A negative seed restarts them at each run point, so that each run point's Option.kvc runs it"
                 + " again: choose one to silence this.");
}

}  // namespace

bool SeedRestartsItsGenerator(int code, int seed)
{
    // ran1 and ran2 restart for a seed not above 0, ran3 and ran4 for a
    // negative one.
    return seed < 0 || (seed == 0 && (code == kRan1 || code == kRan2));
}

int SeedOfSameStream(int code, int seed)
{
    // ran1 restarts at its first draw whatever the seed (a positive seed
    // only where the program first uses it); ran2 only for a seed not above
    // 0; ran4 keeps every seed apart.
    if (code == kRan1 || (code == kRan2 && seed <= 0))
        return static_cast<int>(-RestartValue(seed));
    if (code == kRan2 || code == kRan4)
        return seed;
    // ran3 starts from |kRan3Seed - |seed|| mod 10^9: the smallest |seed|
    // that gives the same start stands for all.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(seed));
    const std::int64_t start = std::llabs(kRan3Seed - magnitude) % kRan3Big;
    const std::int64_t smallest = start <= kRan3Seed ? kRan3Seed - start : kRan3Seed + start;
    return static_cast<int>(-smallest);
}

void CheckDerivedSimulation(const S& s, const std::string& source, CWarningSink& warnings,
                            const std::vector<SSettingKey>& notInFile)
{
    const double theta = H::AngleThetaDetectorOfTOA(s.TOA);
    // A polar angle the file leaves out follows from TOA without a word.
    if (H::Table().Held(notInFile, "AngleThetaDetector", s)
        && !AgreesWithDerived(s.AngleThetaDetector, theta, 0.0)) {
        const bool toaHeld = H::Table().Held(notInFile, "TOA", s);
        warnings.Add(source + ": AngleThetaDetector = " + Degrees(s.AngleThetaDetector)
                     + ", but the detector's polar angle follows from the take-off angle TOA"
                     + (toaHeld ? " = " + Degrees(s.TOA) : ", which the file does not give,")
                     + " as 90 degrees - TOA; the run uses " + Degrees(theta) + ". "
                     + (toaHeld ? "Set AngleThetaDetector to 90 - TOA, or set TOA,"
                                : "Set TOA to the take-off angle meant, or leave AngleThetaDetector out,")
                     + " to silence this.");
    }
    for (const SSingleValue& v : kSingleValues)
        CheckSingleValue(s, v, notInFile, source, warnings);
}

void CheckTakeOffAngle(const S& s, const std::string& source, CWarningSink& warnings)
{
    if (!s.XRayCompute || !(s.XRayComputeCharacteristic || s.XRayComputeBackground))
        return;
    S run = s;
    run.AngleThetaDetector = H::AngleThetaDetectorOfTOA(s.TOA);
    // Within the rounding of the angles, the plane of the top itself.
    constexpr double kInThePlane = 1e-12;
    const double sine = DetectorDirection(run)[2];
    if (sine <= kInThePlane) {
        // The angles that turn the detector away from the top.
        std::vector<std::string> with;
        for (const auto& [key, angle] : {std::pair{"AnglePhiDetector", s.AnglePhiDetector},
                                         std::pair{"BeamTheta", s.BeamTheta}, std::pair{"BeamPhi", s.BeamPhi}})
            if (angle != 0.0)
                with.push_back(std::string(key) + " = " + Degrees(angle));
        const bool below = sine < -kInThePlane;
        warnings.Add(source + ": TOA = " + WrittenDegrees(s.TOA) + (with.empty() ? "" : " with " + ListedText(with))
                     + " puts the detector " + (below ? "below" : "in")
                     + " the plane of the specimen's top: no X-ray leaves the specimen towards it, and every"
                       " emitted and detected intensity is "
                     + (below ? "at most e^-700 (1e-304) times the generated one" : "0")
                     + " (each line's \"I Emitted\" and \"I Detected\", the emitted spectrum, the emitted"
                       " phi-rho-z curves). Set TOA so that the detector sees the specimen's top to silence this.");
        return;
    }
    if (!(run.AngleThetaDetector < 0.0))
        return;
    const double phi = std::fmod(s.AnglePhiDetector + std::numbers::pi, 2.0 * std::numbers::pi);
    warnings.Add(source + ": TOA = " + WrittenDegrees(s.TOA)
                 + " is a take-off angle above 90 degrees: the detector's polar angle, 90 degrees - TOA, is "
                 + Degrees(run.AngleThetaDetector) + ", which points it across the beam"
                 + (s.AnglePhiDetector != 0.0 ? " from AnglePhiDetector = " + Degrees(s.AnglePhiDetector) : "")
                 + ", and the run gives the X-rays of TOA = " + WrittenDegrees(std::numbers::pi - s.TOA)
                 + " with AnglePhiDetector = " + Degrees(phi)
                 + ". Set these to silence this, or set TOA to the take-off angle meant.");
}

void CheckFieldDepth(const SOptionElectricField& field, const SOptionSpecimen& specimen, const S& simulation,
                     const std::string& source, CWarningSink& warnings)
{
    const std::int8_t type = field.EFieldZMaxType;
    const char* name = COptionElectricFieldHandle::FieldDepthSource(type);
    if (!field.ComputeElectricField.m_value || *name == '\0' || specimen.Region.empty())
        return;
    try {
        COptionElectricFieldHandle::FieldDepth_nm(type, field.EFieldZMax.m_value, specimen.Region[0],
                                                  simulation.StartEnergy);
    } catch (const CRangeIntegrationError&) {
        warnings.Add(source + ": EFieldZMaxType = " + std::to_string(type) + " sets the depth of the field to "
                     + name + " of region 1, whose integral does not converge at "
                     + ShortNumber(simulation.StartEnergy * 0.001)
                     + " keV; the run points where it does not converge stop with an error."
                       " Set EFieldZMaxType = 0 to use EFieldZMax as it stands.");
    }
}

namespace {

// The keys a check of region 1's box quotes, and which of them the file
// gives (notInFile).
struct SBoxKeys {
    const SOptionSpecimen& specimen;
    const std::vector<SSettingKey>& notInFile;

    bool RegionHeld(const char* key, const SRegion& r) const
    {
        return COptionSpecimenHandle::RegionTable().Held(notInFile, COptionSpecimenHandle::RegionSection(0), key, r);
    }
    bool SpecimenHeld(const char* key) const
    {
        return COptionSpecimenHandle::Table().Held(notInFile, key, specimen);
    }
};

// The z bounds of region 1 that differ from the specimen's and from those of
// a new region, "hZMinRegion = -100 nm where hZMinSpecimen = -50 nm" ("where
// the file gives no hZMinSpecimen" for a bound the file leaves out).
std::vector<std::string> RegionDepthsGiven(const SRegion& r, const SOptionSpecimen& b, const SBoxKeys& keys)
{
    const auto& table = COptionSpecimenHandle::RegionTable();
    const struct {
        const char* region;
        const char* specimen;
        double value, bound;
    } sides[] = {{"hZMinRegion", "hZMinSpecimen", r.hZMinRegion, b.hZMinSpecimen},
                 {"hZMaxRegion", "hZMaxSpecimen", r.hZMaxRegion, b.hZMaxSpecimen}};
    std::vector<std::string> given;
    for (const auto& s : sides)
        if (s.value != s.bound && s.value != table.Find(s.region)->defaultValue)
            given.push_back(std::string(s.region) + " = " + CIniFile::FormatFloat(s.value) + " nm where "
                            + (keys.SpecimenHeld(s.specimen)
                                   ? std::string(s.specimen) + " = " + CIniFile::FormatFloat(s.bound) + " nm"
                                   : "the file gives no " + std::string(s.specimen)));
    return given;
}

// "x (hXMinRegion = 5 nm is not below hXMaxRegion = -5 nm)" for each axis on
// which the region's box is turned over or flat, each with its word; a
// bound the file leaves out (the other one turns the box over against its
// default) is named as missing.
std::string TurnedOverAxes(const SRegion& r, const SBoxKeys& keys)
{
    const struct {
        const char* axis;
        const char* minKey;
        const char* maxKey;
        double minimum, maximum;
    } axes[] = {{"x", "hXMinRegion", "hXMaxRegion", r.hXMinRegion, r.hXMaxRegion},
                {"y", "hYMinRegion", "hYMaxRegion", r.hYMinRegion, r.hYMaxRegion},
                {"z", "hZMinRegion", "hZMaxRegion", r.hZMinRegion, r.hZMaxRegion}};
    const auto bound = [](const char* key, double value) {
        return std::string(key) + " = " + CIniFile::FormatFloat(value) + " nm";
    };
    const auto missing = [](const char* key) {
        return "the default of " + std::string(key) + ", which the file does not give";
    };
    std::vector<std::string> found;
    for (const auto& a : axes) {
        if (a.minimum < a.maximum)
            continue;
        const std::string relation =
            !keys.RegionHeld(a.minKey, r) ? bound(a.maxKey, a.maximum) + " is not above " + missing(a.minKey)
            : !keys.RegionHeld(a.maxKey, r)
                ? bound(a.minKey, a.minimum) + " is not below " + missing(a.maxKey)
                : bound(a.minKey, a.minimum) + " is not below " + bound(a.maxKey, a.maximum);
        found.push_back(std::string(a.minimum == a.maximum ? "flat" : "turned over") + " in " + a.axis + " ("
                        + relation + ")");
    }
    return ListedText(found);
}

}  // namespace

void CheckSingleRegionBox(const SOptionSpecimen& specimen, const std::string& source, CWarningSink& warnings,
                          const std::vector<SSettingKey>& notInFile)
{
    if (specimen.Region.size() != 1)
        return;
    const SBoxKeys keys{specimen, notInFile};
    const std::string label =
        specimen.Region[0].Label.empty() ? std::string() : " (" + specimen.Region[0].Label + ")";
    const std::string turned = TurnedOverAxes(specimen.Region[0], keys);
    if (!turned.empty()) {
        warnings.Add(source + ": the box of region 1" + label + " is " + turned
                     + ", but the electron walk uses the composition of region 1 throughout the specimen's box,"
                       " whatever the region's box. Set each minimum below its maximum, or make the region's box"
                       " the specimen's, to silence this.");
        return;
    }
    // The boxes as the run keeps them: a top within the rounding below 0 is
    // 0 there, and so differs from nothing.
    SOptionSpecimen walked = specimen;
    TakeTopAsWalked(walked);
    const SRegion& r = walked.Region[0];
    const SOptionSpecimen& b = walked;
    const bool inside = r.hXMinRegion >= b.hXMinSpecimen && r.hXMaxRegion <= b.hXMaxSpecimen
                        && r.hYMinRegion >= b.hYMinSpecimen && r.hYMaxRegion <= b.hYMaxSpecimen
                        && r.hZMinRegion >= b.hZMinSpecimen && r.hZMaxRegion <= b.hZMaxSpecimen;
    const bool smaller = r.hXMinRegion > b.hXMinSpecimen || r.hXMaxRegion < b.hXMaxSpecimen
                         || r.hYMinRegion > b.hYMinSpecimen || r.hYMaxRegion < b.hYMaxSpecimen
                         || r.hZMinRegion > b.hZMinSpecimen || r.hZMaxRegion < b.hZMaxSpecimen;
    if (inside && smaller) {
        warnings.Add(source + ": the box of region 1" + label
                     + " lies inside the specimen's box, but the electron walk uses the composition of region 1"
                     + " throughout the specimen, outside the region's box too. Make the region's box the"
                     + " specimen's, or add the regions around it, to silence this.");
        return;
    }
    const std::vector<std::string> given = RegionDepthsGiven(r, b, keys);
    if (given.empty())
        return;
    warnings.Add(source + ": the box of region 1" + label + " differs from the specimen's box in z ("
                 + (given.size() == 1 ? given[0] : given[0] + ", " + given[1])
                 + "), but the electron walk uses the composition of region 1 throughout the specimen and only"
                   " there: it ends at the specimen's z bounds, hZMinSpecimen and hZMaxSpecimen, whatever the"
                   " region's box. Make the region's box the specimen's to silence this.");
}

void CheckSeed(const SOptionPhysicsModel& physics, const std::string& source, CWarningSink& warnings,
               const std::vector<SSettingKey>& notInFile)
{
    // A seed the run point draws is negative, and starts a stream of its own.
    if (!physics.IdumFixed)
        return;
    const int code = physics.TypeRandomGenerator;
    const std::string generator =
        Generator(code, COptionPhysicsModelHandle::Table().Held(notInFile, "TypeRandomGenerator", physics));
    if (!SeedRestartsItsGenerator(code, physics.Idum)) {
        WarnOfContinuedStream(physics, generator, source, warnings);
        return;
    }
    const int same = SeedOfSameStream(code, physics.Idum);
    if (same == physics.Idum)
        return;
    warnings.Add(source + ": Idum = " + std::to_string(physics.Idum)
                 + " starts the same random numbers as Idum = " + std::to_string(same) + " with " + generator
                 + "; the run repeats the stream of " + std::to_string(same) + ". With this generator "
                 + DistinctSeeds(code) + ": choose one of them to silence this.");
}
