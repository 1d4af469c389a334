#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "options/ConfigurationFile.h"
#include "platform/CInterruptSignals.h"
#include "platform/ChildExitStatus.h"
#include "platform/CSignalsAtDefault.h"
#include "run/CSimulationSession.h"
#include "support/FileSizeLimit.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>
#include <utility>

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
        {"input/silicon.kvc", "input/notes.txt", "input/missing.kvc", "input/copper.kvc", "input/folder.kvc",
         "\x1b]0;pwned\a\x1b[2Jx.kvc", "two\nlines.txt"},
        &refused);
    EXPECT_EQ(files, (std::vector<std::string>{"input/silicon.kvc", "input/copper.kvc"}));
    // Control characters of an argument are shown escaped, never obeyed.
    const std::vector<std::string> expected = {
        "The argument input/notes.txt is not run: it does not name a configuration file (*.kvc).",
        "The argument input/missing.kvc is not run: there is no such file.",
        "The argument input/folder.kvc is not run: it is a folder.",
        "The argument \\x1b]0;pwned\\a\\x1b[2Jx.kvc is not run: there is no such file.",
        "The argument two\\nlines.txt is not run: it does not name a configuration file (*.kvc).",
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
        ASSERT_EQ(errors.size(), 2u) << other;
        EXPECT_NE(errors[0].find(std::string("The argument ") + other + " is not run: "), std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[1], "Status 1: an argument names no configuration file.");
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
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[3], "Status 1: 3 configuration files were skipped.");
    EXPECT_NE(errors[0].find("input/energy.kvc: section [OptionSimulation], key StartEnergy: "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("input/depth.kvc: section [ResultDistribution], key NbBSEDepth: "), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("input/vacuum.kvc: section [Region_1], Density_1: "), std::string::npos) << errors[2];
    EXPECT_EQ(session.GetLastCompletedRunCount(), 1);
    EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001"));
}

// A specimen the walk cannot take (a bottom not below the top, a top below
// the beam's entry at z = 0) is skipped naming the file, the keys and their
// values, and how a text that may mean another number reads; it leaves no
// result, the others run, and the batch fails.
TEST_F(CommandLineBatch, ASpecimenTheWalkCannotTakeIsSkippedAndTheOthersRun)
{
    const std::string copper = ReadText(m_root / "input/copper.kvc");
    const struct {
        const char* file;
        std::string text;
        const char* named;
        std::string end = {};  // how the refusal ends, where it says more
    } refused[] = {
        {"upside", Replace(copper, "hZMinSpecimen=-20000000000", "hZMinSpecimen=100"),
         "upside.kvc: section [OptionSpecimen], key hZMinSpecimen: the specimen's bottom, hZMinSpecimen = 100 nm, "
         "is not below its top, hZMaxSpecimen = 0 nm"},
        {"flat", Replace(copper, "hZMinSpecimen=-20000000000", "hZMinSpecimen=0"),
         "flat.kvc: section [OptionSpecimen], key hZMinSpecimen: the specimen's bottom, hZMinSpecimen = 0 nm, is "
         "not below its top, hZMaxSpecimen = 0 nm"},
        {"sunk", Replace(copper, "hZMaxSpecimen=0", "hZMaxSpecimen=-200"),
         "sunk.kvc: section [OptionSpecimen], key hZMaxSpecimen: the specimen's top, hZMaxSpecimen = -200 nm, lies "
         "below z = 0"},
        {"comma", Replace(copper, "hZMinSpecimen=-20000000000", "hZMinSpecimen=1,000"),
         "comma.kvc: section [OptionSpecimen], key hZMinSpecimen: the specimen's bottom, hZMinSpecimen = 1 nm, is "
         "not below its top, hZMaxSpecimen = 0 nm",
         "a 100 nm film has hZMinSpecimen = -100. The text \"1,000\" reads as 1, the comma taken as the decimal "
         "mark; where the comma separates thousands it is 1000."},
    };
    std::vector<std::string> files;
    for (const auto& r : refused) {
        Write("input/" + std::string(r.file) + ".kvc", r.text);
        files.push_back("input/" + std::string(r.file) + ".kvc");
    }
    files.insert(files.begin() + 1, "input/copper.kvc");
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine(files, display), 1);
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), std::size(refused) + 1);
    EXPECT_EQ(errors.back(), "Status 1: 4 configuration files were skipped.");
    for (std::size_t k = 0; k < std::size(refused); ++k) {
        EXPECT_NE(errors[k].find(std::string("is skipped, a run does not start on it: input/") + refused[k].named),
                  std::string::npos)
            << errors[k];
        const std::string& end = refused[k].end;
        EXPECT_EQ(errors[k].substr(errors[k].size() - std::min(end.size(), errors[k].size())), end);
        EXPECT_FALSE(fs::exists(m_root / "Result" / (std::string(refused[k].file) + "_001")));
    }
    EXPECT_EQ(session.GetLastCompletedRunCount(), 1);
    EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001" / "GenResult.txt"));
}

