#include "ExampleEdits.h"

#include "options/NumberReadOtherwise.h"
#include "platform/CIniFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct SReadingCase {
    const char* text;
    bool count;
    bool warned;
    double read = 0.0;
    double taken = 0.0;
    std::optional<double> thousands = std::nullopt;
};

// clang-format off
const SReadingCase kReadingCases[] = {
    // What a writer where the decimal mark is a comma writes, and the
    // forms of a whole count: read as written.
    {"12,5", false, false}, {"0,125", false, false}, {"2,5E-7", false, false},
    {"35,25", false, false}, {"-1950,5", false, false}, {"1,234", false, false},
    {"20000", true, false}, {"2e4", true, false}, {"20000.0", true, false}, {"1,5E3", true, false},
    // Not the shape of a thousands separator: a first digit 0, four
    // digits before or after the comma, an exponent, the file's own mark.
    {"0,500", false, false}, {"1234,000", false, false}, {"1,0000", false, false},
    {"1,000E3", false, false}, {"1.000", false, false}, {"20000,0", true, false},
    // A comma that may separate thousands: both readings.
    {"1,000", false, true, 1, 1, 1000},           {"20,000", false, true, 20, 20, 20000},
    {"1,500", false, true, 1.5, 1.5, 1500},       {"-1,000", false, true, -1, -1, -1000},
    {" +100,000 ", false, true, 100, 100, 100000},
    {"20,000", true, true, 20, 20, 20000},        {"1,234", true, true, 1.234, 1, 1234},
    // A count that is no whole number: its whole part runs.
    {"1.5", true, true, 1.5, 1},                  {"1,5", true, true, 1.5, 1},
    {"-2.5", true, true, -2.5, -2},               {"2.5e0", true, true, 2.5, 2},
    // A dot that may separate thousands in a count: both readings, the
    // whole part of the one that has a fraction.
    {"20.000", true, true, 20, 20, 20000},        {"1.000", true, true, 1, 1, 1000},
    {"-1.000", true, true, -1, -1, -1000},        {" +100.000 ", true, true, 100, 100, 100000},
    {"2.500", true, true, 2.5, 2, 2500},
    // No number: the reader refuses it.
    {"abc", true, false}, {"1,000,000", false, false},
};
// clang-format on

}  // namespace

// A number reads as the file reads it; where it may have been meant
// otherwise, the readings are named.
TEST(NumberReadOtherwise, NamesBothReadingsWhereAWriterCannotHaveWrittenTheText)
{
    for (const SReadingCase& c : kReadingCases) {
        SCOPED_TRACE(std::string(c.text) + (c.count ? " (count)" : ""));
        const std::optional<SNumberReadOtherwise> reading = NumberReadOtherwise(c.text, c.count);
        ASSERT_EQ(reading.has_value(), c.warned);
        if (!reading)
            continue;
        EXPECT_EQ(reading->read, c.read);
        EXPECT_EQ(reading->taken, c.taken);
        EXPECT_EQ(reading->thousands, c.thousands);
    }
}

// Every real number that a writer where the decimal mark is a comma writes
// in the general form reads without a warning: it drops trailing zeros.
TEST(NumberReadOtherwise, NoTextOfACommaWriterIsNamed)
{
    for (int thousandths = -999999; thousandths <= 999999; thousandths += 31) {
        for (const double value : {thousandths / 1000.0, thousandths * 1e-9, thousandths * 1e9}) {
            std::string text = CIniFile::FormatFloat(value);
            std::replace(text.begin(), text.end(), '.', ',');
            ASSERT_FALSE(NumberReadOtherwise(text, false).has_value()) << text;
        }
        ASSERT_FALSE(NumberReadOtherwise(CIniFile::FormatFloat(std::abs(thousandths)), true).has_value());
    }
}

