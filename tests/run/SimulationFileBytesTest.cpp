// The simulation file of a small fixed-seed run, byte for byte: a scan with
// X-rays off and some distributions off, and a run point with X-rays on. The
// fixture was written by the program as it kept every result record whole;
// the file of the same run, and the fixture opened and saved again, must
// still give its bytes, while the run points without X-rays hold their X-ray
// record without its arrays of zeros, and those without an electric field
// their energy loss without the zeros of the electric quantities.

#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const fs::path Fixture = fs::path(KORVALIS_TEST_DATA_DIR) / "run" / "scan_xrays_off.kvs";

// Where two texts part: the line number and both lines, or "" when equal.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const long line = 1 + std::count(a.begin(), ia, '\n');
    const auto lineOf = [](const std::string& text, std::string::const_iterator at) {
        const auto begin = text.begin() + static_cast<long>(text.rfind('\n', at - text.begin() - 1) + 1);
        return std::string(begin, std::find(at, text.end(), '\n'));
    };
    return "line " + std::to_string(line) + ": \"" + lineOf(a, ia) + "\" against \"" + lineOf(b, ib) + "\"";
}

// Configuration "a": copper at 3 and 5 keV, beam x at -50 and 50 nm, X-rays
// off, backscattered electrons without the x-y grid and the angles, the
// energy loss in depth only, no absorbed electrons, one kept trajectory.
// Configuration "b": copper at 5 keV with X-rays (lines and continuum), the
// absorbed electrons in depth and radius, nothing else. Small channel counts
// keep the file small; the folders are fixed names, as nothing is written.
SOption FixtureOptions(const SApplicationDataAndOption& folders)
{
    SOption o = CopperRunOptions(2, 20, folders);
    const SApplicationDataAndOption fixed = FolderSet("/korvalis/", "/korvalis/Tabulated/");
    for (int c = 0; c < 2; ++c) {
        o.m_applicationData[c] = fixed;
        o.m_general[c].SetFileName(c == 0 ? "a" : "b", false);
        o.m_physicsModel[c].IdumFixed = true;
        o.m_physicsModel[c].Idum = -1;
        o.m_advanced[c].NbFilm.m_value = 6;
        o.m_advanced[c].NbWindow.m_value = 4;
        o.m_xrayDetector[c].TypeeVChannel = 4;
        SOptionResultDistribution& d = o.m_resultDistribution[c];
        d.NbBSEDepth = d.NbBSERadial = d.NbBSEEnergy = d.NbEnergyLossDepth = 10;
        d.NbElectronDepth = d.NbElectronRadial = 8;
    }
    SOptionSimulation& a = o.m_simulation[0];
    a.MultiEnergy = a.MultiPosXInit = true;
    a.StartEnergy = 3000.0;
    a.StepEnergy = 2000.0;
    a.NbStepEnergy = 2;
    a.StartPosXInit = -50.0;
    a.StepPosXInit = 100.0;
    a.NbStepPosXInit = 2;
    a.XRayCompute = a.XRayComputeCharacteristic = a.XRayComputeBackground = false;
    SOptionResultDistribution& da = o.m_resultDistribution[0];
    da.ComputeBSESpatial = da.ComputeBSEAngular = false;
    da.ComputeEnergyLossRadial = da.ComputeEnergyLossSpatial = false;
    da.ComputeElectronDistribution = false;
    o.m_resultTrajectory[0].DisplayTrajectory = true;
    o.m_resultTrajectory[0].NbTrajectory = 1;

    SOptionSimulation& b = o.m_simulation[1];
    b.IncidentEnergy = b.StartEnergy = 5000.0;
    b.XRayCompute = b.XRayComputeCharacteristic = b.XRayComputeBackground = true;
    SOptionResultDistribution& db = o.m_resultDistribution[1];
    db.ComputeBSEDistribution = db.ComputeEnergyLossDistribution = false;
    db.ComputeElectronLateral = db.ComputeElectronSpatial = false;
    o.m_resultTrajectory[1].DisplayTrajectory = false;
    o.m_resultTrajectory[1].TrajectorySaveInFile = 0;
    return o;
}

// The four run points of "a" keep their X-ray set-up without its arrays of
// zeros and, without an electric field, their energy loss without the zeros
// of the electric quantities; the run point of "b" its X-ray results whole.
void ExpectZerosLeftOut(const SResult& results)
{
    ASSERT_EQ(results.m_resultXRay.size(), 5u);
    ASSERT_EQ(results.m_resultELoss.size(), 5u);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_FALSE(results.m_resultXRay[r].LeftOutZeros.empty()) << r;
        EXPECT_TRUE(results.m_resultXRay[r].Spectrum.Emitted.State[0].Total.empty()) << r;
        const SResultELoss& loss = results.m_resultELoss[r];
        EXPECT_FALSE(loss.m_leftOutZeros.empty()) << r;
        EXPECT_TRUE(loss.m_depth[SResultELoss::ELossElectric].m_value.empty()) << r;
        EXPECT_TRUE(loss.m_depth[SResultELoss::dEdSElectric].m_cumulative.empty()) << r;
        EXPECT_EQ(loss.m_depth[SResultELoss::ELossTot].m_value.size(), 10u) << r;
    }
    EXPECT_TRUE(results.m_resultXRay[4].LeftOutZeros.empty());
    EXPECT_FALSE(results.m_resultXRay[4].Spectrum.Emitted.State[0].Total.empty());
}

class SimulationFileBytes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.m_applicationFolder = m_folders.m_resultFolder = m_temporary.Folder();
        m_folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    }

    TemporaryFolder m_temporary{"korvalis_file_bytes"};
    SApplicationDataAndOption m_folders;
};

}  // namespace

TEST_F(SimulationFileBytes, TheRunWritesTheFixture)
{
    CSimulationSession session;
    session.Application().m_applicationDataAndOption = m_folders;
    session.Options() = FixtureOptions(m_folders);
    RecordingRunDisplay display;
    session.StartSimulation(display);
    session.WaitForSimulation();
    ASSERT_EQ(session.GetLastCompletedRunCount(), 5);
    ExpectZerosLeftOut(session.Results());
    const fs::path written = m_temporary.Path() / "scan.kvs";
    std::string message;
    ASSERT_FALSE(session.SaveSimulation(written.string(), &message)) << message;
    const std::string fixture = ReadText(Fixture);
    ASSERT_FALSE(fixture.empty()) << Fixture;
    EXPECT_EQ(FirstDifference(ReadText(written), fixture), "");
}

TEST_F(SimulationFileBytes, TheFixtureOpenedAndSavedKeepsItsBytes)
{
    CSimulationSession session;
    std::string message;
    ASSERT_FALSE(session.OpenSimulation(Fixture.string(), &message)) << message;
    ASSERT_EQ(session.Results().m_count, 5);
    ExpectZerosLeftOut(session.Results());
    const fs::path again = m_temporary.Path() / "again.kvs";
    ASSERT_FALSE(session.SaveSimulation(again.string(), &message)) << message;
    EXPECT_EQ(FirstDifference(ReadText(again), ReadText(Fixture)), "");
}
