// The Mott models of CElectronCrossSection, checked on fixture tables made
// from the relativistic screened Rutherford formulas (tools/mottfixture), so
// that every tabulated point has a known answer.

#include "electron/CElectronCrossSection.h"
#include "electron/CubicSpline.h"

#include "ElectronTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include <sys/stat.h>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = 0.017453293;
constexpr int kLinear = 2, kLogLog = 3, kSpline = 4;
constexpr int kMottCodes[] = {kLinear, kLogLog, kSpline};
using Energies = std::array<double, CElectronCrossSection::kNbEnergy>;
const Energies& kE = CElectronCrossSection::kEnergies_eV;

// Angle (degrees) of block `energyIndex`, column `column` of a fixture angle file.
double FixtureAngle(const std::string& symbol, int energyIndex, int column)
{
    const std::vector<unsigned char> bytes = ReadBytes(FixtureTabulatedFolder() + "ECSMott/r" + symbol + ".r");
    std::uint32_t word = 0;
    const std::size_t offset = 800 * energyIndex + 4 * column;
    for (int k = 3; k >= 0; --k)
        word = (word << 8) | bytes[offset + k];
    return std::bit_cast<float>(word);
}

double FixtureTotal(const std::string& symbol, int energyIndex)
{
    const std::vector<unsigned char> bytes = ReadBytes(FixtureTabulatedFolder() + "ECSMott/r" + symbol + ".tot");
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k)
        word = (word << 8) | bytes[16 * energyIndex + 8 + k];
    return std::bit_cast<double>(word);
}
}  // namespace

