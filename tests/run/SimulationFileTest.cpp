// The simulation file as a whole (options and results of every run point),
// and the file steps of the session: open, save and the naming of the
// configuration after the chosen file.

#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "options/COptionSimulationHandle.h"
#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/ReadAsLimit.h"
#include "platform/CWarningSink.h"
#include "run/SimulationFile.h"
#include "support/CurrentFolder.h"
#include "support/DeletedLine.h"
#include "support/FileSizeLimit.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The whole content of a session in the file's form: equal texts mean equal
// records, to the six digits the file keeps.
std::string Contents(CSimulationSession& session)
{
    std::ostringstream os;
    os << session.Options() << session.Results();
    return os.str();
}

// The file with every step count of energy, X and Y set to count.
std::string StepCounts(const std::string& text, int count)
{
    CSimulationSession session;
    std::istringstream is(text);
    is >> session.Options();
    for (SOptionSimulation& s : session.Options().m_simulation)
        s.NbStepEnergy = s.NbStepPosXInit = s.NbStepPosYInit = count;
    std::ostringstream os;
    os << session.Options() << '\n' << "0\n\n";
    return os.str();
}

// A configuration named after the file chosen for it.
struct SNamingCase {
    const char* name;
    int configurations;
    const char* file;    // saved (or opened, for a .kvc) in the temporary folder
    const char* status;  // what the status bar shows
    const char* first;   // name of configuration 0 afterwards
    bool firstIsDefault;
    const char* second;  // name of configuration 1, when there is one
};

const SNamingCase NamingCases[] = {
    {"three configurations", 3, "run.kvc", "run", "run", false, "keep"},
    {"default file", 1, "default.kvc", "default", "default", false, ""},
    {"no extension", 1, "plain", "plain", "plain", false, ""},
    {"two dots", 1, "my.run.kvc", "my.run", "my.run", false, ""},
};

class SimulationFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All five, as the program's set: a simulation file holds no empty folder.
        m_folders = FolderSet(m_temporary.Folder(), std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/");
        m_folders.m_resultFolder = m_temporary.Folder();
    }

    // Two copper configurations of two energies each, the second with
    // X-rays, run to the end.
    void RunTwoConfigurations(CSimulationSession& session)
    {
        session.Application().m_applicationDataAndOption = m_folders;
        session.Options() = CopperRunOptions(2, 40, m_folders);
        for (int c = 0; c < 2; ++c) {
            SOptionSimulation& s = session.Options().m_simulation[c];
            s.MultiEnergy = true;
            s.StartEnergy = 15000;
            s.StepEnergy = 5000;
            s.NbStepEnergy = 2;
            session.Options().m_general[c].SetFileName(c == 0 ? "a" : "b", false);
        }
        SOptionSimulation& x = session.Options().m_simulation[1];
        x.XRayCompute = x.XRayComputeCharacteristic = x.XRayComputeBackground = true;
        RecordingRunDisplay display;
        session.StartSimulation(display);
        session.WaitForSimulation();
        ASSERT_EQ(session.GetLastCompletedRunCount(), 4);
    }

    // A session holding other data than the run: three default configurations
    // and one empty run point.
    static void FillOther(CSimulationSession& session)
    {
        session.ResizeOption(3);
        session.ResizeResult();
        session.Options().m_simulation[2].NbElectron = 1234;
    }

    // A session of c's configurations saved (a .kvc) or only named after
    // c's file: the names of its configurations afterwards.
    void SaveAndNameAfterFile(const SNamingCase& c)
    {
        CSimulationSession session;
        session.Application().m_applicationDataAndOption = m_folders;
        session.Options() = CopperRunOptions(c.configurations, 10, m_folders);
        if (c.configurations > 1) {
            session.Options().m_general[1].SetFileName("keep", false);
        }
        const std::string path = m_temporary.Folder() + c.file;
        std::string message;
        if (std::string(c.file).ends_with(".kvc")) {
            ASSERT_FALSE(session.SaveConfiguration(path, &message)) << message;
            EXPECT_EQ(session.FilePath(), path);
        }
        EXPECT_EQ(session.NameAfterFile(path), c.status) << c.name;
        EXPECT_EQ(session.Options().m_general[0].GetFileName(), c.first) << c.name;
        EXPECT_EQ(session.Options().m_general[0].IsDefaultFileName(), c.firstIsDefault) << c.name;
        if (c.configurations > 1) {
            EXPECT_EQ(session.Options().m_general[1].GetFileName(), c.second) << c.name;
        }
    }

    TemporaryFolder m_temporary{"korvalis_simulation_file"};
    SApplicationDataAndOption m_folders;
};

TEST_F(SimulationFile, RunWrittenAndReadBackIntoAnotherSession)
{
    CSimulationSession run;
    RunTwoConfigurations(run);
    const fs::path path = m_temporary.Path() / "run.kvs";
    std::string message;
    ASSERT_FALSE(run.SaveSimulation(path.string(), &message)) << message;
    const std::string file = ReadText(path);
    std::ostringstream options, results;
    options << run.Options();
    results << run.Results();
    EXPECT_EQ(file, options.str() + "\n" + results.str() + "\n") << "an empty line after each half";
    EXPECT_TRUE(file.ends_with("\n\n"));

    CSimulationSession other;
    FillOther(other);
    const std::size_t general = other.Results().m_resultGeneral.size();
    bool replaced = false;
    ASSERT_FALSE(other.OpenSimulation(path.string(), &message, [&] { replaced = true; })) << message;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(other.Options().m_count, 2);
    EXPECT_EQ(other.Results().m_count, 4);
    EXPECT_EQ(Contents(other), Contents(run));
    EXPECT_EQ(other.Options().m_general[1].GetFileName(), "b");
    EXPECT_FALSE(other.Results().m_resultXRay[3].Region.empty());
    EXPECT_GT(other.Results().m_resultBSE[0].m_depth.m_count, 1);
    EXPECT_EQ(other.Results().m_resultGeneral.size(), general) << "general results are not stored";

    // Written again, the read-back session gives the same bytes.
    const fs::path again = m_temporary.Path() / "again.kvs";
    ASSERT_FALSE(other.SaveSimulation(again.string(), &message)) << message;
    EXPECT_EQ(ReadText(again), file);
}

