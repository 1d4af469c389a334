/*
 * Checks how the energy-loss result handle spreads each electron's loss over channels and turns
 * the sums into results. It covers segment splitting, channel lookup in CDistributionLayout, the
 * depth, x-y grid and lateral sums, normalisation into means and standard errors, layout set-up,
 * extents and the result files. Each handle test builds a CResultEnergyLossHandle from general
 * results, distribution options and simulation options. It then puts AddSegment calls between
 * BeginElectron and EndElectron and reads GetResult, after ComputeResults and WriteFiles where
 * needed. Until normalisation, values hold sums of whole-electron totals and errors hold sums of
 * their squares.
 */
#include "results/CDistributionLayout.h"
#include "results/CResultEnergyLossHandle.h"
#include "results/CResultFileError.h"

#include "ResultHandleTestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using namespace ResultHandleTest;

using EOutOfRange = CDistributionLayout::EOutOfRange;
// A channel count that bounds no channel.
constexpr int kAnyCount = std::numeric_limits<int>::max();

namespace {

// Folder() and File() come from TempFolder; only the file-writing tests use this fixture.
class EnergyLossFiles : public TempFolder
{
};

// Starts from AllDistributions() and overrides only the channel counts and the lateral switch, so
// each test controls the layout sizes.
SOptionResultDistribution EnergyLoss(int depth, int radial, int spatial, bool lateral)
{
    SOptionResultDistribution o = AllDistributions();
    o.NbEnergyLossDepth = depth;
    o.NbEnergyLossRadial = radial;
    o.NbEnergyLossSpatial = spatial;
    o.ComputeEnergyLossLateral = lateral;
    return o;
}

// Receives the outputs of SplitSegment; the defaults are what a field keeps if SplitSegment does
// not write it.
struct Split {
    int first = 0;
    int last = 0;
    double firstFraction = 0.5;
    double lastFraction = 0.5;
    double middleFraction = 0.0;
};

// SplitSegment is static and returns through reference parameters; this gathers them into one
// value so the checks can read fields.
Split SplitOn(double p, double q, double min, double max, double width, int count)
{
    Split s;
    CResultEnergyLossHandle::SplitSegment(p, q, min, max, width, count, s.first, s.last, s.firstFraction,
                                          s.lastFraction, s.middleFraction);
    return s;
}

}  // namespace

