#include "options/RunComposition.h"

#include "data/PhysicalConstants.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/OptionFileLimits.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using H = COptionSpecimenHandle;

// A region of the given elements as the element editor fills them.
SRegion Region(const std::vector<std::pair<int, double>>& composition)
{
    SRegion region;
    for (const auto& [Z, w] : composition)
        region.Element.push_back(H::MakeTableElement(Z, w));
    region.NbElement = static_cast<std::int32_t>(region.Element.size());
    return region;
}

// A composition whose fractions add up to 1 runs with the values the
// element editor has always derived, to the bit; one that does not runs as
// its normalised form; a user's density scales every atomic density.
TEST(RunCompositionRules, OneCompositionAndOneDensity)
{
    const SRegion copper = Region({{29, 1.0}});
    const SRegion run = RunRegion(copper, false);
    EXPECT_EQ(run.Element[0].WeightFraction, 1.0);
    EXPECT_EQ(run.Element[0].AtomicDensity, (1.0 / (1.0 / 8.96)) * PhysicalConstants::AvogadroNumber / 63.546);
    EXPECT_EQ(run.MeanDensity, 1.0 / (1.0 / 8.96));
    EXPECT_EQ(run.MeanZ, 29.0);

    SRegion halfDensity = copper;
    halfDensity.MeanDensity = 4.48;
    const SRegion user = RunRegion(halfDensity, true);
    EXPECT_EQ(user.MeanDensity, 4.48);
    EXPECT_DOUBLE_EQ(user.Element[0].AtomicDensity, run.Element[0].AtomicDensity / 2.0);
    EXPECT_EQ(RunRegion(halfDensity, false).MeanDensity, run.MeanDensity) << "without the flag";

    const SRegion edited = RunRegion(Region({{26, 0.5}, {28, 0.3}}), false);
    const SRegion byHand = RunRegion(Region({{26, 0.625}, {28, 0.375}}), false);
    ASSERT_EQ(edited.Element.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
        EXPECT_DOUBLE_EQ(edited.Element[m].WeightFraction, byHand.Element[m].WeightFraction) << m;
        EXPECT_DOUBLE_EQ(edited.Element[m].AtomicDensity, byHand.Element[m].AtomicDensity) << m;
        EXPECT_EQ(edited.Element[m].AtomicFraction, byHand.Element[m].AtomicFraction) << m;
    }
    EXPECT_DOUBLE_EQ(edited.MeanDensity, byHand.MeanDensity);
    EXPECT_EQ(edited.MeanZ, 26.75);
    EXPECT_EQ(edited.MeanZ, byHand.MeanZ);
    EXPECT_EQ(edited.MeanAtomicMass, byHand.MeanAtomicMass);
    EXPECT_EQ(edited.TotalWeightFraction, 1.0);

    // Only the elements the count names.
    SRegion counted = Region({{26, 0.5}, {28, 0.5}});
    counted.NbElement = 1;
    const SRegion first = RunRegion(counted, false);
    ASSERT_EQ(first.Element.size(), 1u);
    EXPECT_EQ(first.Element[0].WeightFraction, 1.0);
    EXPECT_EQ(first.MeanDensity, 1.0 / (1.0 / 7.86));

    // The specimen: every region through the same rule, only NbRegion of them.
    SOptionSpecimen specimen;
    specimen.UserDefinedDensity = true;
    specimen.Region = {halfDensity, copper};
    specimen.NbRegion = 1;
    const SOptionSpecimen runSpecimen = RunSpecimen(specimen);
    ASSERT_EQ(runSpecimen.Region.size(), 1u);
    EXPECT_EQ(runSpecimen.Region[0].Element[0].AtomicDensity, user.Element[0].AtomicDensity);
}