// Run from a folder without the tables (the start makes an empty
// "Tabulated"), a configuration whose models read them still runs, each
// element by the model that stands in, but the start says which tables it
// cannot read, where, in one line before the first run point, and the batch
// ends with status 1. With the tables, the same batch ends with 0 and says
// nothing of them.
TEST_F(CommandLineBatch, AModelWithoutItsTablesRunsAStandInAndFailsTheBatch)
{
    const std::string copper = ReadText(m_root / "input/copper.kvc");
    std::string mott = Replace(copper, "TypeTotalCrossSection=8", "TypeTotalCrossSection=4");
    Write("input/mott.kvc", Replace(mott, "TypePartialCrossSection=8", "TypePartialCrossSection=4"));
    std::string absorption = Replace(copper, "XRayCompute=0", "XRayCompute=1");
    Write("input/absorption.kvc", Replace(absorption, "XRayComputeCharacteristic=0", "XRayComputeCharacteristic=1"));
    const std::string head =
        "Warning: The run cannot read these tables of the chosen models in " + m_root.string() + "/Tabulated/: ";
    const struct {
        const char* name;
        std::string said;
    } cases[] = {
        {"mott", head
                     + "the Mott cross sections of Cu (ECSMott/rcu.tot, ECSMott/rcu.r). Where a run point needs "
                       "one, it takes the relativistic screened Rutherford cross sections (code 8) in its place"},
        {"absorption", head
                           + "the mass absorption coefficients of Be, C, Si, Cu and Au (MACText/be.dat, "
                             "MACText/c.dat, MACText/si.dat, MACText/cu.dat, MACText/au.dat). Where a run point "
                             "needs one, it takes the Thinh-Leroux coefficients in its place"},
    };
    for (const bool tables : {false, true}) {
        fs::remove_all(m_root / "Tabulated");
        if (tables)
            fs::create_directory_symlink(fs::path(KORVALIS_SOURCE_DIR) / "Tabulated", m_root / "Tabulated");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tables ? " with its tables" : " without its tables"));
            CSimulationSession session;
            RecordingRunDisplay display;
            EXPECT_EQ(session.RunCommandLine({"input/" + std::string(c.name) + ".kvc"}, display), tables ? 0 : 1);
            std::vector<std::string> errors = display.Errors();
            if (!tables) {
                // The end of the batch says why it fails.
                ASSERT_FALSE(errors.empty());
                EXPECT_EQ(errors.back(), "Status 1: run point 1 of 1 took another model than the configuration "
                                         "chose for want of a table.");
                errors.pop_back();
            }
            for (const std::string& error : errors)
                EXPECT_EQ(error.rfind("Warning: ", 0), 0u) << error;
            EXPECT_EQ(session.GetLastCompletedRunCount(), 1);
            const std::vector<std::string> log = display.Log();
            const auto said = std::find_if(log.begin(), log.end(),
                                           [&](const std::string& line) { return line.rfind(c.said, 0) == 0; });
            const auto firstRun = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
                return line.rfind("Run " + std::string(c.name) + " - ", 0) == 0;
            });
            ASSERT_NE(firstRun, log.end());
            EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                    [](const std::string& line) {
                                        return line.find("cannot read these") != std::string::npos;
                                    }),
                      tables ? 0 : 1);
            if (!tables) {
                EXPECT_LT(said, firstRun) << "said before the first run point";
            }
        }
    }
}

// Where the window named the tables before the start, the run's warnings of
// them go into the run points' Warnings.txt without being shown again; the
// run still fails.
TEST_F(CommandLineBatch, TablesNamedBeforeTheStartAreKeptButNotShownAgain)
{
    const std::string copper = ReadText(m_root / "input/copper.kvc");
    Write("input/mott.kvc", Replace(copper, "TypePartialCrossSection=8", "TypePartialCrossSection=4"));
    CSimulationSession session;
    session.Startup();
    RecordingRunDisplay display;
    session.LoadBatch({"input/mott.kvc"}, display);
    EXPECT_NE(session.UnreadableTables().find("(ECSMott/rcu.r)"), std::string::npos) << session.UnreadableTables();
    session.StartSimulation(display, {}, true);
    session.WaitForSimulation();
    EXPECT_TRUE(session.BatchFailed());
    EXPECT_EQ(session.GetLastCompletedRunCount(), 1);
    for (const std::string& said : display.Errors())
        EXPECT_EQ(said.find("ECSMott"), std::string::npos) << said;
    const std::string kept = ReadText(m_root / "Result" / "mott_001" / "Warnings.txt");
    EXPECT_NE(kept.find("The Mott table \"" + m_root.string()
                        + "/Tabulated/ECSMott/rcu.r\" cannot be read (there is no such file)"),
              std::string::npos)
        << kept;
}

// copper.kvc with its region written by hand, as region keys alone.
std::string HandWritten(const std::string& copper, const std::string& region)
{
    return Replace(copper, HandEdited::RegionSection(copper), "[Region_1]\n" + region + "\n");
}