// A simulation file always holds the options its results came from. Saved
// without edits it is what the queued options and the results write, byte
// for byte, also once the configurations were renamed by a saved
// configuration file; options edited after the run, or another
// configuration opened into the first entry, stay out of it.
TEST_F(SimulationFile, ResultsAreSavedWithTheOptionsOfTheirRun)
{
    CSimulationSession session;
    RunTwoConfigurations(session);
    std::string message;
    ASSERT_FALSE(session.SaveConfiguration(m_temporary.Folder() + "renamed.kvc", &message)) << message;
    ASSERT_EQ(session.Options().m_general[0].GetFileName(), "renamed");
    const fs::path unedited = m_temporary.Path() / "unedited.kvs";
    ASSERT_FALSE(session.SaveSimulation(unedited.string(), &message)) << message;
    std::ostringstream queued;
    queued << session.Options() << '\n' << session.Results() << '\n';
    EXPECT_EQ(ReadText(unedited), queued.str());
    EXPECT_FALSE(session.SavedOptionsDifferFromQueued());

    // Edited: the file stays that of the run.
    session.Options().m_simulation[1].NbElectron = 999;
    session.Options().m_specimen[0].Region[0].Element[0].Z = 79;
    EXPECT_TRUE(session.SavedOptionsDifferFromQueued());
    const fs::path edited = m_temporary.Path() / "edited.kvs";
    ASSERT_FALSE(session.SaveSimulation(edited.string(), &message)) << message;
    EXPECT_EQ(ReadText(edited), queued.str());

    // Another configuration opened into the first entry: still the run's.
    ASSERT_FALSE(session.OpenConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/au_5keV.kvc", &message))
        << message;
    const fs::path opened = m_temporary.Path() / "opened.kvs";
    ASSERT_FALSE(session.SaveSimulation(opened.string(), &message)) << message;
    CSimulationSession reopened;
    ASSERT_FALSE(reopened.OpenSimulation(opened.string(), &message)) << message;
    ASSERT_EQ(reopened.Options().m_count, 2);
    EXPECT_EQ(reopened.Options().m_specimen[0].Region[0].Element[0].Z, 29);
    EXPECT_EQ(reopened.Options().m_simulation[1].NbElectron, 40);
    // One configuration queued against the run's two: the run's names.
    EXPECT_EQ(reopened.Options().m_general[0].GetFileName(), "a");
    EXPECT_EQ(reopened.Results().m_count, 4);
    // Opened from its file, the run saves as it was read.
    const fs::path again = m_temporary.Path() / "again.kvs";
    ASSERT_FALSE(reopened.SaveSimulation(again.string(), &message)) << message;
    EXPECT_EQ(ReadText(again), ReadText(opened));
}

// A configuration file written by hand without the values the run derives,
// saved as a simulation file and opened again: the file holds those values
// as the run derives them, so that the start of a run warns of what it
// warned of before (quartz runs at the mixture of its elements' densities),
// and never of a value the program wrote.
TEST_F(SimulationFile, ValuesAConfigurationFileDidNotGiveAreSavedAsTheRunDerivesThem)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t lines;
    } cases[] = {
        {"quartz", HandEdited::HandWrittenQuartz(), 1},
        {"copper", HandEdited::HandWrittenCopper(), 0},
        // The polar angle follows from TOA, the single energy from the
        // start of its series.
        {"copper at a take-off angle of 40 degrees and 15 keV",
         HandEdited::Replace(
             HandEdited::Replace(HandEdited::Replace(HandEdited::HandWrittenCopper(), "AngleThetaDetector=55\n", ""),
                                 "TOA=35", "TOA=40"),
             "IncidentEnergy=20\nStartEnergy=20\nEndEnergy=20", "StartEnergy=15\nEndEnergy=15"),
         0},
    };
    for (const auto& c : cases) {
        const fs::path kvc = m_temporary.Path() / "h.kvc";
        WriteText(kvc, c.text);
        CSimulationSession session;
        std::string message;
        ASSERT_FALSE(session.OpenConfiguration(kvc.string(), &message)) << message;
        const std::string kvs = (m_temporary.Path() / "h.kvs").string();
        ASSERT_FALSE(session.SaveSimulation(kvs, &message)) << message;
        CSimulationSession opened;
        ASSERT_FALSE(opened.OpenSimulation(kvs, &message)) << message;
        for (CSimulationSession* read : {&session, &opened}) {
            CWarningSink warnings;
            CheckConfiguration(read->Options(), 0, warnings);
            EXPECT_EQ(warnings.Messages().size(), c.lines) << c.name;
            for (const std::string& line : warnings.Messages())
                EXPECT_EQ(line.find(" stores "), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST_F(SimulationFile, FramingWithoutRunPoints)
{
    CSimulationSession session;
    session.ResizeOption(1);
    // The handles' defaults, as every configuration of the program holds them
    // (a bare record's zero energy is no value a file may hold).
    ResetConfiguration(session.Options(), 0, m_folders);
    const fs::path path = m_temporary.Path() / "norun.kvs";
    ASSERT_FALSE(session.SaveSimulation(path.string()));
    const std::string file = ReadText(path);
    std::ostringstream options;
    options << session.Options();
    EXPECT_EQ(file, options.str() + "\n0\n\n");
    EXPECT_EQ(file.substr(file.size() - 5), "\n\n0\n\n");
    EXPECT_EQ(file.find('\r'), std::string::npos);

    CSimulationSession other;
    FillOther(other);
    ASSERT_FALSE(other.OpenSimulation(path.string()));
    EXPECT_EQ(other.Options().m_count, 1);
    EXPECT_EQ(other.Results().m_count, 0);
    EXPECT_TRUE(other.Results().m_resultBSE.empty());

    // No configuration at all: refused.
    WriteText(path, "0\n\n0\n\n");
    std::string message;
    EXPECT_TRUE(other.OpenSimulation(path.string(), &message));
    EXPECT_NE(message.find("no configuration"), std::string::npos) << message;
    EXPECT_EQ(other.Options().m_count, 1);
}

TEST_F(SimulationFile, DamagedFilesChangeNothing)
{
    CSimulationSession run;
    run.ResizeOption(1);
    ResetConfiguration(run.Options(), 0, m_folders);
    run.Options().m_resultDistribution[0].ComputeBSEDistribution = true;
    run.ResizeResult();
    run.Results().m_resultBSE[0].m_depth.m_count = 2;
    run.Results().m_resultBSE[0].m_depth.m_position = {1, 2};
    run.Results().m_resultBSE[0].m_depth.m_value = {3, 4};
    run.Results().m_resultBSE[0].m_depth.m_error = {0, 0};
    run.Results().m_resultBSE[0].m_depth.m_cumulative = {0, 0};
    run.Results().m_resultBSE[0].m_depth.m_cumulativeError = {0, 0};
    const fs::path good = m_temporary.Path() / "good.kvs";
    ASSERT_FALSE(run.SaveSimulation(good.string()));
    const std::string text = ReadText(good);
    std::ostringstream options;
    options << run.Options();
    const std::size_t resultHalf = options.str().size() + 1;

    struct Case {
        const char* name;
        std::string content;
        const char* expected;  // in the message
    };
    const Case cases[] = {
        {"cut in the options", text.substr(0, resultHalf / 2), "line"},
        {"cut in the results", text.substr(0, resultHalf + (text.size() - resultHalf) / 2), "line"},
        {"negative configuration count", "-1" + text.substr(text.find('\n')), "count"},
        {"run point count not a number", text.substr(0, resultHalf) + "x1\n", "run point count"},
        {"text after the results", text + "7\n", "after the results"},
        {"empty file", "", "line"},
        {"step counts past any run", StepCounts(text, 50000), "run points"},
        {"two thousand million run points", StepCounts(text, 1260), "2000376000 run points"},
    };
    for (const Case& c : cases) {
        const fs::path path = m_temporary.Path() / "damaged.kvs";
        WriteText(path, c.content);
        CSimulationSession session;
        FillOther(session);
        const std::string before = Contents(session);
        std::string message;
        bool replaced = false;
        EXPECT_TRUE(session.OpenSimulation(path.string(), &message, [&] { replaced = true; })) << c.name;
        EXPECT_FALSE(replaced) << c.name;
        EXPECT_EQ(Contents(session), before) << c.name;
        EXPECT_NE(message.find(path.string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(ReadText(path), c.content) << c.name;
    }
    std::string message;
    CSimulationSession session;
    FillOther(session);
    EXPECT_TRUE(session.OpenSimulation((m_temporary.Path() / "missing.kvs").string(), &message));
    EXPECT_NE(message.find("missing.kvs"), std::string::npos);
}

TEST_F(SimulationFile, UnwritableTargetsKeepTheirFile)
{
    CSimulationSession session;
    session.ResizeOption(2);
    const fs::path readOnly = m_temporary.Path() / "locked.kvs";
    WriteText(readOnly, "old\n");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const fs::path folder = m_temporary.Path() / "folder.kvs";
    fs::create_directories(folder);
    const fs::path missing = m_temporary.Path() / "no" / "such" / "x.kvs";

    for (const fs::path& path : {readOnly, folder, missing}) {
        std::string message;
        EXPECT_TRUE(session.SaveSimulation(path.string(), &message)) << path;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    }
    EXPECT_EQ(ReadText(readOnly), "old\n");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(missing));
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_temporary.Path()))
        ++files;
    EXPECT_EQ(files, 2);
}

// A save that fails half way (a full disk) leaves the old file and no
// temporary file; a user's own file that bears the file's name with ".tmp"
// is never taken for one, and repeated saves add no files.
TEST_F(SimulationFile, SavesLeaveNoTemporaryAndKeepTheUsersFiles)
{
    CSimulationSession session;
    session.ResizeOption(1);
    ResetConfiguration(session.Options(), 0, SApplicationDataAndOption());
    const fs::path saved = m_temporary.Path() / "saved.kvs";
    WriteText(saved, "old\n");
    WriteText(saved.string() + ".tmp", "the user's own notes");
    std::string message;
    {
        const CFileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_TRUE(session.SaveSimulation(saved.string(), &message));
    }
    EXPECT_NE(message.find(saved.string() + ": File too large"), std::string::npos) << message;
    EXPECT_EQ(ReadText(saved), "old\n");
    for (int save = 0; save < 3; ++save)
        ASSERT_FALSE(session.SaveSimulation(saved.string(), &message)) << message;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_temporary.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"saved.kvs", "saved.kvs.tmp"}));
    EXPECT_NE(ReadText(saved), "old\n");
    EXPECT_EQ(ReadText(saved.string() + ".tmp"), "the user's own notes");
}

