#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "options/ConfigurationFile.h"
#include "platform/CInterruptSignals.h"
#include "run/CSimulationSession.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string Example(const char* name) { return ReadText(fs::path(KORVALIS_SOURCE_DIR) / "examples" / name); }

// A working folder of its own for each test, made current while it runs.
class CommandLineBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::create_directories(m_root / "input");
        fs::current_path(m_root);
        // Copper at 20 keV, 40 electrons; silicon at two energies, 30 electrons.
        Write("input/copper.kvc", Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=40"));
        std::string silicon = Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=30");
        silicon = Replace(silicon, "NbStepEnergy=1", "NbStepEnergy=2");
        silicon = Replace(silicon, "StepEnergy=1\n", "StepEnergy=5\n");
        silicon = Replace(silicon, "IncidentEnergy=20", "IncidentEnergy=10");
        silicon = Replace(silicon, "StartEnergy=20", "StartEnergy=10");
        silicon = Replace(silicon, "EndEnergy=20", "EndEnergy=15");
        silicon = Replace(silicon, "MultiEnergy=0", "MultiEnergy=1");
        Write("input/silicon.kvc", silicon);
        // An atomic number out of range: the file cannot be taken.
        Write("input/damaged.kvc", Replace(Example("cu_20keV.kvc"), "Z_1=29", "Z_1=300"));
        Write("input/notes.txt", "not a configuration");
    }
    void TearDown() override { fs::current_path(m_previous); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root / name, std::ios::binary) << text;
    }

    fs::path m_previous;
    TemporaryFolder m_temporary{"korvalis_batch"};
    const fs::path& m_root = m_temporary.Path();
};

TEST_F(CommandLineBatch, SelectsExistingKvcFilesInOrderAndNamesEveryOtherArgument)
{
    fs::create_directory("input/folder.kvc");
    std::vector<std::string> refused;
    const std::vector<std::string> files = CSimulationSession::SelectBatchFiles(
        {"input/silicon.kvc", "input/notes.txt", "input/missing.kvc", "input/copper.kvc", "input/folder.kvc"},
        &refused);
    EXPECT_EQ(files, (std::vector<std::string>{"input/silicon.kvc", "input/copper.kvc"}));
    const std::vector<std::string> expected = {
        "The argument input/notes.txt is not run: it does not name a configuration file (*.kvc).",
        "The argument input/missing.kvc is not run: there is no such file.",
        "The argument input/folder.kvc is not run: it is a folder.",
    };
    EXPECT_EQ(refused, expected);
    fs::copy_file("input/copper.kvc", "input/upper.KVC");
    EXPECT_TRUE(CSimulationSession::SelectBatchFiles({"input/upper.KVC"}).empty());
}

// An argument that is not taken fails the batch and is named; the others run.
TEST_F(CommandLineBatch, AnArgumentNotTakenIsNamedAndFailsTheBatchWhileTheOthersRun)
{
    fs::create_directory("input/dir.kvc");
    for (const char* other : {"input/nothere.kvc", "input/dir.kvc"}) {
        CSimulationSession session;
        RecordingRunDisplay display;
        EXPECT_EQ(session.RunCommandLine({"input/copper.kvc", other}, display), 1) << other;
        const auto errors = display.Errors();
        ASSERT_EQ(errors.size(), 1u) << other;
        EXPECT_NE(errors[0].find(std::string("The argument ") + other + " is not run: "), std::string::npos)
            << errors[0];
        EXPECT_EQ(session.GetLastCompletedRunCount(), 1) << other;
    }
}