TEST(MottTablesTest, TotalsAtTheTabulationEnergiesAreTheTabulatedValues)
{
    CapturedWarnings warnings;
    CElectronCrossSection rutherford(8, 8, "");
    for (int code : kMottCodes) {
        CElectronCrossSection xs(code, code, FixtureTabulatedFolder());
        for (int z : {29, 79}) {
            for (int i = 0; i < CElectronCrossSection::kNbEnergy; ++i) {
                const double expected = rutherford.ComputeTotalRutherfordRelativistic(kE[i], z);
                EXPECT_NEAR(xs.ComputeTotalCrossSection(kE[i], z), expected, 1e-14 * expected)
                    << "code " << code << " Z " << z << " E " << kE[i];
            }
        }
        // 20 eV and 30 keV are the ends of the table; above it the formula answers.
        EXPECT_EQ(xs.ComputeTotalCrossSection(20.0, 29), FixtureTotal("cu", 0) * 0.01);
        EXPECT_EQ(xs.ComputeTotalCrossSection(30000.0, 29), FixtureTotal("cu", 25) * 0.01);
        EXPECT_EQ(xs.ComputeTotalCrossSection(30000.000001, 29),
                  rutherford.ComputeTotalRutherfordRelativistic(30000.000001, 29));
        EXPECT_EQ(xs.ComputeTotalCrossSection(-1.0, 29), -1.0);
        EXPECT_EQ(xs.ComputeTotalCrossSection(std::numeric_limits<double>::quiet_NaN(), 29), -1.0);
    }
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(MottTablesTest, TotalsBelowTheTableAndBetweenTabulationEnergies)
{
    CElectronCrossSection rutherford(8, 8, "");
    CElectronCrossSection linear(kLinear, kLinear, FixtureTabulatedFolder());
    CElectronCrossSection logLog(kLogLog, kLogLog, FixtureTabulatedFolder());
    CElectronCrossSection spline(kSpline, kSpline, FixtureTabulatedFolder());
    const double t0 = FixtureTotal("cu", 0) * 0.01;
    for (double e : {0.0, 10.0, 19.999}) {
        EXPECT_EQ(linear.ComputeTotalCrossSection(e, 29), t0);
        EXPECT_EQ(logLog.ComputeTotalCrossSection(e, 29), t0);
    }
    // The spline has zero slope at 20 eV and extends its first piece below.
    EXPECT_NEAR(spline.ComputeTotalCrossSection(19.0, 29), t0, 0.01 * t0);

    // Halfway between 1000 and 2000 eV the linear scheme gives the mean.
    EXPECT_DOUBLE_EQ(linear.ComputeTotalCrossSection(1500.0, 29),
                     0.5 * (FixtureTotal("cu", 12) + FixtureTotal("cu", 13)) * 0.01);
    // Log-log at the geometric mean of two energies gives the geometric mean.
    EXPECT_NEAR(logLog.ComputeTotalCrossSection(std::sqrt(1000.0 * 2000.0), 29),
                std::sqrt(FixtureTotal("cu", 12) * FixtureTotal("cu", 13)) * 0.01, 1e-15);
    // All three follow the formula between the tabulation energies (the grid
    // is coarsest between 1 and 2 keV, where the linear scheme is 12 % off).
    for (double e : {1500.0, 4500.0, 12000.0, 17500.0}) {
        const double exact = rutherford.ComputeTotalRutherfordRelativistic(e, 29);
        EXPECT_NEAR(logLog.ComputeTotalCrossSection(e, 29), exact, 0.005 * exact) << e;
        EXPECT_NEAR(linear.ComputeTotalCrossSection(e, 29), exact, 0.15 * exact) << e;
        EXPECT_NEAR(spline.ComputeTotalCrossSection(e, 29), exact, 0.03 * exact) << e;
    }
}

TEST(MottTablesTest, AnglesAtTheGridPointsFollowTheFormula)
{
    CElectronCrossSection rutherford(8, 8, "");
    for (int code : kMottCodes) {
        CElectronCrossSection xs(code, code, FixtureTabulatedFolder());
        for (int i : {0, 5, 13, 23, 25}) {
            for (int k : {2, 57, 100, 101, 131, 150, 151, 180, 199}) {
                const double r = CElectronCrossSection::RandomGridPoint(k);
                const double expected = rutherford.ComputePolarAngleRutherfordRelativistic(kE[i], 79, r);
                EXPECT_NEAR(xs.ComputePolarAngle(kE[i], 79, r), expected, 2e-6 * expected + 1e-9)
                    << "code " << code << " E " << kE[i] << " R " << r;
            }
        }
    }
}

TEST(MottTablesTest, AngleInTheCellOfR095)
{
    // R = 0.95 lies in cell c = 131 (d = 0.9496, s = 0.0016), between columns
    // 130 and 131: a quarter of the way.
    const double t130 = FixtureAngle("cu", 23, 130);
    const double t131 = FixtureAngle("cu", 23, 131);
    const double expected = t130 + (t131 - t130) * (0.95 - 0.9496) / 0.0016;
    CElectronCrossSection linear(kLinear, kLinear, FixtureTabulatedFolder());
    CElectronCrossSection logLog(kLogLog, kLogLog, FixtureTabulatedFolder());
    EXPECT_NEAR(linear.ComputePolarAngle(20000.0, 29, 0.95), expected * kDegree, 1e-15);
    EXPECT_NEAR(logLog.ComputePolarAngle(20000.0, 29, 0.95), expected * kDegree, 1e-15);
    EXPECT_NEAR(linear.InterpolatePolarAngleLinear(20000.0, 29, 0.95), t130 + 0.25 * (t131 - t130), 1e-12);

    // Between two tabulation energies the linear scheme interpolates linearly
    // in energy, the log-log scheme geometrically.
    const double low = linear.InterpolatePolarAngleLinear(15000.0, 29, 0.95);
    const double high = linear.InterpolatePolarAngleLinear(20000.0, 29, 0.95);
    EXPECT_NEAR(linear.InterpolatePolarAngleLinear(17500.0, 29, 0.95), 0.5 * (low + high), 1e-12);
    EXPECT_NEAR(logLog.InterpolatePolarAngleLogLog(std::sqrt(15000.0 * 20000.0), 29, 0.95), std::sqrt(low * high),
                1e-12);
}

TEST(MottTablesTest, RandomNumbersThatSettleTheAngle)
{
    for (int code : kMottCodes) {
        CElectronCrossSection xs(code, code, FixtureTabulatedFolder());
        for (double e : {5.0, 1000.0, 50000.0}) {
            EXPECT_EQ(xs.ComputePolarAngle(e, 29, 0.999999995), kPi) << code;
            EXPECT_EQ(xs.ComputePolarAngle(e, 29, 0.99999999), kPi) << code;
            EXPECT_EQ(xs.ComputePolarAngle(e, 29, 1e-8), 0.0) << code;
            EXPECT_EQ(xs.ComputePolarAngle(e, 29, 0.0), 0.0) << code;
        }
        // Below the first grid point the linear and log-log schemes answer 0;
        // the spline scheme answers 0 up to 0.009.
        EXPECT_EQ(xs.ComputePolarAngle(1000.0, 29, 0.005), 0.0) << code;
    }
    CElectronCrossSection spline(kSpline, kSpline, FixtureTabulatedFolder());
    EXPECT_EQ(spline.ComputePolarAngle(1000.0, 29, 0.009), 0.0);
    EXPECT_GT(spline.ComputePolarAngle(1000.0, 29, 0.0091), 0.0);
}

TEST(MottTablesTest, AnglesOutsideTheTableEnergiesComeFromTheFormula)
{
    // Below 20 eV the tables hold no angles; the walk must still get an angle.
    CElectronCrossSection rutherford(8, 8, "");
    for (int code : kMottCodes) {
        CElectronCrossSection xs(code, code, FixtureTabulatedFolder());
        for (double e : {0.0, 10.0, 19.999, 30000.5, 1e6}) {
            for (double r : {0.2, 0.93, 0.99}) {
                EXPECT_EQ(xs.ComputePolarAngle(e, 29, r),
                          rutherford.ComputePolarAngleRutherfordRelativistic(e, 29, r))
                    << "code " << code << " E " << e;
            }
        }
        // 20 eV is the first tabulation energy and uses the table.
        const double tableAngle = xs.ComputePolarAngle(20.0, 29, 0.5);
        EXPECT_NEAR(tableAngle, rutherford.ComputePolarAngleRutherfordRelativistic(20.0, 29, 0.5), 1e-3);
        EXPECT_EQ(xs.ComputePolarAngle(-1.0, 29, 0.5), -1.0);
        EXPECT_EQ(xs.ComputePolarAngle(std::numeric_limits<double>::quiet_NaN(), 29, 0.5), -1.0);
    }
}

TEST(MottTablesTest, CodesZeroAndThreeAreTheSameLogLogModel)
{
    CElectronCrossSection zero(0, 0, FixtureTabulatedFolder());
    CElectronCrossSection three(3, 3, FixtureTabulatedFolder());
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> energy(20.0, 30000.0), random(0.0, 1.0);
    for (int n = 0; n < 200; ++n) {
        const double e = energy(engine), r = random(engine);
        EXPECT_EQ(zero.ComputeTotalCrossSection(e, 79), three.ComputeTotalCrossSection(e, 79));
        EXPECT_EQ(zero.ComputePolarAngle(e, 79, r), three.ComputePolarAngle(e, 79, r));
    }
}

TEST(MottTablesTest, FindEnergyIntervalBrackets)
{
    struct Case {
        double e;
        int i, j;
    };
    // clang-format off
    const Case cases[] = {{-5, 0, 0},      {10, 0, 0},       {20, 0, 0},       {20.5, 0, 1},
                          {75, 2, 2},      {999.9, 11, 12},  {1000, 12, 12},   {29999, 24, 25},
                          {30000, 25, 25}, {30000.1, 25, 25}};
    // clang-format on
    for (const Case& c : cases) {
        int i = -1, j = -1;
        CElectronCrossSection::FindEnergyInterval(c.e, i, j);
        EXPECT_EQ(i, c.i) << c.e;
        EXPECT_EQ(j, c.j) << c.e;
    }
}

TEST(MottTablesTest, SplineAnglesMatchThePlainBicubicSplineBitForBit)
{
    // The plain two-step spline of the tables: each row spline at R, then a
    // natural spline along the energies built afresh.
    CElectronCrossSection xs(kSpline, kSpline, FixtureTabulatedFolder());
    ASSERT_GT(xs.ComputePolarAngle(1000.0, 79, 0.5), 0.0);  // loads and sets up gold

    std::vector<double> energies(kE.begin(), kE.end());
    std::vector<double> grid;
    double sum = 0.0;
    for (int n = 0; n < 200; ++n)
        grid.push_back(sum += n < 100 ? 0.009 : n < 150 ? 0.0016 : 0.0004);
    std::vector<std::vector<double>> rows(26);
    for (int i = 0; i < 26; ++i)
        for (int k = 0; k < 200; ++k)
            rows[i].push_back(FixtureAngle("au", i, k));
    std::vector<std::vector<double>> rowY2(26, std::vector<double>(200));
    for (int i = 0; i < 26; ++i)
        ComputeSplineSecondDerivatives(grid, rows[i], kNaturalSplineEnd, kNaturalSplineEnd, rowY2[i]);

    std::mt19937 engine(11);
    std::uniform_real_distribution<double> energy(20.0, 30000.0), random(0.0091, 0.99999);
    for (int n = 0; n < 500; ++n) {
        const double e = energy(engine), r = random(engine);
        std::vector<double> values(26), y2(26);
        for (int i = 0; i < 26; ++i)
            values[i] = EvaluateCubicSpline(grid, rows[i], rowY2[i], r);
        ComputeSplineSecondDerivatives(energies, values, kNaturalSplineEnd, kNaturalSplineEnd, y2);
        const double expected = EvaluateCubicSpline(energies, values, y2, e);
        ASSERT_EQ(xs.InterpolatePolarAngleCubicSpline(e, 79, r), expected) << "E " << e << " R " << r;
        ASSERT_EQ(xs.ComputePolarAngle(e, 79, r), expected * kDegree);
    }
}

TEST(MottTablesTest, SplineSetUpWritesBothGridsToTheTrace)
{
    std::vector<std::string> lines;
    CWarningSink::Handler previous =
        CWarningSink::SetTraceHandler([&lines](const std::string& line) { lines.push_back(line); });
    CElectronCrossSection xs(kSpline, kSpline, FixtureTabulatedFolder());
    xs.ComputePolarAngle(1000.0, 29, 0.5);
    xs.ComputePolarAngle(2000.0, 29, 0.6);
    xs.ComputePolarAngle(1000.0, 79, 0.5);
    CWarningSink::SetTraceHandler(previous);
    // 2 headers, 26 energies, 200 grid points, once per element set up.
    ASSERT_EQ(lines.size(), 2u * 228u);
    EXPECT_EQ(lines[1], "20");
    EXPECT_EQ(lines[26], "30000");
    EXPECT_EQ(lines[28], "0.009");
    EXPECT_EQ(lines[227], "1");
}

// ---------------------------------------------------------------------------
// Fall-backs

TEST(MottTablesTest, AtomicNumbersBeyondTheTablesUseTheFormula)
{
    CapturedWarnings warnings;
    CElectronCrossSection rutherford(8, 8, "");
    for (int code : kMottCodes) {
        CElectronCrossSection xs(code, code, FixtureTabulatedFolder());
        for (int z : {95, 96, 106, 0}) {
            EXPECT_EQ(xs.ComputeTotalCrossSection(5000.0, z),
                      rutherford.ComputeTotalRutherfordRelativistic(5000.0, z));
            EXPECT_EQ(xs.ComputePolarAngle(5000.0, z, 0.4),
                      rutherford.ComputePolarAngleRutherfordRelativistic(5000.0, z, 0.4));
            xs.ComputeTotalCrossSection(6000.0, z);
        }
        // No table exists for them: the model took no stand-in for want of one.
        EXPECT_FALSE(xs.TableMissed());
    }
    // One warning per element and object.
    ASSERT_EQ(warnings.Messages().size(), 3u * 4u);
    EXPECT_NE(warnings.Messages()[0].find("Z = 95"), std::string::npos);
}

TEST(MottTablesTest, MissingTableIsReportedOnceAndNotReopened)
{
    CapturedWarnings warnings;
    ScratchFolder folder;
    CElectronCrossSection rutherford(8, 8, "");
    CElectronCrossSection xs(kLogLog, kLogLog, folder.Path());
    for (int n = 0; n < 50; ++n) {
        EXPECT_EQ(xs.ComputeTotalCrossSection(5000.0, 29),
                  rutherford.ComputeTotalRutherfordRelativistic(5000.0, 29));
        EXPECT_EQ(xs.ComputePolarAngle(5000.0, 29, 0.3),
                  rutherford.ComputePolarAngleRutherfordRelativistic(5000.0, 29, 0.3));
    }
    ASSERT_EQ(warnings.Messages().size(), 2u);
    EXPECT_NE(warnings.Messages()[0].find(folder.Mott("rcu.tot").string()), std::string::npos);
    EXPECT_NE(warnings.Messages()[1].find(folder.Mott("rcu.r").string()), std::string::npos);
    EXPECT_TRUE(xs.TableMissed());

    // Tables that appear later are not read by this object: its answers stay
    // those of the first attempt for the rest of the run point.
    std::filesystem::copy_file(FixtureTabulatedFolder() + "ECSMott/rcu.tot", folder.Mott("rcu.tot"));
    std::filesystem::copy_file(FixtureTabulatedFolder() + "ECSMott/rcu.r", folder.Mott("rcu.r"));
    EXPECT_EQ(xs.ComputeTotalCrossSection(1500.0, 29), rutherford.ComputeTotalRutherfordRelativistic(1500.0, 29));
    CElectronCrossSection next(kLogLog, kLogLog, folder.Path());
    EXPECT_NE(next.ComputeTotalCrossSection(1500.0, 29), rutherford.ComputeTotalRutherfordRelativistic(1500.0, 29));
    EXPECT_EQ(warnings.Messages().size(), 2u);
    EXPECT_FALSE(next.TableMissed());
}

// A name that is no plain file is refused without being opened: a FIFO in
// its place would block the reader (the run's worker, or the window's
// thread asking before a run) until something writes into it.
TEST(MottTablesTest, ANameThatIsNoPlainFileIsRefusedUnopened)
{
    CapturedWarnings warnings;
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.Mott("rcu.tot").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Mott("rcu.r"));
    CElectronCrossSection rutherford(8, 8, "");
    CElectronCrossSection xs(kSpline, kSpline, folder.Path());
    EXPECT_EQ(xs.ComputeTotalCrossSection(5000.0, 29), rutherford.ComputeTotalRutherfordRelativistic(5000.0, 29));
    EXPECT_EQ(xs.ComputePolarAngle(5000.0, 29, 0.3),
              rutherford.ComputePolarAngleRutherfordRelativistic(5000.0, 29, 0.3));
    ASSERT_EQ(warnings.Messages().size(), 2u);
    EXPECT_NE(warnings.Messages()[0].find("it is not a plain file"), std::string::npos) << warnings.Messages()[0];
    EXPECT_NE(warnings.Messages()[1].find("it is a folder"), std::string::npos) << warnings.Messages()[1];
    EXPECT_TRUE(xs.TableMissed());
}

