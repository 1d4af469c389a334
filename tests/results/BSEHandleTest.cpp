/*
 * Tests for the backscattered-electron result handle: the coefficient fits, channel lookup and
 * exit angles as static functions, then handles built from options, a specimen, a simulation and a
 * general result. Each handle test fills the handle through AddBackscattered with synthetic exits,
 * calls ComputeResults and reads the record through GetResult, keeping the order construct, add,
 * compute, read. Later tests call CopyResults, WriteBack or WriteFiles after computing. They check
 * the text files in a temporary folder line by line, which files are skipped when a distribution
 * is off, and which paths a write failure reports.
 */
#include "data/TextStreamWriter.h"
#include "results/CDistributionLayout.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultFileError.h"

#include "ResultHandleTestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ResultHandleTest;

using EOutOfRange = CDistributionLayout::EOutOfRange;

namespace {

// Compared with DOUBLE_EQ against ExitAngle and the tilt cases, so it is given to full double
// precision.
constexpr double HalfPi = 1.5707963267948966;

// Fixture for the tests that write files; the TempFolder base supplies Folder() for the output
// path and File() to name a written file inside it.
class BSEFiles : public TempFolder
{
};

// A backscattered electron whose walk had a few points.
CResultBSEHandle::SExit Exit(double energy, double lowestZ, double insideX, double insideY)
{
    CResultBSEHandle::SExit e;
    // Five points keep the exit out of the short-walk case tested below, where 1 or 0 points give
    // no exit position or angle.
    e.m_lastPoint = 5;
    e.m_nbCollision = 4.0;
    // Exit and inside positions are the same point, so one x shows up alike in the exit statistic,
    // the lateral channels and the x-y grid.
    e.m_exitX = insideX;
    e.m_exitY = insideY;
    e.m_exitEnergy = energy;
    e.m_lowestZ = lowestZ;
    // Half of lowestZ gives the mean-depth statistic a value different from the deepest point.
    e.m_meanZ = lowestZ / 2.0;
    e.m_insideX = insideX;
    e.m_insideY = insideY;
    // A step of (1, 0, 1) gives an exit angle of pi/4 by ExitAngle, the 45 degrees the angular
    // tests rely on.
    e.m_stepDx = 1.0;
    e.m_stepDy = 0.0;
    e.m_stepDz = 1.0;
    return e;
}

}  // namespace

TEST(CResultBSEHandle, TheoreticalCoefficientsOfTheFirstRegion)
{
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    // Copper at 20 keV: about 0.30 by both fits.
    const double theory = CResultBSEHandle::ComputeTheoreticalCoefficient(copper, 20000.0, 0.0);
    EXPECT_NEAR(theory, 0.3023, 5e-4);
    EXPECT_NEAR(CResultBSEHandle::ComputeReuterCoefficient(copper, 20000.0, 0.0), 0.30242, 1e-5);

    // Tilt: unchanged at 0 and at exactly pi/2, 0.89 (eta/0.89)^cos(theta) otherwise.
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ComputeTheoreticalCoefficient(copper, 20000.0, HalfPi), theory);
    // With theta = acos(0.5), cos(theta) = 0.5, so the expected value is 0.89 × (theory /
    // 0.89)^0.5, written as a square root.
    EXPECT_NEAR(CResultBSEHandle::ComputeTheoreticalCoefficient(copper, 20000.0, std::acos(0.5)),
                0.89 * std::sqrt(theory / 0.89), 1e-12);

    // An atomic number of 0 voids the fit of Hunger and Kuechler, not Reuter's.
    const SOptionSpecimen broken = Specimen({{29, 0.5}, {0, 0.5}});
    // The zero atomic number makes the whole theoretical value 0 instead of dropping that element,
    // while Reuter's fit still gives a positive value from the same mix.
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ComputeTheoreticalCoefficient(broken, 20000.0, 0.0), 0.0);
    EXPECT_GT(CResultBSEHandle::ComputeReuterCoefficient(broken, 20000.0, 0.0), 0.0);

    // Reuter's coefficient exists at exactly 20 keV only.
    struct Case {
        double energy;
        bool reuter;
    };
    // Each case builds a full handle at its beam energy; m_coefficientReuter is positive only for
    // 20000.0, while m_coefficientTheory stays above 0.29 in all three.
    for (const Case c : {Case{20000.0, true}, Case{20000.5, false}, Case{19999.0, false}}) {
        SOptionResultDistribution options = AllDistributions();
        const SOptionSimulation simulation = Simulation(10, c.energy);
        const SResultGeneral general = General("", 1000.0);
        CResultBSEHandle handle(general, copper, options, simulation);
        EXPECT_EQ(handle.GetResult().m_coefficientReuter > 0.0, c.reuter) << c.energy;
        EXPECT_GT(handle.GetResult().m_coefficientTheory, 0.29) << c.energy;
    }
}

