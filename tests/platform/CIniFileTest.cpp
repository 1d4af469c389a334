#include "platform/CIniFile.h"
#include "platform/PhysicalMemory.h"
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("korvalis_ini_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "test.kvc").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void WriteText(const std::string& text)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << text;
    }
    std::string ReadText() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
    std::string m_path;
};

TEST(IniFileFormat, FloatGeneralForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {20.0, "20"},
        {-2e10, "-20000000000"},
        {1e-7, "1E-7"},
        {1.5e-7, "1.5E-7"},
        {0.15, "0.15"},
        {1e-5, "0.00001"},
        {9.9e-6, "9.9E-6"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.6108652381980153 * 180.0 / 3.141592653589793, "35"},
        {5.38050125e22, "5.38050125E22"},
        {-1234.5, "-1234.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIniFile::FormatFloat(c.value), c.text) << c.value;
}

// The digits of a number as written (without leading and trailing zeros)
// and the exponent of its first digit.
std::pair<std::string, int> DigitsAndExponent(std::string text)
{
    if (!text.empty() && text.front() == '-')
        text.erase(0, 1);
    int exponent = 0;
    if (const size_t e = text.find_first_of("Ee"); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    const size_t mark = std::min(text.find('.'), text.size());
    std::string digits = text.substr(0, mark) + (mark < text.size() ? text.substr(mark + 1) : "");
    const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
    exponent += static_cast<int>(mark) - 1 - static_cast<int>(lead);
    digits.erase(0, lead);
    digits.erase(std::min(digits.find_last_not_of('0') + 1, digits.size()));
    return {digits, digits.empty() ? 0 : exponent};
}

// The general form holds the number rounded to 15 significant digits, as
// the C library rounds it, whatever the double: short decimals, doubles of
// any bits, subnormal ones and the ends of the range.
TEST(IniFileFormat, FloatGeneralFormRoundsToFifteenDigits)
{
    std::vector<double> values = {std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  4.0000000000000003e-05,
                                  9.999999999999999e22,
                                  0.1,
                                  1e23,
                                  5e-324,
                                  2.2250738585072009e-308,
                                  1.7976931348623157e308};
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 100000; ++i) {
        double bits = 0.0;
        const std::uint64_t word = random();
        std::memcpy(&bits, &word, sizeof bits);
        if (std::isfinite(bits) && bits != 0.0)
            values.push_back(bits);
        // A decimal of 1 to 17 digits at any exponent, read as the reader does.
        const std::string digits = std::to_string(random() % 100000000000000000u + 1);
        const std::string text = digits.substr(0, 1 + random() % digits.size()) + "e"
                                 + std::to_string(static_cast<int>(random() % 600) - 300);
        double decimal = 0.0;
        if (CIniFile::ParseFloat(text, decimal) && decimal != 0.0)
            values.push_back(decimal);
    }
    for (const double value : values) {
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.14e", value);
        ASSERT_EQ(DigitsAndExponent(CIniFile::FormatFloat(value)), DigitsAndExponent(reference)) << reference;
    }
}

// The fewest digits from 15 to 17 of value, then of its neighbours one unit
// in the last place at a time (up to 8 on each side), that read back; 17 of
// value where none does: every text formed and tried in that order.
std::string ReadingBackTriedInTurn(double value, const std::function<bool(double)>& readsBack)
{
    double above = value;
    double below = value;
    for (int k = 0; k <= 8; ++k) {
        for (const double candidate : {above, below}) {
            for (int digits = 15; digits <= 17; ++digits) {
                char format[8];
                std::snprintf(format, sizeof format, "%%.%de", digits - 1);
                char text[64];
                std::snprintf(text, sizeof text, format, candidate);
                double parsed = 0.0;
                if (CIniFile::ParseFloat(text, parsed) && readsBack(parsed))
                    return text;
            }
            if (k == 0)
                break;
        }
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", value);
    return text;
}

// The text that reads back is the first of its turn, however the reader
// converts it: as it is, from keV to eV, rounded to five decimals of mm, or
// never.
TEST(IniFileFormat, FloatReadingBackTakesTheFirstTextThatReadsBack)
{
    const auto rounded = [](double x) { return std::round(x * 1e5) / 1e5; };
    const struct {
        const char* reader;
        std::function<double(double)> toFile;
        std::function<double(double)> fromFile;
    } readers[] = {
        {"as it is", [](double x) { return x; }, [](double x) { return x; }},
        {"keV", [](double eV) { return eV / 1000.0; }, [](double keV) { return keV * 1000.0; }},
        {"mm", [&](double nm) { return rounded(nm * 1e-6); }, [&](double mm) { return rounded(mm) * 1e6; }},
        {"never", [](double x) { return x; }, [](double) { return std::nan(""); }},
    };
    // Just below the middle of two texts in 15 digits: the neighbour above
    // is the first whose text in 15 digits is the upper one.
    const double belowMiddle = std::nextafter(1.000000000000005, 0.0);
    const auto upperText = [](double parsed) { return parsed == 1.00000000000001; };
    EXPECT_EQ(CIniFile::FormatFloatReadingBack(belowMiddle, upperText), "1.00000000000001");
    EXPECT_EQ(ReadingBackTriedInTurn(belowMiddle, upperText), "1.00000000000001e+00");

    std::mt19937_64 random(16122026);
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    for (const auto& reader : readers) {
        for (int i = 0; i < 3000; ++i) {
            const double value = (i % 3 == 0 ? std::round(std::pow(10.0, exponent(random)) * 1000.0) / 1000.0
                                             : std::pow(10.0, exponent(random)))
                                 * (i % 2 == 0 ? 1.0 : -1.0);
            const auto readsBack = [&](double parsed) { return reader.fromFile(parsed) == value; };
            const std::string written = CIniFile::FormatFloatReadingBack(reader.toFile(value), readsBack);
            ASSERT_EQ(DigitsAndExponent(written),
                      DigitsAndExponent(ReadingBackTriedInTurn(reader.toFile(value), readsBack)))
                << reader.reader << " " << value;
        }
    }
}

TEST(IniFileFormat, FloatParsingAcceptsBothDecimalMarks)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        // clang-format off
        {"1.5", true, 1.5},     {"1,5", true, 1.5},      {" 2e3 ", true, 2000.0},
        {"-1E-7", true, -1e-7}, {"+3", true, 3.0},       {".5", true, 0.5},
        {"5.", true, 5.0},      {"4,0E2", true, 400.0},  {"abc", false, 0},
        {"", false, 0},         {"1.2.3", false, 0},     {"1,000.5", false, 0},
        {"inf", false, 0},      {"nan", false, 0},       {"1e", false, 0},
        {"1e400", false, 0},    {"12 kg", false, 0},     {"-", false, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        double v = -99.0;
        EXPECT_EQ(CIniFile::ParseFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // Every written float reads back exactly at 15 significant digits.
    for (double x : {1e-7, 0.15, 1455.0412, 6.02205e23, -2e10, 4e7}) {
        double back = 0.0;
        ASSERT_TRUE(CIniFile::ParseFloat(CIniFile::FormatFloat(x), back));
        EXPECT_DOUBLE_EQ(back, x);
    }
}

TEST(IniFileFormat, IntegerParsing)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        // clang-format off
        {"10", true, 10},          {"-5", true, -5},          {"+7", true, 7},
        {" 42 ", true, 42},        {"0x10", true, 16},        {"0XfF", true, 255},
        {"0xFFFFFFFF", true, -1},  {"0x", false, 0},          {"0x1FFFFFFFF", false, 0},
        {"12a", false, 0},         {"2147483648", false, 0},  {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},            {"1.5", false, 0},         {"yes", false, 0},
        {"++1", false, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        int v = -99;
        EXPECT_EQ(CIniFile::ParseInteger(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(IniFileTest, MissingFileReadsFallbacksAndCreatesNothing)
{
    {
        CIniFile ini(m_path);
        EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7);
        EXPECT_TRUE(ini.ReadBool("S", "K", true));
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", 2.5), 2.5);
        EXPECT_EQ(ini.ReadString("S", "K", "x"), "x");
        EXPECT_FALSE(ini.SectionExists("S"));
        EXPECT_FALSE(ini.ValueExists("S", "K"));
        ini.UpdateFile();
    }
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(IniFileTest, NamesMatchRegardlessOfCaseAndBlanks)
{
    WriteText("[optionsimulation]\n  NBELECTRON  =  250  \nLabel = Fe Ni \n[Other]\nnbelectron=9\n");
    CIniFile ini(m_path);
    EXPECT_EQ(ini.ReadInteger("OptionSimulation", "NbElectron", 0), 250);
    EXPECT_EQ(ini.ReadString(" OPTIONSIMULATION ", "label", ""), "Fe Ni");
    EXPECT_TRUE(ini.SectionExists("OptionSimulation"));
    EXPECT_TRUE(ini.ValueExists("optionSimulation", "nbElectron"));
    EXPECT_FALSE(ini.ValueExists("OptionSimulation", "NbElectrons"));
}

TEST_F(IniFileTest, ReadsFallBackOnTextThatDoesNotConvert)
{
    WriteText("[S]\nInt=12x\nHex=0x10\nBool=2\nBoolText=yes\nComma=2,5\nEmpty=\n");
    CIniFile ini(m_path);
    EXPECT_EQ(ini.ReadInteger("S", "Int", 3), 3);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 3), 16);
    EXPECT_TRUE(ini.ReadBool("S", "Bool", false));
    EXPECT_FALSE(ini.ReadBool("S", "BoolText", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 0.0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Empty", 4.0), 4.0);
    EXPECT_EQ(ini.ReadString("S", "Empty", "fallback"), "");
}

TEST_F(IniFileTest, WritesKeepEverythingElseAndAppendInPlace)
{
    const std::string before = "; Korvalis configuration\n"
                               "[First]\n"
                               "A=1\n"
                               "; comment inside\n"
                               "  b = old  \n"
                               "\n"
                               "[Second]\n"
                               "X=foreign\n";
    WriteText(before);
    {
        CIniFile ini(m_path);
        ini.WriteInteger("FIRST", "B", 5);   // replaced where it stands
        ini.WriteFloat("first", "C", 1e-7);  // new key at the end of its section
        ini.WriteBool("Third", "On", true);  // new section at the end of the file
        ini.WriteString("Second", "Label", "two\nlines");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadText(), "; Korvalis configuration\n"
                          "[First]\n"
                          "A=1\n"
                          "; comment inside\n"
                          "b=5\n"
                          "C=1E-7\n"
                          "\n"
                          "[Second]\n"
                          "X=foreign\n"
                          "Label=two lines\n"
                          "\n"
                          "[Third]\n"
                          "On=1\n");
}

TEST_F(IniFileTest, KeepsWindowsLineEnds)
{
    WriteText("[S]\r\nA=1\r\n");
    {
        CIniFile ini(m_path);
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        ini.WriteInteger("S", "B", 2);
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadText(), "[S]\r\nA=1\r\nB=2\r\n");
}

// A byte order mark, a section given again (whose keys are never read),
// mixed line ends and a last line without one: writes change the first
// section of a name only (the line of the key written in the section given
// again goes, its comment stays), removed sections leave their neighbours'
// lines as they were, and every line is saved with the first line's end.
TEST_F(IniFileTest, WritesGoToTheFirstSectionOfANameAndKeepTheRest)
{
    WriteText("\xEF\xBB\xBF[A]\r\nk = 1\r\n\r\n[b]\nx=2\n[a]\nk=9\n; note\n\n\n[C]\ny=3");
    {
        CIniFile ini(m_path);
        EXPECT_EQ(ini.ReadString("a", "K", "") + ini.ReadString("B", "x", "") + ini.ReadString("c", "y", ""), "123");
        ini.WriteInteger("a", "K", 5);
        ini.WriteInteger("a", "new", 6);
        ini.RemoveSection("C");
        ini.WriteInteger("D", "z", 7);
        ini.RemoveSection("b");
        ini.WriteInteger("B", "x", 8);
        EXPECT_EQ(ini.ReadString("a", "k", "") + ini.ReadString("b", "x", ""), "58");
        EXPECT_FALSE(ini.ValueExists("c", "y"));
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadText(), "\xEF\xBB\xBF[A]\r\nk=5\r\nnew=6\r\n\r\n"
                          "[a]\r\n; note\r\n\r\n\r\n"
                          "[D]\r\nz=7\r\n\r\n"
                          "[B]\r\nx=8\r\n");
}

// Keys removed by name go from the first section of that name, a key given
// twice each time, keys written in memory too; every other line stays, and
// a removed key written again stands where its first line stood.
TEST_F(IniFileTest, RemovedKeysLeaveTheRestOfTheSection)
{
    WriteText("[R]\nA_1=1\n; note\nA_2=2\nB=3\na_2=4\nA_3=5\n\n[r]\nA_2=6\n");
    {
        CIniFile ini(m_path);
        ini.WriteInteger("R", "A_4", 7);
        ini.WriteInteger("R", "A_5", 8);
        const auto past = [](std::string_view key) {
            return key.size() == 3 && (key[0] | 0x20) == 'a' && key[2] > '1';
        };
        ini.RemoveKeys("r", past);
        EXPECT_FALSE(ini.ValueExists("R", "A_2"));
        EXPECT_FALSE(ini.ValueExists("R", "A_4"));
        EXPECT_EQ(ini.ReadInteger("R", "A_1", 0) + ini.ReadInteger("R", "B", 0), 4);
        ini.WriteInteger("R", "A_3", 9);
        ini.WriteInteger("R", "A_5", 10);
        ini.RemoveKeys("Absent", past);
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadText(), "[R]\nA_1=1\n; note\nB=3\nA_3=9\nA_5=10\n\n[r]\nA_2=6\n");
}

// A key given again in its section, a section given again with a key of the
// first, another that the first does not give, and a key given again in
// yet another section of the name, in any letter case.
const char* const kKeysGivenAgain = "[Sim]\n"
                                    "TOA = 40\n"
                                    "E=15\n"
                                    "toa=52.5\n"
                                    "\n"
                                    "[Other]\n"
                                    "x=1\n"
                                    "[sim]\n"
                                    "E=25\n"
                                    "New=4\n"
                                    "[SIM]\n"
                                    "new=5\n"
                                    "TOA=40\n";

// Each key with every line that gives it, the line read first, and where
// its sections begin; none where the file gives no key again.
TEST_F(IniFileTest, KeysGivenAgainAreListedWithTheLineRead)
{
    WriteText(kKeysGivenAgain);
    const CIniFile ini(m_path);
    using L = CIniFile::SKeyLine;
    const auto same = [](const L& a, const L& b) {
        return a.line == b.line && a.value == b.value && a.sectionLine == b.sectionLine;
    };
    // clang-format off
    const struct {
        const char* key;
        bool firstRead;
        std::vector<L> lines;
    } expected[] = {
        {"TOA", true, {{2, "40", 0}, {4, "52.5", 0}, {13, "40", 11}}},
        {"E", true, {{3, "15", 0}, {9, "25", 8}}},
        {"New", false, {{10, "4", 8}, {12, "5", 11}}},
    };
    // clang-format on
    const std::vector<CIniFile::SKeyGivenAgain> keys = ini.KeysGivenAgain();
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(keys[k].section, "Sim");
        EXPECT_EQ(keys[k].sectionLine, 1u);
        EXPECT_EQ(keys[k].key, expected[k].key);
        EXPECT_EQ(keys[k].firstRead, expected[k].firstRead) << expected[k].key;
        ASSERT_EQ(keys[k].lines.size(), expected[k].lines.size()) << expected[k].key;
        for (std::size_t l = 0; l < keys[k].lines.size(); ++l)
            EXPECT_TRUE(same(keys[k].lines[l], expected[k].lines[l])) << expected[k].key << " " << l;
    }
    EXPECT_EQ(ini.ReadString("sim", "toa", "") + ini.ReadString("SIM", "E", ""), "4015");
    EXPECT_FALSE(ini.ValueExists("Sim", "New"));

    std::string many = "[S]\n";
    for (std::size_t i = 0; i <= CIniFile::kMostKeyLinesAgain + 5; ++i)
        many += "k=" + std::to_string(i) + "\n";
    WriteText(many);
    const CIniFile manyAgain(m_path);
    ASSERT_EQ(manyAgain.KeysGivenAgain().size(), 1u);
    EXPECT_EQ(manyAgain.KeysGivenAgain()[0].lines.size(), CIniFile::kMostKeyLinesAgain + 1);
    EXPECT_EQ(manyAgain.KeyLinesAgainLeftOut(), 5u);
    WriteText("[S]\nk=1\n[T]\nk=2\n");
    EXPECT_TRUE(CIniFile(m_path).KeysGivenAgain().empty());
}

// A save writes each key written once, where the reader reads it: the
// other lines of the key go, and with them a section given again that
// holds nothing else; a key not written keeps its lines.
TEST_F(IniFileTest, ASaveWritesEachKeyWrittenOnce)
{
    WriteText(kKeysGivenAgain);
    {
        CIniFile ini(m_path);
        ini.WriteString("SIM", "toa", "45");
        ini.WriteInteger("sim", "new", 6);
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadText(), "[Sim]\n"
                          "TOA=45\n"
                          "E=15\n"
                          "new=6\n"
                          "\n"
                          "[Other]\n"
                          "x=1\n"
                          "[sim]\n"
                          "E=25\n");
}

TEST_F(IniFileTest, EraseSectionRemovesEveryCopyAndSavesAtOnce)
{
    WriteText("[XRayDetector]\nForeign=1\n[Keep]\nK=2\n[xraydetector]\nMore=3\n");
    CIniFile ini(m_path);
    ini.EraseSection("XRayDetector");
    EXPECT_EQ(ReadText(), "[Keep]\nK=2\n");
    EXPECT_FALSE(ini.SectionExists("XRayDetector"));
    ini.EraseSection("Absent");
    EXPECT_EQ(ReadText(), "[Keep]\nK=2\n");
}

TEST_F(IniFileTest, DestructorSavesPendingWrites)
{
    {
        CIniFile ini(m_path);
        ini.WriteInteger("S", "A", 3);
    }
    EXPECT_EQ(ReadText(), "[S]\nA=3\n");
}

TEST_F(IniFileTest, UnwritableFolderRaisesTheFileLayerError)
{
    const std::string path = (m_dir / "missing" / "x.kvc").string();
    CIniFile ini(path);
    ini.WriteInteger("S", "A", 1);
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const CIniFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": No such file or directory");
    }
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "[S]\nA=1\n";
    WriteText(old);
    // A file-size limit below the new content makes the write fail half way,
    // also for a privileged user.
    bool raised = false;
    {
        CIniFile ini(m_path);
        ini.WriteString("S", "Long", std::string(4000, 'x'));
        const CFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsSet());
        try {
            ini.UpdateFile();
        } catch (const CIniFileError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadText(), old);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// A file larger than any configuration can be is refused before it is
// read, however it starts, with a message naming it and the bound; one at
// the bound is read. The large files are sparse: they take no disk.
TEST_F(IniFileTest, AFileLargerThanAnyConfigurationIsRefusedUnread)
{
    // clang-format off
    const struct { std::uintmax_t size; bool refused; } cases[] = {
        {CIniFile::kMaxFileBytes, false},
        {CIniFile::kMaxFileBytes + 1, true},
        {std::uintmax_t{1} << 30, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        WriteText("[OptionSimulation]\r\nNbElectron=1000\r\n");
        fs::resize_file(m_path, c.size);
        if (!c.refused) {
            EXPECT_EQ(CIniFile(m_path).ReadString("OptionSimulation", "NbElectron", ""), "1000");
            continue;
        }
        try {
            CIniFile ini(m_path);
            ADD_FAILURE() << c.size << " bytes read";
        } catch (const CIniFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(m_path), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(CIniFile::kMaxFileBytes)), std::string::npos) << message;
        }
    }
}

// The peak of this process's resident memory since the last reset (Linux:
// "5" into clear_refs brings the peak down to what is resident now).
bool ResetPeakResident()
{
    std::ofstream reset("/proc/self/clear_refs");
    return static_cast<bool>(reset << "5" << std::flush);
}

std::uint64_t PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return ProcKilobytesLine(text, "VmHWM");
}

// head, then line(0), line(1), ... as long as the file stays within the
// bound.
void FillUpToTheBound(const std::string& path, const std::string& head,
                      const std::function<std::string(std::size_t)>& line)
{
    std::ofstream out(path, std::ios::binary);
    std::string chunk = head;
    std::uintmax_t size = head.size();
    for (std::size_t n = 0;; ++n) {
        const std::string next = line(n);
        if (size + next.size() > CIniFile::kMaxFileBytes)
            break;
        size += next.size();
        chunk += next;
        if (chunk.size() >= (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

// Files just under the size bound that took 25 to 97 times their size when
// every line was kept apart: blank lines, comments, one key given again and
// again, a section a key, a key a line; and one whose header line, the
// file's size long, left its name in memory twice besides the text. Each is
// read, or refused naming the bound on sections or keys; at the reader's
// peak it has its text resident and little more, the most sections or keys
// a file may hold within less than twice the size bound.
TEST_F(IniFileTest, AnyFileWithinTheBoundsIsReadInAFewTimesItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps what is freed for a while";
#elif defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's shadow of every byte written is resident as well";
#endif
    const std::size_t sections = CIniFile::kMaxSections;
    const std::size_t keys = CIniFile::kMaxKeys;
    const auto n = [](std::size_t i) { return std::to_string(i); };
    // clang-format off
    const struct {
        const char* what;
        std::string head;
        std::function<std::string(std::size_t)> line;
        const char* refused;  // the bound named, nullptr when read
        double most;          // the peak growth of the resident memory, in size bounds
    } cases[] = {
        {"blank lines and comments", "[S]\n", [](std::size_t i) { return i % 8 == 7 ? " ; k=1\n" : "\n"; }, nullptr,
         1.1},
        {"one key again", "[S]\n", [](std::size_t) { return "k=1\n"; }, nullptr, 1.1},
        {"a section a key", "", [&](std::size_t i) { return "[s" + n(i) + "]\nk=1\n"; }, "sections", 1.5},
        {"the most sections", "", [&](std::size_t i) { return i < sections ? "[s" + n(i) + "]\nk=1\n" : "k=1\n"; },
         nullptr, 1.5},
        {"a key a line", "[S]\n", [&](std::size_t i) { return "k" + n(i) + "=1\n"; }, "keys", 2.0},
        {"the most keys", "[S]\n", [&](std::size_t i) { return "k" + n(std::min(i, keys - 1)) + "=1\n"; }, nullptr,
         2.0},
        {"one header line without its ]", "[", [](std::size_t) { return std::string(4096, 'N'); }, nullptr, 1.1},
    };
    // clang-format on
    for (const auto& c : cases) {
        FillUpToTheBound(m_path, c.head, c.line);
        const bool measured = ResetPeakResident();
        const std::uint64_t before = PeakResidentBytes();
        try {
            const CIniFile ini(m_path);
            EXPECT_EQ(c.refused, nullptr) << c.what << " read";
            EXPECT_EQ(ini.ReadString("S", "k", "absent"), c.line(0) == "k=1\n" ? "1" : "absent") << c.what;
        } catch (const CIniFileError& e) {
            const std::string message = e.what();
            ASSERT_NE(c.refused, nullptr) << c.what << ": " << message;
            EXPECT_NE(message.find(m_path), std::string::npos) << message;
            const std::size_t bound = std::string(c.refused) == "keys" ? keys : sections;
            EXPECT_NE(message.find(std::string(c.refused) + " than any configuration file (at most " + n(bound)),
                      std::string::npos)
                << message;
        }
        if (measured) {
            EXPECT_LT(static_cast<double>(PeakResidentBytes() - before),
                      c.most * static_cast<double>(CIniFile::kMaxFileBytes))
                << c.what;
        }
    }
}

// The processor time this thread takes for each of two runs, the least of
// five turns, the runs taking turns: a busy machine slows a run down, never
// speeds it up, and slows both alike.
std::array<double, 2> LeastSeconds(const std::array<std::function<void()>, 2>& runs)
{
    std::array<double, 2> least = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int turn = 0; turn < 5; ++turn) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            timespec begin = {};
            timespec end = {};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &begin);
            runs[r]();
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            const double seconds =
                static_cast<double>(end.tv_sec - begin.tv_sec) + 1e-9 * (end.tv_nsec - begin.tv_nsec);
            least[r] = std::min(least[r], seconds);
        }
    }
    return least;
}

// Names of 16 bytes whose hash under libstdc++'s std::hash<std::string>
// (MurmurHash64A, A. Appleby, with the seed 0xc70f6907) is target(i), built
// without search: the first 8 bytes are chosen and the last 8 computed by
// running the hash's steps backwards from the target, skipping those that a
// section header cannot hold as they are (line ends, ']', capitals, a blank
// at the end).
std::vector<std::string> NamesOfStdHashes(std::size_t count, const std::function<std::uint64_t(std::size_t)>& target)
{
    constexpr std::uint64_t mul = 0xc6a4a7935bd1e995ull;
    std::uint64_t inverse = mul;  // mul * inverse = 1 modulo 2^64, by Newton's steps
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - mul * inverse;
    const auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
    const auto shuffle = [&](std::uint64_t w) { return shiftMix(w * mul) * mul; };
    const auto unshuffle = [&](std::uint64_t d) { return shiftMix(d * inverse) * inverse; };
    const auto unfit = [](unsigned char c) {
        return c == '\n' || c == '\r' || c == ']' || (c >= 'A' && c <= 'Z') || c == ' ' || c == '\t';
    };
    std::vector<std::string> names;
    for (std::uint64_t n = 0; names.size() < count; ++n) {
        char head[9];
        std::snprintf(head, sizeof head, "s%07llu", static_cast<unsigned long long>(n));
        std::uint64_t first = 0;
        std::memcpy(&first, head, 8);
        const std::uint64_t afterFirst = ((0xc70f6907ull ^ (16 * mul)) ^ shuffle(first)) * mul;
        const std::uint64_t second = unshuffle((target(names.size()) * inverse) ^ afterFirst);
        std::string name(head, 8);
        name.append(reinterpret_cast<const char*>(&second), 8);
        if (std::none_of(name.begin() + 8, name.end(), unfit))
            names.push_back(std::move(name));
    }
    return names;
}

// Key names of 9 bytes that the key index's former hash (FNV-1a, the
// section mixed in, MurmurHash3's finaliser; in the first section) sent
// to the first 64 slots of the 65,536 that 20,000 keys take, when crowd;
// when not, the names tried one after the other.
std::vector<std::string> KeysOfTheFormerHash(std::size_t count, bool crowd)
{
    const auto former = [](std::string_view name) {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h ^= 0x9E3779B97F4A7C15ull;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    };
    std::vector<std::string> names;
    for (std::uint32_t n = 0; names.size() < count; ++n) {
        char name[10];
        std::snprintf(name, sizeof name, "k%08x", n);
        if (!crowd || (former(name) & 0xFFFF) < 64)
            names.emplace_back(name);
    }
    return names;
}

// Names a file chose so that the former fixed hashes gave them all one
// place: 20,000 sections of one standard string hash, 20,000 keys of one
// corner of the key index. Reading the file and looking every name up
// took a time growing with the square of their number (a minute for
// 100,000 sections); it takes about what a file of the same size with
// names no one chose takes.
TEST_F(IniFileTest, NamesChosenToCollideReadAsFastAsAnyOthers)
{
    constexpr std::size_t count = 20'000;
    const std::vector<std::string> sections = NamesOfStdHashes(count, [](std::size_t) { return 0x5eed; });
    for (const std::string& name : sections) {
        ASSERT_EQ(std::hash<std::string>{}(name), std::hash<std::string>{}(sections[0]))
            << "this standard library hashes strings otherwise";
    }
    // clang-format off
    const struct {
        const char* what;
        std::vector<std::string> chosen;
        std::vector<std::string> control;  // as many names as long
        std::string head;
        std::function<std::string(const std::string&)> line;
        std::function<bool(const CIniFile&, const std::string&)> found;
    } cases[] = {
        {"sections", sections, NamesOfStdHashes(count, [](std::size_t i) { return i; }), "",
         [](const std::string& name) { return "[" + name + "]\nk=1\n"; },
         [](const CIniFile& ini, const std::string& name) { return ini.SectionExists(name); }},
        {"keys", KeysOfTheFormerHash(count, true), KeysOfTheFormerHash(count, false), "[S]\n",
         [](const std::string& name) { return name + "=1\n"; },
         [](const CIniFile& ini, const std::string& name) { return ini.ValueExists("S", name); }},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto reading = [&](const std::vector<std::string>& names, const std::string& path) {
            std::string text = c.head;
            for (const std::string& name : names)
                text += c.line(name);
            std::ofstream(path, std::ios::binary) << text;
            return [&, path] {
                const CIniFile ini(path);
                for (const std::string& name : names)
                    ASSERT_TRUE(c.found(ini, name)) << c.what;
            };
        };
        const auto [control, chosen] =
            LeastSeconds({reading(c.control, m_path), reading(c.chosen, (m_dir / "chosen.kvc").string())});
        EXPECT_LT(chosen, 4 * control) << c.what << ": " << chosen << " s against " << control << " s";
    }
}

// A key given again and again below a first line of a MB: each line given
// again was compared with the whole of that line, and the reading took a
// time of the first line's length times the lines given again (2 s for
// 100,000). It takes what a file as long with a short first line takes.
TEST_F(IniFileTest, AKeyGivenAgainReadsAsFastWhateverTheLengthOfItsFirstLine)
{
    constexpr std::size_t first = 1 << 20;
    const auto reading = [](const std::string& path, const std::string& head) {
        std::string text = head;
        for (int i = 0; i < 50'000; ++i)
            text += "k=1\n";
        std::ofstream(path, std::ios::binary) << text;
        const std::string value = head.substr(6, head.find('\n', 6) - 6);
        return [path, value] { ASSERT_EQ(CIniFile(path).ReadString("S", "k", ""), value); };
    };
    const auto [control, longFirst] =
        LeastSeconds({reading(m_path, "[S]\nk=x\n;" + std::string(first, 'x') + "\n"),
                      reading((m_dir / "long.kvc").string(), "[S]\nk=" + std::string(first + 2, 'x') + "\n")});
    EXPECT_LT(longFirst, 4 * control) << longFirst << " s against " << control << " s";
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileIsAReadError)
{
    fs::create_directories(m_path);
    EXPECT_THROW(CIniFile ini(m_path), CIniFileError);
}

}  // namespace