TEST(MottTablesTest, TotalTableWithoutAngleTable)
{
    CapturedWarnings warnings;
    ScratchFolder folder;
    std::filesystem::copy_file(FixtureTabulatedFolder() + "ECSMott/rcu.tot", folder.Mott("rcu.tot"));
    CElectronCrossSection rutherford(8, 8, "");
    CElectronCrossSection xs(kLinear, kLinear, folder.Path());
    EXPECT_DOUBLE_EQ(xs.ComputeTotalCrossSection(1500.0, 29),
                     0.5 * (FixtureTotal("cu", 12) + FixtureTotal("cu", 13)) * 0.01);
    EXPECT_EQ(xs.ComputePolarAngle(1500.0, 29, 0.3),
              rutherford.ComputePolarAngleRutherfordRelativistic(1500.0, 29, 0.3));
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("rcu.r"), std::string::npos);
}

namespace {

// bytes with the little-endian double at offset replaced by value.
std::vector<unsigned char> WithDouble(std::vector<unsigned char> bytes, std::size_t offset, double value)
{
    const std::uint64_t word = std::bit_cast<std::uint64_t>(value);
    for (int k = 0; k < 8; ++k)
        bytes[offset + k] = static_cast<unsigned char>(word >> (8 * k));
    return bytes;
}

// bytes with the little-endian float at offset replaced by value.
std::vector<unsigned char> WithFloat(std::vector<unsigned char> bytes, std::size_t offset, float value)
{
    const std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        bytes[offset + k] = static_cast<unsigned char>(word >> (8 * k));
    return bytes;
}

// A pair of copper tables of which one is damaged, and what the warning says.
struct SDamagedTables {
    const char* what;
    std::vector<unsigned char> total, angles;
    const char* badFile;
    const char* reason;
};

std::vector<SDamagedTables> DamagedCopperTables()
{
    const std::vector<unsigned char> total = ReadBytes(FixtureTabulatedFolder() + "ECSMott/rcu.tot");
    const std::vector<unsigned char> angles = ReadBytes(FixtureTabulatedFolder() + "ECSMott/rcu.r");
    std::vector<unsigned char> longAngles = angles;
    longAngles.push_back(0);
    // clang-format off
    return {
        {"short angle file", total, std::vector<unsigned char>(angles.begin(), angles.end() - 800), "rcu.r", "20000 bytes"},
        {"long angle file", total, longAngles, "rcu.r", "longer"},
        {"short total file", std::vector<unsigned char>(total.begin(), total.begin() + 400), angles, "rcu.tot", "400 bytes"},
        {"empty total file", {}, angles, "rcu.tot", "0 bytes"},
        {"total not a number", WithDouble(total, 16 * 7 + 8, std::nan("")), angles, "rcu.tot", "total cross section 8"},
        {"total zero", WithDouble(total, 8, 0.0), angles, "rcu.tot", "total cross section 1"},
        {"total negative", WithDouble(total, 16 * 25 + 8, -3.0), angles, "rcu.tot", "total cross section 26"},
        {"angle above 180", total, WithFloat(angles, 800 * 3 + 4 * 10, 190.0f), "rcu.r", "angle 11 of energy 4"},
        {"angle zero", total, WithFloat(angles, 0, 0.0f), "rcu.r", "angle 1 of energy 1"},
        {"angle negative", total, WithFloat(angles, 800 * 25 + 4 * 199, -1.0f), "rcu.r", "angle 200 of energy 26"},
        {"angle infinite", total, WithFloat(angles, 4 * 50, std::numeric_limits<float>::infinity()), "rcu.r", "angle 51"},
    };
    // clang-format on
}

// The Mott model of code reads the tables of c: the damaged file is refused
// with one warning naming it and the reason, and its part of the model falls
// back to the relativistic screened Rutherford formulas.
void ExpectRefusedWithAWarning(const SDamagedTables& c, int code, CElectronCrossSection& rutherford)
{
    CapturedWarnings warnings;
    ScratchFolder folder;
    WriteBytes(folder.Mott("rcu.tot"), c.total);
    WriteBytes(folder.Mott("rcu.r"), c.angles);
    CElectronCrossSection xs(code, code, folder.Path());
    const bool badTotal = std::string(c.badFile) == "rcu.tot";
    for (double e : {20.0, 700.0, 1500.0, 25000.0}) {
        const double angle = xs.ComputePolarAngle(e, 29, 0.3);
        const double sigma = xs.ComputeTotalCrossSection(e, 29);
        EXPECT_TRUE(std::isfinite(angle) && angle > 0.0 && angle < kPi) << c.what;
        if (badTotal)
            EXPECT_EQ(sigma, rutherford.ComputeTotalRutherfordRelativistic(e, 29)) << c.what;
        else
            EXPECT_EQ(angle, rutherford.ComputePolarAngleRutherfordRelativistic(e, 29, 0.3)) << c.what;
    }
    ASSERT_EQ(warnings.Messages().size(), 1u) << c.what;
    const std::string& message = warnings.Messages()[0];
    EXPECT_NE(message.find(folder.Mott(c.badFile).string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

}  // namespace

TEST(MottTablesTest, DamagedTablesAreRefusedWithAWarning)
{
    CElectronCrossSection rutherford(8, 8, "");
    for (const SDamagedTables& c : DamagedCopperTables()) {
        for (int code : kMottCodes)
            ASSERT_NO_FATAL_FAILURE(ExpectRefusedWithAWarning(c, code, rutherford));
    }
}

TEST(MottTablesTest, GridCellsAtAndAroundEveryGridPoint)
{
    // The cell of R is found as in extended precision, also for the random
    // numbers closest to a grid point, where a double-precision product could
    // round across the boundary.
    CElectronCrossSection xs(kLinear, kLinear, FixtureTabulatedFolder());
    ASSERT_GT(xs.ComputePolarAngle(1000.0, 29, 0.5), 0.0);
    auto expected = [](double r) {
        const long double x = r;
        int c = 0;
        double d = 0, s = 0;
        if (r <= 0.9) {
            c = static_cast<int>(std::trunc(x * (1.0L / static_cast<long double>(0.009))));
            d = c * 0.009;
            s = 0.009;
        } else if (r <= 0.98) {
            c = static_cast<int>(std::trunc((x - static_cast<long double>(0.9)) * 625.0L + 100.0L));
            d = (c - 100) * 0.0016 + 0.9;
            s = 0.0016;
        } else {
            c = static_cast<int>(std::trunc((x - static_cast<long double>(0.98)) * 2500.0L + 150.0L));
            d = (c - 150) * 0.0004 + 0.98;
            s = 0.0004;
        }
        if (c == 0)
            return 0.0;
        if (c == 200)
            return 180.0;
        const double low = FixtureAngle("cu", 12, c - 1), high = FixtureAngle("cu", 12, c);
        return low + (high - low) * (r - d) / s;
    };
    int checked = 0;
    for (int k = 1; k <= 200; ++k) {
        const double grid = CElectronCrossSection::RandomGridPoint(k);
        for (double r : {std::nextafter(std::nextafter(grid, 0.0), 0.0), std::nextafter(grid, 0.0), grid,
                         std::nextafter(grid, 2.0), std::nextafter(std::nextafter(grid, 2.0), 2.0),
                         std::round(grid * 1e9) * 1e-9}) {
            if (r > 1.0)
                continue;
            ASSERT_EQ(xs.InterpolatePolarAngleLinear(1000.0, 29, r), expected(r)) << "R " << r;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1100);
}

TEST(MottTablesTest, AnswersDoNotDependOnThePreviousEnergy)
{
    // Energies in random order, each answered by a fresh object and by one
    // that has seen every energy before.
    CElectronCrossSection shared(kLogLog, kLogLog, FixtureTabulatedFolder());
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> energy(0.0, 31000.0), random(0.0, 1.0);
    for (int n = 0; n < 300; ++n) {
        const double e = n % 7 == 0 ? kE[n % 26] : energy(engine);
        const double r = random(engine);
        CElectronCrossSection fresh(kLogLog, kLogLog, FixtureTabulatedFolder());
        ASSERT_EQ(shared.ComputeTotalCrossSection(e, 79), fresh.ComputeTotalCrossSection(e, 79)) << e;
        CElectronCrossSection freshAngle(kLogLog, kLogLog, FixtureTabulatedFolder());
        ASSERT_EQ(shared.ComputePolarAngle(e, 79, r), freshAngle.ComputePolarAngle(e, 79, r)) << e;
    }
}

TEST(MottTablesTest, SampledAnglesStayWithinZeroToPi)
{
    // A table that passes the loader's checks but holds a steep step (1
    // degree up to R = 0.5, 180 degrees from there on) at every energy: the
    // spline overshoots below 0 next to the step, and 180 degrees converted
    // with the rounded degree factor lies above pi.
    std::vector<unsigned char> angles = ReadBytes(FixtureTabulatedFolder() + "ECSMott/rcu.r");
    for (int i = 0; i < CElectronCrossSection::kNbEnergy; ++i) {
        for (int c = 0; c < CElectronCrossSection::kNbRandom; ++c) {
            const float value = c < 55 ? 1.0f : 180.0f;
            const std::uint32_t word = std::bit_cast<std::uint32_t>(value);
            for (int k = 0; k < 4; ++k)
                angles[800 * i + 4 * c + k] = static_cast<unsigned char>(word >> (8 * k));
        }
    }
    ScratchFolder folder;
    WriteBytes(folder.Mott("rcu.tot"), ReadBytes(FixtureTabulatedFolder() + "ECSMott/rcu.tot"));
    WriteBytes(folder.Mott("rcu.r"), angles);
    for (int code : kMottCodes) {
        CapturedWarnings warnings;
        CElectronCrossSection xs(code, code, folder.Path());
        double lowest = kPi, highest = 0.0;
        for (double e : {1000.0, 1234.5, 5000.0, 20000.0}) {
            for (int n = 1; n < 2000; ++n) {
                const double angle = xs.ComputePolarAngle(e, 29, n / 2000.0);
                lowest = std::min(lowest, angle);
                highest = std::max(highest, angle);
            }
        }
        EXPECT_TRUE(warnings.Messages().empty()) << code;
        EXPECT_GE(lowest, 0.0) << "code " << code;
        EXPECT_LE(highest, kPi) << "code " << code;
        // Angles inside the range are those of the table: 1 degree below the step.
        EXPECT_NEAR(xs.ComputePolarAngle(20000.0, 29, 0.2), kDegree, 1e-6) << code;
    }
}