TEST_F(SimulationFile, ConfigurationsTakeTheNameOfTheChosenFile)
{
    const fs::path previous = fs::current_path();
    fs::current_path(m_temporary.Path());
    for (const SNamingCase& c : NamingCases)
        ASSERT_NO_FATAL_FAILURE(SaveAndNameAfterFile(c)) << c.name;

    // Opening my.run.kvc: one configuration named my.run, the current file.
    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = m_folders;
    opened.ResizeOption(3);
    const std::string myRun = m_temporary.Folder() + "my.run.kvc";
    std::string message;
    ASSERT_FALSE(opened.OpenConfiguration(myRun, &message)) << message;
    EXPECT_EQ(opened.Options().m_count, 1);
    EXPECT_EQ(opened.FilePath(), myRun);
    EXPECT_EQ(opened.NameAfterFile(myRun), "my.run");
    EXPECT_EQ(opened.Options().m_general[0].GetFileName(), "my.run");

    // Save after start-up: default.kvc is written, stays current and loses
    // the default-name mark.
    CSimulationSession started;
    started.Startup();
    ASSERT_TRUE(started.Options().m_general[0].IsDefaultFileName());
    ASSERT_FALSE(started.SaveConfiguration(started.FilePath()));
    EXPECT_EQ(started.NameAfterFile(started.FilePath()), "default");
    EXPECT_EQ(started.FilePath(), started.DefaultConfigurationPath());
    EXPECT_FALSE(started.Options().m_general[0].IsDefaultFileName());
    fs::current_path(previous);
}

TEST_F(SimulationFile, DamagedConfigurationFileChangesNothing)
{
    const std::string broken = m_temporary.Folder() + "broken.kvc";
    WriteText(broken, "[OptionSimulation]\nNbElectron=50\n[OptionSpecimen]\nNbRegion=0\n");
    CSimulationSession session;
    session.Application().m_applicationDataAndOption = m_folders;
    session.Options() = CopperRunOptions(2, 77, m_folders);
    session.SetCurrentFile(m_temporary.Folder() + "before.kvc", 0);
    const std::string before = Contents(session);
    std::string message;
    EXPECT_TRUE(session.OpenConfiguration(broken, &message));
    EXPECT_NE(message.find(broken), std::string::npos);
    EXPECT_NE(message.find("NbRegion"), std::string::npos) << message;
    EXPECT_EQ(Contents(session), before);
    EXPECT_EQ(session.FilePath(), m_temporary.Folder() + "before.kvc");
}

}  // namespace