TEST(CResultBSEHandle, ChannelsAndExitAngles)
{
    // 12 channels of width 1 over [0, 11]: the top of the range and above go to the last.
    EXPECT_EQ(CDistributionLayout::FindChannel(11.0, 0.0, 11.0, 1.0, 12, EOutOfRange::FirstOrLast), 11);
    // Under FirstOrLast, values at or above the top clamp into channel 11 and values below 0 into
    // channel 0; 3.5 goes down to channel 3.
    EXPECT_EQ(CDistributionLayout::FindChannel(12.0, 0.0, 11.0, 1.0, 12, EOutOfRange::FirstOrLast), 11);
    EXPECT_EQ(CDistributionLayout::FindChannel(-1.0, 0.0, 11.0, 1.0, 12, EOutOfRange::FirstOrLast), 0);
    EXPECT_EQ(CDistributionLayout::FindChannel(3.5, 0.0, 11.0, 1.0, 12, EOutOfRange::FirstOrLast), 3);
    // A NaN position is expected in the last channel, 11, not in the first.
    EXPECT_EQ(CDistributionLayout::FindChannel(std::nan(""), 0.0, 11.0, 1.0, 12, EOutOfRange::FirstOrLast), 11);

    // The cases expect atan of the lateral length over dz, signed by dx: a pure lateral step gives
    // ±pi/2 and a step of (-1, 0, 1) gives -pi/4.
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ExitAngle(1.0, 0.0, 0.0), HalfPi);
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ExitAngle(-1.0, 0.0, 0.0), -HalfPi);
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ExitAngle(-1.0, 0.0, 1.0), -HalfPi / 2.0);
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ExitAngle(0.0, 0.0, 2.0), std::atan(0.5));  // no lateral step: h = 1
    // The cases follow 2 eta cos(theta): 2 × 0.3 × cos(-1) = 0.6 cos(1), and exactly 0 at pi/2.
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ComputeCosineLaw(0.3, -1.0), 0.6 * std::cos(1.0));
    EXPECT_DOUBLE_EQ(CResultBSEHandle::ComputeCosineLaw(0.3, HalfPi), 0.0);
}

TEST(CResultBSEHandle, SetUpMakesCountsEvenAndSwitchesOffCountsOfZero)
{
    SOptionResultDistribution options = AllDistributions();
    // An odd count of 51 is expected back as 52, the next even number.
    options.NbBSEDepth = 51;
    // A count of 0 switches the energy distribution off; IsEnergyOn reports it and WriteBack then
    // clears ComputeBSEEnergy in the options.
    options.NbBSEEnergy = 0;
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    const SResultBSE& r = handle.GetResult();
    EXPECT_EQ(r.m_depth.m_count, 52);
    // 200 is the angular count AllDistributions leaves, shared by the measured and theoretical
    // angular curves.
    EXPECT_EQ(r.m_angular.m_count, 200);
    EXPECT_EQ(r.m_angularTheory.m_count, 200);
    EXPECT_FALSE(handle.IsEnergyOn());
    handle.WriteBack(options);
    EXPECT_FALSE(options.ComputeBSEEnergy);
    // The switched-off energy distribution still keeps a width of 1.0.
    EXPECT_DOUBLE_EQ(r.m_energy.m_width, 1.0);
    // Before any exit the statistics hold start bounds: 2e9 as the collision minimum, -3e38 as a
    // maximum and 3e38 as a minimum, so the first value replaces each.
    EXPECT_DOUBLE_EQ(r.m_statCollision.m_min, 2e9);
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_max, -3e38);
    EXPECT_DOUBLE_EQ(r.m_statExitEnergy.m_min, 3e38);

    // Lateral without the x-y grid: not set up at all.
    SOptionResultDistribution noGrid = AllDistributions();
    // With the x-y grid off, the lateral distributions stay at 0 channels even though the lateral
    // switch still reports on.
    noGrid.ComputeBSESpatial = false;
    CResultBSEHandle lateralOnly(general, copper, noGrid, simulation);
    EXPECT_EQ(lateralOnly.GetResult().m_lateralX.m_count, 0);
    EXPECT_TRUE(lateralOnly.IsLateralOn());
}

