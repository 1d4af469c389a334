#include "xray/CMAC.h"
#include "xray/CMacTables.h"
#include "xray/HeinrichTables.h"
#include "xray/ThinhLerouxTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Tabulated = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

constexpr int8_t Heinrich = 0;
constexpr int8_t ThinhLeroux = 1;
constexpr int8_t Tables = 2;

// A data folder of its own with MACText files written by the test.
class MacFolder
{
public:
    MacFolder()
        : m_root(std::filesystem::temp_directory_path()
                 / ("korvalis_mac_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "MACText");
    }
    ~MacFolder() { std::filesystem::remove_all(m_root); }

    void Write(const std::string& symbol, const std::string& text) const
    {
        std::ofstream(m_root / "MACText" / (symbol + ".dat"), std::ios::binary) << text;
    }
    void Remove(const std::string& symbol) const { std::filesystem::remove(m_root / "MACText" / (symbol + ".dat")); }
    std::string Folder() const { return m_root.generic_string() + "/"; }

private:
    std::filesystem::path m_root;
};

double Lambda(double energy_eV) { return 12.3779 / (energy_eV * 0.001); }

}  // namespace

// ------------------------------------------------------------------ Heinrich

TEST(CMACHeinrich, GivesTheValuesOfItsDefinition)
{
    CMAC mac(Heinrich, Tabulated);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(8047.0, 29), 52.4);                           // Cu Ka1 in Cu
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(7477.0, 28), 60.0);                           // Ni Ka1 in Ni
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1487.0, 13), 397.5);                          // Al Ka1 in Al
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(930.0, 29), 1582.0);                          // Cu La in Cu
    EXPECT_NEAR(mac.ComputeMAC(4000.0, 92), 4772.51995 - 841.12898 * 4.0, 1e-9);  // U, 1408.004
    EXPECT_NEAR(mac.ComputeMAC(4000.0, 92), 1408.004, 1e-3);
    EXPECT_NEAR(mac.ComputeMAC(11000.0, 74), 197.21 * std::pow(Lambda(11000.0), 2.3554), 1e-9);
    EXPECT_NEAR(mac.ComputeMAC(11000.0, 74), 260.41, 0.01);
    EXPECT_NEAR(mac.ComputeMAC(8047.0, 6), 1.35 * std::pow(Lambda(8047.0), 2.84), 1e-12);
    EXPECT_NEAR(mac.ComputeMAC(8047.0, 6), 4.586, 1e-3);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(180.0, 5), 2861.0);  // B below 0.277 keV
    EXPECT_NEAR(mac.ComputeMAC(500.0, 8), 966.13475 + 112892.91073 * std::exp(-0.5 / 0.09001), 1e-9);
    EXPECT_NEAR(mac.ComputeMAC(400.0, 7), 848.73782 + 87359.4118 * std::exp(-0.4 / 0.08157), 1e-9);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(0.0, 29), 0.0);
    EXPECT_TRUE(mac.Warnings().empty());
}

TEST(CMACHeinrich, ComparesLineEnergiesExactly)
{
    // 8027 * 0.001 is not 8.027 in double precision: the general law applies.
    CMAC mac(Heinrich, Tabulated);
    const double general = 16.45 * std::pow(Lambda(8027.0), 2.73);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(8027.0, 29), general);
    EXPECT_NE(mac.ComputeMAC(8027.0, 29), 52.4);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(9713.0, 79), CMAC::HeinrichModifiedLaw(9713.0, 79));
    EXPECT_NE(mac.ComputeMAC(9713.0, 79), 127.3);
}

TEST(CMACHeinrich, UsesTheGroupLawsOfItsTables)
{
    CMAC mac(Heinrich, Tabulated);
    // Au between its M4 and M3 edges, below its L3 edge, between L3 and L2, between
    // L2 and L1.
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(2500.0, 79), 41.8 * std::pow(Lambda(2500.0), 2.6));
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(10000.0, 79), 67.64 * std::pow(Lambda(10000.0), 2.6));
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(13000.0, 79), 167.0 * std::pow(Lambda(13000.0), 2.59));
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(14000.0, 79), 232.0 * std::pow(Lambda(14000.0), 2.59));
    // Al below and above its K edge.
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1400.0, 13), 1.18 * std::pow(Lambda(1400.0), 2.73));
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(5000.0, 13), 14.87 * std::pow(Lambda(5000.0), 2.78));
    // Cu above its K edge.
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(10000.0, 29), 126.8 * std::pow(Lambda(10000.0), 2.71));
}