TEST(CResultEnergyLossHandle, SplittingASegmentOverChannels)
{
    // 10 nm channels from -100 nm: -30 to -10 nm gives 0.5 / 0.5 / 0 over channels 7, 8 and 9.
    const Split a = SplitOn(-30.0, -10.0, -100.0, 0.0, 10.0, 12);
    // Channel of -30 is (-30 + 100) / 10 = 7 and of -10 is 9; channel 7 holds -30 to -20, half the
    // 20 nm, channel 8 the other half, and channel 9 starts exactly at -10, so it gets 0.
    EXPECT_EQ(a.first, 7);
    EXPECT_EQ(a.last, 9);
    EXPECT_DOUBLE_EQ(a.firstFraction, 0.5);
    EXPECT_DOUBLE_EQ(a.middleFraction, 0.5);
    EXPECT_DOUBLE_EQ(a.lastFraction, 0.0);

    // 20 nm channels: across the lower end, the part below it is dropped
    // unless both ends clamp into channel 0.
    const Split b = SplitOn(-110.0, -90.0, -100.0, 100.0, 20.0, 12);
    // Both ends give (-10) / 20 = -0.5 and 0.5, and both truncate or clamp to channel 0, so the
    // whole segment lands there.
    EXPECT_EQ(b.first, 0);
    EXPECT_EQ(b.last, 0);
    EXPECT_DOUBLE_EQ(b.firstFraction + b.lastFraction, 1.0);
    // The reversed segment is 40 nm long: channel 0 (-100 to -80) takes 20 nm = 0.5 and channel 1
    // (-80 to -60) takes -80 to -70 = 0.25; the 10 nm below -100 is not counted anywhere.
    const Split c = SplitOn(-70.0, -110.0, -100.0, 100.0, 20.0, 12);
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 1);
    EXPECT_DOUBLE_EQ(c.firstFraction, 0.5);
    EXPECT_DOUBLE_EQ(c.lastFraction, 0.25);

    // Below the lower limit returns -1; above the upper limit returns -2, and so does a NaN
    // position.
    EXPECT_EQ(CDistributionLayout::FindChannel(-101.0, -100.0, 0.0, 10.0, kAnyCount, EOutOfRange::Report), -1);
    EXPECT_EQ(CDistributionLayout::FindChannel(1.0, -100.0, 0.0, 10.0, kAnyCount, EOutOfRange::Report), -2);
    EXPECT_EQ(CDistributionLayout::FindChannel(std::nan(""), -100.0, 0.0, 10.0, kAnyCount, EOutOfRange::Report), -2);
    // The channel is (p - min) / width truncated: 0.3 / 0.1 is just below 3,
    // where 0.3 times an inverse width of 10 is just above it.
    EXPECT_EQ(CDistributionLayout::FindChannel(0.3, 0.0, 1.0, 0.1, kAnyCount, EOutOfRange::Report), 2);
    // A zero width puts every position in range into channel 0 rather than dividing by zero.
    EXPECT_EQ(CDistributionLayout::FindChannel(0.5, 0.0, 1.0, 0.0, kAnyCount, EOutOfRange::Report), 0);
    // A layout whose limits or width are not numbers (an energy that was not
    // a number) gives a channel in range, never an undefined conversion.
    const double nan = std::nan("");
    // A NaN lower limit, and a NaN width on the next line, fall back to channel 0.
    EXPECT_EQ(CDistributionLayout::FindChannel(0.5, -nan, 1.0, 0.1, kAnyCount, EOutOfRange::Report), 0);
    EXPECT_EQ(CDistributionLayout::FindChannel(0.5, 0.0, 1.0, nan, kAnyCount, EOutOfRange::Report), 0);
    // 0.5 / 1e-320 is far beyond int range and is clamped to count - 1 instead of overflowing.
    EXPECT_EQ(CDistributionLayout::FindChannel(0.5, 0.0, 1.0, 1e-320, kAnyCount, EOutOfRange::Report),
              kAnyCount - 1);
}