TEST(CResultBSEHandle, CoefficientStatisticsAndSampleStandardDeviation)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    // Three exits out of the 10 electrons of Simulation(10).
    handle.AddBackscattered(Exit(15000.0, -100.0, 1.0, 0.0));
    handle.AddBackscattered(Exit(16000.0, -200.0, 2.0, 0.0));
    handle.AddBackscattered(Exit(17000.0, -300.0, 3.0, 0.0));
    handle.ComputeResults();
    const SResultBSE& r = handle.GetResult();
    EXPECT_EQ(r.m_nbBSE, 3);
    // 3 of 10 electrons gives eta = 0.3, with the binomial error sqrt(0.3 × 0.7 / 10).
    EXPECT_DOUBLE_EQ(r.m_coefficient, 0.3);
    EXPECT_DOUBLE_EQ(r.m_coefficientError, std::sqrt(0.3 * 0.7 / 10.0));
    // 0.3 times the 1e-9 incident current that the general file reports for the same run point.
    EXPECT_DOUBLE_EQ(r.m_currentBSE, 0.3e-9);
    // x = 1, 2, 3: mean 2, sample standard deviation 1.
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_sum, 2.0);
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_sumSquares, 1.0);
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_max, 3.0);
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_min, 1.0);
    // Energies 15000, 16000 and 17000 have mean 16000 and the same spread scaled by 1000.
    EXPECT_DOUBLE_EQ(r.m_statExitEnergy.m_sumSquares, 1000.0);
    EXPECT_DOUBLE_EQ(r.m_statCollision.m_sumSquares, 0.0);  // all equal
    // One mean-depth entry per exit, 3 here.
    EXPECT_EQ(r.m_statMeanDepth.m_count, 3);

    // One value: its own mean, no spread; no value: the start bounds stay.
    CResultBSEHandle single(general, copper, options, simulation);
    single.AddBackscattered(Exit(15000.0, -100.0, 4.0, 0.0));
    single.ComputeResults();
    EXPECT_DOUBLE_EQ(single.GetResult().m_statExitX.m_sum, 4.0);
    // With one value the spread is 0, with no division by n - 1 = 0.
    EXPECT_DOUBLE_EQ(single.GetResult().m_statExitX.m_sumSquares, 0.0);
    CResultBSEHandle none(general, copper, options, simulation);
    none.ComputeResults();
    // With no exits, coefficient and error are 0, the count is 0 and the collision minimum keeps
    // its 2e9 start bound.
    EXPECT_DOUBLE_EQ(none.GetResult().m_coefficient, 0.0);
    EXPECT_DOUBLE_EQ(none.GetResult().m_coefficientError, 0.0);
    EXPECT_EQ(none.GetResult().m_statCollision.m_count, 0);
    EXPECT_DOUBLE_EQ(none.GetResult().m_statCollision.m_min, 2e9);
}

