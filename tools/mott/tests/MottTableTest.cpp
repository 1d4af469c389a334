/*
 * Covers the Mott table files. It checks the symbol, energy and random-number grids, the exact
 * binary layout written by WriteMottTable and read back by ReadMottTable, and the error messages
 * for missing or truncated files. It sweeps the committed tables for every element from 1 to 94
 * and compares them with NIST totals. A fixture recomputes hydrogen and carbon at 1 keV and 10 keV
 * once per suite, then compares the results with the committed files and with what
 * CElectronCrossSection interpolates from them.
 */
#include "MottElementCalculation.h"
#include "MottTableFile.h"
#include "electron/CElectronCrossSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kCommitted = std::string(MOTT_SOURCE_DIR) + "/Tabulated/ECSMott";

// The folder name combines the gtest random seed with the test name, so each test gets its own
// directory. Leftovers are removed on construction and the whole tree on destruction; the
// directory itself is not created here.
struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder()
        : path(std::filesystem::temp_directory_path()
               / ("mott_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(MottTable, FileSymbolsAndGrids)
{
    EXPECT_EQ(MottFileSymbol(94), "pu");
    EXPECT_THROW(MottFileSymbol(0), std::out_of_range);
    EXPECT_THROW(MottFileSymbol(95), std::out_of_range);
    // The grid has 200 random numbers: it reaches 0.9 at index 99 and ends at exactly 1.0 at index
    // 199.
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
        // The values are distinct and exactly representable, so the round trip can be compared
        // with exact equality.
        table.totals[i] = 1.5 + i;
        for (int j = 0; j < kMottRandomCount; ++j)
            table.angles[i][j] = static_cast<float>(0.5 * j + i);
    }
    WriteMottTable(folder.path.string(), 26, table);
    const auto tot = folder.path / "rfe.tot", ang = folder.path / "rfe.r";
    // 416 bytes is 26 records of two 8-byte doubles; 20800 bytes is 26 energies times 200
    // four-byte floats.
    ASSERT_EQ(std::filesystem::file_size(tot), 416u);
    ASSERT_EQ(std::filesystem::file_size(ang), 20800u);

    // Record 3: energy 100 eV, then the total, both little-endian doubles.
    std::ifstream in(tot, std::ios::binary);
    unsigned char bytes[16];
    // Each record is 16 bytes, so record 3 starts at byte 48.
    in.seekg(16 * 3);
    in.read(reinterpret_cast<char*>(bytes), 16);
    // Bytes are assembled from index 7 down to 0, which makes byte 0 the least significant
    // whatever the host byte order; memcpy then reinterprets the 64 bits as a double.
    auto decode = [](const unsigned char* b) {
        unsigned long long bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | b[i];
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    };
    EXPECT_EQ(decode(bytes), 100.0);
    // Energy index 3 has total 1.5 + 3 = 4.5.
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
        // Carbon's symbol is cc, so the missing total file must be named in the message.
        EXPECT_NE(std::string(e.what()).find("rcc.tot"), std::string::npos) << e.what();
    }
    WriteMottTable(folder.path.string(), 6, MottElementTable{});
    // Truncating the angle file below its expected 20800 bytes makes the reader report both the
    // file name and the expected size.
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
            // Index 12 is 1000 eV; above it the totals must fall strictly with energy.
            if (i > 12) {
                EXPECT_LT(t.totals[i], t.totals[i - 1]) << "Z = " << z << ", energy " << i;
            }
            for (int j = 0; j < kMottRandomCount; ++j) {
                // Angles are stored in degrees: each row must lie in (0, 180], be non-decreasing
                // in R, and end at exactly 180 for R = 1.
                ASSERT_GT(t.angles[i][j], 0.0f) << "Z = " << z << ", energy " << i << ", column " << j;
                ASSERT_LE(t.angles[i][j], 180.0f) << "Z = " << z << ", energy " << i << ", column " << j;
                if (j > 0) {
                    ASSERT_GE(t.angles[i][j], t.angles[i][j - 1])
                        << "Z = " << z << ", energy " << i << ", column " << j;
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
    struct Case {
        int z;
        double total;
    };
    for (const Case c : {Case{6, 0.063}, Case{13, 0.19}, Case{29, 0.34}, Case{79, 0.81}}) {
        const MottElementTable t = ReadMottTable(kCommitted, c.z);
        // Index 21 is 10 keV; the tables store totals in 0.01 nm^2, the same unit as the reference
        // values, and must agree within 3%.
        EXPECT_NEAR(t.totals[21] / c.total, 1.0, 0.03) << "Z = " << c.z;
    }
}

// Hydrogen and carbon at 1 keV and 10 keV, computed afresh once for the
// two tests below.
class MottRegeneration : public ::testing::Test
{
protected:
    static constexpr int kElements[2] = {1, 6};
    static inline const std::vector<int> kEnergyIndices{12, 21};
    // Only energy indices 12 and 21 of each table are computed, and only those are compared.
    static inline MottElementTable fresh[2];

    // Runs once for the suite, so both tests below share a single costly computation.
    static void SetUpTestSuite()
    {
        for (int e = 0; e < 2; ++e)
            fresh[e] = ComputeMottElement(kElements[e], kEnergyIndices);
    }
};

// The committed files and the generator must not drift apart.
TEST_F(MottRegeneration, MatchesTheCommittedFiles)
{
    for (int e = 0; e < 2; ++e) {
        const int z = kElements[e];
        const MottElementTable committed = ReadMottTable(kCommitted, z);
        for (int i : kEnergyIndices) {
            // Totals must match within 1e-6 relative and angles within 2e-6 relative, so any
            // change to the generator shows up here.
            EXPECT_NEAR(fresh[e].totals[i] / committed.totals[i], 1.0, 1e-6) << "Z = " << z << ", energy " << i;
            for (int j = 0; j < kMottRandomCount; ++j)
                ASSERT_NEAR(fresh[e].angles[i][j], committed.angles[i][j], 2e-6f * committed.angles[i][j])
                    << "Z = " << z << ", energy " << i << ", column " << j;
        }
    }
}

// The program's own Mott routines, reading the committed files, give back at
// the tabulation points the totals (nm^2) and angles (rad) computed here, in
// all three interpolation schemes.
TEST_F(MottRegeneration, ReadsBackThroughTheProgramsMottRoutines)
{
    // Each object is queried only through the methods of its own scheme: linear, log-log or cubic
    // spline.
    CElectronCrossSection linear(2, 2, std::string(MOTT_SOURCE_DIR) + "/Tabulated/");
    CElectronCrossSection logLog(0, 0, std::string(MOTT_SOURCE_DIR) + "/Tabulated/");
    CElectronCrossSection spline(4, 4, std::string(MOTT_SOURCE_DIR) + "/Tabulated/");
    const auto r = MottRandomNumbers();
    for (int e = 0; e < 2; ++e) {
        const int z = kElements[e];
        for (int i : kEnergyIndices) {
            const double energy = MottEnergies()[i];
            // Converts the table unit of 0.01 nm^2 to nm^2.
            const double total = 0.01 * fresh[e].totals[i];
            EXPECT_NEAR(linear.ComputeTotalMottLinear(energy, z), total, 1e-6 * total) << "Z = " << z;
            EXPECT_NEAR(logLog.ComputeTotalMottLogLog(energy, z), total, 1e-6 * total) << "Z = " << z;
            EXPECT_NEAR(spline.ComputeTotalMottCubicSpline(energy, z), total, 1e-6 * total) << "Z = " << z;
            for (int j = 0; j < kMottRandomCount; ++j) {
                // Degrees to radians, by the factor pi/180.
                const double angle = fresh[e].angles[i][j] * 0.017453293;
                const double tolerance = 2e-6 * angle;
                ASSERT_NEAR(linear.ComputePolarAngleMottLinear(energy, z, r[j]), angle, tolerance)
                    << "Z = " << z << ", column " << j;
                ASSERT_NEAR(logLog.ComputePolarAngleMottLogLog(energy, z, r[j]), angle, tolerance)
                    << "Z = " << z << ", column " << j;
                if (j > 0) {  // the spline scheme answers 0 up to R = 0.009
                    ASSERT_NEAR(spline.ComputePolarAngleMottCubicSpline(energy, z, r[j]), angle, tolerance)
                        << "Z = " << z << ", column " << j;
                }
            }
        }
    }
}
