#include "RecordingRunDisplay.h"

#include "run/CSimulationSession.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace fs = std::filesystem;

// What a run writes, it reads back: the run points' "Option.kvc" run again as
// configurations, each its own run point, a simulation file of a run at 360 degrees opens again, and
// a configuration that keeps no trajectory (as files may say) runs.

namespace {

class FilesReadBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(m_root);
        fs::create_directory_symlink(fs::path(KORVALIS_SOURCE_DIR) / "Tabulated", m_root / "Tabulated");
    }
    void TearDown() override { fs::current_path(m_previous); }

    // An example with a few electrons per run point, changed by the pairs
    // of key and value given.
    std::string Example(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& keys = {})
    {
        std::string text = std::regex_replace(ReadText(file), std::regex("\nNbElectron=[0-9]+"), "\nNbElectron=5");
        for (const auto& [key, value] : keys)
            text = std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
        return text;
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root / name, std::ios::binary) << text;
        return name;
    }

    // Runs the files; every error or warning fails the test but those
    // holding expected.
    int Run(const std::vector<std::string>& files, CSimulationSession& session, const std::string& expected = "")
    {
        RecordingRunDisplay display;
        const int status = session.RunCommandLine(files, display);
        for (const std::string& error : display.Errors())
            if (expected.empty() || error.find(expected) == std::string::npos)
                ADD_FAILURE() << error;
        return status;
    }

    fs::path m_previous;
    TemporaryFolder m_temporary{"korvalis_read_back"};
    const fs::path& m_root = m_temporary.Path();
};

TEST_F(FilesReadBack, EveryExampleAndItsRunPointsOptionFilesRun)
{
    std::vector<std::string> examples;
    for (const auto& entry : fs::directory_iterator(fs::path(KORVALIS_SOURCE_DIR) / "examples"))
        if (entry.path().extension() == ".kvc")
            examples.push_back(Write(entry.path().filename().string(), Example(entry.path())));
    ASSERT_GE(examples.size(), 5u);
    CSimulationSession first;
    ASSERT_EQ(Run(examples, first), 0);

    std::vector<std::string> snapshots;
    for (int r = 0; r < first.Results().m_count; ++r)
        snapshots.push_back(Write("again_" + std::to_string(r) + ".kvc",
                                  ReadText(first.Results().m_resultGeneral[r].m_resultFolder + "Option.kvc")));
    CSimulationSession again;
    EXPECT_EQ(Run(snapshots, again), 0);
    // A snapshot runs its own run point again, and only it.
    EXPECT_EQ(again.GetLastRunCount(), first.Results().m_count);
    EXPECT_EQ(again.GetLastCompletedRunCount(), again.GetLastRunCount());
}

// Gold by the Mott codes from 25 to 40 keV: the start of the run warns once
// of the energies above the tables, and each run point keeps the warning
// only where its own energy lies above them, in the words that its
// Option.kvc, run again under the configuration's name, gives.
TEST_F(FilesReadBack, EachRunPointKeepsTheMottWarningOfItsOwnEnergy)
{
    const fs::path gold = fs::path(KORVALIS_SOURCE_DIR) / "examples" / "au_5keV.kvc";
    const std::vector<std::pair<std::string, std::string>> keys = {{"TypeTotalCrossSection", "4"},
                                                                   {"TypePartialCrossSection", "4"},
                                                                   {"MultiEnergy", "1"},
                                                                   {"IncidentEnergy", "25"},
                                                                   {"StartEnergy", "25"},
                                                                   {"EndEnergy", "40"},
                                                                   {"StepEnergy", "5"},
                                                                   {"NbStepEnergy", "4"}};
    CSimulationSession session;
    RecordingRunDisplay display;
    ASSERT_EQ(session.RunCommandLine({Write("gold.kvc", Example(gold, keys))}, display), 0);
    ASSERT_EQ(display.Errors().size(), 1u);
    EXPECT_NE(display.Errors()[0].find("the run has 2 incident energies from 35 to 40 keV above them"),
              std::string::npos)
        << display.Errors()[0];

    fs::create_directory(m_root / "again");
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(::testing::Message() << "run point " << r + 1);
        const fs::path folder = session.Results().m_resultGeneral[r].m_resultFolder;
        const fs::path warnings = folder / "Warnings.txt";
        if (r < 2) {
            EXPECT_FALSE(fs::exists(warnings));
        } else {
            const std::string energy = r == 2 ? "35" : "40";
            EXPECT_EQ(ReadText(warnings).rfind("gold.kvc: section [PhysicsModel], TypeTotalCrossSection = 4 and "
                                               "TypePartialCrossSection = 4: the tabulated Mott cross sections end "
                                               "at 30 keV, and the run has the incident energy "
                                                   + energy + " keV above them.",
                                               0),
                      0u)
                << ReadText(warnings);
        }
        fs::copy_file(folder / "Option.kvc", m_root / "again" / "gold.kvc", fs::copy_options::overwrite_existing);
        CSimulationSession again;
        RecordingRunDisplay againDisplay;
        ASSERT_EQ(again.RunCommandLine({"again/gold.kvc"}, againDisplay), 0);
        const fs::path rerun = fs::path(again.Results().m_resultGeneral[0].m_resultFolder) / "Warnings.txt";
        EXPECT_EQ(fs::exists(rerun), fs::exists(warnings));
        if (fs::exists(warnings)) {
            EXPECT_EQ(ReadText(rerun), ReadText(warnings));
        }
    }
}

TEST_F(FilesReadBack, NoKeptTrajectoryWritesTheTwelveByteFile)
{
    const fs::path copper = fs::path(KORVALIS_SOURCE_DIR) / "examples" / "cu_20keV.kvc";
    for (const char* count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        CSimulationSession session;
        // The start of the run says that no trajectory is kept.
        ASSERT_EQ(Run({Write("none.kvc", Example(copper, {{"NbTrajectory", count}}))}, session,
                      "the run takes no kept trajectory"),
                  0);
        const std::string folder = session.Results().m_resultGeneral[0].m_resultFolder;
        EXPECT_EQ(fs::file_size(folder + "Trajectory.trj"), 12u);
        EXPECT_EQ(ReadText(folder + "Trajectory.dat"), "NumberTrajectories: 0\n");
    }
}

TEST_F(FilesReadBack, ASimulationFileAtFullTurnAnglesOpensAgain)
{
    const fs::path copper = fs::path(KORVALIS_SOURCE_DIR) / "examples" / "cu_20keV.kvc";
    CSimulationSession session;
    ASSERT_EQ(Run({Write("turn.kvc", Example(copper, {{"BeamPhi", "360"},
                                                      {"AnglePhiDetector", "360"},
                                                      {"BeamTheta", "180"},
                                                      {"TOA", "180"},
                                                      {"AngleThetaDetector", "-90"}}))},
                  session),
              0);
    std::string message;
    ASSERT_FALSE(session.SaveSimulation((m_root / "turn.kvs").string(), &message)) << message;
    CSimulationSession reopened;
    reopened.ResizeOption(1);
    ASSERT_FALSE(reopened.OpenSimulation((m_root / "turn.kvs").string(), &message)) << message;
    const SOptionSimulation& s = reopened.Options().m_simulation[0];
    EXPECT_EQ(s.BeamPhi, session.Options().m_simulation[0].BeamPhi);
    EXPECT_EQ(s.AnglePhiDetector, session.Options().m_simulation[0].AnglePhiDetector);
    // The options as read run again.
    EXPECT_NO_THROW(reopened.CheckOptionLimits());
}

}  // namespace
