#include "ExampleEdits.h"

#include "options/AgreesWithDerived.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "options/DerivedValueConsistency.h"
#include "options/DetectorDirection.h"
#include "options/OptionConsistency.h"
#include "platform/CWarningSink.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// The values a configuration derives from others (the detector angle, the
// single values of the series, the step counts, the depth of the electric
// field, the channel count of the spectrum): one rule each, a warning naming
// key, stored value and the value the run uses when a file says otherwise
// (none for the values no dialog sets), and the reader's switches, largest
// doubles and seeds.

namespace {

using H = COptionSimulationHandle;

SOption ReadExample()
{
    SOption options = MakeOptions(1);
    const SConfigurationFileStatus status =
        ReadConfigurationFile(kCopperExample, options, 0, SApplicationDataAndOption{});
    EXPECT_FALSE(status.m_error) << status.m_message;
    return options;
}

double Radians(double degrees) { return degrees * M_PI / 180.0; }

TEST(DerivedValues, SeriesCountTakesTheEndWithinRounding)
{
    const double most = std::numeric_limits<std::int32_t>::max();
    const struct {
        double start, end, step;
        double count;
    } cases[] = {
        {0, 0.3, 0.1, 4},
        {0, 0.7, 0.1, 8},
        {0, 0.6, 0.2, 4},
        {10, 20, 3, 4},
        {5, 25, 5, 5},
        {0, 1, 0.3, 4},
        {0, 0.29, 0.1, 3},
        {0, 0, 1, 1},
        {0, 1, 0, 1},
        {0, 1, -1, 1},
        {1, 0, 1, 1},
        // A negative step counts down from the start.
        {0, -0.3, -0.1, 4},
        {10, 0, -2, 6},
        // Counted on the 15 digits a configuration file keeps: these give
        // 0.3 and 0.1 there, and 4 values.
        {0, 0.2999999999999996, 0.1000000000000004, 4},
        {0, 1e300, 1e-300, most},
        {-1e308, 1e308, 1e-300, most},
    };
    for (const auto& c : cases)
        EXPECT_EQ(H::SeriesCount(c.start, c.end, c.step), c.count) << c.start << " to " << c.end << " by " << c.step;

    // The dialog's rule: 0 to 0.3 nm by 0.1 nm gives 4 positions.
    COptionSimulationHandle handle;
    handle.SetMultiPosXInit(true);
    handle.SetStartPosXInit(0.0);
    handle.SetEndPosXInit(0.3);
    handle.SetStepPosXInit(0.1);
    handle.ComputeNbStepPosXInit();
    SOptionSimulation record;
    handle.GetOption(record);
    EXPECT_EQ(record.NbStepPosXInit, 4);
}

TEST(DerivedValues, ThetaFollowsTheTakeOffAngleWithinOneRange)
{
    const auto* theta = H::Table().Find("AngleThetaDetector");
    const auto* toa = H::Table().Find("TOA");
    ASSERT_TRUE(theta && toa);
    EXPECT_EQ(theta->role, EOptionRole::Derived);
    // The defaults keep their relation bit for bit.
    EXPECT_EQ(H::AngleThetaDetectorOfTOA(toa->defaultValue), theta->defaultValue);
    for (const double degrees : {0.0, 35.0, 40.0, 90.0, 120.0, 179.99, 180.0}) {
        const double derived = H::AngleThetaDetectorOfTOA(Radians(degrees));
        EXPECT_NEAR(derived, Radians(90.0 - degrees), 1e-15) << degrees;
        SOptionSimulation record;
        COptionSimulationHandle().GetOption(record);
        record.TOA = Radians(degrees);
        record.AngleThetaDetector = derived;
        EXPECT_EQ(H::Table().FirstOutOfFileLimits(record), nullptr) << degrees;
    }
}

// Each derived field stored as derived, otherwise and at the derivation's
// edges: written to a configuration file and read back, then checked as the
// start of a run checks it; a value that differs gives one line naming the
// key, the stored value and the value the run uses.
struct SDerivedFieldCase {
    const char* name;
    std::function<void(SOption&)> edit;
    std::vector<std::string> warning;  // fragments of the one line; empty: none
};

std::vector<SDerivedFieldCase> AngleAndSeriesCases()
{
    return {
        {"theta = 90 - TOA", [](SOption&) {}, {}},
        {"TOA edited alone",
         [](SOption& o) { o.m_simulation[0].TOA = Radians(40); },
         {"AngleThetaDetector = 55 degrees", "TOA = 40 degrees", "the run uses 50 degrees"}},
        {"TOA 120 and theta 0",
         [](SOption& o) {
             o.m_simulation[0].TOA = Radians(120);
             o.m_simulation[0].AngleThetaDetector = 0.0;
         },
         {"AngleThetaDetector = 0 degrees", "the run uses -30 degrees"}},
        {"theta 120 of an older file",
         [](SOption& o) { o.m_simulation[0].AngleThetaDetector = Radians(120); },
         {"AngleThetaDetector = 120 degrees", "TOA = 35 degrees", "the run uses 55 degrees"}},
        {"TOA 180, theta -90",
         [](SOption& o) {
             o.m_simulation[0].TOA = Radians(180);
             o.m_simulation[0].AngleThetaDetector = H::AngleThetaDetectorOfTOA(Radians(180));
         },
         {}},
        {"IncidentEnergy beside the series",
         [](SOption& o) { o.m_simulation[0].IncidentEnergy = 10000; },
         {"IncidentEnergy = 10 keV", "StartEnergy = 20 keV", "the run uses 1 energy of 20 keV"}},
        {"PosXInit beside a scan",
         [](SOption& o) {
             SOptionSimulation& s = o.m_simulation[0];
             s.MultiPosXInit = true;
             s.EndPosXInit = 20;
             s.StepPosXInit = 10;
             s.NbStepPosXInit = 3;
             s.PosXInit = 500;
         },
         {"PosXInit = 500 nm", "the run uses 3 beam X positions from 0 nm to 20 nm"}},
        {"PosYInit beside the series",
         [](SOption& o) { o.m_simulation[0].PosYInit = -7; },
         {"PosYInit = -7 nm", "the run uses 1 beam Y position of 0 nm"}},
    };
}

std::vector<SDerivedFieldCase> FieldDepthCases()
{
    return {
        {"field depth set by hand",
         [](SOption& o) { o.m_electricField[0].ComputeElectricField.m_value = true; },
         {}},
        {"Kanaya-Okayama depth as the range",
         [](SOption& o) {
             SOptionElectricField& f = o.m_electricField[0];
             f.ComputeElectricField.m_value = true;
             f.EFieldZMaxType = 2;
             f.EFieldZMax.m_value =
                 COptionElectricFieldHandle::FieldDepth_nm(2, 0, o.m_specimen[0].Region[0], 20000);
         },
         {}},
        // Derived at each run point and set in no dialog: what is stored is
        // left behind by a change of energy, and never warned about.
        {"Bethe depth left at 1000 nm",
         [](SOption& o) {
             o.m_electricField[0].ComputeElectricField.m_value = true;
             o.m_electricField[0].EFieldZMaxType = 1;
         },
         {}},
        {"Bethe depth whose integral does not converge",
         [](SOption& o) {
             o.m_electricField[0].ComputeElectricField.m_value = true;
             o.m_electricField[0].EFieldZMaxType = 1;
             o.m_simulation[0].StartEnergy = o.m_simulation[0].IncidentEnergy = 100;
         },
         {"EFieldZMaxType = 1", "the Bethe range of region 1", "does not converge at 0.1 keV",
          "the run points where it does not converge stop with an error"}},
        {"Bethe depth with the field off", [](SOption& o) { o.m_electricField[0].EFieldZMaxType = 1; }, {}},
    };
}

TEST(DerivedValues, EveryDerivedFieldThroughFileAndRunStart)
{
    ScratchFolder folder;
    std::vector<SDerivedFieldCase> cases = AngleAndSeriesCases();
    for (SDerivedFieldCase& c : FieldDepthCases())
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SOption options = ReadExample();
        c.edit(options);
        const std::string path = folder.File("case.kvc");
        ASSERT_FALSE(WriteConfigurationFile(path, options, 0).m_error);
        SOption back = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, back, 0, SApplicationDataAndOption{});
        ASSERT_FALSE(status.m_error) << status.m_message;
        const std::vector<std::string> lines = ConfigurationWarnings(back);
        if (c.warning.empty()) {
            EXPECT_EQ(JoinedLines(lines), "");
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << JoinedLines(lines);
        EXPECT_EQ(lines[0].rfind("case.kvc: ", 0), 0u) << lines[0];
        for (const std::string& fragment : c.warning)
            EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0] << "\nlacks: " << fragment;
    }
}

