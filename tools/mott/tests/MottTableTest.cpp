#include "MottElementCalculation.h"
#include "MottTableFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

const std::string kCommitted = std::string(MOTT_SOURCE_DIR) + "/Tabulated/ECSMott";

struct TemporaryFolder
{
    std::filesystem::path path;
    TemporaryFolder()
        : path(std::filesystem::temp_directory_path() / ("mott_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                                                          + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(MottTable, FileSymbolsAndGrids)
{
    EXPECT_EQ(MottFileSymbol(1), "hh");
    EXPECT_EQ(MottFileSymbol(2), "he");
    EXPECT_EQ(MottFileSymbol(6), "cc");
    EXPECT_EQ(MottFileSymbol(26), "fe");
    EXPECT_EQ(MottFileSymbol(92), "uu");
    EXPECT_EQ(MottFileSymbol(94), "pu");
    EXPECT_THROW(MottFileSymbol(95), std::out_of_range);
    const auto r = MottRandomNumbers();
    EXPECT_DOUBLE_EQ(r[0], 0.009);
    EXPECT_DOUBLE_EQ(r[99], 0.9);
    EXPECT_NEAR(r[130], 0.9496, 1e-15);
    EXPECT_NEAR(r[150], 0.9804, 1e-15);
    EXPECT_EQ(r[199], 1.0);
    EXPECT_EQ(MottEnergies().front(), 20.0);
    EXPECT_EQ(MottEnergies()[12], 1000.0);
    EXPECT_EQ(MottEnergies().back(), 30000.0);
}

TEST(MottTable, WrittenFilesHaveTheExactLayoutAndReadBack)
{
    TemporaryFolder folder;
    MottElementTable table;
    for (int i = 0; i < kMottEnergyCount; ++i) {
        table.totals[i] = 1.5 + i;
        for (int j = 0; j < kMottRandomCount; ++j)
            table.angles[i][j] = static_cast<float>(0.5 * j + i);
    }
    WriteMottTable(folder.path.string(), 26, table);
    const auto tot = folder.path / "rfe.tot", ang = folder.path / "rfe.r";
    ASSERT_EQ(std::filesystem::file_size(tot), 416u);
    ASSERT_EQ(std::filesystem::file_size(ang), 20800u);

    // Record 3: energy 100 eV, then the total, both little-endian doubles.
    std::ifstream in(tot, std::ios::binary);
    unsigned char bytes[16];
    in.seekg(16 * 3);
    in.read(reinterpret_cast<char*>(bytes), 16);
    auto decode = [](const unsigned char* b) {
        unsigned long long bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | b[i];
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    };
    EXPECT_EQ(decode(bytes), 100.0);
    EXPECT_EQ(decode(bytes + 8), 4.5);

    const MottElementTable back = ReadMottTable(folder.path.string(), 26);
    EXPECT_EQ(back.totals, table.totals);
    EXPECT_EQ(back.angles, table.angles);
}

TEST(MottTable, MissingOrShortFilesAreReportedByName)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path);
    try {
        ReadMottTable(folder.path.string(), 6);
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("rcc.tot"), std::string::npos) << e.what();
    }
    WriteMottTable(folder.path.string(), 6, MottElementTable{});
    std::filesystem::resize_file(folder.path / "rcc.r", 20000);
    try {
        ReadMottTable(folder.path.string(), 6);
        FAIL() << "no error for a short file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("rcc.r"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("20800"), std::string::npos) << e.what();
    }
}

TEST(MottTable, CommittedTablesAreCompleteAndWellFormed)
{
    for (int z = 1; z <= 94; ++z) {
        const MottElementTable t = ReadMottTable(kCommitted, z);
        for (int i = 0; i < kMottEnergyCount; ++i) {
            EXPECT_GT(t.totals[i], 0.0) << "Z = " << z << ", energy " << i;
            if (i > 12) {
                EXPECT_LT(t.totals[i], t.totals[i - 1]) << "Z = " << z << ", energy " << i;
            }
            for (int j = 0; j < kMottRandomCount; ++j) {
                ASSERT_GT(t.angles[i][j], 0.0f) << "Z = " << z << ", energy " << i << ", column " << j;
                ASSERT_LE(t.angles[i][j], 180.0f) << "Z = " << z << ", energy " << i << ", column " << j;
                if (j > 0) {
                    ASSERT_GE(t.angles[i][j], t.angles[i][j - 1]) << "Z = " << z << ", energy " << i << ", column " << j;
                }
            }
            EXPECT_EQ(t.angles[i][kMottRandomCount - 1], 180.0f);
        }
    }
}

// Total elastic cross sections at 10 keV of the NIST Electron Elastic-
// Scattering Cross-Section Database (SRD 64; Jablonski, Salvat and Powell,
// J. Phys. Chem. Ref. Data 33 (2004) 409), in 0.01 nm^2.
TEST(MottTable, TotalsAgreeWithTheNistDatabaseAtTenKeV)
{
    struct Case { int z; double total; };
    for (const Case c : {Case{6, 0.063}, Case{13, 0.19}, Case{29, 0.34}, Case{79, 0.81}}) {
        const MottElementTable t = ReadMottTable(kCommitted, c.z);
        EXPECT_NEAR(t.totals[21] / c.total, 1.0, 0.03) << "Z = " << c.z;
    }
}

// The committed files and the generator must not drift apart.
TEST(MottTable, RegeneratedElementsMatchTheCommittedFiles)
{
    const std::vector<int> energies{12, 21};  // 1 keV and 10 keV
    for (int z : {1, 6}) {
        const MottElementTable fresh = ComputeMottElement(z, energies);
        const MottElementTable committed = ReadMottTable(kCommitted, z);
        for (int i : energies) {
            EXPECT_NEAR(fresh.totals[i] / committed.totals[i], 1.0, 1e-6) << "Z = " << z << ", energy " << i;
            for (int j = 0; j < kMottRandomCount; ++j)
                ASSERT_NEAR(fresh.angles[i][j], committed.angles[i][j], 2e-6f * committed.angles[i][j])
                    << "Z = " << z << ", energy " << i << ", column " << j;
        }
    }
}