// A configuration whose values no run point lays out (an energy past the
// X-ray spectrum's bound, a distribution past its channel bound) or whose
// region 1 holds no matter is skipped naming file, section and key; the
// others run.
TEST_F(CommandLineBatch, AFileBeyondARunPointsBoundsIsSkippedAndTheOthersRun)
{
    Write("input/energy.kvc",
          Replace(ReadText(m_root / "input/copper.kvc"), "StartEnergy=20", "StartEnergy=600000"));
    Write("input/depth.kvc",
          Replace(ReadText(m_root / "input/copper.kvc"), "NbBSEDepth=200", "NbBSEDepth=50000001"));
    Write("input/vacuum.kvc", Replace(ReadText(m_root / "input/copper.kvc"), "Density_1=8.96", "Density_1=0"));
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/energy.kvc", "input/copper.kvc", "input/depth.kvc", "input/vacuum.kvc"},
                                     display),
              1);
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("input/energy.kvc: section [OptionSimulation], key StartEnergy: "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("input/depth.kvc: section [ResultDistribution], key NbBSEDepth: "), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("input/vacuum.kvc: section [Region_1], Density_1: "), std::string::npos) << errors[2];
    EXPECT_EQ(session.GetLastCompletedRunCount(), 1);
    EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001"));
}

TEST_F(CommandLineBatch, RunsEveryConfigurationIntoItsOwnFolders)
{
    CSimulationSession session;
    RecordingRunDisplay display;
    const int status = session.RunCommandLine({"input/copper.kvc", "input/silicon.kvc"}, display);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(display.Errors().empty()) << display.Errors().front();

    // The folder set and the default configuration were made.
    for (const char* folder : {"Configuration", "Result", "Tabulated", "Help"})
        EXPECT_TRUE(fs::is_directory(m_root / folder)) << folder;
    ASSERT_TRUE(fs::exists(m_root / "default.kvc"));
    // Two configurations, three run points: copper, then silicon at 10 and 15 keV.
    EXPECT_EQ(session.Options().m_count, 2);
    EXPECT_EQ(session.Results().m_count, 3);
    EXPECT_TRUE(session.Application().IsBatch());
    const auto runs = display.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].label, "copper - E (eV): 20000 X (nm): 0 Y (nm): 0");
    EXPECT_EQ(runs[2].label, "silicon - E (eV): 10000 X (nm): 0 Y (nm): 0");
    EXPECT_EQ(runs[3].label, "silicon - E (eV): 15000 X (nm): 0 Y (nm): 0");

    struct Expected {
        const char* folder;
        const char* energy;
        const char* electrons;
    };
    const Expected expected[] = {
        {"copper_001", "20000", "40"},
        {"silicon_001", "10000", "30"},
        {"silicon_002", "15000", "30"},
    };
    for (int r = 0; r < 3; ++r) {
        const fs::path folder = m_root / "Result" / expected[r].folder;
        EXPECT_EQ(session.Results().m_resultGeneral[r].m_resultFolder, folder.string() + "/");
        const std::string general = ReadText(folder / "GenResult.txt");
        EXPECT_NE(general.find("Incident energy (eV):               \t" + std::string(expected[r].energy) + "\n"),
                  std::string::npos)
            << general;
        EXPECT_NE(general.find("Number of electron:                 \t" + std::string(expected[r].electrons) + "\n"),
                  std::string::npos);
        // The snapshot is a configuration file of the run point.
        SOption snapshot = SizedOptions(1);
        const SConfigurationFileStatus read = ReadConfigurationFile(
            (folder / "Option.kvc").string(), snapshot, 0, session.Application().m_applicationDataAndOption);
        ASSERT_FALSE(read.m_error) << read.m_message;
        EXPECT_EQ(snapshot.m_simulation[0].IncidentEnergy, std::stod(expected[r].energy));
        // Kept trajectories: one every k electrons, k = 1 with fewer electrons than the option's 200.
        const std::string trajectories = ReadText(folder / "Trajectory.dat");
        EXPECT_EQ(trajectories.rfind("NumberTrajectories: ", 0), 0u);
        EXPECT_GT(fs::file_size(folder / "Trajectory.trj"), 12u);
        EXPECT_EQ(session.Results().m_resultInteractionVolume[r].m_nbTrajectory, std::stoi(expected[r].electrons));
    }
    EXPECT_FALSE(fs::exists(m_root / "Result" / "silicon_003"));
}