// A take-off angle at which the detector, as the run places it (90 degrees
// - TOA, turned with the specimen's tilt), cannot see the specimen's top,
// or sees it across the beam: one line saying what the run then gives. The
// detector named for a TOA above 90 degrees has the very direction the run
// takes. With X-rays off the angle counts for nothing.
TEST(DerivedValues, ATakeOffAngleTheDetectorDoesNotSeeAsSetIsTold)
{
    // clang-format off
    const struct {
        double toa, phi, tilt;  // degrees
        bool xrays;
        std::vector<std::string> warning;  // fragments of the one line; empty: none
        double givesToa, givesPhi;         // the detector the run gives across the beam
    } cases[] = {
        {40, 0, 0, true, {}, 0, 0},
        {90, 0, 0, true, {}, 0, 0},
        {0, 0, 20, true, {}, 0, 0},
        {0, 0, 0, false, {}, 0, 0},
        {95, 0, 0, false, {}, 0, 0},
        {0, 0, 0, true, {"TOA = 0 degrees puts the detector in the plane of the specimen's top", "every emitted and detected intensity is 0 ("}, 0, 0},
        {180, 0, 0, true, {"TOA = 180 degrees puts the detector in the plane"}, 0, 0},
        {20, 180, 30, true, {"TOA = 20 degrees with AnglePhiDetector = 180 degrees and BeamTheta = 30 degrees puts the detector below the plane", "at most e^-700 (1e-304) times the generated one"}, 0, 0},
        {95, 0, 0, true, {"TOA = 95 degrees is a take-off angle above 90 degrees", "is -5 degrees, which points it across the beam, and the run gives the X-rays of TOA = 85 degrees with AnglePhiDetector = 180 degrees."}, 85, 180},
        {100, 250, 0, true, {"is -10 degrees, which points it across the beam from AnglePhiDetector = 250 degrees, and the run gives the X-rays of TOA = 80 degrees with AnglePhiDetector = 70 degrees."}, 80, 70},
        {120, 90, 10, true, {"TOA = 60 degrees with AnglePhiDetector = 270 degrees"}, 60, 270},
        {90.000001, 0, 0, true, {"TOA = 90.000001 degrees is a take-off angle above 90 degrees", "the X-rays of TOA = 89.999999 degrees"}, 89.999999, 180},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.toa) + " " + std::to_string(c.phi) + " " + std::to_string(c.tilt));
        SOption options = ReadExample();
        SOptionSimulation& s = options.m_simulation[0];
        s.XRayCompute = s.XRayComputeCharacteristic = c.xrays;
        s.TOA = Radians(c.toa);
        s.AngleThetaDetector = H::AngleThetaDetectorOfTOA(s.TOA);
        s.AnglePhiDetector = Radians(c.phi);
        s.BeamTheta = Radians(c.tilt);
        const std::vector<std::string> lines = ConfigurationWarnings(options);
        if (c.warning.empty()) {
            EXPECT_EQ(JoinedLines(lines), "");
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << JoinedLines(lines);
        for (const std::string& fragment : c.warning)
            EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0] << "\nlacks: " << fragment;
        if (c.givesToa == 0)
            continue;
        SOptionSimulation gives = s;
        gives.AngleThetaDetector = H::AngleThetaDetectorOfTOA(Radians(c.givesToa));
        gives.AnglePhiDetector = Radians(c.givesPhi);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(DetectorDirection(s)[axis], DetectorDirection(gives)[axis], 1e-15) << axis;
    }
}