// Where the model has no law it answers with the tabulated coefficient and says
// so once per element.
TEST(CMACHeinrich, FallsBackToTheTablesWhereItHasNoLaw)
{
    struct Case {
        double energy_eV;
        int Z;
        const char* element;
    };
    // clang-format off
    const Case cases[] = {
        {8000.0, 1, "H (Z = 1)"},      {8000.0, 2, "He (Z = 2)"},   {8000.0, 90, "Th (Z = 90)"},
        {400.0, 92, "U (Z = 92)"},     {25000.0, 92, "U (Z = 92)"}, {2250.0, 79, "Au (Z = 79)"},
        {30000.0, 47, "Ag (Z = 47)"},  {277.0, 6, "C (Z = 6)"},     {700.0, 26, "Fe (Z = 26)"},
        {1500.0, 74, "W (Z = 74)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        CMAC heinrich(Heinrich, Tabulated);
        CMAC tables(Tables, Tabulated);
        EXPECT_LT(CMAC::HeinrichModifiedLaw(c.energy_eV, c.Z), 0.0);
        const double expected = tables.ComputeMAC(c.energy_eV, c.Z);
        EXPECT_GT(expected, 0.0);
        EXPECT_DOUBLE_EQ(heinrich.ComputeMAC(c.energy_eV, c.Z), expected);
        EXPECT_DOUBLE_EQ(heinrich.ComputeMAC(c.energy_eV * 1.001, c.Z), tables.ComputeMAC(c.energy_eV * 1.001, c.Z));
        ASSERT_EQ(heinrich.Warnings().size(), 1u);
        EXPECT_THAT(heinrich.Warnings()[0], ::testing::HasSubstr(c.element));
    }
}

TEST(CMACHeinrich, TheOwnFormulasOfBoronNitrogenAndOxygenEndAtTheirKEdges)
{
    // Up to 0.277, 0.452 and 0.573 keV, above the K edges of B (0.188), N (0.410)
    // and O (0.543 keV), where they fell some 20 times short: from the K edge up
    // the law above all edges applies.
    CMAC mac(Heinrich, Tabulated);
    const std::pair<int, double> cases[] = {{5, 250.0}, {7, 430.0}, {8, 560.0}};
    for (const auto& [Z, energy] : cases) {
        EXPECT_DOUBLE_EQ(mac.ComputeMAC(energy, Z),
                         HeinrichTopCoefficient[Z - 1] * std::pow(Lambda(energy), HeinrichTopExponent[Z - 1]))
            << Z;
    }
    EXPECT_GT(mac.ComputeMAC(430.0, 7), 10.0 * (848.73782 + 87359.4118 * std::exp(-0.43 / 0.08157)));
}

TEST(CMACHeinrich, CarbonKAlphaInCarbonComesFromTheTable)
{
    // The law above all edges would give 1.35 lambda^2.84, some 27 times the
    // tabulated value.
    CMAC mac(Heinrich, Tabulated);
    const double law = 1.35 * std::pow(Lambda(277.0), 2.84);
    const double value = mac.ComputeMAC(277.0, 6);
    EXPECT_GT(law / value, 20.0);
    EXPECT_NEAR(value, 2640.0, 30.0);  // xraylib
}

// ------------------------------------------------------------------ Thinh-Leroux

TEST(CMACThinhLeroux, GivesTheValuesOfItsDefinition)
{
    CMAC mac(ThinhLeroux, Tabulated);
    const auto lambda = [](double e) { return 12398.52 / e; };
    EXPECT_NEAR(mac.ComputeMAC(8047.0, 29), 0.0142775 * 1096.1 * std::pow(lambda(8047.0), 2.73), 1e-9);
    EXPECT_NEAR(mac.ComputeMAC(8047.0, 29), 50.9, 0.05);
    // Cu above its K edge, inside and beyond the near-K range.
    EXPECT_NEAR(mac.ComputeMAC(10000.0, 29), 128.48 * std::pow(lambda(10000.0), 2.7345), 1e-9);
    EXPECT_NEAR(mac.ComputeMAC(15000.0, 29), 0.0142775 * 8978.9 * std::pow(lambda(15000.0), 2.85), 1e-9);
    // Au between its M3 and M2 edges.
    EXPECT_NEAR(mac.ComputeMAC(3000.0, 79), 0.0194943 * 2743.0 * std::pow(lambda(3000.0), 2.4471), 1e-9);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(200.0, 6), 1.0);   // C below its K edge
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(5000.0, 1), 1.0);  // H
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(500.0, 1), 1.0);
}

