#include "ExampleEdits.h"

#include "options/ConfigurationFile.h"

#include <filesystem>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

// Values of a configuration file that cannot be taken: each is an error
// naming the file, the section and the key, and the configuration is refused
// (left at its defaults) rather than run with a default in its place.

namespace {

struct SRefusedValue {
    const char* section;
    const char* key;
    const char* value;
    bool quotesText;        // the message quotes the text that cannot be read
    const char* says = "";  // what else the message says
};

const SRefusedValue refusedValues[] = {
    {"OptionSimulation", "StartEnergy", "-20", false},
    {"OptionSimulation", "IncidentEnergy", "0", false},
    // What is wrong with a text that is no number of the file, said of it.
    {"OptionSimulation", "NbElectron", "abc", true, "\"abc\" is not a number"},
    {"OptionSimulation", "NbElectron", "0xFFFFFFFF", true,
     "is written in hexadecimal, which only the integer keys of a file take: write it in decimal, 4294967295"},
    {"OptionSimulation", "IncidentEnergy", "NAN", true, "\"NAN\" is not a finite number"},
    {"OptionSimulation", "IncidentEnergy", "INF", true, "\"INF\" is not a finite number"},
    {"OptionSimulation", "IncidentEnergy", "-infinity", true, "\"-infinity\" is not a finite number"},
    {"OptionSimulation", "IncidentEnergy", "1e999", true,
     "is too large in magnitude for a double to hold: this key takes 0.001 or more"},
    {"OptionSpecimen", "hZMaxSpecimen", "-1e-400", true,
     "\"-1e-400\" is too small in magnitude for a double to hold (at least 4.94065645841247E-324 besides 0): use 0"},
    {"OptionSimulation", "StartEnergy", "0x10", true,
     "\"0x10\" is written in hexadecimal, which only the integer keys of a file take: write it in decimal, 16"},
    {"OptionSpecimen", "hZMinSpecimen", "-1,000.5", true,
     "\"-1,000.5\" holds more than one decimal mark, as thousands separators write it, which a number of the file "
     "does not take: write -1000.5"},
    {"OptionSpecimen", "hZMinSpecimen", "-1.000,5", true, "does not take: write -1000.5"},
    {"OptionSpecimen", "hZMinSpecimen", "-1,000,000", true, "does not take: write -1000000"},
    {"OptionSpecimen", "hZMinSpecimen", "-1,000.000.5", true,
     "\"-1,000.000.5\" holds more than one decimal mark, which a number of the file does not take"},
    {"OptionSimulation", "NbElectron", "1.2e3.5", true, "is not a number"},
    {"ResultDistribution", "NbBSEDepth", "2.0", true,
     "is written as a float, and this key takes an integer only, in decimal digits or in hexadecimal after \"0x\": "
     "write 2"},
    {"PhysicsModel", "Idum", "0x123456789", true, "is not a hexadecimal integer of at most 8 digits"},
    {"PhysicsModel", "Idum", "1e-400", true, "is too small in magnitude for a double to hold"},
    // A text's control characters are shown as their escapes.
    {"OptionSimulation", "StartEnergy", "2\x1b[2J0", false, "the text \"2\\x1b[2J0\" is not a number"},
    {"OptionSimulation", "BeamTheta", "190", false},
    {"OptionSimulation", "XRayCompute", "yes", true},
    {"Region_1", "Z_1", "abc", true},
    {"Region_1", "Density_1", "-8.96", false},
    {"Region_1", "NbElement", "1000", false},
    // No region or no element: nothing to walk through; a code its
    // 8-bit field cannot hold; a density, a J or a k below 0.
    {"OptionSpecimen", "NbRegion", "0", false},
    {"Region_1", "NbElement", "0", false},
    {"OptionSpecimen", "TypeSpecimen", "300", false},
    // Past a bound where the other is the largest double: what to give.
    {"Region_1", "MeanDensity", "-2.65", false, "the value -2.65 is below 0: give a density above 0"},
    {"OptionSimulation", "StepEnergy", "-1", false, "the value -1 is not above 0: give a value above 0"},
    {"OptionSimulation", "StartEnergy", "0", false, "the value 0 is below 0.001: give a value of 0.001 or more"},
    {"Region_1", "J_1", "-314", false},
    {"Region_1", "K_1", "-0.8", false},
    {"Region_1", "AtomicDensity_1", "-8.5E22", false},
    {"XRayDetector", "TypeWindow", "128", false},
    {"XRayDetector", "DistanceDetector", "1E305", false},
    {"XRayDetector", "Time", "-1", false, "the value -1 is below 0: give a value of 0 or more"},
    {"OptionAdvanced", "NbFilm", "-1", false},
    {"OptionAdvanced", "FactorK", "-2", false},
    {"PhysicsModel", "TypeTotalCrossSection", "264", false},
    {"PhysicsModel", "Idum", "x1", true},
    // A whole number beyond 32 bits is named as outside the key's range.
    {"ResultDistribution", "NbBSEDepth", "2147483648", false, "the value 2147483648 is outside -2147483648 to "},
    {"OptionResultTrajectory", "NbTrajectory", "-1E12", false, "the value -1000000000000 is outside "},
    {"ResultDistribution", "NbBSEDepth", "2.5", true, "is not a whole number"},
    {"ResultDistribution", "ComputeBSEDepth", "on", true},
    {"OptionResultGeneral", "SaveFile", "abc", true},
    {"OptionResultTrajectory", "TrajectoryWhere", "0x80", false},
    {"ElectricField", "EFieldZMaxType", "258", false},
    {"ElectricField", "EFieldZMax", "-0.5", false},
    // A value whose text may mean another number: its refusal says how the
    // text reads.
    {"Region_1", "Density_1", "-8,960", true,
     "the value -8.96 is below 0: give a density above 0. The text \"-8,960\" reads as -8.96, the comma taken "
     "as the decimal mark; where the comma separates thousands it is -8960."},
    {"OptionSimulation", "NbElectron", "0.5", true,
     "the value 0 is outside 1 to 2147483647. The text \"0.5\" reads as 0.5, and a count takes its whole part, 0."},
};

TEST(OptionLimits, UnreadableOrOutOfLimitValuesAreRefusedNamingTheKey)
{
    ScratchFolder folder;
    const std::string path = folder.File("bad.kvc");
    for (const SRefusedValue& c : refusedValues) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key + "=" + c.value);
        SOption option;
        const SConfigurationFileStatus status = ReadWritten(path, WithValue(c.section, c.key, c.value), option);
        ASSERT_TRUE(status.m_error);
        EXPECT_EQ(status.m_section, c.section);
        EXPECT_EQ(status.m_key, c.key);
        EXPECT_NE(status.m_message.find(path), std::string::npos) << status.m_message;
        EXPECT_NE(status.m_message.find(c.key), std::string::npos) << status.m_message;
        EXPECT_NE(status.m_message.find(c.says), std::string::npos) << status.m_message;
        if (c.quotesText) {
            EXPECT_NE(status.m_message.find(std::string("\"") + c.value + "\""), std::string::npos)
                << status.m_message;
        }
        EXPECT_EQ(option.m_simulation[0].NbElectron, 1000);
        EXPECT_EQ(option.m_general[0].GetFileName(), "");
    }
}