// Depth layout: 20 channels of 10 nm from -190 nm, so channel 19 (0 to 10 nm) lies above the
// surface.
TEST(CResultEnergyLossHandle, DepthSpreadingAddsWholeElectronTotals)
{
    // Depth range 190 nm over 20 channels: 10 nm channels from -190 nm.
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, false);
    const SOptionSimulation simulation = Simulation(2);
    const SResultGeneral general = General("", 190.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    const SResultELoss& r = handle.GetResult();
    // The width is 190 / 19 = 10, so the last channel is the extra one above 0.
    ASSERT_DOUBLE_EQ(r.m_depth[0].m_width, 10.0);

    handle.BeginElectron();
    // -30 to -10 nm, 20 nm long, losing 2 eV/nm of which 1.5 by the model and 0.5 by the field.
    handle.AddSegment(0, 0, -30.0, 0, 0, -10.0, 20.0, -2.0, -1.5, -0.5);
    // A segment inside one channel, then one wholly below the range and one above the surface.
    handle.AddSegment(0, 0, -55.0, 0, 0, -52.0, 3.0, -1.0, -1.0, 0.0);
    handle.AddSegment(0, 0, -400.0, 0, 0, -300.0, 100.0, -1.0, -1.0, 0.0);
    handle.AddSegment(0, 0, 5.0, 0, 0, 8.0, 3.0, -1.0, -1.0, 0.0);
    handle.EndElectron();

    // Segment one loses 2 eV/nm over 20 nm = 40 eV; channels (-30 + 190) / 10 = 16 and 17 take
    // half each, and channel 18 starts at -10 and takes none.
    const auto& tot = r.m_depth[SResultELoss::ELossTot];
    EXPECT_DOUBLE_EQ(tot.m_value[16], -20.0);  // half of 40 eV
    EXPECT_DOUBLE_EQ(tot.m_value[17], -20.0);
    EXPECT_DOUBLE_EQ(tot.m_value[18], 0.0);
    // The error holds the square of the electron's channel total, (-20)^2 = 400, not a per-segment
    // square.
    EXPECT_DOUBLE_EQ(tot.m_error[16], 400.0);
    // The model and field parts are split with the same fractions: 1.5 x 10 = 15 and 0.5 x 10 = 5
    // eV.
    EXPECT_DOUBLE_EQ(r.m_depth[SResultELoss::ELossBethe].m_value[17], -15.0);
    EXPECT_DOUBLE_EQ(r.m_depth[SResultELoss::ELossElectric].m_value[17], -5.0);
    // The dE/ds quantities add the rate weighted by the channel fraction: -2 x 0.5 = -1 and -0.5 x
    // 0.5 = -0.25.
    EXPECT_DOUBLE_EQ(r.m_depth[SResultELoss::dEdSTot].m_value[16], -1.0);
    EXPECT_DOUBLE_EQ(r.m_depth[SResultELoss::dEdSElectric].m_value[16], -0.25);
    // The 3 nm segment from -55 to -52 falls wholly in channel 13, giving -3 eV with fraction 1,
    // so its rate stays -1.
    EXPECT_DOUBLE_EQ(tot.m_value[13], -3.0);
    EXPECT_DOUBLE_EQ(r.m_depth[SResultELoss::dEdSTot].m_value[13], -1.0);
    // The segment from -400 to -300 is clamped whole into channel 0 (-100 eV), and the one at 5 to
    // 8 nm goes whole into channel 19 (-3 eV).
    EXPECT_DOUBLE_EQ(tot.m_value[0], -100.0);
    EXPECT_DOUBLE_EQ(tot.m_value[19], -3.0);

    // A second electron in one of the channels: sums and sums of squares of whole electron totals.
    handle.BeginElectron();
    handle.AddSegment(0, 0, -55.0, 0, 0, -52.0, 3.0, -1.0, -1.0, 0.0);
    handle.AddSegment(0, 0, -54.0, 0, 0, -53.0, 1.0, -1.0, -1.0, 0.0);
    handle.EndElectron();
    // The second electron puts -3 and -1 into channel 13, totalling -4, so the value is -3 + -4 =
    // -7.
    EXPECT_DOUBLE_EQ(tot.m_value[13], -7.0);
    // The squares are taken per electron, 9 + 16; squaring per segment would give 9 + 9 + 1.
    EXPECT_DOUBLE_EQ(tot.m_error[13], 9.0 + 16.0);
}