TEST(CMACThinhLeroux, CopperKnowsItsL3AndM1Edges)
{
    // Without the L3 edge every energy below 951 eV fell into a range with a
    // factor C * 0 and gave 0, copper L alpha in copper included.
    CMAC mac(ThinhLeroux, Tabulated);
    EXPECT_DOUBLE_EQ(ThinhLerouxEdgeEnergy[3][28], 931.1);
    EXPECT_DOUBLE_EQ(ThinhLerouxEdgeEnergy[4][28], 119.8);
    const double lambda = 12398.52 / 940.0;
    EXPECT_NEAR(mac.ComputeMAC(940.0, 29), 0.0142775 * 931.1 * std::pow(lambda, 2.3554), 1e-9);
    const double copperLAlpha = mac.ComputeMAC(929.7, 29);
    EXPECT_GT(copperLAlpha, 0.0);
    EXPECT_NEAR(copperLAlpha, 1720.0, 0.3 * 1720.0);  // xraylib: 1720 cm2/g
}

TEST(CMACThinhLeroux, KeepsEveryValueItsDefinitionLists)
{
    const auto edges = [](int Z) {
        std::vector<double> e;
        for (int q = 0; q < ThinhLerouxEdgeCount; ++q) {
            e.push_back(ThinhLerouxEdgeEnergy[q][Z - 1]);
        }
        return e;
    };
    const auto exponents = [](int Z) {
        std::vector<double> n;
        for (int q = 0; q < ThinhLerouxEdgeCount; ++q) {
            n.push_back(ThinhLerouxExponent[q][Z - 1]);
        }
        return n;
    };
    EXPECT_EQ(ThinhLerouxC[0], 0.0);
    EXPECT_EQ(ThinhLerouxC[1], 0.0010727);
    EXPECT_EQ(ThinhLerouxC[5], 0.0038531);
    EXPECT_EQ(ThinhLerouxC[12], 0.0085946);
    EXPECT_EQ(ThinhLerouxC[28], 0.0142775);
    EXPECT_EQ(ThinhLerouxC[78], 0.0194943);
    EXPECT_EQ(ThinhLerouxC[93], 0.0196751);
    for (int Z = 95; Z <= ThinhLerouxElementCount; ++Z) {
        EXPECT_EQ(ThinhLerouxC[Z - 1], 0.0) << Z;
    }
    EXPECT_THAT(edges(6), ::testing::ElementsAre(283.8, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(exponents(6), ::testing::ElementsAre(3.066, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(edges(29), ::testing::ElementsAre(8978.9, 1096.1, 951.0, 931.1, 119.8, 0, 0, 0, 0, 0));
    EXPECT_THAT(exponents(29), ::testing::ElementsAre(2.85, 2.73, 2.61439, 2.3554, 2.6, 0, 0, 0, 0, 0));
    EXPECT_THAT(edges(79), ::testing::ElementsAre(80724.9, 14352.8, 13733.6, 11918.7, 3424.9, 3147.8, 2743.0, 2291.1,
                                                  2205.7, 758.8));
    EXPECT_THAT(exponents(79),
                ::testing::ElementsAre(2.85, 2.65, 2.61439, 2.3554, 2.575, 2.4471, 2.4471, 2.4, 2.2, 2.388));
    // clang-format off
    const std::pair<int, double> limits[] = {{6, 1750}, {7, 2120}, {8, 2500},   {13, 6200},
                                             {14, 5900}, {26, 12500}, {29, 12100}, {33, 12000}};
    // clang-format on
    for (const auto& [Z, limit] : limits) {
        EXPECT_EQ(ThinhLerouxNearKLimit[Z - 1], limit) << Z;
    }
    // clang-format off
    const std::pair<int, double> factors[] = {{6, 2190},   {13, 16160},  {14, 19570},
                                              {26, 96890}, {29, 128480}, {33, 179410}};
    // clang-format on
    for (const auto& [Z, factor] : factors) {
        EXPECT_EQ(ThinhLerouxNearKC[Z - 1], factor) << Z;
    }
    for (int Z = 1; Z <= ThinhLerouxElementCount; ++Z) {
        const bool nearK = Z >= 6 && Z <= 33;
        EXPECT_EQ(ThinhLerouxNearKExponent[Z - 1], nearK ? 2.7345 : 0.0) << Z;
        EXPECT_EQ(ThinhLerouxNearKLimit[Z - 1] > 0.0, nearK) << Z;
    }
}

TEST(CMACHeinrich, KeepsEveryValueItsDefinitionLists)
{
    const auto wave = [](int table, int Z) { return HeinrichEdgeWavelength[table][Z - 1]; };
    const auto coef = [](int table, int Z) { return HeinrichCoefficient[table][Z - 1]; };
    EXPECT_EQ(HeinrichTopCoefficient[5], 1.35);
    EXPECT_EQ(HeinrichTopExponent[5], 2.84);
    EXPECT_EQ(wave(HeinrichWaveK, 13), 7.951);
    EXPECT_EQ(coef(HeinrichCoefK, 13), 1.18);
    EXPECT_EQ(HeinrichExponent[12], 2.73);
    EXPECT_EQ(HeinrichTopCoefficient[12], 14.87);
    EXPECT_EQ(HeinrichTopExponent[12], 2.78);
    EXPECT_EQ(wave(HeinrichWaveL1, 29), 11.27);
    EXPECT_EQ(coef(HeinrichCoefL1, 29), 14.06);
    EXPECT_EQ(wave(HeinrichWaveK, 29), 1.38);
    EXPECT_EQ(coef(HeinrichCoefK, 29), 16.45);
    EXPECT_EQ(HeinrichExponent[28], 2.73);
    EXPECT_EQ(HeinrichTopCoefficient[28], 126.8);
    EXPECT_EQ(HeinrichTopExponent[28], 2.71);
    // clang-format off
    const std::pair<int, double> goldWaves[] = {{HeinrichWaveM5, 5.629}, {HeinrichWaveM4, 5.415},
                                                {HeinrichWaveM3, 4.522}, {HeinrichWaveM2, 3.939},
                                                {HeinrichWaveM1, 3.62},  {HeinrichWaveL3, 1.04},
                                                {HeinrichWaveL2, 0.903}, {HeinrichWaveL1, 0.863}};
    // clang-format on
    for (const auto& [table, value] : goldWaves) {
        EXPECT_EQ(wave(table, 79), value) << table;
    }
    // clang-format off
    const std::pair<int, double> goldCoefs[] = {{HeinrichCoefM, 22.5},   {HeinrichCoefM3, 41.8},
                                                {HeinrichCoefM2, 48.3},  {HeinrichCoefM1, 58.3},
                                                {HeinrichCoefL3, 67.64}, {HeinrichCoefL2, 167.0},
                                                {HeinrichCoefL1, 232.0}, {HeinrichCoefK, 272.0}};
    // clang-format on
    for (const auto& [table, value] : goldCoefs) {
        EXPECT_EQ(coef(table, 79), value) << table;
    }
    EXPECT_EQ(HeinrichExponent[78], 2.59);
}

// ------------------------------------------------------------------ tables

TEST(CMACTables, InterpolatesAndHandlesTheEndsOfATable)
{
    MacFolder folder;
    folder.Write("fe", "1000 500\n2000 300\r\n2000 900\n4000 100");  // CRLF, no final line end
    CMAC mac(Tables, folder.Folder());
    CMAC thinhLeroux(ThinhLeroux, folder.Folder());
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1000.0, 26), 500.0);  // first energy
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(500.0, 26), 500.0);   // below: first coefficient
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1500.0, 26), 400.0);
    EXPECT_NEAR(mac.ComputeMAC(1999.0, 26), 300.2, 1e-9);  // below the edge
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(2000.0, 26), 900.0);   // edge listed twice: the value above
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(3000.0, 26), 500.0);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(4000.0, 26), 100.0);  // last pair kept without a line end
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(4001.0, 26), thinhLeroux.ComputeMAC(4001.0, 26));  // above: Thinh-Leroux
    EXPECT_TRUE(mac.Warnings().empty());
    // Above its table by design, not for want of one.
    EXPECT_FALSE(mac.TableMissed());
}

