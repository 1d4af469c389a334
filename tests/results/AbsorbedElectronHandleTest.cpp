/*
 * Tests of the absorbed-electron result handle: how it lays out its channels, what it counts, what
 * it normalises, what it copies and what files it writes. Each test builds a handle from options
 * made by Absorbed, a simulation of N electrons, a general result with an output folder and a 1000
 * nm range, and the bulk copper specimen. It then calls AddAbsorbed or AddElectron, then
 * ComputeResults, and only after that reads GetResult, CopyResults or WriteFiles. The file tests
 * write into the fixture's folder and read the files back line by line.
 */
#include "results/CDistributionLayout.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "data/TextStreamWriter.h"
#include "results/CResultFileError.h"
#include "electron/STrajectory.h"

#include "ResultHandleTestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ResultHandleTest;

using EOutOfRange = CDistributionLayout::EOutOfRange;

namespace {

// Adds nothing to TempFolder; it gives the file tests Folder() and File() under a suite name of
// their own.
class AbsorbedElectronFiles : public TempFolder
{
};

// Only the listed distributions of the absorbed electrons on.
SOptionResultDistribution Absorbed(bool depth, bool radial, bool spatial, bool lateral)
{
    // Starting from AllDistributions keeps every other option at that helper's value, so the four
    // absorbed-electron switches are the only difference.
    SOptionResultDistribution o = AllDistributions();
    o.ComputeElectronDepth = depth;
    o.ComputeElectronRadial = radial;
    o.ComputeElectronSpatial = spatial;
    o.ComputeElectronLateral = lateral;
    return o;
}

}  // namespace

// 199 channels of 1000/199 = 5.02513 nm span -1000 to 0. The 200th starts at 0, so its centre,
// 2.51256 nm, lies above the surface, and it serves as the outside channel.
TEST(CResultAbsorbedElectronHandle, DepthLayoutOf200ChannelsKeepsTheLastChannelOutsideTheRange)
{
    SOptionResultDistribution options = Absorbed(true, false, false, false);
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);

    const SDistribution1D& depth = handle.GetResult().m_depth;
    ASSERT_EQ(depth.m_count, 200);
    EXPECT_DOUBLE_EQ(depth.m_width, 1000.0 / 199.0);
    EXPECT_NEAR(depth.m_position[0], -997.48744, 1e-5);
    EXPECT_NEAR(depth.m_position[199], 1000.0 / 199.0 / 2.0, 1e-9);

    // Last sends anything outside [min, max], NaN included, to channel 199; -1000 itself, the
    // minimum, is channel 0.
    const auto channel = [&](double z) {
        return CDistributionLayout::FindChannel(z, depth.m_min, depth.m_max, depth.m_width, depth.m_count,
                                                EOutOfRange::Last);
    };
    EXPECT_EQ(channel(-1000.0), 0);
    EXPECT_EQ(channel(-1001.0), 199);
    EXPECT_EQ(channel(1.0), 199);
    EXPECT_EQ(channel(std::nan("")), 199);

    // Electrons outside the range reach the outside channel, which no result holds.
    handle.AddAbsorbed(0.0, 0.0, -1001.0);
    handle.AddAbsorbed(0.0, 0.0, -1000.0);
    handle.ComputeResults();
    // Both electrons are counted as absorbed, but only the in-range one enters the total. The
    // outside channel keeps its raw count.
    EXPECT_EQ(handle.GetResult().m_nbAbsorbed, 2);
    EXPECT_DOUBLE_EQ(handle.GetResult().m_depth.m_total, 1.0);
    EXPECT_DOUBLE_EQ(handle.GetResult().m_depth.m_value[199], 1.0);  // raw, never normalised
}