TEST(CResultBSEHandle, DistributionsCumulativeCurvesAndExtents)
{
    SOptionResultDistribution options = AllDistributions();
    options.NbBSEDepth = 10;   // 100 nm channels from -900 nm
    options.NbBSERadial = 10;  // 100 nm channels from 0
    options.NbBSELateral = 4;  // 600 nm channels from -900 nm
    options.NbBSEEnergy = 10;  // 1000 eV channels from 0
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    // Four electrons at 9000 eV, three of them backscattered below, so each exit weighs 1/4.
    const SOptionSimulation simulation = Simulation(4, 9000.0);
    const SResultGeneral general = General("", 900.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    // Two exits share depth -50, radius 50 and energy 8500; the third sits at depth -750, radius
    // 400 and 2500 eV.
    handle.AddBackscattered(Exit(8500.0, -50.0, 50.0, 0.0));
    handle.AddBackscattered(Exit(8500.0, -50.0, 50.0, 0.0));
    handle.AddBackscattered(Exit(2500.0, -750.0, 400.0, 0.0));
    handle.ComputeResults();
    const SResultBSE& r = handle.GetResult();

    // Depth: fractions per nm, the cumulative curve from the deepest channel up.
    EXPECT_DOUBLE_EQ(r.m_depth.m_value[8], 0.5 / 100.0);
    EXPECT_DOUBLE_EQ(r.m_depth.m_error[8], std::sqrt(0.25 / 4.0) / 100.0);
    // Summing from the deepest channel, channel 1 (-800 to -700 nm) already holds the -750 nm
    // exit, 0.25, and by channel 8 the other two bring it to 0.75.
    EXPECT_DOUBLE_EQ(r.m_depth.m_cumulative[1], 0.25);
    EXPECT_DOUBLE_EQ(r.m_depth.m_cumulative[8], 0.75);
    EXPECT_DOUBLE_EQ(r.m_depth.m_cumulativeError[8], std::sqrt(0.75 * 0.25 / 4.0));
    // The depth distribution leaves m_total at 0.
    EXPECT_DOUBLE_EQ(r.m_depth.m_total, 0.0);
    // Extents: depth from the surface inward, radial from the axis outward,
    // lateral and energy as positive positions.
    EXPECT_DOUBLE_EQ(r.m_depth.m_extent, 750.0);
    // The outermost exit at 400 nm lies in the 400 to 500 nm channel, and 450 is the expected
    // radial extent.
    EXPECT_DOUBLE_EQ(r.m_radial.m_extent, 450.0);
    EXPECT_DOUBLE_EQ(r.m_lateralX.m_extent, r.m_lateralX.m_position[2]);
    EXPECT_GT(r.m_lateralX.m_extent, 0.0);
    EXPECT_DOUBLE_EQ(r.m_energy.m_extent, 8500.0);
    // Channel 0 holds both exits at r = 50: fraction 0.5 divided by the 100 nm width and by 50.
    EXPECT_DOUBLE_EQ(r.m_radial.m_value[0], 0.5 / (100.0 * 50.0));

    // The x-y grid holds fractions per nm^2 with their binomial errors.
    const SDistribution2D& s = r.m_spatial;
    // Lookups use the grid's own bounds, so the test follows whatever range the handle chose.
    const int i =
        CDistributionLayout::FindChannel(50.0, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::FirstOrLast);
    const int j =
        CDistributionLayout::FindChannel(0.0, s.m_min, s.m_max, s.m_width, s.m_count, EOutOfRange::FirstOrLast);
    // The cell holding (50, 0) has both -50 nm exits: 0.5 over the cell area width², error
    // sqrt(0.25 / 4) over the same area.
    EXPECT_DOUBLE_EQ(s.m_value[i][j], 0.5 / (s.m_width * s.m_width));
    EXPECT_NEAR(s.m_error[i][j], std::sqrt(0.25 / 4.0) / (s.m_width * s.m_width), 1e-15);

    // Exit angles of pi/4: per solid angle of the channel; the cosine law with the coefficient.
    const SDistribution1D& a = r.m_angular;
    // Every exit has step (1, 0, 1), so all three land in the channel holding pi/4.
    const int k = CDistributionLayout::FindChannel(HalfPi / 2.0, a.m_min, a.m_max, a.m_width, a.m_count,
                                                   EOutOfRange::FirstOrLast);
    // g is built from the cosines at this channel's position and the next; the measured value is
    // the fraction 3/4 divided by it.
    const double g = std::fabs((std::cos(a.m_position[k]) - std::cos(a.m_position[k + 1])) * 6.283185307179586);
    EXPECT_DOUBLE_EQ(a.m_value[k], 0.75 / g);
    // The theoretical curve puts the measured eta of 0.75 into 2 eta cos(theta) and carries no
    // error.
    EXPECT_DOUBLE_EQ(r.m_angularTheory.m_value[k], 2.0 * 0.75 * std::cos(a.m_position[k]));
    EXPECT_DOUBLE_EQ(r.m_angularTheory.m_error[k], 0.0);
}

TEST(CResultBSEHandle, ShortTrajectoriesGiveNoExitPositionOrAngle)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    CResultBSEHandle::SExit firstFlight = Exit(20000.0, 0.0, 0.0, 0.0);
    firstFlight.m_lastPoint = 1;  // entry and exit only
    handle.AddBackscattered(firstFlight);
    CResultBSEHandle::SExit noPoint = firstFlight;
    noPoint.m_lastPoint = 0;
    handle.AddBackscattered(noPoint);
    handle.ComputeResults();
    const SResultBSE& r = handle.GetResult();
    // Both short walks still count as backscattered, for m_nbBSE = 2.
    EXPECT_EQ(r.m_nbBSE, 2);
    double angular = 0.0;
    // The largest cumulative value over all angular channels is 0, so neither exit reached an
    // angle channel.
    for (const double v : r.m_angular.m_cumulative)
        angular = std::max(angular, v);
    EXPECT_DOUBLE_EQ(angular, 0.0);
    // Only the one-point walk is placed: 1 of 10 electrons gives 0.1 in the radial and lateral
    // cumulative curves, and the walk with no point adds nothing.
    EXPECT_DOUBLE_EQ(r.m_radial.m_cumulative[198], 0.1);  // the first flight's entry point
    EXPECT_DOUBLE_EQ(r.m_lateralX.m_cumulative[48], 0.1);
}