// Grid cells start at -25 nm in steps of 10, so cell i holds x from -25 + 10i.
TEST(CResultEnergyLossHandle, SpatialSpreadingFollowsTheCellsCrossed)
{
    // x-y grid from -25 to 25 nm in 10 nm cells (6 channels per axis).
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, true);
    const SOptionSimulation simulation = Simulation(1);
    const SResultGeneral general = General("", 25.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    const auto& grid = handle.GetResult().m_spatial[SResultELoss::ELossTot];
    ASSERT_DOUBLE_EQ(grid.m_width, 10.0);

    // (-10, 3) to (10, 3) nm, 20 eV lost: 0.25 / 0.5 / 0.25 over x channels 1, 2 and 3 in y channel 2.
    handle.BeginElectron();
    handle.AddSegment(-10.0, 3.0, -1.0, 10.0, 3.0, -1.0, 20.0, -1.0, -1.0, 0.0);
    handle.EndElectron();
    // -10 lies in cell 1 (-15 to -5) for 5 of the 20 nm, cell 2 holds 10 nm and cell 3 (5 to 15)
    // the last 5, giving 0.25 / 0.5 / 0.25 of 20 eV.
    EXPECT_DOUBLE_EQ(grid.m_value[1][2], -5.0);
    EXPECT_DOUBLE_EQ(grid.m_value[2][2], -10.0);
    EXPECT_DOUBLE_EQ(grid.m_value[3][2], -5.0);

    // A falling segment: the section after the row boundary y = 5 goes to the row below.
    handle.BeginElectron();
    // The segment is 10 nm long and loses 10 eV: y runs from 8 to -2, x stays in cell 2, and the 3
    // nm above y = 5 go to row 3.
    handle.AddSegment(0.0, 8.0, -1.0, 2.0, -2.0, -1.0, 10.0, -1.0, -1.0, 0.0);
    handle.EndElectron();
    // 0.3 x 10 = 3 eV in row 3; the other 7 eV join the -10 already in cell (2, 2). The tolerance
    // allows for rounding in the crossing fraction.
    EXPECT_NEAR(grid.m_value[2][3], -3.0, 1e-12);
    EXPECT_NEAR(grid.m_value[2][2], -10.0 - 7.0, 1e-12);

    // A segment along z, and one wholly outside the grid, go whole into one (edge) cell.
    handle.BeginElectron();
    // (-20, -20) gives (5 / 10) = cell 0 on both axes. The segment at x 100 to 120 is clamped to
    // the last column, 5, with y 0 in row 2.
    handle.AddSegment(-20.0, -20.0, -1.0, -20.0, -20.0, -9.0, 8.0, -1.0, -1.0, 0.0);
    handle.AddSegment(100.0, 0.0, -1.0, 120.0, 0.0, -1.0, 2.0, -1.0, -1.0, 0.0);
    handle.EndElectron();
    EXPECT_DOUBLE_EQ(grid.m_value[0][0], -8.0);
    EXPECT_DOUBLE_EQ(grid.m_value[5][2], -2.0);
}

// Lateral channels sum the grid per column (x) and per row (y), and their errors square those
// whole sums per electron.
TEST(CResultEnergyLossHandle, LateralChannelsTakeWholeRowAndColumnTotals)
{
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, true);
    const SOptionSimulation simulation = Simulation(1);
    const SResultGeneral general = General("", 25.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    // 1 eV into cells (2, 1) and (2, 3): one row, two columns.
    handle.BeginElectron();
    // Both points have x = 0 (column 2); y = -10 is row 1 and y = 10 is row 3.
    handle.AddSegment(0.0, -10.0, -1.0, 0.0, -10.0, -2.0, 1.0, -1.0, 0.0, 0.0);
    handle.AddSegment(0.0, 10.0, -1.0, 0.0, 10.0, -2.0, 1.0, -1.0, 0.0, 0.0);
    handle.EndElectron();
    const SResultELoss& r = handle.GetResult();
    // Column 2 holds both eV, and its error is (-2)^2 = 4 rather than 1 + 1.
    EXPECT_DOUBLE_EQ(r.m_lateralX[0].m_value[2], -2.0);
    EXPECT_DOUBLE_EQ(r.m_lateralX[0].m_error[2], 4.0);
    EXPECT_DOUBLE_EQ(r.m_lateralY[0].m_value[1], -1.0);
    EXPECT_DOUBLE_EQ(r.m_lateralY[0].m_error[3], 1.0);
    EXPECT_DOUBLE_EQ(r.m_spatial[0].m_error[2][1], 1.0);
}