// An element that nothing names (an ion or a formula for a symbol, a slip)
// runs as oxygen with the warning that says so, and the batch ends with
// status 1 and a last line that says which run points and why. Both
// spellings of a name spelt two ways name their element; elements named
// alone are told once for the batch, and no run point keeps that as a
// warning.
TEST_F(CommandLineBatch, AnElementNothingNamesFailsTheBatchAndItsEndSaysWhy)
{
    const std::string copper = ReadText(m_root / "input/copper.kvc");
    Write("input/wustite.kvc", HandWritten(copper, "NbElement=2\nSymbol_1=Fe2+\nWeightFraction_1=0.777\n"
                                                   "Symbol_2=O\nWeightFraction_2=0.223\n"));
    Write("input/sphalerite.kvc", HandWritten(copper, "NbElement=2\nSymbol_1=Zn\nWeightFraction_1=0.671\n"
                                                      "Name_2=Sulphur\nWeightFraction_2=0.329\n"));
    Write("input/glass.kvc", HandWritten(copper, "NbElement=2\nZ_1=14\nWeightFraction_1=0.9\n"
                                                 "Name_2=ALUMINUM\nWeightFraction_2=0.1\n"));
    const auto note = [](const std::string& files) {
        return "Note: " + files
               + " name elements by their Z, symbol or English name alone: the run takes the element table's "
                 "values for the element keys they leave out, and each run point's Option.kvc holds them.";
    };
    const auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/sphalerite.kvc", "input/wustite.kvc", "input/glass.kvc"}, display), 1);
    EXPECT_EQ(session.GetLastCompletedRunCount(), 3);
    const std::vector<std::string> shown = display.Errors();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().rfind("Warning: wustite.kvc: [Region_1] element 1 runs as oxygen (Z = 8)", 0), 0u)
        << shown.front();
    EXPECT_EQ(count(shown, note("sphalerite.kvc, wustite.kvc and glass.kvc")), 1);
    EXPECT_EQ(count(shown, "the element table's values"), 1);
    EXPECT_EQ(shown.back(), "Status 1: run point 2 of 3 ran an element as oxygen for want of a Z, symbol or name "
                            "that names it.");
    const SOption& options = session.Options();
    EXPECT_EQ(options.m_specimen[0].Region[0].Element[1].Z, 16);
    EXPECT_EQ(options.m_specimen[1].Region[0].Element[0].Z, 8);
    EXPECT_EQ(options.m_specimen[2].Region[0].Element[1].Z, 13);
    const std::string wustite = ReadText(m_root / "Result" / "wustite_001" / "Warnings.txt");
    EXPECT_EQ(wustite.rfind("wustite.kvc: [Region_1] element 1 runs as oxygen (Z = 8)", 0), 0u) << wustite;
    for (const char* folder : {"sphalerite_001", "wustite_001", "glass_001"}) {
        const fs::path kept = m_root / "Result" / folder / "Warnings.txt";
        EXPECT_TRUE(!fs::exists(kept) || ReadText(kept).find("element table's values") == std::string::npos)
            << folder;
    }

    // Named, the batch ends 0 without a line of its end.
    CSimulationSession good;
    RecordingRunDisplay told;
    EXPECT_EQ(good.RunCommandLine({"input/sphalerite.kvc", "input/glass.kvc"}, told), 0);
    EXPECT_EQ(count(told.Errors(), note("sphalerite.kvc and glass.kvc")), 1);
    EXPECT_EQ(count(told.Errors(), "Status"), 0);
}

// A warning that every run point meets alike (a table none can read) is
// shown once, and kept in the Warnings.txt of each; the end of the batch
// names the run points that took the stand-in.
TEST_F(CommandLineBatch, AWarningOfEveryRunPointIsShownOnceAndKeptByEach)
{
    std::string absorption = Replace(ReadText(m_root / "input/copper.kvc"), "XRayCompute=0", "XRayCompute=1");
    absorption = Replace(absorption, "XRayComputeCharacteristic=0", "XRayComputeCharacteristic=1");
    Write("input/absorption.kvc", HandEdited::TwoEnergies(absorption));
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/absorption.kvc", "input/copper.kvc"}, display), 1);
    const std::vector<std::string> shown = display.Errors();
    ASSERT_GE(shown.size(), 3u);
    for (const std::string& line : shown)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), line), 1) << line;
    EXPECT_EQ(shown.back(), "Status 1: run points 1 and 2 of 3 took another model than the configuration chose for "
                            "want of a table.");
    const std::string first = ReadText(m_root / "Result" / "absorption_001" / "Warnings.txt");
    EXPECT_NE(first.find("Thinh-Leroux"), std::string::npos) << first;
    EXPECT_EQ(ReadText(m_root / "Result" / "absorption_002" / "Warnings.txt"), first);
    std::istringstream kept(first);
    for (std::string line; std::getline(kept, line);)
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Warning: " + line), 1) << line;
}

// A "Tabulated" that is a symbolic link leading nowhere is named as one,
// with its target: the start cannot make the folder there.
TEST_F(CommandLineBatch, ABrokenTabulatedLinkIsNamedAsOne)
{
    fs::create_directory_symlink(m_root / "gone", m_root / "Tabulated");
    CSimulationSession session;
    RecordingRunDisplay display;
    EXPECT_EQ(session.RunCommandLine({"input/copper.kvc"}, display), 1);
    EXPECT_EQ(display.Errors(),
              std::vector<std::string>{"Error: Start-up failed: The folder " + m_root.string()
                                       + "/Tabulated/ is a broken symbolic link (to " + (m_root / "gone").string()
                                       + "): the folder cannot be made there."});
    EXPECT_FALSE(fs::exists(m_root / "Result" / "copper_001"));
}