TEST_F(CommandLineBatch, ADamagedConfigurationIsReportedAndSkipped)
{
    CSimulationSession session;
    RecordingRunDisplay display;
    const int status =
        session.RunCommandLine({"input/damaged.kvc", "input/copper.kvc", "input/silicon.kvc"}, display);
    EXPECT_NE(status, 0);
    EXPECT_EQ(session.GetSkippedFileCount(), 1);
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("input/damaged.kvc"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("skipped"), std::string::npos) << errors[0];

    // The others run, numbered over the files taken.
    EXPECT_EQ(session.Options().m_count, 2);
    EXPECT_EQ(session.Results().m_count, 3);
    EXPECT_EQ(session.Options().m_general[0].GetFileName(), "copper");
    EXPECT_EQ(session.GetLastCompletedRunCount(), 3);
    EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001" / "GenResult.txt"));
    EXPECT_TRUE(fs::exists(m_root / "Result" / "silicon_002" / "GenResult.txt"));
    EXPECT_FALSE(fs::exists(m_root / "Result" / "damaged_001"));
}

// A batch of more run points than a run holds is refused whole at once,
// naming the count and the bound: nothing runs, the start-up configuration
// stays queued.
TEST_F(CommandLineBatch, TooManyRunPointsAreRefusedBeforeAnythingRuns)
{
    std::string huge = Replace(Example("cu_20keV.kvc"), "NbStepEnergy=1", "NbStepEnergy=100000");
    Write("input/huge.kvc", Replace(huge, "NbStepPosXInit=1", "NbStepPosXInit=100000"));
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/copper.kvc", "input/huge.kvc"}, display), 1);
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("10000000001 run points"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("at most 1000000"), std::string::npos) << errors[0];
    EXPECT_EQ(session.Options().m_count, 1);
    EXPECT_EQ(session.Options().m_general[0].GetFileName(), "default");
    EXPECT_EQ(session.Results().m_count, 0);
    EXPECT_FALSE(fs::exists(m_root / "Result" / "copper_001"));
}

TEST_F(CommandLineBatch, NoConfigurationFileNamedIsAFailure)
{
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/notes.txt", "input/missing.kvc"}, display), 1);
    ASSERT_EQ(display.Errors().size(), 3u);
    EXPECT_NE(display.Errors()[2].find("No argument"), std::string::npos);
    EXPECT_EQ(session.Results().m_count, 0);
    // Start-up still made the folder set and the default configuration.
    EXPECT_TRUE(fs::exists(m_root / "default.kvc"));
}

}  // namespace

namespace {

// Every file below the folder whose name marks it as a temporary file.
std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

}  // namespace