TEST(CResultBSEHandle, RunPointWithoutElectronsDividesByNothing)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    // With zero electrons every fraction would divide by 0.
    const SOptionSimulation simulation = Simulation(0);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    handle.ComputeResults();
    const SResultBSE& r = handle.GetResult();
    EXPECT_DOUBLE_EQ(r.m_coefficient, 0.0);
    // Every depth value and every cell of the x-y grid must stay finite.
    for (const double v : r.m_depth.m_value)
        EXPECT_TRUE(std::isfinite(v));
    for (const auto& row : r.m_spatial.m_value)
        for (const double v : row)
            EXPECT_TRUE(std::isfinite(v));
}

TEST(CResultBSEHandle, CopyTakesEverythingSwitchedOn)
{
    SOptionResultDistribution options = AllDistributions();
    // Radial off shows that the copy carries a switched-off distribution with 0 channels.
    options.ComputeBSERadial = false;
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    handle.AddBackscattered(Exit(15000.0, -100.0, 1.0, 2.0));
    handle.ComputeResults();
    SResultBSE entry;
    // CopyResults fills the record passed by pointer; it must match GetResult in coefficients,
    // statistics and whole value vectors.
    handle.CopyResults(&entry);
    const SResultBSE& r = handle.GetResult();
    EXPECT_EQ(entry.m_nbBSE, 1);
    EXPECT_DOUBLE_EQ(entry.m_coefficientTheory, r.m_coefficientTheory);
    EXPECT_DOUBLE_EQ(entry.m_coefficientReuter, r.m_coefficientReuter);
    EXPECT_DOUBLE_EQ(entry.m_statExitY.m_sum, 2.0);
    EXPECT_EQ(entry.m_energy.m_value, r.m_energy.m_value);
    EXPECT_EQ(entry.m_angularTheory.m_cumulative, r.m_angularTheory.m_cumulative);
    EXPECT_EQ(entry.m_spatial.m_value, r.m_spatial.m_value);
    EXPECT_EQ(entry.m_lateralY.m_count, 50);
    EXPECT_EQ(entry.m_radial.m_count, 0);
}

