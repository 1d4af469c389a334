// The specimen's z bounds against the walk's frame (z out of the specimen,
// the beam entering at z = 0), as hand-written configuration files give
// them: what a run does not start on, named by section, key and values; a
// top above 0, a top within the rounding below 0 (taken as 0) and a region 1
// whose box is turned over or differs from the specimen's, warned; and every
// file whose specimen the walk can take, as before.

#include "OptionFileSupport.h"

#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/OptionFileLimits.h"
#include "options/SpecimenDepth.h"
#include "platform/CWarningSink.h"
#include "support/HandEditedConfigurations.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using HandEdited::Replace;

// Copper at 20 keV with each "key=value" of edits put in place of that key's
// line of the example.
std::string Edited(const std::vector<std::string>& edits)
{
    std::string text = HandEdited::Example("cu_20keV.kvc");
    for (const std::string& edit : edits) {
        const std::string key = edit.substr(0, edit.find('=') + 1);
        const std::size_t at = text.find("\n" + key);
        const std::size_t end = text.find('\n', at + 1);
        text = Replace(text, text.substr(at, end - at), "\n" + edit);
    }
    return text;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A hand-written specimen: the edits of the example, the key its refusal
// names (nullptr: a run starts), and a part of the refusal, else every
// warning of the configuration; and, for a text that may mean another
// number, what the refusal tells after the rule's words.
struct SDepthCase {
    const char* name;
    std::vector<std::string> edits;
    const char* refusedKey;
    std::string text;
    std::string readOtherwise = {};
};

// What a run does not start on.
std::vector<SDepthCase> RefusedCases()
{
    return {
        {"a bottom above the top",
         {"hZMinSpecimen=100"},
         "hZMinSpecimen",
         "the specimen's bottom, hZMinSpecimen = 100 nm, is not below its top, hZMaxSpecimen = 0 nm: every "
         "electron would leave through the bottom at its first step and count as transmitted. z points out of the "
         "specimen and the beam enters it at z = 0, so the bottom lies below 0: a 100 nm film has hZMinSpecimen = "
         "-100."},
        {"no thickness",
         {"hZMinSpecimen=0"},
         "hZMinSpecimen",
         "hZMinSpecimen = 0 nm, is not below its top, hZMaxSpecimen = 0 nm"},
        {"a bottom above the entry under a raised top",
         {"hZMinSpecimen=20", "hZMaxSpecimen=50"},
         "hZMinSpecimen",
         "hZMinSpecimen = 20 nm, is not below z = 0, where the beam enters (its top is hZMaxSpecimen = 50 nm)"},
        {"a top below the entry",
         {"hZMaxSpecimen=-200"},
         "hZMaxSpecimen",
         "the specimen's top, hZMaxSpecimen = -200 nm, lies below z = 0, where the beam enters, deeper than the "
         "0.001 nm within which a top is taken as 0: every electron would start above the specimen and count as "
         "backscattered as soon as a step ends above the top. z points out of the specimen and the beam enters it "
         "at z = 0: set hZMaxSpecimen = 0."},
        // Tops beyond the rounding that is taken as 0, the first just past it.
        {"a top just past the rounding",
         {"hZMaxSpecimen=-0.0010000001", "hZMaxRegion=-0.0010000001"},
         "hZMaxSpecimen",
         "hZMaxSpecimen = -0.0010000001 nm, lies below z = 0, where the beam enters, deeper than the 0.001 nm"},
        {"a top 1 nm down", {"hZMaxSpecimen=-1"}, "hZMaxSpecimen", "hZMaxSpecimen = -1 nm, lies below z = 0"},
        {"a film over a top taken as 0 with its bottom above the top",
         {"hZMaxSpecimen=-2.5e-11", "hZMinSpecimen=-1e-11"},
         "hZMinSpecimen",
         "hZMinSpecimen = -1E-11 nm, is not below its top, hZMaxSpecimen = -2.5E-11 nm"},
        {"a top below the entry over a bottom above it",
         {"hZMaxSpecimen=-200", "hZMinSpecimen=-100"},
         "hZMaxSpecimen",
         "hZMaxSpecimen = -200 nm, lies below z = 0"},
        // Refused as it reads, with how its text reads.
        {"a bottom of 1,000",
         {"hZMinSpecimen=1,000"},
         "hZMinSpecimen",
         "hZMinSpecimen = 1 nm, is not below its top, hZMaxSpecimen = 0 nm",
         " The text \"1,000\" reads as 1, the comma taken as the decimal mark; where the comma separates thousands "
         "it is 1000."},
    };
}

// What runs, with its warnings.
std::vector<SDepthCase> RunningCases()
{
    const std::string box = "film.kvc: section [OptionSpecimen], ";
    return {
        {"a top above the entry",
         {"hZMaxSpecimen=50", "hZMaxRegion=50"},
         nullptr,
         box
             + "hZMaxSpecimen = 50 nm: the specimen's top lies above z = 0, where the beam enters, so the walk "
               "starts every electron 50 nm below the top, counts it backscattered only when it rises above z = 50 "
               "nm, and then moves its exit point back along its last step onto z = 0; the X-rays are absorbed on "
               "their way up to the top. Set hZMaxSpecimen = 0 to silence this.\n"},
        {"a film that sets only its bottom", {"hZMinSpecimen=-100"}, nullptr, ""},
        {"the example", {}, nullptr, ""},
        {"region 1 deeper than the film",
         {"hZMinSpecimen=-50", "hZMinRegion=-100"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) differs from the specimen's box in z (hZMinRegion = -100 nm where "
         "hZMinSpecimen = -50 nm), but the electron walk uses the composition of region 1 throughout the specimen "
         "and only there: it ends at the specimen's z bounds, hZMinSpecimen and hZMaxSpecimen, whatever the "
         "region's box. Make the region's box the specimen's to silence this.\n"},
        {"region 1 above the top",
         {"hZMaxRegion=30"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) differs from the specimen's box in z (hZMaxRegion = 30 nm where "
         "hZMaxSpecimen = 0 nm), but"},
        {"region 1 shallower in z and wider in x",
         {"hZMinRegion=-100", "hXMaxRegion=20000000000"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) differs from the specimen's box in z (hZMinRegion = -100 nm where "
         "hZMinSpecimen = -20000000000 nm), but"},
        {"region 1 inside the film",
         {"hZMinSpecimen=-100", "hZMinRegion=-50"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) lies inside the specimen's box, but"},
        // Tops a script summed from layer thicknesses: 0 for the run, and so
        // for the comparison of region 1's box with the specimen's.
        {"a summed top with its region's",
         {"hZMinSpecimen=-100", "hZMaxSpecimen=-2.5e-11", "hZMinRegion=-100", "hZMaxRegion=-2.5e-11"},
         nullptr,
         box
             + "hZMaxSpecimen = -2.5E-11 nm: the specimen's top lies below z = 0, where the beam enters, by no more "
               "than the 0.001 nm of a rounding, so the run takes it as 0, and region 1's hZMaxRegion = -2.5E-11 nm "
               "as 0 too. Set each of these tops to 0 to silence this.\n"},
        {"summed tops that differ",
         {"hZMaxSpecimen=-3.3e-9", "hZMaxRegion=-2.5e-11"},
         nullptr,
         box
             + "hZMaxSpecimen = -3.3E-9 nm: the specimen's top lies below z = 0, where the beam enters, by no more "
               "than the 0.001 nm of a rounding, so the run takes it as 0, and region 1's hZMaxRegion = -2.5E-11 nm "
               "as 0 too. Set each of these tops to 0 to silence this.\n"},
        {"a summed top of -2.3e-5",
         {"hZMaxSpecimen=-2.3e-5"},
         nullptr,
         box
             + "hZMaxSpecimen = -0.000023 nm: the specimen's top lies below z = 0, where the beam enters, by no "
               "more "
               "than the 0.001 nm of a rounding, so the run takes it as 0. Set hZMaxSpecimen to 0 to silence "
               "this.\n"},
        {"a top at the rounding's edge",
         {"hZMaxSpecimen=-0.001"},
         nullptr,
         box
             + "hZMaxSpecimen = -0.001 nm: the specimen's top lies below z = 0, where the beam enters, by no more "
               "than the 0.001 nm of a rounding, so the run takes it as 0. Set hZMaxSpecimen to 0 to silence "
               "this.\n"},
        // A region's box turned over is told as such, on each axis.
        {"region 1 turned over in z",
         {"hZMinSpecimen=-100", "hZMinRegion=0", "hZMaxRegion=-100"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) is turned over in z (hZMinRegion = 0 nm is not below hZMaxRegion = "
         "-100 nm), but the electron walk uses the composition of region 1 throughout the specimen's box, whatever "
         "the region's box. Set each minimum below its maximum, or make the region's box the specimen's, to "
         "silence this.\n"},
        {"region 1 turned over in x and flat in z",
         {"hXMinRegion=5", "hXMaxRegion=-5", "hZMinRegion=0"},
         nullptr,
         "film.kvc: the box of region 1 (Cu) is turned over in x (hXMinRegion = 5 nm is not below hXMaxRegion = -5 "
         "nm) and flat in z (hZMinRegion = 0 nm is not below hZMaxRegion = 0 nm), but"},
    };
}

std::vector<SDepthCase> DepthCases()
{
    std::vector<SDepthCase> cases = RefusedCases();
    for (SDepthCase& c : RunningCases())
        cases.push_back(std::move(c));
    return cases;
}

}  // namespace

TEST(SpecimenDepth, RefusedOrWarnedAsTheWalkTakesTheBox)
{
    ScratchFolder folder;
    for (const SDepthCase& c : DepthCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("film.kvc");
        WriteText(path, Edited(c.edits));
        // Read whole: the window opens it for the Specimen dialog to mend.
        SOption options = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, options, 0, SApplicationDataAndOption());
        ASSERT_FALSE(status.m_error) << status.m_message;
        const SOptionOutsideLimits refused = FindOptionOutsideFileLimits(options);
        CWarningSink warnings;
        CheckConfiguration(options, 0, warnings);
        if (c.refusedKey == nullptr) {
            EXPECT_FALSE(refused) << refused.m_message;
            const std::string told = Joined(warnings.Messages());
            EXPECT_EQ(told.substr(0, c.text.size()), c.text) << told;
            if (c.text.empty() || c.text.back() == '\n') {
                EXPECT_EQ(told, c.text);
            }
            continue;
        }
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused.m_section, "OptionSpecimen");
        EXPECT_EQ(refused.m_key, c.refusedKey);
        EXPECT_EQ(refused.m_detail.rfind(std::string("section [OptionSpecimen], key ") + c.refusedKey + ": ", 0), 0u)
            << refused.m_detail;
        EXPECT_NE(refused.m_detail.find(c.text), std::string::npos) << refused.m_detail;
        // The rule's own words, which the Specimen dialog shows too.
        EXPECT_EQ(refused.m_detail.substr(refused.m_detail.find(": ") + 2),
                  FindSpecimenDepthFault(options.m_specimen[0]).problem + c.readOtherwise);
        EXPECT_EQ(refused.m_message, "Configuration 1 (film): " + refused.m_detail);
    }
}
