/*
 * Tests which electrons CResultTrajectoryHandle keeps as trajectories for each placement code and
 * percentage, how it lowers the kept count to the electron count and writes it back to the option,
 * and the binary and text files it writes. Walked builds a straight synthetic walk. Select feeds a
 * handle copies of that walk, each marked by its first point's energy, reads the marks back from
 * the interaction volume, then calls WriteBack. The file tests point the result folder at a
 * temporary folder in SetUp and read each file back whole.
 */
#include "data/MaxPoints.h"
#include "electron/STrajectory.h"
#include "options/SOptionResultTrajectory.h"
#include "options/SOptionSimulation.h"
#include "results/CResultFileError.h"
#include "results/CResultTrajectoryHandle.h"
#include "results/SResultGeneral.h"
#include "support/TemporaryFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A walked electron with last point index n: point i at (i, -i, -10 i) nm with
// 20000 - i eV, inside the specimen, and the last point on the surface.
STrajectory Walked(int n)
{
    STrajectory t;
    // The point arrays are indexed from 0 to n below, so they are allocated before any point is
    // set.
    t.AllocatePoints();
    t.m_lastPoint = n;
    // The entry and last points are virtual collisions, so n + 1 points hold n - 1 scatterings; n
    // = 0 gives 0, not -1. Walked(3) gives 2, which the CopyResults check expects.
    t.m_nbScattering = n > 0 ? n - 1 : 0;
    for (int i = 0; i <= n; ++i) {
        t.m_region[i] = i == n ? 0 : 1;
        t.m_virtualCollision[i] = (i == 0 || i == n) ? 1 : 0;
        t.m_x[i] = i;
        t.m_y[i] = -i;
        t.m_z[i] = -10.0 * i + 0.0;  // no negative zero at the entry point
        t.m_energy[i] = 20000.0 - i;
    }
    return t;
}

// The marks of the kept electrons in the order the interaction volume holds them, and NbTrajectory
// as WriteBack leaves it.
struct Selection {
    std::vector<int> kept;
    std::int32_t nbTrajectoryAfter;
};

Selection Select(int nbElectron, int nbTrajectory, int where, int percentage)
{
    SOptionSimulation simulation;
    simulation.NbElectron = nbElectron;
    SOptionResultTrajectory option;
    option.NbTrajectory = nbTrajectory;
    option.TrajectoryWhere = static_cast<std::int8_t>(where);
    option.Percentage = percentage;
    SResultGeneral general;
    CResultTrajectoryHandle handle(general, option, simulation);
    STrajectory t = Walked(2);
    Selection selection;
    // One trajectory object is reused and only point 0's energy changes, so each kept trajectory's
    // first energy is the index of the electron it came from, 0 to nbElectron - 1.
    for (int a = 0; a < nbElectron; ++a) {
        // Mark the electron in its first point's energy.
        t.m_energy[0] = a;
        handle.AddElectron(t);
    }
    const SResultInteractionVolume& volume = handle.GetInteractionVolume();
    // The count field must agree with the stored trajectories, or the files written from them
    // would disagree.
    EXPECT_EQ(volume.m_nbTrajectory, static_cast<std::int32_t>(volume.m_trajectories.size()));
    for (const SResultTrajectory& kept : volume.m_trajectories)
        selection.kept.push_back(static_cast<int>(kept.m_points[0].m_energy));
    // WriteBack may lower option.NbTrajectory, so the count is read only after it.
    handle.WriteBack(option);
    selection.nbTrajectoryAfter = option.NbTrajectory;
    return selection;
}

// Both ends are inclusive: Range(4, 999, 5) gives 4, 9, ..., 999, which is 200 values.
std::vector<int> Range(int first, int last, int step = 1)
{
    std::vector<int> r;
    for (int i = first; i <= last; i += step)
        r.push_back(i);
    return r;
}

TEST(CResultTrajectoryHandle, PlacementsOfAThousandElectrons)
{
    struct Case {
        int where, percentage;
        std::vector<int> kept;
    };
    // With 1000 electrons and 200 kept: placement 2 at 50% starts at electron 499 and runs to 698,
    // and at 100% only 999 fits. Placement 3 takes every fifth electron (1000 / 200), from 4 up.
    // Unknown codes keep nothing.
    const Case cases[] = {
        {0, 0, Range(0, 199)},
        // The last 200 electrons of the run point, the last one included.
        {1, 0, Range(800, 999)},
        {2, 50, Range(499, 698)},
        {2, 0, Range(0, 199)},
        {2, 100, {999}},
        // Percentages from a file beyond 0 to 100 put the window outside the run point.
        {2, 150, {}},
        {2, -50, {}},
        {2, 2000000000, {}},
        {2, -2000000000, {}},
        {3, 0, Range(4, 999, 5)},
        {7, 0, {}},
        {-1, 0, {}},
    };
    for (const auto& c : cases) {
        const Selection s = Select(1000, 200, c.where, c.percentage);
        EXPECT_EQ(s.kept, c.kept) << "placement " << c.where << " at " << c.percentage << "%";
        // The count stays 200 because there are more electrons than trajectories asked for.
        EXPECT_EQ(s.nbTrajectoryAfter, 200);
    }
}

TEST(CResultTrajectoryHandle, KeptCountLoweredToTheElectronCount)
{
    // 500 asked of 100 electrons is lowered to 100, and every electron is kept.
    const Selection end = Select(100, 500, 1, 0);
    EXPECT_EQ(end.nbTrajectoryAfter, 100);
    EXPECT_EQ(end.kept, Range(0, 99));
    const Selection none = Select(100, 0, 0, 0);
    EXPECT_TRUE(none.kept.empty());
    const Selection negative = Select(100, -3, 3, 0);
    EXPECT_TRUE(negative.kept.empty());
}