// A start that fails is the batch's end too: a second signal after it ends
// the process with the batch's status, 1, not as if a run had been stopped.
TEST_F(CommandLineBatch, ASecondSignalAfterAFailedStartEndsWithItsStatus)
{
    fs::create_directory_symlink(m_root / "gone", m_root / "Tabulated");
    const std::optional<int> status = ChildExitStatus(
        [] {
            const CSignalsAtDefault atDefault{SIGTERM};
            CInterruptSignals interrupts;
            CSimulationSession session;
            RecordingRunDisplay display;
            if (session.RunCommandLine({"input/copper.kvc"}, display, &interrupts) != 1)
                return 2;
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            return 3;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(status, 1);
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
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "Status 1: a configuration file was skipped.");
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
    const CSignalsAtDefault atDefault{SIGINT, SIGTERM, SIGHUP};
    // A closed terminal (SIGHUP) stops the batch as SIGTERM does.
    // clang-format off
    const struct { int signal; int status; } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    // clang-format on
    for (const auto& one : cases) {
        const int signal = one.signal;
        const int expectedStatus = one.status;
        SCOPED_TRACE(CInterruptSignals::Name(signal));
        fs::remove_all(m_root / "Result");
        CInterruptSignals interrupts;
        CSimulationSession session;
        RecordingRunDisplay display;
        bool raised = false;
        // The signal comes as the first run point starts its electrons; the
        // worker is held until the waiting thread has seen it (and said so),
        // however late that thread runs on a busy machine.
        display.OnStatus([&](const std::string& status) {
            if (status != "Simulation" || raised)
                return;
            raised = true;
            const std::size_t shown = display.Errors().size();
            std::raise(signal);
            EXPECT_TRUE(WaitUntil([&] { return display.Errors().size() > shown; }, std::chrono::seconds(60)));
        });
        const int status = session.RunCommandLine({"input/copper.kvc", "input/silicon.kvc"}, display, &interrupts);
        EXPECT_EQ(status, expectedStatus);
        EXPECT_EQ(interrupts.Received(), signal);

        const auto errors = display.Errors();
        const std::string folder = session.Results().m_resultGeneral[0].m_resultFolder;
        ASSERT_FALSE(folder.empty());
        const std::string report = errors.empty() ? std::string() : errors.back();
        for (const std::string& part :
             {std::string("Stopped by ") + CInterruptSignals::Name(signal), std::string("run point 1/3"), folder,
              std::string("cut after 0 of 40"), std::string("the 2 run points after it ran no electron.")})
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

// The disk fills as the run points after a stop are given their folders
// (here a file-size limit below their Option.kvc, set as the stop comes):
// the batch ends with 1, as a run that loses files does, not with the
// signal's status, and those run points are left without a folder, none
// empty. The console tells the failure once, with the count, and the stop
// line counts them. Where the disk fills as the cut run point is set up,
// it got no folder either, and the line says so.
TEST_F(CommandLineBatch, AStopWhoseRunPointsGotNoFolderEndsWith1AndSaysSoOnce)
{
    const CSignalsAtDefault atDefault{SIGTERM};
    const fs::path result = m_root / "Result";
    // clang-format off
    const struct { const char* moment; const char* where; std::vector<std::string> left; } cases[] = {
        {"Simulation", "(folder ", {"copper_001"}},
        {"Init Simulation", "(no folder) was cut after 0 of 40 electrons; the 2 run points", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        fs::remove_all(result);
        CInterruptSignals interrupts;
        CSimulationSession session;
        RecordingRunDisplay display;
        std::optional<CFileSizeLimit> full;
        display.OnStatus([&](const std::string& status) {
            if (status != c.moment || full)
                return;
            const std::size_t shown = display.Errors().size();
            full.emplace(100);
            std::raise(SIGTERM);
            EXPECT_TRUE(WaitUntil([&] { return display.Errors().size() > shown; }, std::chrono::seconds(60)));
        });
        EXPECT_EQ(session.RunCommandLine({"input/copper.kvc", "input/silicon.kvc"}, display, &interrupts), 1);
        full.reset();
        EXPECT_TRUE(interrupts.StoppedTheRun());

        const auto errors = display.Errors();
        ASSERT_GE(errors.size(), 3u);
        const std::string lost = errors[errors.size() - 2];
        // The folder under the name it had until its snapshot was in it.
        const std::string first = (result / ".silicon_.korvalis-").string();
        EXPECT_EQ(lost.find("Error: After the stop, 2 of the 2 run points passed over got no folder; the first "
                            "failure: Can not write the result file: "
                            + first),
                  0u)
            << lost;
        EXPECT_NE(lost.find(".new/Option.kvc ("), std::string::npos) << lost;
        EXPECT_EQ(
            std::count_if(errors.begin(), errors.end(),
                          [](const std::string& error) { return error.find("silicon_") != std::string::npos; }),
            1);
        const std::string& stopLine = errors.back();
        EXPECT_EQ(stopLine.find(std::string("Interrupted: Stopped by SIGTERM: run point 1/3 ") + c.where), 0u)
            << stopLine;
        EXPECT_NE(stopLine.find("the 2 run points after it ran no electron; 2 of them got no folder."),
                  std::string::npos)
            << stopLine;
        std::vector<std::string> folders;
        for (const auto& entry : fs::directory_iterator(result))
            folders.push_back(entry.path().filename().string());
        EXPECT_EQ(folders, c.left);
    }
}

// The result files of a run point's folder: what it holds beside its
// options and warnings, which it writes before its electrons.
std::vector<std::string> ResultFilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Option.kvc" && name != "Warnings.txt")
            files.push_back(name);
    }
    return files;
}

// A stop at every moment of every run point of a batch, from the start of a
// run point to the end of its last: every claim of the stop line holds
// against the folders (a run point called complete has its result files, one
// called cut and every one after it has none, the count after it is right),
// and nothing the display is told after the stop notice reads as if a run
// point ran.
TEST_F(CommandLineBatch, EveryClaimOfAStopHoldsAgainstTheFolders)
{
    const CSignalsAtDefault atDefault{SIGTERM};
    for (int at = 1; at <= 3; ++at) {
        for (const char* moment : {"Init Simulation", "Simulation", "Compute Result", "End Simulation"}) {
            SCOPED_TRACE(std::to_string(at) + " " + moment);
            fs::remove_all(m_root / "Result");
            CInterruptSignals interrupts;
            CSimulationSession session;
            RecordingRunDisplay display;
            int seen = 0;
            display.OnStatus([&](const std::string& status) {
                if (status != moment || ++seen != at)
                    return;
                const std::size_t shown = display.Errors().size();
                std::raise(SIGTERM);
                EXPECT_TRUE(WaitUntil([&] { return display.Errors().size() > shown; }, std::chrono::seconds(60)));
            });
            EXPECT_EQ(session.RunCommandLine({"input/copper.kvc", "input/silicon.kvc"}, display, &interrupts), 143);

            const std::vector<std::string> log = display.Log();
            const auto notice = std::find_if(log.begin(), log.end(), [](const std::string& line) {
                return line.find("SIGTERM received") != std::string::npos;
            });
            ASSERT_NE(notice, log.end());
            // The cut run point's own last progress and end, then the report.
            for (auto line = notice + 1; line + 1 < log.end(); ++line)
                EXPECT_TRUE(*line == "Progress" || *line == "End Simulation") << *line;
            EXPECT_LE(log.end() - notice, 4);
            const std::string report = log.back();
            const bool complete = std::string(moment) == "Compute Result" || std::string(moment) == "End Simulation";
            const std::string folder = session.Results().m_resultGeneral[at - 1].m_resultFolder;
            const std::string where = "run point " + std::to_string(at) + "/3 (folder " + folder + ")";
            const std::string after = at == 3 ? std::string("no run point came after it.")
                                              : "the " + std::string(at == 2 ? "run point" : "2 run points")
                                                    + " after it ran no electron.";
            EXPECT_EQ(report.find(complete ? "Interrupted: Stopped by SIGTERM after " + where + " was complete; "
                                           : "Interrupted: Stopped by SIGTERM: " + where + " was cut after 0 of "),
                      0u)
                << report;
            EXPECT_NE(report.find(after), std::string::npos) << report;
            EXPECT_EQ(ResultFilesIn(folder).empty(), !complete);
            for (int later = at + 1; later <= 3; ++later)
                EXPECT_TRUE(ResultFilesIn(session.Results().m_resultGeneral[later - 1].m_resultFolder).empty());
        }
    }
}

// The warnings of a configuration (a second region the walk does not use,
// side bounds it does not use, a top above the beam's entry, a region 1
// deeper than the film) reach the user once, and every run point's
// result folder keeps those that applied to it beside its Option.kvc; a run
// point without warnings has no such file. Shown before the start, they are
// only kept.
TEST_F(CommandLineBatch, EachRunPointKeepsItsWarningsBesideItsOptions)
{
    const struct {
        const char* name;
        std::string text;
        const char* warning;
    } cases[] = {
        {"layered", HandEdited::CopperOnIronNickel(), "layered.kvc: the specimen has 2 regions"},
        {"pillar", HandEdited::CopperPillar(),
         "pillar.kvc: section [OptionSpecimen], hXMinSpecimen = -100 nm and hXMaxSpecimen = 100 nm: the electron "
         "walk uses only the specimen's z bounds"},
        {"raised",
         Replace(Replace(Example("cu_20keV.kvc"), "hZMaxSpecimen=0", "hZMaxSpecimen=50"), "hZMaxRegion=0",
                 "hZMaxRegion=50"),
         "raised.kvc: section [OptionSpecimen], hZMaxSpecimen = 50 nm: the specimen's top lies above z = 0"},
        {"film",
         Replace(Replace(Example("cu_20keV.kvc"), "hZMinSpecimen=-20000000000", "hZMinSpecimen=-50"),
                 "hZMinRegion=-20000000000", "hZMinRegion=-100"),
         "film.kvc: the box of region 1 (Cu) differs from the specimen's box in z"},
    };
    for (const auto& c : cases)
        for (const bool shownBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shownBefore ? ", shown before the start" : ", shown by the worker"));
            fs::remove_all(m_root / "Result");
            Write("input/" + std::string(c.name) + ".kvc",
                  Replace(HandEdited::TwoEnergies(c.text), "NbElectron=1000", "NbElectron=20"));
            CSimulationSession session;
            RecordingRunDisplay display;
            session.Startup();
            session.LoadBatch({"input/" + std::string(c.name) + ".kvc", "input/copper.kvc"}, display);
            const std::vector<std::string> warnings = session.ConfigurationWarnings();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
            session.StartSimulation(display, {}, shownBefore);
            session.WaitForSimulation();
            EXPECT_EQ(session.GetLastCompletedRunCount(), 3);

            const std::vector<std::string> shown = display.Errors();
            EXPECT_EQ(shown.size(), shownBefore ? 0u : 1u);
            if (!shownBefore && !shown.empty()) {
                EXPECT_EQ(shown[0], "Warning: " + warnings[0]);
            }
            for (const char* number : {"_001", "_002"})
                EXPECT_EQ(ReadText(m_root / "Result" / (c.name + std::string(number)) / "Warnings.txt"),
                          warnings[0] + "\n")
                    << number;
            EXPECT_TRUE(fs::exists(m_root / "Result" / "copper_001" / "Option.kvc"));
            EXPECT_FALSE(fs::exists(m_root / "Result" / "copper_001" / "Warnings.txt"));
        }
}