// The channel count and a field depth from a range, left behind by a change
// of energy or by the defaults (NbChannel = 1024), say nothing at run start;
// a configuration file stores the channel count the run derives at the
// highest energy of its series.
TEST(DerivedValues, ValuesNoDialogSetsAreNeverWarnedAbout)
{
    SOption options = ReadExample();
    SOptionSimulation& s = options.m_simulation[0];
    s.XRayCompute = true;
    s.MultiEnergy = true;
    s.StartEnergy = s.IncidentEnergy = 5000.0;
    s.EndEnergy = 30000.0;
    s.StepEnergy = 5000.0;
    s.NbStepEnergy = 6;
    options.m_xrayDetector[0].NbChannel = 1024;
    SOptionElectricField& field = options.m_electricField[0];
    field.ComputeElectricField.m_value = true;
    field.EFieldZMaxType = 2;
    field.EFieldZMax.m_value = 1455.04;
    EXPECT_EQ(JoinedLines(ConfigurationWarnings(options)), "");

    ScratchFolder folder;
    const std::string path = folder.File("series.kvc");
    ASSERT_FALSE(WriteConfigurationFile(path, options, 0).m_error);
    const std::vector<std::string> lines = SectionLines(path, "XRayDetector");
    EXPECT_EQ(lines.front(), "NbChannel=3000");
}