TEST_F(CommandLineBatch, AnUnreadableValueSkipsTheFileAndFailsTheBatch)
{
    Write("input/abc.kvc", Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=abc"));
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/abc.kvc"}, display), 1);
    const auto errors = display.Errors();
    ASSERT_FALSE(errors.empty());
    for (const char* part : {"input/abc.kvc", "[OptionSimulation]", "NbElectron", "\"abc\""})
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    EXPECT_EQ(session.GetLastRunCount(), 0);
    EXPECT_FALSE(fs::exists(m_root / "Result" / "abc_001"));
}

TEST_F(CommandLineBatch, AnInterruptStopsTheRunNamesTheCutRunPointAndSetsTheStatus)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(CInterruptSignals::Name(signal));
        fs::remove_all(m_root / "Result");
        const CInterruptSignals interrupts;
        CSimulationSession session;
        RecordingRunDisplay display;
        bool raised = false;
        // The signal comes as the first run point starts its electrons; the
        // worker is held long enough for the waiting thread to see it.
        display.OnStatus([&](const std::string& status) {
            if (status != "Simulation" || raised)
                return;
            raised = true;
            std::raise(signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        const int status = session.RunCommandLine({"input/copper.kvc", "input/silicon.kvc"}, display, &interrupts);
        EXPECT_EQ(status, signal == SIGINT ? 130 : 143);
        EXPECT_EQ(interrupts.Received(), signal);

        const auto errors = display.Errors();
        const std::string folder = session.Results().m_resultGeneral[0].m_resultFolder;
        ASSERT_FALSE(folder.empty());
        const std::string report = errors.empty() ? std::string() : errors.back();
        for (const std::string& part : {std::string("Stopped by ") + CInterruptSignals::Name(signal),
                                        std::string("run point 1/3"), folder, std::string("cut after 0 of 40")})
            EXPECT_NE(report.find(part), std::string::npos) << report;
        EXPECT_EQ(session.GetLastCompletedRunCount(), 0);

        // What the cut run point wrote is whole: its snapshot reads back as
        // the configuration, and no temporary file is left anywhere.
        SOption read = MakeOptions(1);
        const SConfigurationFileStatus snapshot =
            ReadConfigurationFile(folder + "Option.kvc", read, 0, SApplicationDataAndOption{});
        EXPECT_FALSE(snapshot.m_error) << snapshot.m_message;
        EXPECT_EQ(read.m_simulation[0].NbElectron, 40);
        EXPECT_TRUE(TemporaryFiles(m_root).empty());
    }
}

// The warnings of a configuration (here a second region the walk does not
// use) reach the user once, and every run point's result folder keeps those
// that applied to it beside its Option.kvc; a run point without warnings has
// no such file. Shown before the start, they are only kept.
TEST_F(CommandLineBatch, EachRunPointKeepsItsWarningsBesideItsOptions)
{
    std::string layered = HandEdited::TwoEnergies(HandEdited::CopperOnIronNickel());
    layered = Replace(layered, "NbElectron=1000", "NbElectron=20");
    Write("input/layered.kvc", layered);
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "shown before the start" : "shown by the worker");
        fs::remove_all(m_root / "Result");
        CSimulationSession session;
        RecordingRunDisplay display;
        session.Startup();
        session.LoadBatch({"input/layered.kvc", "input/copper.kvc"}, display);
        const std::vector<std::string> warnings = session.ConfigurationWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("layered.kvc: the specimen has 2 regions"), std::string::npos) << warnings[0];
        session.StartSimulation(display, {}, shownBefore);
        session.WaitForSimulation();
        EXPECT_EQ(session.GetLastCompletedRunCount(), 3);

        const std::vector<std::string> shown = display.Errors();
        EXPECT_EQ(shown.size(), shownBefore ? 0u : 1u);
        if (!shownBefore && !shown.empty())
            EXPECT_EQ(shown[0], "Warning: " + warnings[0]);
        for (const char* folder : {"layered_001", "layered_002"})
            EXPECT_EQ(ReadText(m_root / "Result" / folder / "Warnings.txt"), warnings[0] + "\n") << folder;
        EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001" / "Option.kvc"));
        EXPECT_FALSE(fs::exists(m_root / "Result" / "copper_001" / "Warnings.txt"));
    }
}

// The question the window asks before a run holds every warning the worker
// would give: a code outside its documented range is among them.
TEST_F(CommandLineBatch, WarningsAskedBeforeTheRunIncludeTheDocumentedRanges)
{
    Write("input/codes.kvc",
          Replace(ReadText(m_root / "input/copper.kvc"), "TypeRandomGenerator=5", "TypeRandomGenerator=99"));
    CSimulationSession session;
    RecordingRunDisplay display;
    session.Startup();
    session.LoadBatch({"input/codes.kvc"}, display);
    const std::vector<std::string> warnings = session.ConfigurationWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("codes.kvc: TypeRandomGenerator = 99"), std::string::npos) << warnings[0];
}