// What reading a file warned about (a series switch written 0.5, an atomic
// density the file gives as no number, a count written 20,000 that runs 20) is
// told once the batch is read, named as every other warning names the file,
// and kept in the Warnings.txt of each of the configuration's run points;
// the switch reads as on, so the series the file gives draws no warning.
TEST_F(CommandLineBatch, WarningsOfReadingAFileAreKeptByEachRunPoint)
{
    std::string text =
        HandEdited::TwoEnergies(Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=20,000"));
    text = Replace(Replace(text, "MultiEnergy=1", "MultiEnergy=0.5"), "AtomicDensity_1=8.49110376734964E22\n",
                   "AtomicDensity_1=unknown\n");
    Write("input/odd.kvc", text);
    fs::create_directories(m_root / "input/b");
    Write("input/b/odd.kvc", text);
    CSimulationSession session;
    RecordingRunDisplay display;
    ASSERT_EQ(session.RunCommandLine({"input/odd.kvc", "input/b/odd.kvc"}, display), 0);
    EXPECT_EQ(session.GetLastCompletedRunCount(), 4);
    const std::vector<std::string> shown = display.Errors();
    ASSERT_EQ(shown.size(), 6u);
    for (int r = 0; r < 4; ++r) {
        const std::string name = r < 2 ? "input/odd.kvc" : "b/odd.kvc";
        const std::string density = name
                                    + ": section [Region_1], key AtomicDensity_1 holds \"unknown\", which is not "
                                      "a number: the atomic density is computed from the composition "
                                      "(8.49110376734964E22 atoms/cm3).";
        const std::string multi = name
                                  + ": [OptionSimulation] MultiEnergy = 0.5 is neither 0 nor 1: it reads as 1 "
                                    "(on), as every number but 0 does, and the run runs as with MultiEnergy = "
                                    "1. Write 0 or 1 to silence this.";
        const std::string electrons = name
                                      + ": [OptionSimulation] NbElectron = 20,000 reads as 20, the comma taken as "
                                        "the decimal mark; where the comma separates thousands it is 20000: write "
                                        "20000 for that, or 20 to silence this.";
        if (r % 2 == 0) {
            const std::size_t first = static_cast<std::size_t>(r / 2 * 3);
            EXPECT_EQ(shown[first], "Warning: " + electrons);
            EXPECT_EQ(shown[first + 1], "Warning: " + density);
            EXPECT_EQ(shown[first + 2], "Warning: " + multi);
        }
        EXPECT_EQ(ReadText(fs::path(session.Results().m_resultGeneral[r].m_resultFolder) / "Warnings.txt"),
                  electrons + "\n" + density + "\n" + multi + "\n")
            << r;
        EXPECT_EQ(session.Results().m_resultGeneral[r].m_nbElectron, 20) << r;
    }
}

namespace {

// The result files of a folder by name, with what differs from run to run
// (the folder's path, the computation time, the efficiency from it and the
// version line) masked.
std::map<std::string, std::string> MaskedFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::istringstream in(ReadText(entry.path()));
        std::string masked;
        for (std::string line; std::getline(in, line);) {
            for (std::size_t at = line.find(folder.string()); at != std::string::npos;
                 at = line.find(folder.string()))
                line.replace(at, folder.string().size(), "<folder>");
            for (const char* varying : {"Temps de Calcul", "Efficiency:", "Version:"})
                if (line.rfind(varying, 0) == 0)
                    line = varying;
            masked += line + '\n';
        }
        files.emplace(entry.path().filename().string(), masked);
    }
    return files;
}