// A count of 51 is raised to 52. A lateral count of 0 turns the lateral profiles off, and
// WriteBack carries that back into the options.
TEST(CResultAbsorbedElectronHandle, ChannelCountsAreMadeEvenAndCountsOfZeroSwitchOff)
{
    SOptionResultDistribution options = Absorbed(true, true, true, true);
    options.NbElectronRadial = 51;
    options.NbElectronLateral = 0;
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);

    EXPECT_EQ(handle.GetResult().m_radial.m_count, 52);
    EXPECT_FALSE(handle.IsLateralOn());
    handle.WriteBack(options);
    EXPECT_FALSE(options.ComputeElectronLateral);
    EXPECT_TRUE(handle.IsSpatialOn());
    EXPECT_TRUE(handle.GetResult().m_lateralX.m_value.empty());
    // Fifty grid channels per axis; the file test below writes 49 × 49 rows, leaving out the
    // outside channel.
    EXPECT_EQ(handle.GetResult().m_spatial.m_count, 50);

    // Lateral without the x-y grid: nothing lateral at all.
    SOptionResultDistribution noGrid = Absorbed(false, false, false, true);
    CResultAbsorbedElectronHandle lateralOnly(general, BulkCopper(), noGrid, simulation);
    lateralOnly.AddAbsorbed(10.0, 10.0, -10.0);
    lateralOnly.ComputeResults();
    EXPECT_EQ(lateralOnly.GetResult().m_lateralX.m_count, 0);
    // The constructor leaves the options alone; only WriteBack, which this handle never gets,
    // would clear the flag.
    EXPECT_TRUE(noGrid.ComputeElectronLateral);
}

// One electron exactly on the axis at x = y = 0 is counted by depth, the grid and lateral X, but
// by no radial channel.
TEST(CResultAbsorbedElectronHandle, OnlyElectronsInsideCountAndTheAxisStaysOutOfRadial)
{
    SOptionResultDistribution options = Absorbed(true, true, true, true);
    const SOptionSimulation simulation = Simulation(4);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(0.0, 0.0, -100.0);
    handle.ComputeResults();
    const SResultAbsE& r = handle.GetResult();
    EXPECT_EQ(r.m_nbAbsorbed, 1);
    EXPECT_DOUBLE_EQ(r.m_depth.m_total, 1.0);
    EXPECT_DOUBLE_EQ(r.m_spatial.m_total, 1.0);
    EXPECT_DOUBLE_EQ(r.m_radial.m_total, 0.0);
    EXPECT_DOUBLE_EQ(r.m_lateralX.m_total, 1.0);
}