// What a refusal says is true of its key: a rewrite is advised only where
// it is the one sure rewrite; hexadecimal and floats are told unread only
// by the keys that do not read them, which Idum=0x10 and NbElectron=1e5 do.
TEST(OptionLimits, ARefusalSaysWhatItsKeyTakes)
{
    ScratchFolder folder;
    const std::string path = folder.File("told.kvc");
    const std::string twoMarks = " holds more than one decimal mark, which a number of the file does not take";
    const std::string integer =
        " is written as a float, and this key takes an integer only, in decimal digits or in "
        "hexadecimal after \"0x\": write ";
    const struct {
        const char* section;
        const char* key;
        const char* value;
        std::string problem;  // the end of the message
    } cases[] = {
        {"OptionSimulation", "StartEnergy", "1..5", twoMarks},
        {"OptionSimulation", "StartEnergy", "1,2,3", twoMarks},
        {"OptionSimulation", "StartEnergy", "0,000.5", twoMarks},
        {"OptionSpecimen", "hZMinSpecimen", "-12.345.678",
         " holds more than one decimal mark, as thousands separators write it, which a number of the file does not "
         "take: write -12345678"},
        {"PhysicsModel", "Idum", "-0x10",
         " is hexadecimal with a sign, which an integer of the file is not: its hexadecimal, \"0x\" and at most 8 "
         "digits, stands for the 32 bits of the integer; write -16"},
        {"PhysicsModel", "Idum", "+0xFFFFFFFF",
         " is hexadecimal with a sign, which an integer of the file is not: its hexadecimal, \"0x\" and at most 8 "
         "digits, stands for the 32 bits of the integer"},
        {"PhysicsModel", "Idum", "1e5", integer + "100000"},
        {"ResultDistribution", "NbBSEDepth", "20,000", integer + "20, or 20000 where the comma separates thousands"},
        {"ResultDistribution", "NbBSEDepth", "20.000", integer + "20, or 20000 where the dot separates thousands"},
        // No whole number as read, but one where the mark separates thousands.
        {"ResultDistribution", "NbBSEDepth", "2.500",
         " is not a whole number: it reads as 2.5, the dot taken as the decimal mark; where the dot separates "
         "thousands it is 2500: write 2500 for that"},
        {"PhysicsModel", "Idum", "-999.999",
         " is not a whole number: it reads as -999.999, the dot taken as the decimal mark; where the dot separates "
         "thousands it is -999999: write -999999 for that"},
        {"Region_1", "NbElement", "1,500",
         " is not a whole number: it reads as 1.5, the comma taken as the decimal mark; where the comma separates "
         "thousands it is 1500: write 1500 for that"},
        {"ResultDistribution", "NbBSEDepth", "2.5", " is not a whole number"},
        {"ResultDistribution", "NbBSEDepth", "0.500", " is not a whole number"},
        {"OptionSimulation", "NbElectron", "0x10",
         " is written in hexadecimal, which only the integer keys of a file take: write it in decimal, 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        SOption option;
        const SConfigurationFileStatus status = ReadWritten(path, WithValue(c.section, c.key, c.value), option);
        ASSERT_TRUE(status.m_error);
        const std::string told = std::string(c.key) + ": the text \"" + c.value + "\"" + c.problem;
        ASSERT_GE(status.m_message.size(), told.size());
        EXPECT_EQ(status.m_message.substr(status.m_message.size() - told.size()), told);
    }
    SOption option;
    ASSERT_FALSE(ReadWritten(path, WithValue("PhysicsModel", "Idum", "0x10"), option).m_error);
    EXPECT_EQ(option.m_physicsModel[0].Idum, 16);
    ASSERT_FALSE(ReadWritten(path, WithValue("OptionSimulation", "NbElectron", "1e5"), option).m_error);
    EXPECT_EQ(option.m_simulation[0].NbElectron, 100000);
}

// A text beyond what a double holds is told with what its key takes, in
// texts that the key reads: its range, or 0 where the key takes it.
TEST(OptionLimits, WhatATextBeyondADoubleIsToldToWriteReads)
{
    ScratchFolder folder;
    const std::string path = folder.File("beyond.kvc");
    const std::pair<const char*, const char*> keys[] = {
        {"OptionSimulation", "IncidentEnergy"}, {"OptionAdvanced", "FactorB"},
        {"OptionSimulation", "NbElectron"},     {"PhysicsModel", "Idum"},
        {"OptionSimulation", "StepPosXInit"},
    };
    for (const auto& [section, key] : keys)
        for (const char* text : {"1e999", "-1e999", "1e-400"}) {
            SCOPED_TRACE(std::string(key) + "=" + text);
            SOption option;
            const std::string message = ReadWritten(path, WithValue(section, key, text), option).m_message;
            const std::string takes = ": this key takes ";
            const std::size_t range = message.find(takes);
            const std::string advice = range == std::string::npos ? "" : message.substr(range + takes.size());
            const std::size_t to = advice.find(" to ");
            std::vector<std::string> advised;
            const std::string zero = ": use 0";
            if (message.ends_with(zero))
                advised = {"0"};
            else if (to != std::string::npos)
                advised = {advice.substr(0, to), advice.substr(to + 4)};
            else if (advice.ends_with(" or more") || advice.ends_with(" or less"))
                advised = {advice.substr(0, advice.size() - 8)};
            // A key without bounds names no number to write.
            else if (advice == "any finite value")
                continue;
            ASSERT_FALSE(advised.empty()) << message;
            for (const std::string& written : advised)
                EXPECT_FALSE(ReadWritten(path, WithValue(section, key, written), option).m_error) << written;
        }
}

TEST(OptionLimits, LimitValuesAndEmptyValuesAreTaken)
{
    ScratchFolder folder;
    const std::string path = folder.File("edge.kvc");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        // clang-format off
        {"OptionSimulation", "StartEnergy", "0.001"}, {"OptionSimulation", "BeamTheta", "180"},
        {"OptionSimulation", "BeamPhi", "360"},       {"OptionSimulation", "NbElectron", ""},
        {"Region_1", "Z_1", "1"},                     {"ResultDistribution", "NbBSEDepth", "0"},
        {"OptionResultTrajectory", "Percentage", "100"},
        // Values the run handles although they lie outside the documented
        // ranges: no distribution, no kept trajectory, a code mapped to a
        // model, a point beam, no current.
        {"ResultDistribution", "NbBSEDepth", "-3"},   {"OptionResultTrajectory", "Percentage", "500"},
        {"OptionResultTrajectory", "NbTrajectory", "0"}, {"XRayDetector", "TypeWindow", "9"},
        {"PhysicsModel", "TypeRandomGenerator", "7"}, {"PhysicsModel", "TypeMAC", "-1"},
        {"OptionSimulation", "BeamDiameter", "0"},    {"OptionSimulation", "BeamCurrent", "0"},
        {"OptionSimulation", "StepPosYInit", "-2"},   {"OptionSimulation", "NbStepEnergy", "0"},
        // Specimen values no run uses: any number.
        {"Region_1", "TotalWeightFraction", "-1"},    {"Region_1", "TotalDensity", "-8.96"},
        {"Region_1", "FermiEnergy_1", "-7"},          {"Region_1", "PlasmonEenrgy_1", "-19.3"},
        {"OptionSpecimen", "TypeSpecimen", "-128"},   {"OptionSpecimen", "NbRegion", "1000"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key + "=" + c.value);
        SOption option;
        const SConfigurationFileStatus status = ReadWritten(path, WithValue(c.section, c.key, c.value), option);
        EXPECT_FALSE(status.m_error) << status.m_message;
    }
}