// The names of the files that differ between two result folders.
std::string DifferingFiles(const fs::path& a, const fs::path& b)
{
    const std::map<std::string, std::string> first = MaskedFiles(a);
    const std::map<std::string, std::string> second = MaskedFiles(b);
    std::string names;
    for (const auto& [name, text] : first) {
        const auto other = second.find(name);
        if (other == second.end() || other->second != text)
            names += name + " ";
    }
    for (const auto& [name, text] : second)
        if (first.count(name) == 0)
            names += name + " ";
    return names;
}

// The configuration text of an example with its X-rays on, absorbed by a
// model that needs no table.
std::string WithXRaysWithoutTables(std::string text)
{
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"XRayCompute=0", "XRayCompute=1"},
                                   {"XRayComputeCharacteristic=0", "XRayComputeCharacteristic=1"},
                                   {"XRayComputeBackground=0", "XRayComputeBackground=1"},
                                   {"TypeMAC=2", "TypeMAC=1"}})
        text = Replace(text, from, to);
    return text;
}

// A copper film of 100 nm at 20 keV, X-rays on, 40 electrons, its top and
// region 1's written as top.
std::string FilmWithTop(const std::string& top)
{
    std::string text = Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=40");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"hZMinSpecimen=-20000000000", "hZMinSpecimen=-100"},
          {"hZMinRegion=-20000000000", "hZMinRegion=-100"},
          {"hZMaxSpecimen=0", "hZMaxSpecimen=" + top},
          {"hZMaxRegion=0", "hZMaxRegion=" + top}})
        text = Replace(text, from, to);
    return WithXRaysWithoutTables(text);
}