TEST_F(BSEFiles, GeneralFileLines)
{
    SOptionResultDistribution options = AllDistributions();
    options.ComputeBSESpatial = false;  // the lateral range lines stay
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SResultGeneral general = General(Folder(), 1000.0);
    // Two energies because the Reuter line appears only at exactly 20000 eV, shifting every later
    // line by one.
    for (const double energy : {20000.0, 15000.0}) {
        const SOptionSimulation simulation = Simulation(10, energy);
        CResultBSEHandle handle(general, copper, options, simulation);
        handle.ComputeResults();
        handle.WriteFiles();
        const auto lines = ReadLines(File("BSEGeneral.txt"));
        const bool reuter = energy == 20000.0;
        // 12 or 11 header lines, 12 range lines and 42 statistic lines, six blocks of seven.
        ASSERT_EQ(lines.size(), (reuter ? 12u : 11u) + 12u + 42u);
        EXPECT_EQ(lines[0], "BSE Result File: General");
        // The texts must match the file character for character, spelling included.
        EXPECT_EQ(lines[2], "BackScattered Coeffcient: \t0");
        EXPECT_EQ(lines[3], "Error BSC (3S): \t0");
        EXPECT_EQ(lines[4].rfind("BackScattered Coeffcient Theoritical: \t0.", 0), 0u);
        // o is the one-line shift the Reuter line adds to every later index.
        const std::size_t o = reuter ? 1 : 0;
        if (reuter) {
            EXPECT_EQ(lines[5].rfind("BackScattered Coeffcient Theoritical (Reuter): \t0.30", 0), 0u);
        }
        EXPECT_EQ(lines[5 + o], "Number of BackScattered Electron: \t0");
        EXPECT_EQ(lines[6 + o], "Number of Electron: \t10");
        EXPECT_EQ(lines[8 + o], "BackScattered Courant: \t0");
        EXPECT_EQ(lines[9 + o], "Incident Courant: \t1e-09");
        EXPECT_EQ(lines[11 + o], "Range Depth (nm): \t0");
        EXPECT_EQ(lines[13 + o], "Range Radial (nm): \t0");
        EXPECT_EQ(lines[15 + o], "Range Energy (eV): \t0");
        EXPECT_EQ(lines[17 + o], "Range Angular (rad): \t0");
        EXPECT_EQ(lines[19 + o], "Range Lat X (nm): \t0");
        EXPECT_EQ(lines[21 + o], "Range Lat Y (nm): \t0");
        // Each statistic block is a title, five values and a blank line; with no exit the minimum
        // keeps its 2e9 start bound.
        const std::vector<std::string> block = {
            "Statistic on scattering event", "Mean: \t0", "Standart Deviation: \t0", "Max: \t0", "Min: \t2e+09",
            "Number of data: \t0",           ""};
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 23 + o, lines.begin() + 30 + o), block);
        EXPECT_EQ(lines[30 + o], "Statistic on the position X of exit");
        EXPECT_EQ(lines[33 + o], "Max: \t-3e+38");
        // The mean-depth block is the last, starting seven lines from the end.
        EXPECT_EQ(lines[lines.size() - 7], "Statistic on the mean depth");
        EXPECT_EQ(lines.back(), "");
        // With the x-y grid off the lateral tables are not written, though their range lines are.
        EXPECT_FALSE(std::filesystem::exists(File("BSELatX.txt")));
    }
}

TEST_F(BSEFiles, TablesRowsAndHeaders)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General(Folder(), 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    handle.AddBackscattered(Exit(15000.0, -100.0, 1.0, 2.0));
    handle.ComputeResults();
    handle.WriteFiles();

    const auto depth = ReadLines(File("BSEDepth.txt"));
    // One header and 199 rows for the depth channels.
    ASSERT_EQ(depth.size(), 1u + 199u);
    EXPECT_EQ(depth[0], "#Z (nm)\tn(z)\tError n(z) (3S)\tcum n(z)\tError cum n(z) (3S)");
    // From the channel next to the surface down to the deepest.
    const SDistribution1D& d = handle.GetResult().m_depth;
    // Rows run from channel 198, next to the surface, down to channel 0; FormatDouble matches the
    // writer's number format.
    EXPECT_EQ(SplitTabs(depth[1])[0], FormatDouble(d.m_position[198]));
    EXPECT_EQ(SplitTabs(depth[199])[0], FormatDouble(d.m_position[0]));
    // A depth row ends with a tab after its fifth column.
    EXPECT_EQ(depth[1].back(), '\t');
    EXPECT_EQ(SplitTabs(depth[1]).size(), 5u);

    EXPECT_EQ(ReadLines(File("BSERadial.txt"))[0],
              "#R from beam (nm)\tn(r)\tError n(r) (3S)\tcum n(r)\tError cum n(r) (3S)");
    EXPECT_EQ(ReadLines(File("BSELatX.txt"))[0],
              "#x from beam (nm)\tn(x)\tError n(x) (3S)\tcum n(x)\tError cum n(x) (3S)");
    // The y and energy tables have 49 rows under a header, and the x-y table one row per cell of a
    // 49 by 49 grid.
    EXPECT_EQ(ReadLines(File("BSELatY.txt")).size(), 50u);
    const auto spatial = ReadLines(File("BSESpatial.txt"));
    ASSERT_EQ(spatial.size(), 1u + 49u * 49u);
    EXPECT_EQ(spatial[0], "#X from beam (nm)\tY from beam (nm)\tn(x,y)\tError n(x,y) (3S)");

    const auto energy = ReadLines(File("BSEEnergy.txt"));
    ASSERT_EQ(energy.size(), 1u + 49u);
    EXPECT_EQ(energy[0], "#E (eV)\tE/Eo\tn(E)\tError n(E) (3S)\tcum n(E)\tError cum n(E) (3S)");
    const auto row = SplitTabs(energy[1]);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], FormatDouble(handle.GetResult().m_energy.m_position[0]));
    // The second column is the energy over the 20000 eV beam energy.
    EXPECT_EQ(row[1], FormatDouble(handle.GetResult().m_energy.m_position[0] / 20000.0));
}

