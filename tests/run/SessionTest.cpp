/*
 * Tests CSimulationSession: how setting the current file derives a configuration's name and
 * default flag, how resizing keeps the option and result lists matched to the configuration count
 * and the run-point total, that a start with too many run points throws before the results change,
 * and how Startup in an empty working folder sets the folders and writes default.kvc. The startup
 * fixture moves the process into a temporary folder for each test and moves it back afterwards.
 */
#include "options/ConfigurationFile.h"
#include "run/CSimulationSession.h"
#include "support/SilentRunDisplay.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

TEST(CSimulationSession, CurrentFileNamesTheConfiguration)
{
    CSimulationSession session;
    session.ResizeOption(1);
    struct Case {
        const char* path;
        const char* name;
        bool isDefault;
    };
    // Only the lower-case "default" counts as the default name, a backslash path is split like a
    // slash path, and a path without an extension yields an empty configuration name.
    const Case cases[] = {
        {"/work/x/default.kvc", "default", true},
        {"/work/x/Default.kvc", "Default", false},
        {"D:\\x\\al.cu.kvc", "al.cu", false},
        {"/work/x/noext", "", false},
    };
    for (const auto& c : cases) {
        session.SetCurrentFile(c.path, 0);
        EXPECT_EQ(session.FilePath(), c.path);
        EXPECT_EQ(session.Options().m_general[0].GetFileName(), c.name) << c.path;
        EXPECT_EQ(session.Options().m_general[0].IsDefaultFileName(), c.isDefault) << c.path;
    }
    // FileName still gives "noext" for the last path, though the configuration name it derived is
    // empty.
    EXPECT_EQ(session.FileName(), "noext");
}

TEST(CSimulationSession, OptionAndResultListsFollowTheConfigurations)
{
    CSimulationSession session;
    session.ResizeOption(5);
    session.Options().m_simulation[4].NbElectron = 77;
    // Shrinking from five to three drops the 77 set at index 4, and the kept entry at index 2
    // still reads zero.
    session.ResizeOption(3);
    EXPECT_EQ(session.Options().m_count, 3);
    EXPECT_EQ(session.Options().m_applicationData.size(), 3u);
    EXPECT_EQ(session.Options().m_simulation[2].NbElectron, 0);

    SOptionSimulation& first = session.Options().m_simulation[0];
    first.NbStepEnergy = 3;
    first.NbStepPosXInit = 1;
    first.NbStepPosYInit = 1;
    SOptionSimulation& second = session.Options().m_simulation[1];
    second.NbStepEnergy = 2;
    second.NbStepPosXInit = 2;
    second.NbStepPosYInit = 2;
    // A step count of 0 (a hand-edited file) counts as one, as the worker runs it.
    SOptionSimulation& third = session.Options().m_simulation[2];
    third.NbStepEnergy = 0;
    third.NbStepPosXInit = -4;
    third.NbStepPosYInit = 1;
    session.ResizeResult();
    // Each configuration adds the product of its three step counts: 3×1×1 + 2×2×2 + 1×1×1 = 12.
    EXPECT_EQ(session.Results().m_count, 3 + 8 + 1);
    EXPECT_EQ(session.Results().m_resultELoss.size(), 12u);
    EXPECT_EQ(session.Results().m_resultInteractionVolume.size(), 12u);

    // Resizing to zero empties the option lists, and the next ResizeResult empties the result
    // lists too.
    session.ResizeOption(0);
    EXPECT_EQ(session.Options().m_count, 0);
    EXPECT_TRUE(session.Options().m_general.empty());
    session.ResizeResult();
    EXPECT_EQ(session.Results().m_count, 0);
    EXPECT_TRUE(session.Results().m_resultGeneral.empty());
}

// A run of more run points than it holds is refused before the results
// of the last run are touched.
TEST(CSimulationSession, ARunOfTooManyRunPointsChangesNothing)
{
    CSimulationSession session;
    session.ResizeOption(1);
    ResetConfiguration(session.Options(), 0, session.Application().m_applicationDataAndOption);
    session.ResizeResult();
    session.Results().m_resultGeneral[0].m_nbElectron = 7;
    // 100000 energies by 100000 X positions is more run points than a run holds, so
    // StartSimulation must throw length_error.
    session.Options().m_simulation[0].NbStepEnergy = 100000;
    session.Options().m_simulation[0].NbStepPosXInit = 100000;
    CSilentRunDisplay display;
    EXPECT_THROW(session.StartSimulation(display), std::length_error);
    EXPECT_FALSE(session.IsRunning());
    ASSERT_EQ(session.Results().m_count, 1);
    ASSERT_EQ(session.Results().m_resultGeneral.size(), 1u);
    // The 7 electrons set before the failed start are still there, so the results were not
    // resized.
    EXPECT_EQ(session.Results().m_resultGeneral[0].m_nbElectron, 7);
}

class SessionStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        // Startup then runs in the temporary folder, and TearDown restores the old path so later
        // tests are not affected.
        fs::current_path(m_temporary.Path());
    }
    void TearDown() override { fs::current_path(m_previous); }

    fs::path m_previous;
    TemporaryFolder m_temporary{"korvalis_startup"};
};

TEST_F(SessionStartup, CreatesTheFoldersAndTheDefaultConfiguration)
{
    CSimulationSession session;
    session.Startup();
    const std::string application = fs::current_path().string() + "/";
    const SApplicationDataAndOption& folders = session.Application().m_applicationDataAndOption;
    EXPECT_EQ(folders.m_applicationFolder, application);
    EXPECT_EQ(folders.m_resultFolder, application + "Result/");
    EXPECT_TRUE(fs::exists("default.kvc"));
    EXPECT_EQ(session.FilePath(), application + "default.kvc");
    ASSERT_EQ(session.Options().m_count, 1);
    EXPECT_EQ(session.Options().m_general[0].GetFileName(), "default");
    EXPECT_TRUE(session.Options().m_general[0].IsDefaultFileName());
    EXPECT_EQ(session.Options().m_applicationData[0].m_resultFolder, folders.m_resultFolder);
    EXPECT_FALSE(session.Application().IsBatch());
}

TEST_F(SessionStartup, DefaultFileWithAResultsPath)
{
    {
        CSimulationSession first;
        first.Startup();
    }
    std::ofstream("default.kvc", std::ios::app) << "\n[Path]\nResultsPath=/elsewhere/results\n";
    CSimulationSession session;
    session.Startup();
    // The result folder comes from the ResultsPath line, while the configuration folder still
    // matches the application's own.
    EXPECT_EQ(session.Options().m_applicationData[0].m_resultFolder, "/elsewhere/results");
    EXPECT_EQ(session.Options().m_applicationData[0].m_configurationFolder,
              session.Application().m_applicationDataAndOption.m_configurationFolder);
}

}  // namespace