// Regions that would run as vacuum, or whose derived density is not a
// number, and the key each is refused at; which of them hold no matter.
TEST(RunCompositionRules, RegionsThatHoldNoMatterAreFound)
{
    struct Case {
        const char* name;
        SRegion region;
        bool userDensity;
        std::string key;  // empty: none
        bool noMatter = false;
    };
    SRegion userZero = Region({{29, 1.0}});
    userZero.MeanDensity = 0.0;
    SRegion noWeights = Region({{26, 0.0}, {28, 0.0}});
    SRegion noDensities = Region({{26, 0.0}, {28, 1.0}});
    noDensities.Element[1].Density = 0.0;
    SRegion huge = Region({{29, 1.0}});
    huge.MeanDensity = 1e300;
    SRegion massless = Region({{29, 1.0}});
    massless.Element[0].AtomicMass = 1e-300;
    SRegion heavy = Region({{29, 1.0}});
    heavy.Element[0].AtomicMass = 1.7976931348623157e308;
    SRegion weighty = Region({{26, 1e308}, {28, 1e308}});
    const Case cases[] = {
        {"copper", Region({{29, 1.0}}), false, ""},
        {"a user density of 0", userZero, true, "MeanDensity", true},
        {"a stored MeanDensity of 0 without the flag", userZero, false, ""},
        {"weight fractions adding up to 0", noWeights, false, "WeightFraction_1", true},
        {"the weighted element without a density", noDensities, false, "Density_2", true},
        {"an atomic density beyond the doubles", huge, true, "AtomicDensity_1"},
        {"an atomic mass next to 0", massless, false, "AtomicDensity_1"},
        {"an atomic fraction beyond the doubles", heavy, false, "AtomicMass_1"},
        {"weight fractions adding up beyond the doubles", weighty, false, "WeightFraction_1"},
    };
    for (const Case& c : cases) {
        const SRunCompositionFault fault = FindRunCompositionFault(c.region, c.userDensity);
        EXPECT_EQ(fault.key, c.key) << c.name;
        EXPECT_EQ(fault.problem.empty(), c.key.empty()) << c.name;
        EXPECT_EQ(fault.noMatter, c.noMatter) << c.name;
    }
}

// A region without matter opens from its configuration file: the start of
// a run refuses it where the walk goes through it (region 1), naming the
// section and key, and only warns where it does not (region 2). A file of
// Density_1=0 beside good stored atomic densities, which once ran, opens.
TEST(RunCompositionRules, ARegionWithoutMatterIsRefusedOnlyWhereTheWalkGoes)
{
    using HandEdited::Replace;
    const std::string copper = HandEdited::Example("cu_20keV.kvc");
    const std::string vacuum = Replace(Replace(copper, "UserDefinedDensity=0", "UserDefinedDensity=1"),
                                       "MeanDensity=8.96", "MeanDensity=0");
    const std::string onNothing = Replace(HandEdited::CopperOnIronNickel(), "Density_1=7.86", "Density_1=0");
    const struct {
        const char* name;
        std::string text;
        const char* refusedKey;  // at run start in Region_1; nullptr: runs
        const char* warning;     // of the start of the run; nullptr: none
    } cases[] = {
        {"a user density of 0", vacuum, "MeanDensity", nullptr},
        {"an element density of 0", Replace(copper, "Density_1=8.96", "Density_1=0"), "Density_1", nullptr},
        {"a second region without matter", Replace(onNothing, "Density_2=8.902", "Density_2=0"), nullptr,
         "region 2 holds no matter (Density_1)"},
    };
    TemporaryFolder folder("korvalis_zero_density");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / "vacuum.kvc").string();
        std::ofstream(path, std::ios::binary) << c.text;
        SOption options = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, options, 0, SApplicationDataAndOption{});
        ASSERT_FALSE(status.m_error) << status.m_message;
        const SOptionOutsideLimits found = FindOptionOutsideFileLimits(options);
        EXPECT_EQ(bool(found), c.refusedKey != nullptr) << found.m_message;
        if (c.refusedKey != nullptr) {
            EXPECT_EQ(found.m_section, "Region_1");
            EXPECT_EQ(found.m_key, c.refusedKey);
            continue;
        }
        CWarningSink warnings;
        CheckConfiguration(options, 0, warnings);
        std::string lines;
        for (const std::string& line : warnings.Messages())
            lines += line + "\n";
        EXPECT_NE(lines.find(c.warning), std::string::npos) << lines;
    }
}

}  // namespace