TEST(CMACTables, EqualEnergiesAtAnEndGiveZeroThere)
{
    MacFolder folder;
    folder.Write("ni", "1000 5\n1000 7\n2000 3\n3000 2\n3000 1\n");
    CMAC mac(Tables, folder.Folder());
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1000.0, 28), 0.0);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(3000.0, 28), 0.0);
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1500.0, 28), 5.0);
}

TEST(CMACTables, AMissingTableIsTriedOnceAndReportedOnce)
{
    MacFolder folder;
    CMAC mac(Tables, folder.Folder());
    CMAC thinhLeroux(ThinhLeroux, folder.Folder());
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(5000.0, 29), thinhLeroux.ComputeMAC(5000.0, 29));
    folder.Write("cu", "1000 1\n10000 1\n");  // appears later: not read in this run point
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(6000.0, 29), thinhLeroux.ComputeMAC(6000.0, 29));
    ASSERT_EQ(mac.Warnings().size(), 1u);
    EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("cu.dat"));
    EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("Cu (Z = 29)"));
    CMAC next(Tables, folder.Folder());  // the next run point reads it
    EXPECT_DOUBLE_EQ(next.ComputeMAC(6000.0, 29), 1.0);
}

// The run points of one run share what their tables gave (CMacTables):
// each file is read once for the run, as its first run point read it, and
// every run point that takes a table warns of it as if it had read the
// file itself. Without the run's tables each reads its own.
TEST(CMACTables, TheRunsTablesAreReadOnceAndWarnEachRunPoint)
{
    MacFolder folder;
    folder.Write("fe", "1000 500\n3000 100\n");
    CMacTables tables;
    CMAC first(Tables, folder.Folder(), &tables);
    EXPECT_DOUBLE_EQ(first.ComputeMAC(2000.0, 26), 300.0);
    EXPECT_DOUBLE_EQ(first.ComputeMAC(5000.0, 29), CMAC(ThinhLeroux, folder.Folder()).ComputeMAC(5000.0, 29));
    folder.Write("fe", "1000 50\n3000 10\n");
    folder.Write("cu", "1000 1\n10000 1\n");
    CMAC next(Tables, folder.Folder(), &tables);
    EXPECT_DOUBLE_EQ(next.ComputeMAC(2000.0, 26), 300.0);
    EXPECT_DOUBLE_EQ(next.ComputeMAC(5000.0, 29), first.ComputeMAC(5000.0, 29));
    EXPECT_EQ(next.Warnings(), first.Warnings());
    ASSERT_EQ(next.Warnings().size(), 1u);
    EXPECT_THAT(next.Warnings()[0], ::testing::HasSubstr("cu.dat"));
    CMAC own(Tables, folder.Folder());
    EXPECT_DOUBLE_EQ(own.ComputeMAC(2000.0, 26), 30.0);
    EXPECT_DOUBLE_EQ(own.ComputeMAC(5000.0, 29), 1.0);
}

