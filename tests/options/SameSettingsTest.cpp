/*
 * Checks which option edits SameSettings treats as changes, using a table of cases over an example
 * configuration. For each case, `both` is applied to a fresh example, which is then copied, and
 * `edit` is applied to the copy only. SameSettings of the two must equal `same`. Values the run
 * derives count as the same settings unless a user switch in the options makes them the user's.
 */
#include "ExampleEdits.h"

#include "options/SameSettings.h"

#include <functional>
#include <gtest/gtest.h>

// Options that differ only in values the run derives hold the same
// settings; a value the user sets, or a derived one that the user's switch
// makes the user's, is a change.

namespace {

SOption Example()
{
    SOption options = MakeOptions(1);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void; a failed read still returns the options and marks the test failed.
    EXPECT_FALSE(ReadConfigurationFile(kCopperExample, options, 0, SApplicationDataAndOption{}).m_error);
    return options;
}

TEST(SameSettings, DerivedValuesLeftOutSettingsKept)
{
    const auto none = [](SOption&) {};
    // EFieldZMaxType 2 makes EFieldZMax a derived value, so the same depth edit is the same
    // setting with fromRange and a change with none.
    const auto fromRange = [](SOption& o) { o.m_electricField[0].EFieldZMaxType = 2; };
    const struct {
        const char* name;
        std::function<void(SOption&)> edit;
        bool same;
        // Defaults to doing nothing, so most cases only compare `edit` against the plain example.
        std::function<void(SOption&)> both = [](SOption&) {};
    } cases[] = {
        {"channel count", [](SOption& o) { o.m_xrayDetector[0].NbChannel = 1024; }, true},
        {"solid angle computed", [](SOption& o) { o.m_xrayDetector[0].SolidAngle = 4e-5; }, true},
        {"solid angle of the user",
         [](SOption& o) {
             // Same solid angle as the computed case; adding the user's switch turns the result
             // into a change.
             o.m_xrayDetector[0].UserDefineSolidAngle = true;
             o.m_xrayDetector[0].SolidAngle = 4e-5;
         },
         false},
        {"theta", [](SOption& o) { o.m_simulation[0].AngleThetaDetector = 0.1; }, true},
        {"TOA", [](SOption& o) { o.m_simulation[0].TOA = 0.1; }, false},
        {"single energy", [](SOption& o) { o.m_simulation[0].IncidentEnergy = 5000; }, true},
        {"end of a series that is off", [](SOption& o) { o.m_simulation[0].EndPosXInit = 50; }, true},
        {"end of a series that is on",
         [](SOption& o) {
             o.m_simulation[0].MultiPosXInit = true;
             o.m_simulation[0].EndPosXInit = 50;
         },
         false},
        {"electron count", [](SOption& o) { o.m_simulation[0].NbElectron = 7; }, false},
        {"atomic fraction and totals",
         [](SOption& o) {
             // Every derived composition value of region 0 is edited at once and must still count
             // as the same settings.
             SRegion& r = o.m_specimen[0].Region[0];
             r.Element[0].AtomicFraction = 0.9;
             r.Element[0].AtomicDensity = 1e22;
             r.TotalAtomicFraction = r.TotalWeightFraction = r.TotalDensity = r.MeanZ = r.MeanAtomicMass = 2;
         },
         true},
        {"mixture density", [](SOption& o) { o.m_specimen[0].Region[0].MeanDensity = 4; }, true},
        {"density of the user",
         [](SOption& o) {
             o.m_specimen[0].UserDefinedDensity = true;
             o.m_specimen[0].Region[0].MeanDensity = 4;
         },
         false},
        {"weight fraction", [](SOption& o) { o.m_specimen[0].Region[0].Element[0].WeightFraction = 0.5; }, false},
        {"field depth from a range", [](SOption& o) { o.m_electricField[0].EFieldZMax.m_value = 5; }, true,
         fromRange},
        {"field depth typed", [](SOption& o) { o.m_electricField[0].EFieldZMax.m_value = 5; }, false, none},
    };
    for (const auto& c : cases) {
        SOption base = Example();
        // Applied before the copy so both sides carry it and only `edit` differs.
        c.both(base);
        SOption edited = base;
        c.edit(edited);
        EXPECT_EQ(SameSettings(base, edited), c.same) << c.name;
    }
}

}  // namespace
