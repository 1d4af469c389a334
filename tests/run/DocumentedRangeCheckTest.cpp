/*
 * Each case rewrites one key of the cu_20keV example to a value, writes the result to a temporary
 * file and reads it as configuration 0. The read must succeed before the documented-range check
 * runs on it. The test then expects one of two outcomes: no warning at all, or exactly one
 * warning. That warning must open with the file, key and value and must say what the run takes in
 * their place.
 */
#include "RunOptions.h"

#include "options/ConfigurationFile.h"
#include "platform/CWarningSink.h"
#include "run/DocumentedRangeCheck.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// Codes and counts that a file may hold outside their documented ranges,
// because the run maps them, are read; the start of the run says what it
// takes in their place, except for a count the run derives itself.

namespace {

TEST(DocumentedRangeCheck, ACodeOrCountOutsideItsRangeNamesWhatTheRunTakes)
{
    const struct {
        const char* key;
        const char* value;
        const char* taken;  // nullptr: within the documented range, no warning
    } cases[] = {
        {"TypeTotalCrossSection", "127", "the model of code 1 in its place"},
        {"TypePartialCrossSection", "-3", "the model of code 1 in its place"},
        {"TypeRandomGenerator", "99", "the model of code 5 in its place"},
        {"TypeMAC", "-1", "the model of code 2 in its place"},
        {"TypeDirectionCosines", "7", "the model of code 1 in its place"},
        {"TypeSpecimen", "99", "the model of code 0 in its place"},
        {"TypeeVChannel", "9", "\"10 eV/Channel\" (code 2) in its place"},
        {"TypeWindow", "0", "the model of code 2 in its place"},
        {"TypeCrystal", "5", "no absorption in the crystal"},
        {"TrajectoryWhere", "9", "no kept trajectory"},
        {"NbTrajectory", "-1", "no kept trajectory"},
        {"NbStepEnergy", "-3", "1 value of its series"},
        {"NbBSEDepth", "-3", "no distribution: it is switched off"},
        // The stored channel count is the run's to derive, never the user's.
        {"NbChannel", "-5", nullptr},
        {"EFieldZMaxType", "-2", "the model of code 0 in its place"},
        {"TypeRandomGenerator", "6", nullptr},
        {"NbBSEDepth", "7", nullptr},
    };
    TemporaryFolder folder{"korvalis_documented_ranges"};
    const std::string example = ReadText(std::filesystem::path(KORVALIS_SOURCE_DIR) / "examples" / "cu_20keV.kvc");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The leading "\n" anchors the match at the start of a line, so a key that ends another
        // key's name is not found; line + 1 is where the key begins.
        const std::size_t line = example.find("\n" + std::string(c.key) + "=");
        ASSERT_NE(line, std::string::npos);
        // substr(end) keeps this newline, so only the value changes and every later line stays as
        // the example has it.
        const std::size_t end = example.find('\n', line + 1);
        const std::string path = (folder.Path() / "codes.kvc").string();
        // The same file is overwritten on each case, so every case starts again from the unchanged
        // example.
        std::ofstream(path, std::ios::binary)
            << example.substr(0, line + 1) + c.key + "=" + c.value + example.substr(end);
        SOption options = SizedOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, options, 0, SApplicationDataAndOption{});
        ASSERT_FALSE(status.m_error) << status.m_message;
        CWarningSink warnings;
        CheckDocumentedRanges(options, 0, "codes.kvc", warnings);
        if (c.taken == nullptr) {
            // The message after << is evaluated only on failure, and the warnings are not empty
            // then, so front() has an element.
            EXPECT_TRUE(warnings.Empty()) << warnings.Messages().front();
            continue;
        }
        ASSERT_EQ(warnings.Messages().size(), 1u);
        const std::string& text = warnings.Messages()[0];
        // rfind(prefix, 0) == 0 is a starts-with test, as in "codes.kvc: TypeMAC = -1 lies outside
        // the documented ".
        EXPECT_EQ(
            text.rfind("codes.kvc: " + std::string(c.key) + " = " + c.value + " lies outside the documented ", 0),
            0u)
            << text;
        EXPECT_NE(text.find(std::string("; the run takes ") + c.taken), std::string::npos) << text;
    }
}

}  // namespace