TEST(CMACTables, ATableWithFewerThanTwoPairsCountsAsMissing)
{
    for (const char* text : {"", "1000", "1000 50\n", "1000 50 2000\n"}) {
        SCOPED_TRACE(text);
        MacFolder folder;
        folder.Write("al", text);
        CMAC mac(Tables, folder.Folder());
        CMAC thinhLeroux(ThinhLeroux, folder.Folder());
        EXPECT_DOUBLE_EQ(mac.ComputeMAC(500.0, 13), thinhLeroux.ComputeMAC(500.0, 13));
        EXPECT_DOUBLE_EQ(mac.ComputeMAC(3000.0, 13), thinhLeroux.ComputeMAC(3000.0, 13));
        EXPECT_FALSE(mac.IsElementLoaded(13));
        ASSERT_EQ(mac.Warnings().size(), 1u);
        EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("fewer than two"));
    }
}

TEST(CMACTables, ReadingStopsAtTheFirstValueThatIsNotANumber)
{
    MacFolder folder;
    folder.Write("si", "1000 10\n2000 20\n3000 3O\n4000 40\n");
    CMAC mac(Tables, folder.Folder());
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1500.0, 14), 15.0);
    ASSERT_TRUE(mac.IsElementLoaded(14));
    EXPECT_EQ(mac.FindElementIndex(14), 0u);
    ASSERT_EQ(mac.Warnings().size(), 1u);
    EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("line 3"));
    EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("\"3O\""));
}