// Runs text as input/film.kvc of a batch in folder, made the working folder
// meanwhile; the status, and what the run showed into shown.
int RunFilmIn(const fs::path& folder, const std::string& text, std::vector<std::string>& shown)
{
    const fs::path previous = fs::current_path();
    fs::create_directories(folder / "input");
    std::ofstream(folder / "input" / "film.kvc", std::ios::binary) << text;
    fs::current_path(folder);
    CSimulationSession session;
    RecordingRunDisplay display;
    const int status = session.RunCommandLine({"input/film.kvc"}, display);
    shown = display.Errors();
    fs::current_path(previous);
    return status;
}

}  // namespace

// A top a hair below z = 0, as a script that sums layers writes it, runs as a
// top of 0, every result file the same to the bit, with one warning that
// says so; the run point's Option.kvc holds the 0 and runs again alike,
// without a warning. A top deeper than 1e-3 nm is skipped, in words that
// give the rounding that is taken as 0.
TEST_F(CommandLineBatch, ATopWithinTheRoundingBelowZeroRunsAsATopOfZero)
{
    const auto run = [this](const std::string& folder, const std::string& text, std::vector<std::string>& shown) {
        return RunFilmIn(m_root / folder, text, shown);
    };
    std::vector<std::string> shown;
    ASSERT_EQ(run("zero", FilmWithTop("0"), shown), 0);
    EXPECT_TRUE(shown.empty()) << shown.front();
    const fs::path zero = m_root / "zero" / "Result" / "film_001";
    ASSERT_FALSE(fs::exists(zero / "Warnings.txt"));

    const struct {
        const char* top;
        const char* shown;  // the top as the warning or the refusal gives it
        bool runs;
    } tops[] = {
        {"-2.5e-11", "-2.5E-11", true},
        {"-3.3e-9", "-3.3E-9", true},
        {"-3.6e-6", "-3.6E-6", true},
        {"-2.3e-5", "-0.000023", true},
        {"-1e-3", "-0.001", true},
        {"-1.0000001e-3", "-0.0010000001", false},
        {"-1", "-1", false},
    };
    for (const auto& t : tops) {
        SCOPED_TRACE(t.top);
        const std::string folder = std::string("top") + t.top;
        const int status = run(folder, FilmWithTop(t.top), shown);
        const fs::path result = m_root / folder / "Result" / "film_001";
        ASSERT_EQ(shown.size(), t.runs ? 1u : 2u);
        if (!t.runs) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(shown[1], "Status 1: a configuration file was skipped.");
            EXPECT_NE(
                shown[0].find(std::string("key hZMaxSpecimen: the specimen's top, hZMaxSpecimen = ") + t.shown
                              + " nm, lies below z = 0, where the beam enters, deeper than the 0.001 nm within "
                                "which a top is taken as 0"),
                std::string::npos)
                << shown[0];
            EXPECT_FALSE(fs::exists(result));
            continue;
        }
        EXPECT_EQ(status, 0);
        const std::string warning = std::string("film.kvc: section [OptionSpecimen], hZMaxSpecimen = ") + t.shown
                                    + " nm: the specimen's top lies below z = 0, where the beam enters, by no more "
                                      "than the 0.001 nm of a rounding, so the run takes it as 0, and region 1's "
                                      "hZMaxRegion = "
                                    + t.shown + " nm as 0 too. Set each of these tops to 0 to silence this.";
        EXPECT_EQ(shown[0], "Warning: " + warning);
        EXPECT_EQ(ReadText(result / "Warnings.txt"), warning + "\n");
        fs::remove(result / "Warnings.txt");
        EXPECT_EQ(DifferingFiles(zero, result), "");

        // Its Option.kvc holds the 0, and runs again alike without a word.
        const int again = run(folder + "/again", ReadText(result / "Option.kvc"), shown);
        EXPECT_EQ(again, 0);
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(DifferingFiles(zero, m_root / folder / "again" / "Result" / "film_001"), "");
    }
}

namespace {

enum class Seed { Negative, Positive, Drawn };

// Copper at 20 and 21 keV, 20 electrons each, with the generator and a seed
// of the kind: -17, 17, or drawn by the run point.
std::string SeededCopper(int generator, Seed seed)
{
    std::string text = HandEdited::TwoEnergies(Replace(Example("cu_20keV.kvc"), "NbElectron=1000", "NbElectron=20"));
    text = Replace(text, "TypeRandomGenerator=5", "TypeRandomGenerator=" + std::to_string(generator));
    text = Replace(text, "IdumFixed=1", seed == Seed::Drawn ? "IdumFixed=0" : "IdumFixed=1");
    return Replace(text, "Idum=-1", seed == Seed::Positive ? "Idum=17" : "Idum=-17");
}

// The same at 10 and 10.0333 keV, X-rays on (absorption by a model that
// needs no table): the second energy, 10000 + 33.300000000000004 eV, has no
// 15-digit keV text that reads back to it.
std::string SeededCopperAtAnOddStep(int generator, Seed seed)
{
    std::string text = SeededCopper(generator, seed);
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"IncidentEnergy=20\n", "IncidentEnergy=10\n"},
                                   {"StartEnergy=20\n", "StartEnergy=10\n"},
                                   {"EndEnergy=21\n", "EndEnergy=10.0333\n"},
                                   {"StepEnergy=1\n", "StepEnergy=0.0333\n"}})
        text = Replace(text, from, to);
    return WithXRaysWithoutTables(text);
}

// The seed an Option.kvc holds, and whether it holds it as a fixed one.
SOptionPhysicsModel SeedOfOptionFile(const fs::path& folder, CSimulationSession& session)
{
    SOption snapshot = SizedOptions(1);
    const SConfigurationFileStatus status = ReadConfigurationFile((folder / "Option.kvc").string(), snapshot, 0,
                                                                  session.Application().m_applicationDataAndOption);
    EXPECT_FALSE(status.m_error) << status.m_message;
    return snapshot.m_physicsModel[0];
}