namespace {

// A simulation file of one copper configuration, its folders below /data/,
// with the results half given, after edit has changed the options.
std::string CopperFile(const std::function<void(SOption&)>& edit, const std::string& resultHalf = "0\n\n")
{
    SOption options = CopperRunOptions(1, 100, FolderSet("/data/", "/data/Tabulated/"));
    edit(options);
    std::ostringstream os;
    os << options << '\n' << resultHalf;
    return os.str();
}

// A simulation file of content opened: refused with a message holding
// refused, or opened with one warning holding every fragment of warned
// (none when it is empty), never thrown.
struct SOpenCase {
    const char* name;
    std::string content;
    const char* refused;              // nullptr when the file opens
    std::vector<std::string> warned;  // fragments of the one warning
};

void ExpectOpened(const fs::path& folder, const std::vector<SOpenCase>& cases)
{
    for (const SOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "opened.kvs";
        WriteText(path, c.content);
        CSimulationSession session;
        std::string message;
        CWarningSink warnings;
        bool failed = false;
        ASSERT_NO_THROW(failed = session.OpenSimulation(path.string(), &message, {}, &warnings));
        if (c.refused != nullptr) {
            EXPECT_TRUE(failed);
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.refused), std::string::npos) << message;
            continue;
        }
        EXPECT_FALSE(failed) << message;
        ASSERT_EQ(warnings.Messages().size(), c.warned.empty() ? 0u : 1u);
        for (const std::string& fragment : c.warned) {
            const std::string& line = warnings.Messages()[0];
            EXPECT_EQ(line.rfind(path.string() + ": configuration 1", 0), 0u) << line;
            EXPECT_NE(line.find(fragment), std::string::npos) << line << "\nlacks: " << fragment;
        }
    }
}

// The line, counted from 1, of the first line of text that is value after
// the line header.
std::string LineOf(const std::string& text, const std::string& header, const std::string& value)
{
    std::istringstream in(text);
    std::string line;
    long number = 0;
    bool after = false;
    while (std::getline(in, line)) {
        ++number;
        after = after || line == header;
        if (after && line == value)
            return "line " + std::to_string(number) + ": ";
    }
    return "no line " + value;
}

}  // namespace

// A simulation file opens whatever its options would need to run (the
// memory bound is the run's, checked when it starts), never throws, and its
// run point count is checked before its result half is read.
TEST_F(SimulationFile, OpenTakesWhatARunMayNeedAndRefusesByNameWithoutThrowing)
{
    ExpectOpened(m_temporary.Path(),
                 {
                     {"a million run points of 200 kept trajectories each",
                      CopperFile([](SOption& o) {
                          o.m_simulation[0].NbStepPosXInit = o.m_simulation[0].NbStepPosYInit = 1000;
                      }),
                      nullptr,
                      {}},
                     {"a step count below 1: one energy",
                      CopperFile([](SOption& o) {
                          o.m_simulation[0].NbStepEnergy = std::numeric_limits<std::int32_t>::min();
                      }),
                      nullptr,
                      {}},
                     {"theta of 120 degrees",
                      CopperFile([](SOption& o) { o.m_simulation[0].AngleThetaDetector = 2.0943951; }),
                      nullptr,
                      {}},
                     // Counted before the (damaged) result half is read.
                     {"step counts of 2^31 - 1 cubed",
                      CopperFile(
                          [](SOption& o) {
                              SOptionSimulation& s = o.m_simulation[0];
                              s.NbStepEnergy = s.NbStepPosXInit = s.NbStepPosYInit =
                                  std::numeric_limits<std::int32_t>::max();
                              s.StepEnergy = 1e-6;
                          },
                          "1\nnot a record\n"),
                      "more than 9223372036854775807 run points",
                      {}},
                 });
}

// Options a run does not start on (outside their range, a region 1 without
// matter, values beyond what a run point lays out) open with a warning
// naming file, configuration, section, key and, for a value outside its
// range, its line, in the units of a configuration file.
TEST_F(SimulationFile, OptionsARunDoesNotStartOnOpenWithAWarning)
{
    const auto toa = CopperFile([](SOption& o) { o.m_simulation[0].TOA = 3.4906585039886591; });
    const auto electrons = CopperFile([](SOption& o) { o.m_simulation[0].NbElectron = -5; });
    const auto density = CopperFile([](SOption& o) { o.m_specimen[0].Region[0].Element[0].Density = -8.96; });
    ExpectOpened(
        m_temporary.Path(),
        {
            {"a take-off angle of 200 degrees",
             toa,
             nullptr,
             {"configuration 1 (cu_20keV), section [OptionSimulation], " + LineOf(toa, "[Simulation]", "3.49066"),
              "TOA = 200 is not within 0 to 180.", "a run of these options does not start"}},
            {"no electron",
             electrons,
             nullptr,
             {"section [OptionSimulation], " + LineOf(electrons, "[Simulation]", "-5"),
              "NbElectron = -5 is not within 1 to 2147483647"}},
            {"a negative element density",
             density,
             nullptr,
             {"section [OptionSpecimen], " + LineOf(density, "[Specimen]", "-8.96"),
              "Region_1, Density_1 = -8.96 is below 0: give a density above 0."}},
            {"a region 1 without matter",
             CopperFile([](SOption& o) { o.m_specimen[0].Region[0].Element[0].Density = 0.0; }),
             nullptr,
             {"section [Region_1], Density_1: the elements with a weight fraction have a density of 0 g/cm3"}},
            {"an energy past the X-ray spectrum's bound",
             CopperFile([](SOption& o) { o.m_simulation[0].StartEnergy = 600e6; }),
             nullptr,
             {"section [OptionSimulation], key StartEnergy: the highest energy of the series, 600000 keV"}},
            {"a grid past its bound",
             CopperFile([](SOption& o) { o.m_resultDistribution[0].NbBSESpatial = 46341; }),
             nullptr,
             {"key NbBSESpatial"}},
        });
}