TEST(OptionLimits, AFileWithNoConfigurationSectionIsNotAConfigurationFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("other.kvc");
    const std::string contents[] = {
        "",
        std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\x00[\x00\xff\xfe=\x01\n\x9c", 17),
        "[Desktop Entry]\nName=Viewer\nExec=viewer %f\n",
        "NbElectron=5\nIncidentEnergy=5\n",
    };
    for (const std::string& content : contents) {
        SOption option;
        const SConfigurationFileStatus status = ReadWritten(path, content, option);
        ASSERT_TRUE(status.m_error) << content;
        EXPECT_NE(status.m_message.find(path + " is not a configuration file"), std::string::npos)
            << status.m_message;
    }
}

// A configuration saved as UTF-16, as an editor's "Unicode" saves it, is
// told as such, with what to save it as; bytes that merely hold some zeros
// stay some other file.
TEST(OptionLimits, AConfigurationSavedAsUtf16IsToldSo)
{
    ScratchFolder folder;
    const std::string path = folder.File("unicode.kvc");
    const std::string text = "[OptionSimulation]\r\nNbElectron=50\r\n";
    const auto utf16 = [&text](bool littleEndian) {
        std::string bytes;
        for (char c : text)
            bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        return bytes;
    };
    const std::pair<std::string, const char*> cases[] = {
        {"\xff\xfe" + utf16(true), "it begins with the byte-order mark of UTF-16"},
        {"\xfe\xff" + utf16(false), "it begins with the byte-order mark of UTF-16"},
        {utf16(true), "every other byte of it is 0"},
        {utf16(false), "every other byte of it is 0"},
    };
    for (const auto& [bytes, why] : cases) {
        SOption option;
        const SConfigurationFileStatus status = ReadWritten(path, bytes, option);
        ASSERT_TRUE(status.m_error);
        EXPECT_EQ(status.m_message, path + " is saved as UTF-16 (" + why
                                        + "), which a configuration file is not: save it as UTF-8 or ANSI.");
    }
    SOption option;
    const std::string zeros("[Other]\0\0x=1\n", 13);
    EXPECT_NE(ReadWritten(path, zeros, option).m_message.find(path + " is not a configuration file"),
              std::string::npos);
}

}  // namespace