class TrajectoryFiles : public ::testing::Test
{
protected:
    // The handle writes its files into m_general's result folder, so that folder must be set
    // before any test builds a handle.
    void SetUp() override { m_general.m_resultFolder = m_temporary.Folder(); }

    // Binary mode keeps the byte counts exact on every platform; a missing file reads as an empty
    // string.
    std::string Read(const char* name) const
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryFolder m_temporary{"korvalis_trj"};
    // The reference binds into m_temporary, so it must be declared after it to be initialised
    // after it.
    const fs::path& m_folder = m_temporary.Path();
    SResultGeneral m_general;
};

TEST_F(TrajectoryFiles, NothingKeptGivesTheHeadersOnly)
{
    SOptionSimulation simulation;
    simulation.NbElectron = 10;
    simulation.BeamTheta = 0.5;
    SOptionResultTrajectory option;
    option.NbTrajectory = 0;
    CResultTrajectoryHandle handle(m_general, option, simulation);
    handle.WriteBinaryFile();
    handle.WriteTextFile();
    const std::string binary = Read("Trajectory.trj");
    // The 12-byte header is a 4-byte trajectory count, here four zero bytes, followed by the
    // 8-byte double beam angle.
    ASSERT_EQ(binary.size(), 12u);
    EXPECT_EQ(binary.substr(0, 4), std::string(4, '\0'));
    double angle;
    std::memcpy(&angle, binary.data() + 4, 8);
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(Read("Trajectory.dat"), "NumberTrajectories: 0\n");
}

TEST_F(TrajectoryFiles, BlocksAndRowsOfTheKeptTrajectories)
{
    SOptionSimulation simulation;
    simulation.NbElectron = 2;
    SOptionResultTrajectory option;
    option.NbTrajectory = 2;
    option.TrajectoryWhere = 0;
    CResultTrajectoryHandle handle(m_general, option, simulation);
    const STrajectory shortOne = Walked(1);
    const STrajectory longer = Walked(3);
    handle.AddElectron(shortOne);
    handle.AddElectron(longer);
    handle.WriteBinaryFile();
    handle.WriteTextFile();

    const std::string binary = Read("Trajectory.trj");
    // Each block is a 9-byte head plus 24 bytes per point: Walked(1) has 2 points and Walked(3)
    // has 4, giving 12 + 57 + 105 = 174 bytes.
    EXPECT_EQ(binary.size(), 12u + (9 + 24 * 2) + (9 + 24 * 4));
    // Second point of the first trajectory: region 0, flag 1, x 1, energy 19999.
    const std::size_t point1 = 12 + 9 + 24;
    // Within a 24-byte point, the test reads the region as an int32 at offset 0, the flag byte at
    // 4, x as a float at 8 and the energy as a float at 20.
    std::int32_t region;
    float x, energy;
    std::memcpy(&region, binary.data() + point1, 4);
    std::memcpy(&x, binary.data() + point1 + 8, 4);
    std::memcpy(&energy, binary.data() + point1 + 20, 4);
    EXPECT_EQ(region, 0);
    EXPECT_EQ(binary[point1 + 4], 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(energy, 19999.0f);

    const std::string text = Read("Trajectory.dat");
    const std::string header = "IndiceRegion\tVirtualCollision\tPosX\tPosY\tPosZ\tEnergy\n";
    // NumberCollisions equals the last point index, 1 and 3 here. Each row is region, flag, x, y,
    // z and energy, printed with no trailing zeros.
    EXPECT_EQ(text.substr(0, text.find("TrajectoryID: 1")),
              "NumberTrajectories: 2\nTrajectoryID: 0\nNumberCollisions: 1\n" + header
                  + "1\t1\t0\t0\t0\t20000\n0\t1\t1\t-1\t-10\t19999\n");
    EXPECT_NE(text.find("TrajectoryID: 1\nNumberCollisions: 3\n" + header), std::string::npos);
    // The last row ends the file.
    const std::string lastRow = "\n0\t1\t3\t-3\t-30\t19997\n";
    EXPECT_EQ(text.substr(text.size() - lastRow.size()), lastRow);

    // CopyResults copies the kept trajectories with their counts. Walked(3) has 3 collisions and 2
    // scatterings.
    SResultInteractionVolume copy;
    handle.CopyResults(&copy);
    ASSERT_EQ(copy.m_nbTrajectory, 2);
    EXPECT_EQ(copy.m_trajectories[1].m_nbCollision, 3);
    EXPECT_EQ(copy.m_trajectories[1].m_nbScattering, 2);
    EXPECT_EQ(copy.m_trajectories[1].m_type, 3);
}

TEST_F(TrajectoryFiles, UnwritableFilesAreErrorsNamingTheFile)
{
    // The folder does not exist, and the trailing slash is there because the file name is appended
    // to the folder string, as the error text shows.
    m_general.m_resultFolder = (m_folder / "missing").string() + "/";
    SOptionSimulation simulation;
    simulation.NbElectron = 1;
    SOptionResultTrajectory option;
    CResultTrajectoryHandle handle(m_general, option, simulation);
    try {
        handle.WriteBinaryFile();
        // This line is reached only if WriteBinaryFile returned without throwing.
        FAIL();
    } catch (const CResultFileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/Trajectory.trj"), std::string::npos);
    }
    EXPECT_THROW(handle.WriteTextFile(), CResultFileError);
}

}  // namespace