// Save refuses, saying why, only what Open would refuse; the file is not
// written. Options a run does not start on are written, and open again.
TEST_F(SimulationFile, SaveRefusesWhatOpenWouldRefuse)
{
    struct Case {
        const char* name;
        std::function<void(CSimulationSession&)> set;
        const char* expected;  // in the message; nullptr: written
    };
    const Case cases[] = {
        {"no configuration (a batch whose every file was refused)", [](CSimulationSession& s) { s.ClearOption(); },
         "it holds no configuration"},
        {"more run points than a run holds",
         [](CSimulationSession& s) { s.Options().m_simulation[0].NbStepPosXInit = 1000001; }, "1000001 run points"},
        {"a distribution count past its bound",
         [](CSimulationSession& s) { s.Options().m_resultDistribution[0].NbBSEDepth = 2147483647; }, nullptr},
        {"a value outside what a file may hold",
         [](CSimulationSession& s) { s.Options().m_simulation[0].NbElectron = -5; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimulationSession session;
        session.Options() = CopperRunOptions(1, 100, m_folders);
        c.set(session);
        const fs::path path = m_temporary.Path() / "refused.kvs";
        fs::remove(path);
        std::string message;
        EXPECT_EQ(session.SaveSimulation(path.string(), &message), c.expected != nullptr) << message;
        if (c.expected == nullptr) {
            CSimulationSession other;
            CWarningSink warnings;
            EXPECT_FALSE(other.OpenSimulation(path.string(), &message, {}, &warnings)) << message;
            EXPECT_EQ(warnings.Messages().size(), 1u);
            continue;
        }
        EXPECT_FALSE(fs::exists(path));
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

namespace {

// The series of two writers' counts: 5 to 29.99999 keV by 5 keV with 5
// energies (six digits make its end 30 keV), and 0 to 0.3 nm by 0.1 nm with
// 3 X positions, the quotient 2.9999999999999996 cut to 2, plus 1.
void SetWritersSeries(SOptionSimulation& s)
{
    s.MultiEnergy = s.MultiPosXInit = true;
    s.IncidentEnergy = s.StartEnergy = 5000;
    s.EndEnergy = 29999.99;
    s.StepEnergy = 5000;
    s.NbStepEnergy = 5;
    s.PosXInit = s.StartPosXInit = 0;
    s.EndPosXInit = 0.3;
    s.StepPosXInit = 0.1;
    s.NbStepPosXInit = 3;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

// A step count that a writer gave its series is told nowhere: not in the
// configuration, not in the simulation file saved from it and opened again,
// not in the configuration file saved from that; one no writer gives is.
TEST_F(SimulationFile, AStepCountAWriterGaveIsToldNowhere)
{
    CSimulationSession first;
    first.Application().m_applicationDataAndOption = m_folders;
    first.Options() = CopperRunOptions(1, 20, m_folders);
    SetWritersSeries(first.Options().m_simulation[0]);
    EXPECT_EQ(Joined(first.ConfigurationWarnings()), "");
    const std::string kvs = (m_temporary.Path() / "series.kvs").string();
    const std::string kvc = (m_temporary.Path() / "series.kvc").string();
    std::string message;
    ASSERT_FALSE(first.SaveSimulation(kvs, &message)) << message;

    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = m_folders;
    ASSERT_FALSE(opened.OpenSimulation(kvs, &message)) << message;
    EXPECT_EQ(opened.Options().m_simulation[0].NbStepEnergy, 5);
    EXPECT_EQ(Joined(opened.ConfigurationWarnings()), "");
    ASSERT_FALSE(opened.SaveConfiguration(kvc, &message)) << message;

    CSimulationSession reread;
    reread.Application().m_applicationDataAndOption = m_folders;
    reread.ResizeOption(1);
    ASSERT_FALSE(reread.ReadConfiguration(kvc, 0, &message)) << message;
    EXPECT_EQ(Joined(reread.ConfigurationWarnings()), "");

    // 2 energies from 5 to 15 keV by 5 keV: no writer counts so.
    SOptionSimulation& s = reread.Options().m_simulation[0];
    s.EndEnergy = 15000;
    s.NbStepEnergy = 2;
    const std::string said = Joined(reread.ConfigurationWarnings());
    EXPECT_NE(said.find("series.kvc: section [OptionSimulation], NbStepEnergy = 2: "), std::string::npos) << said;
}

namespace {

// One series as a user types it: start, end and step of 7 to 15 digits
// (keV or nm); the count is the dialog's.
struct STypedSeries {
    double start, end, step;
};

// A series of up to `most` values going the step's way from start, each
// number cut to its own 7 to 15 significant digits.
STypedSeries RandomSeries(std::mt19937& random, double lowest, double highest, bool up, int most)
{
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::uniform_int_distribution<int> digits(7, 15);
    std::uniform_int_distribution<int> values(2, most);
    const double start = lowest + (highest - lowest) * uniform(random);
    const double size = (highest - lowest) / 10.0 * (0.001 + uniform(random));
    const double step = up || uniform(random) < 0.5 ? size : -size;
    const double end = start + (values(random) - 1 + uniform(random)) * step;
    return {KeptAtDigits(start, digits(random)), KeptAtDigits(end, digits(random)),
            KeptAtDigits(step, digits(random))};
}

// The three series typed into the Simulation dialog, counted by its Ok.
SOptionSimulation TypedSeries(const STypedSeries& e, const STypedSeries& x, const STypedSeries& y)
{
    COptionSimulationHandle h;
    h.SetMultiEnergy(true);
    h.SetStartEnergy(e.start);
    h.SetEndEnergy(e.end);
    h.SetStepEnergy(e.step);
    h.SetMultiPosXInit(true);
    h.SetStartPosXInit(x.start);
    h.SetEndPosXInit(x.end);
    h.SetStepPosXInit(x.step);
    h.SetMultiPosYInit(true);
    h.SetStartPosYInit(y.start);
    h.SetEndPosYInit(y.end);
    h.SetStepPosYInit(y.step);
    h.ComputeNbStepEnergy();
    h.ComputeNbStepPosXInit();
    h.ComputeNbStepPosYInit();
    SOptionSimulation s;
    h.GetOption(s);
    return s;
}

// The series as a simulation file of an earlier build kept them: each
// number in six digits, the count as it was.
SOptionSimulation AsAnEarlierFileKeptIt(SOptionSimulation s)
{
    for (double* value : {&s.StartEnergy, &s.EndEnergy, &s.StepEnergy, &s.StartPosXInit, &s.EndPosXInit,
                          &s.StepPosXInit, &s.StartPosYInit, &s.EndPosYInit, &s.StepPosYInit})
        *value = KeptAtDigits(*value, kSimulationFileDigits);
    s.IncidentEnergy = s.StartEnergy;
    s.PosXInit = s.StartPosXInit;
    s.PosYInit = s.StartPosYInit;
    return s;
}

// What the step-count check says of every configuration, and the counts.
std::string SeriesWarnings(const SOption& options)
{
    CWarningSink warnings;
    for (int i = 0; i < options.m_count; ++i)
        CheckSeries(options.m_simulation[i], "configuration " + std::to_string(i + 1), warnings,
                    ReadFromSimulationFile(options.m_general[i]));
    return Joined(warnings.Messages());
}

std::vector<std::int32_t> Counts(const SOption& options)
{
    std::vector<std::int32_t> counts;
    for (const SOptionSimulation& s : options.m_simulation)
        counts.insert(counts.end(), {s.NbStepEnergy, s.NbStepPosXInit, s.NbStepPosYInit});
    return counts;
}

}  // namespace

// Series as users type them, and as simulation files of earlier builds kept
// them, taken configuration -> simulation file -> configuration file: the
// count each was given runs all the way, and no file the program saves
// warns about the count it wrote. Among them 31.00744 to -2015.709 nm by
// -157.4397 nm (14 positions; six digits make the quotient 12.99998) and 5
// to 30 keV by 5 keV kept with 5 energies.
TEST_F(SimulationFile, RandomSeriesKeepTheirCountThroughBothFiles)
{
    std::mt19937 random(20261215);
    std::vector<SOptionSimulation> series = {
        TypedSeries({5, 29.99999, 5}, {31.00744, -2015.709, -157.4397}, {0, 0.3, 0.1}),
    };
    SOptionSimulation older = series.front();
    older.EndEnergy = 30000;
    series.push_back(AsAnEarlierFileKeptIt(older));
    for (int n = 0; n < 150; ++n) {
        const STypedSeries e = RandomSeries(random, 0.5, 40, true, 12);
        const STypedSeries x = RandomSeries(random, -5000, 5000, false, 8);
        const STypedSeries y = RandomSeries(random, -5000, 5000, false, 8);
        series.push_back(TypedSeries(e, x, y));
        series.push_back(AsAnEarlierFileKeptIt(series.back()));
    }
    SOption options = CopperRunOptions(static_cast<int>(series.size()), 20, m_folders);
    options.m_simulation = series;
    // Every second configuration stands for options an earlier file gave.
    for (int i = 1; i < options.m_count; i += 2)
        options.m_general[static_cast<std::size_t>(i)].m_throughSimulationFile = true;
    const std::vector<std::int32_t> counts = Counts(options);
    EXPECT_EQ(counts[1], 14);
    ASSERT_EQ(SeriesWarnings(options), "");

    const std::string kvs = (m_temporary.Path() / "series.kvs").string();
    SResult results;
    ASSERT_FALSE(WriteSimulationFile(kvs, options, results).m_error);
    SOption opened;
    ASSERT_FALSE(ReadSimulationFile(kvs, opened, results, m_folders).m_error);
    EXPECT_EQ(Counts(opened), counts);
    EXPECT_EQ(SeriesWarnings(opened), "");
    // The series typed, the file holds in six digits that give their count.
    CWarningSink plain;
    for (int i = 0; i < opened.m_count; i += 2)
        CheckSeries(opened.m_simulation[static_cast<std::size_t>(i)], "typed", plain);
    EXPECT_EQ(Joined(plain.Messages()), "");

    SOption saved = SizedOptions(opened.m_count);
    for (int i = 0; i < opened.m_count; ++i) {
        const std::string kvc = (m_temporary.Path() / ("series_" + std::to_string(i) + ".kvc")).string();
        ASSERT_FALSE(WriteConfigurationFile(kvc, opened, i, EFileKind::Result).m_error);
        const SConfigurationFileStatus status = ReadConfigurationFile(kvc, saved, i, m_folders);
        ASSERT_FALSE(status.m_error) << status.m_message;
    }
    EXPECT_EQ(Counts(saved), counts);
    EXPECT_EQ(SeriesWarnings(saved), "");
    // The earlier file's ends, as near its six digits as the counts let them.
    EXPECT_DOUBLE_EQ(saved.m_simulation[1].EndEnergy, 29999.99);
    EXPECT_DOUBLE_EQ(saved.m_simulation[1].EndPosXInit, -2015.713);
}

// Angles given in degrees come back as those degrees from the radians of six
// digits a simulation file keeps: in the options opened, in the
// configuration file saved from them, and in the simulation file saved
// again, which keeps its bytes.
TEST_F(SimulationFile, AnglesComeBackAsTheDegreesTheyWereGiven)
{
    CSimulationSession first;
    first.Application().m_applicationDataAndOption = m_folders;
    first.Options() = CopperRunOptions(1, 20, m_folders);
    COptionSimulationHandle h;
    h.SetOption(first.Options().m_simulation[0]);
    h.SetTOA(40);
    h.SetAngleThetaDetector(50);
    h.SetBeamTheta(12.5);
    h.SetBeamPhi(300);
    h.SetAnglePhiDetector(33.3);
    h.GetOption(first.Options().m_simulation[0]);
    const std::string kvs = (m_temporary.Path() / "angles.kvs").string();
    const std::string again = (m_temporary.Path() / "again.kvs").string();
    const std::string kvc = (m_temporary.Path() / "angles.kvc").string();
    std::string message;
    ASSERT_FALSE(first.SaveSimulation(kvs, &message)) << message;

    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = m_folders;
    ASSERT_FALSE(opened.OpenSimulation(kvs, &message)) << message;
    const SOptionSimulation& read = opened.Options().m_simulation[0];
    EXPECT_EQ(read.TOA, COptionSimulationHandle::ToRadians(40));
    EXPECT_EQ(read.AngleThetaDetector, COptionSimulationHandle::ToRadians(50));
    ASSERT_FALSE(opened.SaveSimulation(again, &message)) << message;
    EXPECT_EQ(ReadText(again), ReadText(kvs));
    ASSERT_FALSE(opened.SaveConfiguration(kvc, &message)) << message;
    const std::string text = ReadText(kvc);
    for (const char* line : {"\nTOA=40\n", "\nAngleThetaDetector=50\n", "\nBeamTheta=12.5\n", "\nBeamPhi=300\n",
                             "\nAnglePhiDetector=33.3\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

namespace {

// A refusal of the file without its line n tells no line as emptied (none
// is), a missing line among lines that hold line n, and any other failure
// at line n or after it, the lines before it standing where they belong.
void ExpectRefusalTrueOf(const std::string& message, long n)
{
    EXPECT_EQ(message.find("the line is empty where"), std::string::npos) << message;
    const auto [first, last] = LinesOfMissingLine(message);
    if (first != 0) {
        EXPECT_LE(first, n) << message;
        EXPECT_GE(last, n) << message;
        return;
    }
    static const std::regex at(", line ([0-9]+): ");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(message, m, at)) << message;
    EXPECT_GE(std::stol(m[1]), n) << message;
}

// The options a file without its line n opens to, as the warnings tell:
// those of the whole file, but for each configuration warned of a line
// missing (among lines that hold line n) from its folders, which are the
// program's, or from its name, which is empty.
SOption WarnedOptions(SOption options, const std::vector<std::string>& warnings, long n,
                      const SApplicationDataAndOption& program)
{
    static const std::regex configuration(": configuration ([0-9]+)");
    for (const std::string& warning : warnings) {
        const auto [first, last] = LinesOfMissingLine(warning);
        EXPECT_LE(first, n) << warning;
        EXPECT_GE(last, n) << warning;
        std::smatch m;
        if (!std::regex_search(warning, m, configuration))
            continue;
        const auto c = static_cast<std::size_t>(std::stoi(m[1]) - 1);
        if (warning.find("the five folders") != std::string::npos)
            options.m_applicationData.at(c) = program;
        else if (warning.find("the name") != std::string::npos)
            options.m_general.at(c).SetFileName("", false);
    }
    return options;
}

std::string Contents(const SOption& options, const SResult& results)
{
    std::ostringstream os;
    os << options << results;
    return os.str();
}

}  // namespace

// A simulation file of two copper configurations saved by the program, its
// folders below a scratch tree, with each of its lines deleted in turn: it
// is refused, saying only what is true of the missing line, or opens to
// what the whole file holds, each configuration warned of whose folders or
// name it could not take, naming lines that hold the deleted one; never
// with a folder read from another line (a run's results written into the
// tabulated folder), nor changed without a word. (The file holds no
// results: a run point's fill a hundred thousand lines, read alike after
// the option half.)
TEST_F(SimulationFile, ADeletedLineIsToldAndNeverMakesAnotherFolder)
{
    const SApplicationDataAndOption folders = FolderSet(m_temporary.Folder(), m_folders.m_tabulatedFolder);
    const SApplicationDataAndOption program = FolderSet("/program/", "/program/Tabulated/");
    CSimulationSession saved;
    saved.Application().m_applicationDataAndOption = folders;
    saved.Options() = CopperRunOptions(2, 5, folders);
    saved.Options().m_general[1].SetFileName("second", false);
    const std::string path = (m_temporary.Path() / "copper.kvs").string();
    std::string message;
    ASSERT_FALSE(saved.SaveSimulation(path, &message)) << message;
    const std::string text = ReadText(path);

    CSimulationSession whole;
    whole.Application().m_applicationDataAndOption = program;
    CWarningSink none;
    ASSERT_FALSE(whole.OpenSimulation(path, &message, {}, &none)) << message;
    EXPECT_TRUE(none.Messages().empty()) << "a file the program writes reads back without a warning";
    const long lines = long(std::count(text.begin(), text.end(), '\n'));
    const std::string damaged = (m_temporary.Path() / "damaged.kvs").string();
    for (long n = 1; n <= lines; ++n) {
        SCOPED_TRACE("without line " + std::to_string(n));
        WriteText(damaged, WithoutLine(text, n));
        CSimulationSession opened;
        opened.Application().m_applicationDataAndOption = program;
        CWarningSink warnings;
        if (opened.OpenSimulation(damaged, &message, {}, &warnings)) {
            ExpectRefusalTrueOf(message, n);
            continue;
        }
        EXPECT_EQ(Contents(opened),
                  Contents(WarnedOptions(whole.Options(), warnings.Messages(), n, program), whole.Results()));
    }
}

namespace {

// The text with line n (from 1) of each given emptied.
std::string WithLinesEmptied(const std::string& text, const std::vector<long>& emptied)
{
    std::istringstream in(text);
    std::string out;
    long number = 0;
    for (std::string line; std::getline(in, line);)
        out += (std::find(emptied.begin(), emptied.end(), ++number) == emptied.end() ? line : "") + '\n';
    return out;
}

// Two copper configurations, "a" and "b", with the folders given, saved
// into path; the warning of the save.
std::string SaveTwoCopperConfigurations(const std::string& path, const SApplicationDataAndOption& folders,
                                        const std::function<void(SOption&)>& edit = {})
{
    CSimulationSession session;
    session.Application().m_applicationDataAndOption = folders;
    session.Options() = CopperRunOptions(2, 5, folders);
    session.Options().m_general[0].SetFileName("a", false);
    session.Options().m_general[1].SetFileName("b", false);
    if (edit)
        edit(session.Options());
    std::string message;
    EXPECT_FALSE(session.SaveSimulation(path, &message)) << message;
    return message;
}

}  // namespace

// A folder line read empty, as the writer saves a folder of 260 characters
// or more and as a hand may leave it, opens as the program's folder, with
// one warning for its configuration that names the lines, the folders and
// those taken; every other folder is the file's.
TEST_F(SimulationFile, AFolderLineReadEmptyOpensAsTheProgramsFolder)
{
    const SApplicationDataAndOption saved = FolderSet("/data/", "/data/Tabulated/");
    const SApplicationDataAndOption program = FolderSet("/program/", "/program/Tabulated/");
    const std::string path = (m_temporary.Path() / "folders.kvs").string();
    EXPECT_EQ(SaveTwoCopperConfigurations(path, saved), "") << "a save of folders the file holds warns of none";
    const std::string text = ReadText(path);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }();
    // The line of folder f (0 application ... 4 help) of configuration c.
    const auto line = [&](int c, int f) {
        const auto& folders = SApplicationDataAndOption::Folders();
        int seen = 0;
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (lines[n] == saved.*folders[0].member && seen++ == c)
                return long(n + 1) + f;
        ADD_FAILURE() << "no folders of configuration " << c;
        return 0L;
    };
    const struct {
        const char* name;
        int configuration;
        std::vector<int> folders;
        std::string warned;  // after "path: configuration "
    } cases[] = {
        {"the result folder",
         0,
         {2},
         "1 (a), line " + std::to_string(line(0, 2))
             + ": the result folder is empty (a folder of 260 characters or more is "
             + "saved so); the configuration takes the program's, /program/Result/."},
        {"the last configuration's help folder, before the half's two empty lines",
         1,
         {4},
         "2 (b), line " + std::to_string(line(1, 4))
             + ": the help folder is empty (a folder of 260 characters or more is "
             + "saved so); the configuration takes the program's, /program/Help/."},
        {"the application and tabulated folders",
         1,
         {0, 3},
         "2 (b), lines " + std::to_string(line(1, 0)) + " and " + std::to_string(line(1, 3))
             + ": the application and tabulated folders are empty (a folder of 260 characters or more is saved "
             + "so); the configuration takes the program's: /program/ and /program/Tabulated/."},
        {"all five",
         0,
         {0, 1, 2, 3, 4},
         "1 (a), lines " + std::to_string(line(0, 0)) + ", " + std::to_string(line(0, 1)) + ", "
             + std::to_string(line(0, 2)) + ", " + std::to_string(line(0, 3)) + " and " + std::to_string(line(0, 4))
             + ": the application, configuration, result, tabulated and help folders are empty (a folder of 260 "
             + "characters or more is saved so); the configuration takes the program's: /program/, "
             + "/program/Configuration/, /program/Result/, /program/Tabulated/ and /program/Help/."},
    };
    const std::string emptied = (m_temporary.Path() / "emptied.kvs").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long> numbers;
        for (int f : c.folders)
            numbers.push_back(line(c.configuration, f));
        WriteText(emptied, WithLinesEmptied(text, numbers));
        CSimulationSession opened;
        opened.Application().m_applicationDataAndOption = program;
        CWarningSink warnings;
        std::string message;
        ASSERT_FALSE(opened.OpenSimulation(emptied, &message, {}, &warnings)) << message;
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>{emptied + ": configuration " + c.warned});
        for (int i = 0; i < 2; ++i)
            for (int f = 0; f < 5; ++f) {
                const auto member = SApplicationDataAndOption::Folders()[static_cast<std::size_t>(f)].member;
                const bool taken =
                    i == c.configuration && std::find(c.folders.begin(), c.folders.end(), f) != c.folders.end();
                EXPECT_EQ(opened.Options().m_applicationData[static_cast<std::size_t>(i)].*member,
                          (taken ? program : saved).*member)
                    << "configuration " << i + 1 << ", folder " << f;
            }
    }
}

// A folder of 260 characters or more, which a simulation file saves as an
// empty line, is named by the save with its configuration, and the file
// opens with the program's folder in its place; an empty folder alike.
TEST_F(SimulationFile, ASaveNamesTheFoldersTheFileCannotHold)
{
    const SApplicationDataAndOption saved = FolderSet("/data/", "/data/Tabulated/");
    const std::string path = (m_temporary.Path() / "long.kvs").string();
    const std::string longFolder = "/data/" + std::string(253, 'r') + "/";
    ASSERT_EQ(longFolder.size(), 260u);
    const std::string warned = SaveTwoCopperConfigurations(path, saved, [&](SOption& o) {
        o.m_applicationData[1].m_resultFolder = longFolder;
        o.m_applicationData[1].m_helpFolder.clear();
    });
    EXPECT_EQ(warned, "The simulation file " + path
                          + " is saved without folders that it cannot hold: it holds a folder of 1 to 259 "
                          + "characters, and saves any other as an empty line, which opens as the program's own "
                          + "folder; configuration 2 (b): result folder (260 characters) and help folder (none).");
    // 259 characters it holds.
    EXPECT_EQ(SaveTwoCopperConfigurations(path, saved,
                                          [&](SOption& o) { o.m_applicationData[1].m_resultFolder.pop_back(); }),
              "");
    // Past five configurations, the rest are counted.
    const std::string seven = SaveTwoCopperConfigurations(
        path, saved, [&](SOption& o) { o = CopperRunOptions(7, 5, FolderSet(longFolder, "/data/Tabulated/")); });
    EXPECT_NE(seven.find("; configuration 5 (cu_20keV): application folder (260 characters), configuration folder "
                         "(274 characters), result folder (267 characters) and help folder (265 characters); and 2 "
                         "configurations more."),
              std::string::npos)
        << seven;

    SaveTwoCopperConfigurations(path, saved,
                                [&](SOption& o) { o.m_applicationData[1].m_resultFolder = longFolder; });
    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = FolderSet("/program/", "/program/Tabulated/");
    CWarningSink warnings;
    std::string message;
    ASSERT_FALSE(opened.OpenSimulation(path, &message, {}, &warnings)) << message;
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("the configuration takes the program's, /program/Result/."),
              std::string::npos)
        << warnings.Messages()[0];
    EXPECT_EQ(opened.Options().m_applicationData[1].m_resultFolder, "/program/Result/");
}

// A symbol or a name of 200 characters or more, and a label of 256 or more,
// which a simulation file saves empty, is named by the save with its
// configuration, section and key; the file opens with it empty.
TEST_F(SimulationFile, ASaveNamesTheSpecimenTextsTheFileCannotHold)
{
    const SApplicationDataAndOption folders = FolderSet("/data/", "/data/Tabulated/");
    const std::string path = (m_temporary.Path() / "texts.kvs").string();
    const auto withTexts = [&](std::size_t symbol, std::size_t label) {
        return SaveTwoCopperConfigurations(path, folders, [&](SOption& o) {
            o.m_specimen[1].Region[0].Element[0].Symbol = std::string(symbol, 's');
            o.m_specimen[1].Region[0].Label = std::string(label, 'l');
        });
    };
    EXPECT_EQ(withTexts(199, 255), "") << "texts the file holds are told of nowhere";
    EXPECT_EQ(withTexts(200, 256), "The simulation file " + path
                                       + " is saved without texts that it cannot hold: it holds an element's symbol "
                                         "and name of up to 199 characters and a region's label of up to 255, and "
                                         "saves any longer one empty; configuration 2 (b): [Region_1] Label (256 "
                                         "characters) and [Region_1] Symbol_1 (200 characters).");
    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = folders;
    std::string message;
    ASSERT_FALSE(opened.OpenSimulation(path, &message, {}, nullptr)) << message;
    EXPECT_EQ(opened.Options().m_specimen[1].Region[0].Element[0].Symbol, "");
    EXPECT_EQ(opened.Options().m_specimen[1].Region[0].Label, "");
}

// A run from a simulation file whose result folder line was emptied, started
// in the application folder, writes its run point's folder below the
// program's result folder, not into the current folder.
TEST_F(SimulationFile, ARunFromAFileWithoutItsResultFolderWritesBelowTheProgramsOwn)
{
    const fs::path application = m_temporary.Path() / "application";
    fs::create_directories(application);
    const SApplicationDataAndOption program = FolderSet(application.string() + "/", m_folders.m_tabulatedFolder);
    const std::string path = (m_temporary.Path() / "run.kvs").string();
    {
        CSimulationSession saved;
        saved.Application().m_applicationDataAndOption = program;
        LoadExampleAtOneEnergy(saved, "cu_20keV.kvc", 20, 3);
        saved.Options().m_resultGeneral[0].SaveFile = true;
        std::string message;
        ASSERT_FALSE(saved.SaveSimulation(path, &message)) << message;
    }
    const std::string text = ReadText(path);
    const std::string result = "\n" + program.m_resultFolder + "\n";
    ASSERT_NE(text.find(result), std::string::npos);
    WriteText(path, text.substr(0, text.find(result)) + "\n\n" + text.substr(text.find(result) + result.size()));

    const CurrentFolder current(application);
    CSimulationSession opened;
    opened.Application().m_applicationDataAndOption = program;
    CWarningSink warnings;
    std::string message;
    ASSERT_FALSE(opened.OpenSimulation(path, &message, {}, &warnings)) << message;
    opened.ResizeResult();
    RecordingRunDisplay display;
    opened.StartSimulation(display);
    opened.WaitForSimulation();
    ASSERT_EQ(opened.GetLastCompletedRunCount(), 1);
    const std::string folder = opened.Results().m_resultGeneral[0].m_resultFolder;
    EXPECT_EQ(folder.rfind(program.m_resultFolder, 0), 0u) << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(application))
        EXPECT_EQ(entry.path().filename(), "Result") << "made in the application folder";
}