// The runs of a seeded file whose run points' Option.kvc run again: the
// same files, other ones, or either.
enum class Again { Same, Other, Either };
const struct SRerun {
    int generator;
    Seed seed;
    Again first, second;
    bool oddStep = false;
} kReruns[] = {
    {3, Seed::Negative, Again::Same, Again::Same},       {4, Seed::Negative, Again::Same, Again::Same},
    {5, Seed::Negative, Again::Same, Again::Same},       {6, Seed::Negative, Again::Same, Again::Same},
    {3, Seed::Drawn, Again::Same, Again::Same},          {4, Seed::Drawn, Again::Same, Again::Same},
    {5, Seed::Drawn, Again::Same, Again::Same},          {6, Seed::Drawn, Again::Same, Again::Same},
    {3, Seed::Positive, Again::Either, Again::Other},    {4, Seed::Positive, Again::Either, Again::Other},
    {5, Seed::Positive, Again::Either, Again::Other},    {6, Seed::Positive, Again::Either, Again::Either},
    {5, Seed::Negative, Again::Same, Again::Same, true},
};

}  // namespace

// A run point's Option.kvc, run again, gives that run point's result files
// again where its seed restarts the generator at each run point: a negative
// seed, and one the run point drew, which the file keeps as a fixed seed. A
// positive seed does not restart the generator at each run point, which the
// start of the run says once: the second run point's file, run again, gives
// other results (ran4 hashes the seed under the key the last negative seed
// left, the same in one program, and may give them again), and so may the
// first's in a program that ran something before.
TEST_F(CommandLineBatch, ARunPointsOptionFileRunsItAgainWhereItsSeedRestartsTheGenerator)
{
    for (const SRerun& c : kReruns) {
        const char* kinds[] = {"negative", "positive", "drawn"};
        SCOPED_TRACE(::testing::Message() << "generator " << c.generator << ", " << kinds[static_cast<int>(c.seed)]
                                          << " seed" << (c.oddStep ? ", 0.0333 keV apart" : ""));
        fs::remove_all(m_root / "Result");
        Write("input/seeded.kvc",
              c.oddStep ? SeededCopperAtAnOddStep(c.generator, c.seed) : SeededCopper(c.generator, c.seed));
        CSimulationSession session;
        RecordingRunDisplay display;
        ASSERT_EQ(session.RunCommandLine({"input/seeded.kvc"}, display), 0);
        // One warning line for the positive seed, none for the others.
        const std::vector<std::string> warnings = display.Errors();
        if (c.seed == Seed::Positive) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("seeded.kvc: Idum = 17 does not restart the random numbers"),
                      std::string::npos)
                << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }

        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(::testing::Message() << "run point " << r + 1);
            const fs::path original = session.Results().m_resultGeneral[r].m_resultFolder;
            // The file holds the seed the run point used, as a fixed one.
            const SOptionPhysicsModel physics = SeedOfOptionFile(original, session);
            EXPECT_TRUE(physics.IdumFixed);
            if (c.seed == Seed::Drawn) {
                EXPECT_GE(physics.Idum, CUsedSeeds::LowestDrawnSeed);
                EXPECT_LE(physics.Idum, -1);
            } else {
                EXPECT_EQ(physics.Idum, c.seed == Seed::Positive ? 17 : -17);
            }

            CSimulationSession again;
            RecordingRunDisplay againDisplay;
            ASSERT_EQ(again.RunCommandLine({(original / "Option.kvc").string()}, againDisplay), 0);
            EXPECT_EQ(againDisplay.Errors().size(), c.seed == Seed::Positive ? 1u : 0u);
            const std::string differing =
                DifferingFiles(original, again.Results().m_resultGeneral[0].m_resultFolder);
            const Again expected = r == 0 ? c.first : c.second;
            if (expected == Again::Same) {
                EXPECT_EQ(differing, "");
            } else if (expected == Again::Other) {
                EXPECT_NE(differing, "");
            }
        }
    }
}

// Two runs of a scan that draws its seeds in one program, in quick succession:
// every run point of both takes a seed of its own.
TEST_F(CommandLineBatch, DrawnSeedsOfEveryRunOfAProgramDiffer)
{
    std::string scan = Replace(ReadText(m_root / "input/copper.kvc"), "NbElectron=40", "NbElectron=5");
    scan = Replace(scan, "IdumFixed=1", "IdumFixed=0");
    scan = Replace(scan, "MultiPosXInit=0", "MultiPosXInit=1");
    scan = Replace(scan, "EndPosXInit=0", "EndPosXInit=4");
    scan = Replace(scan, "NbStepPosXInit=1", "NbStepPosXInit=5");
    Write("input/scan.kvc", scan);
    CSimulationSession session;
    std::set<int> seeds;
    for (int run = 0; run < 2; ++run) {
        RecordingRunDisplay display;
        ASSERT_EQ(session.RunCommandLine({"input/scan.kvc"}, display), 0);
        ASSERT_EQ(session.GetLastCompletedRunCount(), 5);
        for (int r = 0; r < 5; ++r)
            seeds.insert(SeedOfOptionFile(session.Results().m_resultGeneral[r].m_resultFolder, session).Idum);
    }
    EXPECT_EQ(seeds.size(), 10u);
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