namespace {

// A value of a configuration file and the end of its warning ("" for none).
struct SFileCase {
    const char* section;
    const char* key;
    const char* text;
    std::string warning;
};

const SFileCase kFileCases[] = {
    {"OptionSimulation", "NbElectron", "20,000",
     " reads as 20, the comma taken as the decimal mark; where the comma separates thousands it is 20000: "
     "write 20000 for that, or 20 to silence this."},
    {"OptionSimulation", "NbElectron", "1.5",
     " reads as 1.5, and a count takes its whole part, 1: write 1 to silence this, or the whole number meant."},
    {"OptionSimulation", "NbStepEnergy", "1,234",
     " reads as 1.234, the comma taken as the decimal mark, and a count takes its whole part, 1; where the "
     "comma separates thousands it is 1234: write 1234 for that, or 1 to silence this."},
    {"OptionSimulation", "BeamDiameter", "10,000",
     " reads as 10, the comma taken as the decimal mark; where the comma separates thousands it is 10000: "
     "write 10000 for that, or 10 to silence this."},
    {"Region_1", "Density_1", "8,960",
     " reads as 8.96, the comma taken as the decimal mark; where the comma separates thousands it is 8960: "
     "write 8960 for that, or 8.96 to silence this."},
    {"OptionSimulation", "NbElectron", "20.000",
     " reads as 20, the dot taken as the decimal mark; where the dot separates thousands it is 20000: write "
     "20000 for that, or 20 to silence this."},
    {"OptionSimulation", "NbStepPosYInit", "2.500",
     " reads as 2.5, the dot taken as the decimal mark, and a count takes its whole part, 2; where the dot "
     "separates thousands it is 2500: write 2500 for that, or 2 to silence this."},
    {"OptionSimulation", "NbElectron", "2e4", ""},
    {"OptionSimulation", "BeamDiameter", "12,5", ""},
};

}  // namespace

// Read from a configuration file, such a value is read as before and
// warned of once, naming section, key, text, what runs and the other reading;
// a count written whole, or a comma writer's number, is not.
TEST(NumberReadOtherwise, AConfigurationFileReadsAndWarns)
{
    ScratchFolder folder;
    const std::string path = folder.File("comma.kvc");
    for (const SFileCase& c : kFileCases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        WriteText(path, WithValue(c.section, c.key, c.text));
        SOption option = MakeOptions(1);
        CWarningSink warnings;
        const SConfigurationFileStatus status =
            ReadConfigurationFile(path, option, 0, SApplicationDataAndOption{}, &warnings);
        ASSERT_FALSE(status.m_error) << status.m_message;
        const std::string line = std::string("[") + c.section + "] " + c.key + " = " + c.text + c.warning;
        const std::string named = std::string("comma.kvc: ") + line + "\n";
        EXPECT_EQ(JoinedLines(warnings.Messages()), c.warning.empty() ? std::string() : named);
        const std::vector<SReadWarning>& kept = option.m_general[0].m_readWarnings;
        ASSERT_EQ(kept.size(), c.warning.empty() ? 0u : 1u);
        if (!kept.empty()) {
            EXPECT_EQ(kept[0].section + "/" + kept[0].key + ": " + kept[0].text,
                      std::string(c.section) + "/" + c.key + ": " + line);
        }
    }
    // Read as before the warning: 20 electrons, a beam of 10 nm.
    SOption option;
    ASSERT_FALSE(ReadWritten(path, WithValue("OptionSimulation", "NbElectron", "20,000"), option).m_error);
    EXPECT_EQ(option.m_simulation[0].NbElectron, 20);
    ASSERT_FALSE(ReadWritten(path, WithValue("OptionSimulation", "NbElectron", "20.000"), option).m_error);
    EXPECT_EQ(option.m_simulation[0].NbElectron, 20);
    ASSERT_FALSE(ReadWritten(path, WithValue("OptionSimulation", "BeamDiameter", "10,000"), option).m_error);
    EXPECT_EQ(option.m_simulation[0].BeamDiameter, 10.0);
}