TEST_F(BSEFiles, AngularRows)
{
    SOptionResultDistribution options = AllDistributions();
    options.NbBSEAngular = 2;  // one channel of width pi centred on 0, and the outside one
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General(Folder(), 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    handle.AddBackscattered(Exit(15000.0, -100.0, 1.0, 2.0));
    handle.ComputeResults();
    handle.WriteFiles();
    const auto centred = ReadLines(File("BSEAngular.txt"));
    // One data row and a final empty line under the header.
    ASSERT_EQ(centred.size(), 3u);
    EXPECT_EQ(centred[0], "#Exit Angle (deg)\tExit Angle (deg) Ori\tExit Angle (rad)\tn(o)\tError n(o) (3S)\t"
                          "cumul n(o)\tError cumul n(o) (3S)\tn(o) theoritical\tcumul n(o) theoritical\t"
                          "n(o)*sin(o)*do");
    const auto cells = SplitTabs(centred[1]);
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0], "0");
    EXPECT_EQ(cells[9], "0.0");
    EXPECT_EQ(cells[7], "0.2");  // 2 eta cos 0 with eta = 0.1
    EXPECT_EQ(centred[2], "");

    options.NbBSEAngular = 4;  // channels of pi/3 centred on -60, 0 and 60 degrees
    CResultBSEHandle four(general, copper, options, simulation);
    four.AddBackscattered(Exit(15000.0, -100.0, 1.0, 2.0));  // exit angle 45 degrees
    four.ComputeResults();
    four.WriteFiles();
    const auto rows = ReadLines(File("BSEAngular.txt"));
    ASSERT_EQ(rows.size(), 5u);
    const auto first = SplitTabs(rows[1]);
    EXPECT_EQ(first[0], "-60");
    // The second column wraps negative angles into 0 to 360 degrees: -60 shows as 300 while 60
    // stays 60.
    EXPECT_EQ(first[1], "300");
    EXPECT_EQ(first[2], "-1.0472");
    EXPECT_EQ(first[9], "0");  // an empty channel below the normal
    // Unlike depth rows, angular rows end without a trailing tab.
    EXPECT_NE(rows[1].back(), '\t');
    const SDistribution1D& a = four.GetResult().m_angular;
    const auto last = SplitTabs(rows[3]);
    EXPECT_EQ(last[0], "60");
    EXPECT_EQ(last[1], "60");
    // The 60 degree row holds the 45 degree exit; its last column is sin(theta) × n × width for
    // that channel.
    EXPECT_EQ(last[3], FormatDouble(a.m_value[2]));
    EXPECT_EQ(last[9], FormatDouble(std::sin(a.m_position[2]) * a.m_value[2] * a.m_width));
    EXPECT_EQ(rows[4], "");
}

TEST_F(BSEFiles, UnwritableFilesAreReportedByName)
{
    SOptionResultDistribution options = AllDistributions();
    options.ComputeBSESpatial = false;
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(10);
    // A subfolder that does not exist makes each file open fail.
    const std::string missing = Folder() + "gone/";
    const SResultGeneral general = General(missing, 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    handle.ComputeResults();
    // One CResultFileError lists all five failed paths in write order; with the x-y grid off, no
    // lateral or spatial paths appear.
    try {
        handle.WriteFiles();
        FAIL() << "no error reported";
    } catch (const CResultFileError& error) {
        const std::vector<std::string> expected = {missing + "BSEGeneral.txt", missing + "BSEDepth.txt",
                                                   missing + "BSERadial.txt", missing + "BSEEnergy.txt",
                                                   missing + "BSEAngular.txt"};
        EXPECT_EQ(error.Paths(), expected);
    }
}