TEST(DerivedValues, FieldDepthForEachType)
{
    SOption options = ReadExample();
    const SRegion& copper = options.m_specimen[0].Region[0];
    // Kanaya and Okayama's range of copper at 20 keV, rounded as the dialog shows it.
    EXPECT_EQ(COptionElectricFieldHandle::FieldDepth_nm(2, 7.0, copper, 20000.0), 1455.04);
    EXPECT_EQ(COptionElectricFieldHandle::FieldDepth_nm(1, 7.0, copper, 20000.0),
              COptionElectricFieldHandle::ComputeElectronRange(1, 20000.0, copper.Element));
    EXPECT_EQ(COptionElectricFieldHandle::FieldDepth_nm(0, 7.0, copper, 20000.0), 7.0);
    EXPECT_EQ(COptionElectricFieldHandle::FieldDepth_nm(99, 7.0, copper, 20000.0), 7.0);
    EXPECT_THROW(COptionElectricFieldHandle::FieldDepth_nm(1, 7.0, copper, 1.7e308), CRangeIntegrationError);
}

TEST(DerivedValues, ADerivationThatOverflowsAgreesWithNothing)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(AgreesWithDerived(DBL_MAX, infinity, 0.0));
    EXPECT_FALSE(AgreesWithDerived(infinity, infinity, 0.0));
    EXPECT_FALSE(AgreesWithDerived(1.0, std::nan(""), 1.0));
    EXPECT_TRUE(AgreesWithDerived(DBL_MAX, DBL_MAX, 0.0));

    // A start of -DBL_MAX with a position of DBL_MAX: the difference
    // overflows, and the check says so.
    SOption options = ReadExample();
    options.m_simulation[0].StartPosXInit = -DBL_MAX;
    options.m_simulation[0].PosXInit = DBL_MAX;
    EXPECT_NE(JoinedLines(ConfigurationWarnings(options)).find("PosXInit = 1.79769e+308 nm"), std::string::npos);
}