// Ten depth channels over 900 nm give 900/9 = 100 nm each. z = -250 gives (-250 + 900)/100 = 6.5,
// so channel 6; z = -850 gives channel 0. All three electrons have y = 0, so all fall in lateral Y
// channel 1.
TEST(CResultAbsorbedElectronHandle, FractionsErrorsAndExtents)
{
    SOptionResultDistribution options = Absorbed(true, true, true, true);
    options.NbElectronDepth = 10;
    options.NbElectronRadial = 10;
    options.NbElectronLateral = 4;
    const SOptionSimulation simulation = Simulation(4);
    const SResultGeneral general = General("", 900.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    // Depth channels are 100 nm wide from -900; lateral channels 600 nm from -900.
    handle.AddAbsorbed(50.0, 0.0, -250.0);  // depth channel 6, radial channel 0, lateral X channel 1
    handle.AddAbsorbed(50.0, 0.0, -250.0);
    handle.AddAbsorbed(400.0, 0.0, -850.0);  // depth channel 0, lateral X channel 2
    handle.ComputeResults();
    const SResultAbsE& r = handle.GetResult();

    // Depth: fraction 2/4 per 100 nm with the binomial error sqrt(p(1-p)/N) per 100 nm.
    EXPECT_DOUBLE_EQ(r.m_depth.m_value[6], 0.5 / 100.0);
    EXPECT_DOUBLE_EQ(r.m_depth.m_error[6], std::sqrt(0.25 / 4.0) / 100.0);
    EXPECT_DOUBLE_EQ(r.m_depth.m_total, 3.0);
    // From the surface inward, 0.997 of the absorbed electrons lie above channel 0's centre.
    EXPECT_DOUBLE_EQ(r.m_depth.m_extent, -r.m_depth.m_position[0]);

    // Radial: per radius and width; the extent from the axis outward.
    const double radialPosition = r.m_radial.m_position[0];
    EXPECT_DOUBLE_EQ(r.m_radial.m_value[0], 0.5 / (radialPosition * 100.0));
    EXPECT_DOUBLE_EQ(r.m_radial.m_extent, r.m_radial.m_position[4]);

    // Lateral with 4 channels: channel 1 alone, then 2 and 0; channel 3 is outside.
    EXPECT_DOUBLE_EQ(r.m_lateralX.m_extent, r.m_lateralX.m_position[2]);
    EXPECT_DOUBLE_EQ(r.m_lateralY.m_extent, r.m_lateralY.m_position[1]);

    // The x-y grid per nm^2.
    const double w = r.m_spatial.m_width;
    const int i = CDistributionLayout::FindChannel(50.0, r.m_spatial.m_min, r.m_spatial.m_max, w,
                                                   r.m_spatial.m_count, EOutOfRange::Last);
    const int j = CDistributionLayout::FindChannel(0.0, r.m_spatial.m_min, r.m_spatial.m_max, w, r.m_spatial.m_count,
                                                   EOutOfRange::Last);
    // Two of four electrons in the cell at (50, 0): 0.5 divided by the cell's area w².
    EXPECT_DOUBLE_EQ(r.m_spatial.m_value[i][j], 0.5 / (w * w));
    EXPECT_DOUBLE_EQ(r.m_spatial.m_error[i][j], std::sqrt(0.25 / 4.0) / (w * w));
}

// With zero simulated electrons the fractions must not become NaN or infinite. The extent falls to
// 0, while the raw total still counts the one electron.
TEST(CResultAbsorbedElectronHandle, RunPointWithoutElectronsKeepsCountsAndDividesByNothing)
{
    SOptionResultDistribution options = Absorbed(true, true, true, true);
    const SOptionSimulation simulation = Simulation(0);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(10.0, 10.0, -10.0);
    handle.ComputeResults();
    const SResultAbsE& r = handle.GetResult();
    for (const double v : r.m_depth.m_value)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(r.m_depth.m_extent, 0.0);
    EXPECT_DOUBLE_EQ(r.m_depth.m_total, 1.0);
}

TEST(CResultAbsorbedElectronHandle, CopyTakesOnlyTheDistributionsSwitchedOn)
{
    SOptionResultDistribution options = Absorbed(true, false, false, false);
    const SOptionSimulation simulation = Simulation(5);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(0.0, 0.0, -5.0);
    handle.ComputeResults();
    SResultAbsE entry;
    // A marker on a switched-off distribution: CopyResults must not overwrite it.
    entry.m_radial.m_count = 7;  // left alone
    handle.CopyResults(&entry);
    EXPECT_EQ(entry.m_nbAbsorbed, 1);
    EXPECT_EQ(entry.m_nbElectron, 5);
    // The beam current comes from the Simulation helper's settings, since this test sets none.
    EXPECT_DOUBLE_EQ(entry.m_beamCurrent, 1e-9);
    EXPECT_EQ(entry.m_depth.m_count, 200);
    EXPECT_EQ(entry.m_depth.m_value, handle.GetResult().m_depth.m_value);
    EXPECT_EQ(entry.m_radial.m_count, 7);
    EXPECT_EQ(entry.m_spatial.m_count, 0);
}

TEST_F(AbsorbedElectronFiles, TablesHaveTheirRowsTabsAndTitleLines)
{
    SOptionResultDistribution options = Absorbed(true, true, true, true);
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General(Folder(), 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(300.0, -600.0, -30.0);
    handle.ComputeResults();
    handle.WriteFiles();

    // 201 lines: the title row, 199 channel rows without the outside channel, and the closing
    // line.
    const auto depth = ReadLines(File("ElectronDepth.txt"));
    ASSERT_EQ(depth.size(), 201u);
    EXPECT_EQ(depth.front(), "Z (nm)\tgD(Z) (#e/nm)\tVar gD(Z) (#e/nm)\t");
    EXPECT_EQ(depth.back(), "Electron Result File: Depth");
    const auto row = SplitTabs(depth[1]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(depth[1].back(), '\t');
    // The first row is channel 0's centre, -997.48744, written with six significant digits.
    EXPECT_EQ(row[0], "-997.487");

    const auto spatial = ReadLines(File("ElectronSpatial.txt"));
    // A title row, 49² = 2401 grid rows, and the closing line.
    ASSERT_EQ(spatial.size(), 2u + 2401u);
    EXPECT_EQ(spatial.front(), "X from beam (nm)\tY from beam (nm)\tgD(x,y) (# e)\tVar gD(x,y) (# e)\t");
    EXPECT_EQ(spatial.back(), "Electron Result File: Spatial");
    // x in the outer loop, y in the inner: the electron at (300, -600) nm is in row 1 + 49 i + j.
    const SDistribution2D& grid = handle.GetResult().m_spatial;
    const auto cell = [&](double p) {
        return CDistributionLayout::FindChannel(p, grid.m_min, grid.m_max, grid.m_width, grid.m_count,
                                                EOutOfRange::Last);
    };
    // The electron's cell must be the one row with a non-zero count. Its x and y columns must
    // carry that cell's centres.
    const auto hit = SplitTabs(spatial[1 + 49 * cell(300.0) + cell(-600.0)]);
    EXPECT_EQ(hit[0], FormatDouble(grid.m_position[cell(300.0)]));
    EXPECT_EQ(hit[1], FormatDouble(grid.m_position[cell(-600.0)]));
    EXPECT_NE(hit[2], "0");

    EXPECT_EQ(ReadLines(File("ElectronRadial.txt")).front(), "R from beam (nm)\tgD(R) (# e)\tVar gD(R) (# e)\t");
    EXPECT_EQ(ReadLines(File("ElectronLatX.txt")).back(), "Electron Result File: Lateral X");
    EXPECT_EQ(ReadLines(File("ElectronLatY.txt")).front(), "Y from beam (nm)\tgD(Y) (# e)\tVar gD(Y) (# e)\t");
}

TEST_F(AbsorbedElectronFiles, GeneralFileWithDepthOnly)
{
    SOptionResultDistribution options = Absorbed(true, false, false, false);
    const SOptionSimulation simulation = Simulation(1000);
    const SResultGeneral general = General(Folder(), 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(0.0, 0.0, -0.5);
    handle.ComputeResults();
    handle.WriteFiles();

    // One electron at z = -0.5 falls in channel (999.5)/5.02513 = 198.9, so channel 198. The range
    // is the depth of that channel's centre, 2.51256 nm. Step is 1000/199.
    const std::vector<std::string> expected = {
        "Nb Electron Total\t1",
        "",
        "Nb Electron Depth\t1",
        "",
        "Nb Electron: \t1000",
        "",
        "Depth",
        "Nb Point: \t200",
        "Min: \t-1000",
        "Max: \t0",
        "Step: \t5.02513",
        "Range: \t" + FormatDouble(-handle.GetResult().m_depth.m_position[198]),
        "",
        "Electron Result File: General",
        "Path: \t" + Folder(),
        "",
    };
    EXPECT_EQ(ReadLines(File("ElectronGeneral.txt")), expected);
    // Files for switched-off distributions are not created at all.
    EXPECT_FALSE(std::filesystem::exists(File("ElectronRadial.txt")));
}

// The transmitted electrons' lines follow every line a bulk specimen's file
// holds: for a film, or wherever an electron left through the bottom.
TEST_F(AbsorbedElectronFiles, GeneralFileEndsWithTheTransmittedElectronsOfAFilm)
{
    // A trajectory whose last point, index 1, is in region 1 at z = -10 and is flagged
    // transmitted.
    STrajectory through;
    through.AllocatePoints();
    through.m_lastPoint = 1;
    through.m_region[1] = 1;
    through.m_z[1] = -10.0;
    through.m_transmitted = true;
    // Three of four transmitted gives a fraction of 0.75. The error is 3 · sqrt(0.75 · 0.25 / 4) =
    // 0.649519.
    const std::vector<std::string> transmittedNone = {"Nb Electron Transmitted\t0", "Transmitted Fraction\t0",
                                                      "Error Transmitted (3S)\t0", ""};
    const std::vector<std::string> transmittedThree = {"Nb Electron Transmitted\t3", "Transmitted Fraction\t0.75",
                                                       "Error Transmitted (3S)\t0.649519", ""};
    // The transmitted lines are expected for a specimen whose bottom is not the bulk bottom, even
    // with none transmitted, and for a bulk specimen once any electron is transmitted.
    const struct {
        double bottom_nm;
        int transmitted;
        std::vector<std::string> tail;
    } cases[] = {{BulkSpecimenBottom_nm, 0, {}},
                 {-10.0, 0, transmittedNone},
                 {-10.0, 3, transmittedThree},
                 {BulkSpecimenBottom_nm, 3, transmittedThree}};
    for (const auto& c : cases) {
        // Labels any failure with the case it came from, since all cases share one loop.
        SCOPED_TRACE(::testing::Message() << c.bottom_nm << " nm, " << c.transmitted << " transmitted");
        SOptionSpecimen specimen = BulkCopper();
        specimen.hZMinSpecimen = c.bottom_nm;
        const SResultGeneral general = General(Folder(), 1000.0);
        // Each case writes over the same files in the fixture folder, so each read sees only that
        // case's output.
        CResultAbsorbedElectronHandle handle(general, specimen, Absorbed(false, false, false, false), Simulation(4));
        for (int e = 0; e < c.transmitted; ++e)
            handle.AddElectron(through);
        handle.ComputeResults();
        handle.WriteFiles();
        std::vector<std::string> expected = {
            "Nb Electron Total\t0", "", "Nb Electron: \t4", "", "Electron Result File: General",
            "Path: \t" + Folder(),  ""};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(ReadLines(File("ElectronGeneral.txt")), expected);
    }
}

TEST_F(AbsorbedElectronFiles, GeneralFileSectionsOfTheGridAndTheLateralProfiles)
{
    SOptionResultDistribution options = Absorbed(false, false, true, true);
    const SOptionSimulation simulation = Simulation(10);
    const SResultGeneral general = General(Folder(), 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.ComputeResults();
    handle.WriteFiles();
    const auto lines = ReadLines(File("ElectronGeneral.txt"));
    const std::vector<std::string> head = {
        "Nb Electron Total\t0", "", "Nb Electron Spatial\t0", "", "Nb Electron Lat X\t0",
        "Nb Electron Lat Y\t0", "", "Nb Electron: \t10",      "", "Spatial"};
    // The grid section has four lines and a blank: Nb Point, Min, Max and Step, with no Range.
    // Each lateral section adds Range, so it runs to seven lines with its heading and blank. The
    // closing lines follow.
    ASSERT_GE(lines.size(), head.size() + 5 + 7 + 7 + 3);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_EQ(lines[head.size() + 3].rfind("Step: \t", 0), 0u);
    EXPECT_EQ(lines[head.size() + 4], "");
    EXPECT_EQ(lines[head.size() + 5], "Lateral X");
    EXPECT_EQ(lines[head.size() + 10].rfind("Range: \t", 0), 0u);
    EXPECT_EQ(lines[head.size() + 12], "Lateral Y");
    EXPECT_EQ(lines[head.size() + 19], "Electron Result File: General");
}

TEST_F(AbsorbedElectronFiles, UnwritableFolderIsReportedWithTheFileNamesAndResultsStillCopy)
{
    SOptionResultDistribution options = Absorbed(true, false, false, false);
    const SOptionSimulation simulation = Simulation(10);
    // A folder that was never created, so every file open fails.
    const std::string missing = Folder() + "missing/";
    const SResultGeneral general = General(missing, 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    handle.AddAbsorbed(0.0, 0.0, -10.0);
    handle.ComputeResults();
    try {
        handle.WriteFiles();
        FAIL() << "no error reported";
    } catch (const CResultFileError& error) {
        // The error lists every file that failed, depth before general. So WriteFiles goes on
        // after the first failure rather than stopping there.
        EXPECT_EQ(error.Paths(),
                  (std::vector<std::string>{missing + "ElectronDepth.txt", missing + "ElectronGeneral.txt"}));
    }
    SResultAbsE entry;
    // Results stay in memory after a failed write and can still be copied.
    handle.CopyResults(&entry);
    EXPECT_EQ(entry.m_nbAbsorbed, 1);
}