TEST(CMACTables, ATableOutOfOrderOrWithANegativeCoefficientCountsAsMissing)
{
    // Pairs out of step (one number too many) once gave -1.06E7 cm2/g at
    // 20 keV by interpolating across unordered points.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"1000 1\n5000 5\n2000 2\n3000 3\n", "not ascending"},
        // Descending: the ends of the look-up took the wrong points (a
        // negative coefficient at 10 eV).
        {"100 73422\n31 54\n10 2\n", "not ascending"},
        {"1000 10\n2000 -20\n3000 30\n", "not positive"},
        {"0 10\n2000 20\n", "not positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MacFolder folder;
        folder.Write("ti", c.text);
        CMAC mac(Tables, folder.Folder());
        CMAC thinhLeroux(ThinhLeroux, folder.Folder());
        for (double e = 10.0; e <= 5000.0; e += 250.0)
            EXPECT_DOUBLE_EQ(mac.ComputeMAC(e, 22), thinhLeroux.ComputeMAC(e, 22)) << e;
        EXPECT_FALSE(mac.IsElementLoaded(22));
        ASSERT_EQ(mac.Warnings().size(), 1u);
        EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr(c.reason));
    }
}

// A name that is no plain file counts as a missing table, refused before it
// is opened: a FIFO would block the reader (the run's worker, or the
// window's thread asking before a run) until something writes into it.
TEST(CMACTables, ANameThatIsNoPlainFileCountsAsMissing)
{
    MacFolder folder;
    ASSERT_EQ(::mkfifo((folder.Folder() + "MACText/cu.dat").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Folder() + "MACText/ni.dat");
    for (const int Z : {29, 28}) {
        CMAC mac(Tables, folder.Folder());
        EXPECT_DOUBLE_EQ(mac.ComputeMAC(5000.0, Z), CMAC(ThinhLeroux, folder.Folder()).ComputeMAC(5000.0, Z));
        ASSERT_EQ(mac.Warnings().size(), 1u);
        EXPECT_THAT(mac.Warnings()[0], ::testing::HasSubstr("cannot be opened"));
    }
}

// A model that asked for a table it could not read, and so took the
// Thinh-Leroux coefficient in its place, says so; one that asked for none,
// or read it, does not.
TEST(CMACTables, SaysWhetherItTookThinhLerouxForWantOfATable)
{
    MacFolder folder;
    folder.Write("ni", "1000 5\n20000 7\n");
    const struct {
        int8_t model;
        double energy_eV;
        int Z;
        bool missed;
    } cases[] = {
        {Tables, 5000.0, 26, true},        // no file
        {Tables, 5000.0, 28, false},       // read
        {Heinrich, 8000.0, 26, false},     // its own law: no table asked for
        {Heinrich, 8000.0, 1, true},       // no law for hydrogen, and no table
        {ThinhLeroux, 5000.0, 26, false},  // reads no table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + ", Z = " + std::to_string(c.Z));
        CMAC mac(c.model, folder.Folder());
        const double value = mac.ComputeMAC(c.energy_eV, c.Z);
        EXPECT_EQ(mac.TableMissed(), c.missed);
        if (c.missed) {
            EXPECT_DOUBLE_EQ(value, CMAC(ThinhLeroux, folder.Folder()).ComputeMAC(c.energy_eV, c.Z));
        }
    }
}

TEST(CMACTables, LocatesEnergiesInAscendingAndDescendingTables)
{
    const std::vector<double> ascending = {1, 2, 3, 4};
    EXPECT_EQ(CMAC::LocateEnergy(ascending, 1.0), 0u);
    EXPECT_EQ(CMAC::LocateEnergy(ascending, 2.5), 1u);
    EXPECT_EQ(CMAC::LocateEnergy(ascending, 4.0), 2u);
    const std::vector<double> descending = {4, 3, 2, 1};
    EXPECT_EQ(CMAC::LocateEnergy(descending, 3.5), 0u);
    EXPECT_EQ(CMAC::LocateEnergy(descending, 1.5), 2u);
}

TEST(CMACTables, AnyOtherModelCodeReadsTheTables)
{
    MacFolder folder;
    folder.Write("fe", "1000 500\n2000 300\n");
    CMAC mac(7, folder.Folder());
    EXPECT_DOUBLE_EQ(mac.ComputeMAC(1500.0, 26), 400.0);
}

TEST(CMAC, RefusesAtomicNumbersOutsideItsData)
{
    CMAC mac(Tables, Tabulated);
    EXPECT_THROW(mac.ComputeMAC(1000.0, 0), std::out_of_range);
    EXPECT_THROW(mac.ComputeMAC(1000.0, 107), std::out_of_range);
    EXPECT_NO_THROW(mac.ComputeMAC(1000.0, 106));
}