TEST(DerivedValues, ASingleRegionInsideTheSpecimenWarns)
{
    SOption options = ReadExample();
    EXPECT_EQ(JoinedLines(ConfigurationWarnings(options)), "");
    SRegion& region = options.m_specimen[0].Region[0];
    region.hZMinRegion = -100.0;
    const std::vector<std::string> lines = ConfigurationWarnings(options);
    ASSERT_EQ(lines.size(), 1u) << JoinedLines(lines);
    EXPECT_NE(lines[0].find("the box of region 1 (Cu) lies inside the specimen's box"), std::string::npos)
        << lines[0];
    // A region wider than the specimen on some side does not lie inside it;
    // its z bounds still differ from the specimen's.
    region.hXMaxRegion = 2.0 * options.m_specimen[0].hXMaxSpecimen;
    const std::vector<std::string> wider = ConfigurationWarnings(options);
    ASSERT_EQ(wider.size(), 1u) << JoinedLines(wider);
    EXPECT_NE(wider[0].find("the box of region 1 (Cu) differs from the specimen's box in z"), std::string::npos)
        << wider[0];
    // As wide in z as the specimen again: no word.
    region.hZMinRegion = options.m_specimen[0].hZMinSpecimen;
    EXPECT_EQ(JoinedLines(ConfigurationWarnings(options)), "");
}