// Two electrons, so means divide by 2 and errors use (sum of squares / n - mean^2) / n under the
// root.
TEST(CResultEnergyLossHandle, NormalisationGivesMeansPerWidthAndStandardErrors)
{
    SDistribution1D d;
    d.m_count = 2;
    d.m_width = 1.0;
    d.m_position = {0.5, 1.5};
    d.m_value = {2.0, 0.0};
    d.m_error = {4.0, 0.0};
    // 2 / (2 x 1) = 1; error sqrt((4 / 2 - 1) / 2) = sqrt(0.5). An empty channel keeps an error of
    // 0.
    EXPECT_DOUBLE_EQ(CResultEnergyLossHandle::NormalizeDistribution(d, 2), 1.0);
    EXPECT_DOUBLE_EQ(d.m_value[0], 1.0);
    EXPECT_DOUBLE_EQ(d.m_error[0], std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(d.m_error[1], 0.0);

    // A zero width (a range of 0) keeps the means per channel.
    SDistribution1D flat = d;
    flat.m_width = 0.0;
    flat.m_value = {2.0, 0.0};
    flat.m_error = {4.0, 0.0};
    // With width 0 the radial normalisation divides only by the electron count, so 2 / 2 = 1.
    EXPECT_DOUBLE_EQ(CResultEnergyLossHandle::NormalizeRadialDistribution(flat, 2), 1.0);
    EXPECT_DOUBLE_EQ(flat.m_error[0], std::sqrt(0.5));

    SDistribution1D radial = d;
    radial.m_width = 2.0;
    radial.m_position = {1.0, 3.0};
    radial.m_value = {4.0, 0.0};
    radial.m_error = {16.0, 0.0};
    CResultEnergyLossHandle::NormalizeRadialDistribution(radial, 2);
    // The radial mean also divides by the channel position times the width, and the error sum by
    // the square of that product, (1 x 2)^2 = 4.
    EXPECT_DOUBLE_EQ(radial.m_value[0], 1.0);  // 4 / (2 x 1 x 2)
    EXPECT_DOUBLE_EQ(radial.m_error[0], std::sqrt((16.0 / (2.0 * 4.0) - 1.0) / 2.0));

    SDistribution2D grid;
    grid.m_count = 1;
    grid.m_width = 2.0;
    grid.m_value = {{8.0}};
    grid.m_error = {{64.0}};
    // A grid cell divides by its area, width^2 = 4: 8 / (2 x 4) = 1, and the error sum by 4^2 =
    // 16.
    CResultEnergyLossHandle::NormalizeSpatialDistribution(grid, 2);
    EXPECT_DOUBLE_EQ(grid.m_value[0][0], 1.0);
    EXPECT_DOUBLE_EQ(grid.m_error[0][0], std::sqrt((64.0 / (2.0 * 16.0) - 1.0) / 2.0));
}

TEST(CResultEnergyLossHandle, SetUpLayoutsAndCountsBelowTwo)
{
    // Depth and grid counts of 1, a radial count of 199, and 7 simulated electrons.
    SOptionResultDistribution options = EnergyLoss(1, 199, 1, true);
    const SOptionSimulation simulation = Simulation(7);
    const SResultGeneral general = General("", 500.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    const SResultELoss& r = handle.GetResult();
    EXPECT_EQ(r.m_nbElectron, 7);
    // In these layouts the counts come out even: 1 becomes 2, 199 becomes 200, 51 becomes 52 and
    // 39 becomes 40.
    EXPECT_EQ(r.m_depth[0].m_count, 2);
    EXPECT_DOUBLE_EQ(r.m_depth[5].m_width, 1.0);
    // A distribution below two channels keeps its layout but gets no value array, and its switch
    // is off.
    EXPECT_TRUE(r.m_depth[0].m_value.empty());
    EXPECT_FALSE(handle.IsDepthOn());
    // WriteBack copies the switches that ended up off back into the options.
    handle.WriteBack(options);
    EXPECT_FALSE(options.ComputeEnergyLossDepth);
    EXPECT_FALSE(handle.IsSpatialOn());
    EXPECT_FALSE(options.ComputeEnergyLossSpatial);
    EXPECT_FALSE(handle.IsLateralOn());  // same count as the grid
    EXPECT_FALSE(options.ComputeEnergyLossLateral);
    EXPECT_EQ(r.m_radial[3].m_count, 200);
    // 200 channels over 500 nm use a width of 500 / 199, as depth uses 190 / 19.
    EXPECT_DOUBLE_EQ(r.m_radial[3].m_width, 500.0 / 199.0);

    SOptionResultDistribution two = EnergyLoss(2, 200, 51, true);
    CResultEnergyLossHandle small(general, two, simulation);
    // Two depth channels of 500 nm from -500: centres at -250 and, for the one above the surface,
    // 250.
    EXPECT_DOUBLE_EQ(small.GetResult().m_depth[0].m_position[0], -250.0);
    EXPECT_DOUBLE_EQ(small.GetResult().m_depth[4].m_position[1], 250.0);
    // The grid is laid out as 52 x 52, and lateral Y uses the grid's count.
    EXPECT_EQ(small.GetResult().m_spatial[2].m_value.size(), 52u);
    EXPECT_EQ(small.GetResult().m_spatial[2].m_value[51].size(), 52u);
    EXPECT_EQ(small.GetResult().m_lateralY[1].m_count, 52);

    SOptionResultDistribution noGrid = EnergyLoss(200, 200, 50, true);
    noGrid.ComputeEnergyLossSpatial = false;
    CResultEnergyLossHandle lateralOnly(general, noGrid, simulation);
    // With the grid off but lateral on, the lateral X layout reports a count of 0 while
    // IsLateralOn stays true.
    EXPECT_EQ(lateralOnly.GetResult().m_lateralX[0].m_count, 0);
    EXPECT_TRUE(lateralOnly.IsLateralOn());

    SOptionResultDistribution off = EnergyLoss(200, 200, 50, true);
    off.ComputeEnergyLossDistribution = false;
    CResultEnergyLossHandle inert(general, off, simulation);
    // With the whole distribution switched off, no layout is set up, but the electron count still
    // comes from the simulation.
    EXPECT_EQ(inert.GetResult().m_depth[0].m_count, 0);
    inert.BeginElectron();
    inert.AddSegment(0, 0, -30.0, 0, 0, -10.0, 20.0, -2.0, -1.5, -0.5);  // switched off: ignored
    inert.EndElectron();
    EXPECT_EQ(inert.GetResult().m_nbElectron, 7);
}

TEST(CResultEnergyLossHandle, ExtentsOfDepthRadialAndLateral)
{
    // 10 nm channels: depth from -190 nm, radial 0 to 190 nm, lateral -190 to 190 nm.
    SOptionResultDistribution options = EnergyLoss(20, 20, 39, true);
    const SOptionSimulation simulation = Simulation(1);
    const SResultGeneral general = General("", 190.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    handle.BeginElectron();
    // Everything lost between 25 and 35 nm off the axis along x, 45 nm deep.
    handle.AddSegment(31.0, 0.0, -45.0, 31.0, 0.0, -46.0, 1.0, -10.0, -10.0, 0.0);
    handle.EndElectron();
    handle.ComputeResults();
    const SResultELoss& r = handle.GetResult();
    // The 1 eV/nm loss lies in depth channel 14 (-50 to -40), whose centre -45 gives a positive
    // extent of 45.
    EXPECT_DOUBLE_EQ(r.m_depth[0].m_extent, 45.0);
    EXPECT_DOUBLE_EQ(r.m_radial[0].m_extent, 35.0);  // a positive radius
    // Lateral, 40 channels from the centre outward: the channel of x = 31 nm, and the
    // centre channel (at 0) for y.
    const SDistribution1D& lateralX = r.m_lateralX[0];
    // The expected lateral extent is whatever channel centre holds x = 31, looked up with the
    // handle's own limits and width.
    const int channel = CDistributionLayout::FindChannel(31.0, lateralX.m_min, lateralX.m_max, lateralX.m_width,
                                                         kAnyCount, EOutOfRange::Report);
    EXPECT_DOUBLE_EQ(lateralX.m_extent, lateralX.m_position[channel]);
    EXPECT_GT(lateralX.m_extent, 25.0);
    // The y coordinate is 0 throughout, so the Y extent is the centre channel at about 0.
    EXPECT_NEAR(r.m_lateralY[0].m_extent, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.m_depth[1].m_extent, 0.0);

    // Most of the loss above the surface, in the last channel that no file holds:
    // the scan over the written channels never reaches 0.997 and the extent stays.
    CResultEnergyLossHandle above(general, options, simulation);
    above.BeginElectron();
    above.AddSegment(0.0, 0.0, -45.0, 0.0, 0.0, -46.0, 1.0, -1.0, -1.0, 0.0);
    above.AddSegment(0.0, 0.0, 5.0, 0.0, 0.0, 6.0, 1.0, -999.0, -999.0, 0.0);
    above.EndElectron();
    above.ComputeResults();
    // The -999 eV lands in channel 19, which no file writes, so the scanned sum never reaches the
    // threshold and the extent stays 0.
    EXPECT_DOUBLE_EQ(above.GetResult().m_depth[0].m_extent, 0.0);
}

// With zero electrons ComputeResults leaves the sums undivided: channel 16 still holds -20.
TEST(CResultEnergyLossHandle, WithoutElectronsNothingIsDivided)
{
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, true);
    const SOptionSimulation simulation = Simulation(0);
    const SResultGeneral general = General("", 190.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    handle.BeginElectron();
    handle.AddSegment(0, 0, -30.0, 0, 0, -10.0, 20.0, -2.0, -1.5, -0.5);
    handle.EndElectron();
    handle.ComputeResults();
    EXPECT_DOUBLE_EQ(handle.GetResult().m_depth[0].m_value[16], -20.0);
    SResultELoss entry;
    // CopyResults fills the given record with the same arrays and layouts, including the 6-channel
    // lateral X.
    handle.CopyResults(&entry);
    EXPECT_EQ(entry.m_depth[0].m_value, handle.GetResult().m_depth[0].m_value);
    EXPECT_EQ(entry.m_lateralX[5].m_count, 6);
}

// One electron's segment against 1000 simulated electrons, so every mean is divided by 1000.
TEST_F(EnergyLossFiles, FilesHoldNegatedMeansTripledErrorsAndTrailingTabs)
{
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, true);
    const SOptionSimulation simulation = Simulation(1000);
    const SResultGeneral general = General(Folder(), 190.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    handle.BeginElectron();
    handle.AddSegment(0, 0, -30.0, 0, 0, -10.0, 20.0, -2.0, -1.5, -0.5);
    handle.EndElectron();
    handle.ComputeResults();
    handle.WriteFiles();

    const auto depth = ReadLines(File("EnergyLossDepth.txt"));
    // One header line plus 19 rows: channel 19, above the surface, is not written.
    ASSERT_EQ(depth.size(), 1u + 19u);
    EXPECT_EQ(depth[0],
              "#Z (nm)\tELossTot(Z) (eV/e-)\tVar ELossTot(Z) (eV/e-) (3S)\tELossBethe(Z) (eV/e-)\t"
              "Var ELossBethe(Z) (eV/e-) (3S)\tELossElectric(Z) (eV/e-)\tVar ELossElectric(Z) (eV/e-) (3S)\t"
              "dEdSTot(Z) (eV/nm/e-)\tVar dEdSTot(Z) (eV/nm/e-) (3S)\tdEdSBethe(Z) (eV/nm/e-)\t"
              "Var dEdSBethe(Z) (eV/nm/e-) (3S)\tdEdSElectric(Z) (eV/nm/e-)\t"
              "Var dEdSElectric(Z) (eV/nm/e-) (3S)\t");
    const auto row = SplitTabs(depth[1 + 16]);
    // Position plus a value and an error for each of the six quantities gives 13 fields, each
    // followed by a tab.
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(depth[1 + 16].back(), '\t');
    // Channel 16 spans -30 to -20, centre -25.
    EXPECT_EQ(row[0], "-25");
    EXPECT_EQ(row[1], "0.002");  // 20 eV over 1000 electrons and 10 nm
    // Mean of the stored sums: -20 / 1000 / 10 = -0.002; the sum of squares divides by 1000 x
    // 10^2.
    const double error = std::sqrt((400.0 / (1000.0 * 100.0) - 0.002 * 0.002) / 1000.0);
    EXPECT_NEAR(std::stod(row[2]), 3.0 * error, 1e-9);
    // Negating 0 would give -0, so an empty channel must still be printed as 0.
    EXPECT_EQ(SplitTabs(depth[1])[1], "0");  // an empty channel is not printed as -0

    const auto spatial = ReadLines(File("EnergyLossSpatial.txt"));
    // A 5 x 5 block: the last channel of each axis is dropped, as in depth.
    ASSERT_EQ(spatial.size(), 1u + 25u);
    EXPECT_EQ(spatial[0].rfind(
                  "#X from beam (nm)\tY from beam (nm)\tELossTot(X,Y) (eV/e-)\tVar ELossTot(X,Y) (eV/e-) (3S)\t", 0),
              0u);
    // x and y plus 12 quantity fields.
    EXPECT_EQ(SplitTabs(spatial[1]).size(), 14u);
    // x in the outer loop, y varying fastest.
    const auto second = SplitTabs(spatial[2]);
    const auto sixth = SplitTabs(spatial[6]);
    // The 190 nm range gives 76 nm cells from -190, with centres -152, -76, and so on. The second
    // row is x = -152 with y in its second cell.
    EXPECT_EQ(second[0] + " " + second[1], "-152 -76");
    // Row 6 is the first of the second x column, since each x holds 5 rows of y.
    EXPECT_EQ(sixth[0] + " " + sixth[1], "-76 -152");
    EXPECT_EQ(ReadLines(File("EnergyLossLatX.txt"))[0].rfind("#X from beam (nm)\tELossTot(X) (eV/e-)\t", 0), 0u);
    // A header plus 5 rows, matching the grid's 5 written channels.
    EXPECT_EQ(ReadLines(File("EnergyLossLatY.txt")).size(), 6u);
    EXPECT_EQ(ReadLines(File("EnergyLossRadial.txt"))[0].rfind("#R from beam (nm)\tELossTot(R) (eV/e-)\t", 0), 0u);

    const std::vector<std::string> general_ = {"Nb Electron: \t1000", "", "EnergyLoss Result File: General",
                                               "Path: \t" + Folder(), ""};
    EXPECT_EQ(ReadLines(File("EnergyLossGeneral.txt")), general_);
}

TEST_F(EnergyLossFiles, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    SOptionResultDistribution options = EnergyLoss(20, 20, 6, false);
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General(Folder(), 190.0);
    // A directory at the file's path makes opening it for writing fail.
    std::filesystem::create_directory(File("EnergyLossDepth.txt"));  // a folder in the file's place
    CResultEnergyLossHandle handle(general, options, simulation);
    handle.ComputeResults();
    try {
        handle.WriteFiles();
        FAIL() << "no error reported";
    } catch (const CResultFileError& error) {
        // The error lists only the file that failed; the rest are still attempted.
        EXPECT_EQ(error.Paths(), std::vector<std::string>{File("EnergyLossDepth.txt")});
        EXPECT_NE(std::string(error.what()).find("EnergyLossDepth.txt"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(File("EnergyLossSpatial.txt")));
    EXPECT_TRUE(std::filesystem::exists(File("EnergyLossRadial.txt")));
    EXPECT_TRUE(std::filesystem::exists(File("EnergyLossGeneral.txt")));
    // Lateral is off in these options, so the lateral files are never written.
    EXPECT_FALSE(std::filesystem::exists(File("EnergyLossLatX.txt")));
}