// The seed whose stream a seed's restart repeats (for a positive seed, that
// of the first run point of a program that uses the generator).
TEST(DerivedValues, FixedSeedsThatStartAnotherSeedsStream)
{
    const int lowest = std::numeric_limits<std::int32_t>::min();
    const struct {
        int code, seed, same;
    } cases[] = {
        // ran1 restarts from -seed, or from 1 for every seed from -1 up.
        {3, -1, -1},
        {3, 0, -1},
        {3, 1, -1},
        {3, 1000, -1},
        {3, lowest, -1},
        {3, -2, -2},
        // ran2 restarts only for a seed not above 0.
        {4, 0, -1},
        {4, lowest, -1},
        {4, 1, 1},
        {4, -5, -5},
        // ran3 starts from |161803398 - |seed|| mod 10^9.
        {5, -1, -1},
        {5, 5, -5},
        {5, 0, 0},
        {5, -161803399, -161803397},
        {99, 7, -7},
        {5, lowest, -1147483648},
        // ran4 keeps every seed apart.
        {6, 7, 7},
        {6, -7, -7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeedOfSameStream(c.code, c.seed), c.same) << "code " << c.code << ", seed " << c.seed;
}

namespace {

// Fixed seeds and the start of what the run says after the seed, if anything.
const struct SSeedCase {
    int code, seed;
    bool fixed;
    const char* said;  // the start of what follows the seed, or nothing
} kSeedCases[] = {
    {3, -17, true, ""},
    {6, -17, true, ""},
    {5, -161803398, true, ""},
    {3, 17, false, ""},  // drawn by the run point
    {3, -161803398, true, ""},
    {4, -161803398, true, ""},
    {6, -161803398, true, ""},
    {99, -161803398, true, ""},
    {3, -1, true, ""},
    {4, -1, true, ""},
    {5, -1, true, ""},
    {6, -1, true, ""},
    {99, -1, true, ""},
    {3, 0, true, "starts the same random numbers as Idum = -1 with TypeRandomGenerator = 3"},
    {4, 0, true, "starts the same random numbers as Idum = -1 with TypeRandomGenerator = 4"},
    {5, -161803399, true, "starts the same random numbers as Idum = -161803397 with TypeRandomGenerator = 5"},
    {3, 1000, true, "does not restart the random numbers of TypeRandomGenerator = 3"},
    {4, 17, true, "does not restart the random numbers of TypeRandomGenerator = 4"},
    {5, 17, true, "does not restart the random numbers of TypeRandomGenerator = 5"},
    {6, 17, true, "does not restart the random numbers of TypeRandomGenerator = 6"},
    {5, 0, true, "does not restart the random numbers of TypeRandomGenerator = 5"},
    {6, 0, true, "does not restart the random numbers of TypeRandomGenerator = 6"},
    {99, 0, true, "does not restart the random numbers of TypeRandomGenerator = 99"},
};

}  // namespace

// What the start of a run says of a fixed seed: nothing of a seed that
// restarts its generator into a stream of its own at each run point (as a
// seed the run point drew does, read back from its Option.kvc with any
// generator); of one that restarts it into another seed's stream, that
// seed; of one that does not restart it (a positive seed, or 0 with ran3 and
// ran4), one line of what the generator does with it instead.
TEST(DerivedValues, FixedSeedsThatRepeatOrContinueAStreamAreSaidOnce)
{
    const std::string collision = "starts the same random numbers as Idum = ";
    const std::string continued = "does not restart the random numbers of TypeRandomGenerator = ";
    for (const auto& c : kSeedCases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << ", seed " << c.seed);
        SOptionPhysicsModel physics;
        physics.TypeRandomGenerator = static_cast<std::int8_t>(c.code);
        physics.Idum = c.seed;
        physics.IdumFixed = c.fixed;
        CWarningSink warnings;
        CheckSeed(physics, "a.kvc", warnings);
        if (*c.said == '\0') {
            EXPECT_TRUE(warnings.Empty()) << warnings.Messages().front();
            continue;
        }
        ASSERT_EQ(warnings.Messages().size(), 1u);
        const std::string& line = warnings.Messages()[0];
        EXPECT_EQ(line.rfind("a.kvc: Idum = " + std::to_string(c.seed) + " " + c.said, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Each kind of line says only its own thing.
        EXPECT_NE(line.find(collision) == std::string::npos, line.find(continued) == std::string::npos) << line;
    }
}

// The whole line of a positive seed with ran1: what it draws, and what its
// Option.kvc gives again.
TEST(DerivedValues, APositiveSeedOfRanOneIsToldWhatItDraws)
{
    CWarningSink positive;
    SOptionPhysicsModel physics;
    physics.TypeRandomGenerator = 3;
    physics.Idum = 1000;
    physics.IdumFixed = true;
    CheckSeed(physics, "a.kvc", positive);
    EXPECT_EQ(
        JoinedLines(positive.Messages()),
        "a.kvc: Idum = 1000 does not restart the random numbers of TypeRandomGenerator = 3 at each run point: "
        "the first run point of a program to use ran1 draws the random numbers of Idum = -1, whatever the "
        "positive seed, and every later one restarts ran1's sequence at 1000 under the shuffle table the run "
        "points before it left, so that these draw nearly the same numbers as one another, in an order that "
        "depends on what ran before; a run point's Option.kvc, run again in a new program, gives the results of "
        "Idum = -1, its own only where it was the first of its program to use ran1. A negative seed restarts "
        "them at each run point, so that each run point's Option.kvc runs it again: choose one to silence "
        "this.\n");
}

namespace {

// What the warning of a switch read otherwise than written says.
const std::string kOff = " is no whole number: it reads as its default, 0 (off), and the run runs as with ";
const std::string kOn = " is neither 0 nor 1: it reads as 1 (on), as every number but 0 does, and the run runs "
                        "as with ";
const std::string kOutside = " is a whole number outside the range of an integer, -2147483648 to 2147483647: "
                             "it reads as its default, 0 (off), and the run runs as with ";
const std::string kAsFloat = " is a whole number written as a float, not as an integer: it reads as its "
                             "default, 0 (off), and the run runs as with ";

struct SSwitchCase {
    const char* key;
    const char* text;
    int read;  // -1: refused
    std::string warning;
};
// clang-format off
const SSwitchCase kSwitchCases[] = {
    {"XRayCompute", "0", 0, ""},    {"XRayCompute", "1", 1, ""},   {"XRayCompute", "2", 1, ""},
    {"XRayCompute", "-1", 1, ""},   {"XRayCompute", "1.0", 1, ""}, {"XRayCompute", "0.0", 0, ""},
    {"XRayCompute", "1E0", 1, ""},  {"XRayCompute", "yes", -1, ""},
    {"MultiEnergy", "2", 1, ""},    {"MultiEnergy", "0.0", 0, ""}, {"MultiEnergy", "yes", -1, ""},
    // Hexadecimal, as every integer of the file.
    {"XRayCompute", "0x1", 1, ""},  {"MultiEnergy", "0x1", 1, ""}, {"MultiEnergy", "0x0", 0, ""},
    {"MultiPosYInit", "0XFFFFFFFF", 1, ""},
    // Whole numbers past the 32 bits of an integer, or written as floats.
    {"XRayCompute", "2147483647", 1, ""},
    {"XRayCompute", "2147483648", 0, kOutside + "XRayCompute = 0"},
    {"XRayCompute", "-1E10", 0, kOutside + "XRayCompute = 0"},
    {"XRayCompute", "2.0", 0, kAsFloat + "XRayCompute = 0"},
    {"MultiEnergy", "2147483648", 1, kOn + "MultiEnergy = 1"},
    // No whole numbers.
    {"XRayCompute", "0.5", 0, kOff + "XRayCompute = 0"},
    {"XRayCompute", "-0.5", 0, kOff + "XRayCompute = 0"},
    {"XRayCompute", "1.5", 0, kOff + "XRayCompute = 0"},
    {"MultiEnergy", "0,5", 1, kOn + "MultiEnergy = 1"},
    {"MultiPosXInit", "0.5", 1, kOn + "MultiPosXInit = 1"},
    {"MultiPosYInit", "-1e-9", 1, kOn + "MultiPosYInit = 1"},
};
// clang-format on

}  // namespace

// Every switch reads its text by one rule: a whole number as an integer
// (decimal, or hexadecimal after "0x"), true unless 0. A number that does
// not read so (0.5, 2.0, 2147483648) reads as the switch's default, as
// files of earlier versions were read; the series switches read it as a
// number, on unless 0. A warning names file, section and key, says what the
// text is and what the run does; a text that is no number is refused.
TEST(DerivedValues, ASwitchIsAWholeNumberOrItsDefault)
{
    ScratchFolder folder;
    const std::string path = folder.File("switch.kvc");
    for (const SSwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        WriteText(path, WithValue("OptionSimulation", c.key, c.text));
        SOption option = MakeOptions(1);
        CWarningSink warnings;
        const SConfigurationFileStatus status =
            ReadConfigurationFile(path, option, 0, SApplicationDataAndOption{}, &warnings);
        if (c.read < 0) {
            EXPECT_TRUE(status.m_error);
            EXPECT_EQ(status.m_key, c.key);
            EXPECT_NE(status.m_message.find("switch.kvc"), std::string::npos) << status.m_message;
            EXPECT_NE(status.m_message.find("OptionSimulation"), std::string::npos) << status.m_message;
            continue;
        }
        EXPECT_FALSE(status.m_error) << status.m_message;
        const SOptionSimulation& s = option.m_simulation[0];
        const std::string key = c.key;
        const bool read = key == "XRayCompute"     ? s.XRayCompute
                          : key == "MultiEnergy"   ? s.MultiEnergy
                          : key == "MultiPosXInit" ? s.MultiPosXInit
                                                   : s.MultiPosYInit;
        EXPECT_EQ(read, c.read == 1);
        // Named as the run names the file, and kept for its run points.
        const std::string line =
            "[OptionSimulation] " + key + " = " + c.text + c.warning + ". Write 0 or 1 to silence this.";
        EXPECT_EQ(JoinedLines(warnings.Messages()), c.warning.empty() ? "" : "switch.kvc: " + line + "\n");
        const std::vector<SReadWarning>& kept = option.m_general[0].m_readWarnings;
        ASSERT_EQ(kept.size(), c.warning.empty() ? 0u : 1u);
        if (!kept.empty()) {
            EXPECT_EQ(kept[0].text, line);
            EXPECT_EQ(kept[0].section + "/" + kept[0].key, "OptionSimulation/" + key);
        }
    }
}

// A read warning is about one setting: it stays while the options change
// elsewhere (as the dialogs change them) and goes once that setting does.
TEST(DerivedValues, AReadWarningStaysAsLongAsItsSetting)
{
    ScratchFolder folder;
    const std::string path = folder.File("warned.kvc");
    std::string text = WithValue("Region_1", "AtomicDensity_1", "");
    text.replace(text.find("\nXRayCompute=0\n"), 15, "\nXRayCompute=0.5\n");
    WriteText(path, text);
    SOption read = MakeOptions(1);
    ASSERT_FALSE(ReadConfigurationFile(path, read, 0, SApplicationDataAndOption{}).m_error);
    ASSERT_EQ(read.m_general[0].m_readWarnings.size(), 2u);
    const struct {
        const char* change;
        void (*apply)(SOption&);
        const char* kept;  // the keys of the warnings kept
    } cases[] = {
        {"nothing", [](SOption&) {}, "AtomicDensity_1 XRayCompute "},
        {"the electron count", [](SOption& o) { o.m_simulation[0].NbElectron = 5; }, "AtomicDensity_1 XRayCompute "},
        {"X-rays on", [](SOption& o) { o.m_simulation[0].XRayCompute = true; }, "AtomicDensity_1 "},
        {"the element's density, its atomic density computed anew",
         [](SOption& o) {
             SRegion& cu = o.m_specimen[0].Region[0];
             cu.Element[0].Density = 8.9;
             COptionSpecimenHandle::ComputeRegionAtomicDensities(cu);
         },
         "XRayCompute "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        SOption changed = read;
        c.apply(changed);
        ForgetReadWarningsOfChangedSettings(changed, read);
        std::string kept;
        for (const SReadWarning& warning : changed.m_general[0].m_readWarnings)
            kept += warning.key + " ";
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(DerivedValues, TheLargestDoubleInEveryUsualSpelling)
{
    ScratchFolder folder;
    const std::string path = folder.File("largest.kvc");
    const struct {
        const char* key;
        const char* text;
        double read;  // 0: refused
    } cases[] = {
        {"hXMaxSpecimen", "1.79769313486232E308", DBL_MAX},   {"hXMaxSpecimen", "1.79769313486232e308", DBL_MAX},
        {"hXMaxSpecimen", "1.79769313486232e+308", DBL_MAX},  {"hXMaxSpecimen", "1.79769313486232E+308", DBL_MAX},
        {"hXMaxSpecimen", "+1.79769313486232E+308", DBL_MAX}, {"hXMinSpecimen", "-1.79769313486232e+308", -DBL_MAX},
        {"hXMinSpecimen", "-1,79769313486232E308", -DBL_MAX}, {"hXMaxSpecimen", "17.9769313486232E307", DBL_MAX},
        {"hXMaxSpecimen", "1.79769313486233E308", 0},         {"hXMaxSpecimen", "1.8e308", 0},
    };
    for (const auto& c : cases) {
        SOption option;
        const SConfigurationFileStatus status =
            ReadWritten(path, WithValue("OptionSpecimen", c.key, c.text), option);
        if (c.read == 0) {
            EXPECT_TRUE(status.m_error) << c.key << "=" << c.text;
            continue;
        }
        ASSERT_FALSE(status.m_error) << c.key << "=" << c.text << ": " << status.m_message;
        const SOptionSpecimen& s = option.m_specimen[0];
        EXPECT_EQ(std::string(c.key) == "hXMaxSpecimen" ? s.hXMaxSpecimen : s.hXMinSpecimen, c.read) << c.text;
    }
}

}  // namespace
