#include "HeapPeak.h"
#include "RecordingRunDisplay.h"
#include "RunOptions.h"
#include "run/RunPointMemory.h"

#include "electron/STrajectory.h"
#include "results/CResultGeneralHandle.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class Worker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_root / "Result");
        m_folders.m_applicationFolder = m_root.string() + "/";
        m_folders.m_resultFolder = (m_root / "Result").string() + "/";
        m_folders.m_tabulatedFolder = (m_root / "Tabulated").string() + "/";
    }

    // Runs the whole batch and waits for its end; the seeds used before and
    // the random bits of the drawn seeds when given.
    void RunBatch(SOption& options, SResult& results, RecordingRunDisplay& display, CUsedSeeds* usedSeeds = nullptr,
                  std::function<std::uint64_t()> seedEntropy = {})
    {
        TThreadSimulation worker(&options, &results, &m_folders, display);
        if (usedSeeds != nullptr)
            worker.SetUsedSeeds(*usedSeeds);
        worker.SetSeedEntropy(std::move(seedEntropy));
        worker.Resume();
        worker.WaitFor();
        m_completed = worker.GetCompletedRunCount();
        m_failed = worker.GetFailedRunCount();
        m_fileErrors = worker.GetFileErrorCount();
    }

    // Runs the whole batch, asking for a stop on the worker's thread the
    // at-th time the display shows status. The seeds are drawn from random
    // bits that count up from the start of the batch. Returns, per run
    // point, the most the process held on the heap while it ran beyond what
    // it held as it started: read through the memory limit, which is read
    // again before every run point when there is no limit.
    std::vector<std::int64_t> RunStopped(const SOption& batch, SResult& results, const std::string& status, int at)
    {
        SOption options = batch;
        RecordingRunDisplay display;
        TThreadSimulation worker(&options, &results, &m_folders, display);
        int seen = 0;
        display.OnStatus([&](const std::string& shown) {
            if (shown == status && ++seen == at)
                worker.Terminate();
        });
        std::uint64_t bits = 0;
        worker.SetSeedEntropy([&bits] { return ++bits * 0x9E3779B97F4A7C15u; });
        std::vector<std::int64_t> held;
        held.reserve(static_cast<std::size_t>(worker.GetRunCount()) + 1);
        std::int64_t start = 0;
        const auto close = [&] {
            held.push_back(HeapPeak() - start);
            start = HeapInUse();
            ResetHeapPeak();
        };
        worker.SetMemoryLimit([&] {
            close();
            return SMemoryLimit{};
        });
        worker.Resume();
        worker.WaitFor();
        close();
        m_completed = worker.GetCompletedRunCount();
        m_failed = worker.GetFailedRunCount();
        m_fileErrors = worker.GetFileErrorCount();
        m_stoppedRun = worker.GetStoppedRun();
        // The first reading closes what came before the first run point.
        held.erase(held.begin());
        return held;
    }

    // The seed in run point r's Option.kvc.
    int SeedOfRunPoint(const SResult& results, int r)
    {
        SOption read = CopperRunOptions(1, 1, m_folders);
        const SConfigurationFileStatus status =
            ReadConfigurationFile(results.m_resultGeneral[r].m_resultFolder + "Option.kvc", read, 0, m_folders);
        EXPECT_FALSE(status.m_error) << status.m_message;
        EXPECT_TRUE(read.m_physicsModel[0].IdumFixed);
        return read.m_physicsModel[0].Idum;
    }

    TemporaryFolder m_temporary{"korvalis_worker"};
    const fs::path& m_root = m_temporary.Path();
    SApplicationDataAndOption m_folders;
    int m_completed = 0, m_failed = 0, m_fileErrors = 0, m_stoppedRun = -1;
};

TEST(TThreadSimulationLabels, RunLabel)
{
    EXPECT_EQ(TThreadSimulation::RunLabel("default", 20000, 0, 0), "default - E (eV): 20000 X (nm): 0 Y (nm): 0");
    EXPECT_EQ(TThreadSimulation::RunLabel("cu", 1500.5, -250, 1e-7),
              "cu - E (eV): 1500.5 X (nm): -250 Y (nm): 1E-7");
}

// Run points are counted before anything is built: more than a run holds
// are refused at once, the message naming the count and the bound.
TEST(TThreadSimulationCount, MoreRunPointsThanARunHoldsAreRefused)
{
    SOption options = SizedOptions(2);
    options.m_simulation[0].NbStepEnergy = TThreadSimulation::MaxRunPoints - 1;
    EXPECT_EQ(TThreadSimulation::CountRunPointsWithin(options, 0), TThreadSimulation::MaxRunPoints);

    struct Case {
        int energies, x, y;
        const char* count;
    };
    const Case cases[] = {
        {TThreadSimulation::MaxRunPoints + 1, 1, 1, "1000001 run points"},
        {100000, 100000, 1, "10000000000 run points"},
        {2147483647, 2147483647, 2147483647, "more than 9223372036854775807 run points"},
    };
    for (const Case& c : cases) {
        SOption one = SizedOptions(1);
        one.m_simulation[0].NbStepEnergy = c.energies;
        one.m_simulation[0].NbStepPosXInit = c.x;
        one.m_simulation[0].NbStepPosYInit = c.y;
        try {
            TThreadSimulation::CountRunPoints(one);
            ADD_FAILURE() << c.count;
        } catch (const std::length_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.count), std::string::npos) << message;
            EXPECT_NE(message.find("at most 1000000"), std::string::npos) << message;
        }
    }
}

// Below the count bound, the bound is memory: a 10,000-point scan of the
// general results fits in 1 GB, the same scan keeping every distribution,
// X-rays and 200 trajectories does not fit in 8 GB, and the refusal says
// how much it would need and how much there is.
TEST(TThreadSimulationCount, RunPointsWhoseResultsExceedMemoryAreRefused)
{
    constexpr std::uint64_t GB = 1000000000;
    SOption general = CopperRunOptions(1, 10, SApplicationDataAndOption());
    SOptionResultDistribution& off = general.m_resultDistribution[0];
    off.ComputeBSEDistribution = off.ComputeElectronDistribution = off.ComputeEnergyLossDistribution = false;
    general.m_simulation[0].NbStepPosXInit = 100;
    general.m_simulation[0].NbStepPosYInit = 100;
    general.m_resultTrajectory[0].DisplayTrajectory = false;
    EXPECT_EQ(TThreadSimulation::CountRunPointsWithin(general, 1 * GB), 10000);

    SOption everything = general;
    SOptionResultDistribution& d = everything.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeElectronDistribution = d.ComputeEnergyLossDistribution = true;
    d.ComputeBSEDepth = d.ComputeBSERadial = d.ComputeBSESpatial = d.ComputeEnergyLossSpatial = true;
    d.NbBSEDepth = d.NbBSERadial = 200;
    d.NbBSESpatial = d.NbEnergyLossSpatial = 50;
    SOptionSimulation& s = everything.m_simulation[0];
    s.XRayCompute = s.XRayComputeCharacteristic = s.XRayComputeBackground = true;
    everything.m_resultTrajectory[0].DisplayTrajectory = true;
    everything.m_resultTrajectory[0].NbTrajectory = 200;
    s.NbElectron = 1000;
    try {
        TThreadSimulation::CountRunPointsWithin(everything, 8 * GB);
        ADD_FAILURE() << "not refused";
    } catch (const std::length_error& error) {
        const std::string message = error.what();
        for (const char* part : {"10000 run points", "would need about", "GB of memory", "(8.0 GB)"})
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    // The estimate grows with what a run point keeps.
    EXPECT_GT(CRunPointMemory(everything, 0).Estimate(20e3).m_kept,
              20 * CRunPointMemory(general, 0).Estimate(20e3).m_kept);
}

// Two configurations: the first scans three energies by two X positions,
// the second has one run point.
SOption ThreeEnergiesByTwoPositionsThenOne(const SApplicationDataAndOption& folders)
{
    SOption options = CopperRunOptions(2, 20, folders);
    SOptionSimulation& first = options.m_simulation[0];
    first.StartEnergy = 10000;
    first.StepEnergy = 5000;
    first.NbStepEnergy = 3;
    first.StartPosXInit = -100;
    first.StepPosXInit = 100;
    first.NbStepPosXInit = 2;
    first.NbStepPosYInit = 1;
    // A hand-edited step count of 0 counts as one step.
    options.m_simulation[1].NbStepEnergy = 0;
    options.m_simulation[1].StartEnergy = 5000;
    options.m_general[1].SetFileName("second", false);
    options.m_general[0].SetFileName("default", true);
    return options;
}

// The display meets the seven run points in loop order, after the start.
void ExpectRunsInLoopOrder(const RecordingRunDisplay& display)
{
    const std::vector<std::string> labels = {
        "default - E (eV): 10000 X (nm): -100 Y (nm): 0", "default - E (eV): 10000 X (nm): 0 Y (nm): 0",
        "default - E (eV): 15000 X (nm): -100 Y (nm): 0", "default - E (eV): 15000 X (nm): 0 Y (nm): 0",
        "default - E (eV): 20000 X (nm): -100 Y (nm): 0", "default - E (eV): 20000 X (nm): 0 Y (nm): 0",
        "second - E (eV): 5000 X (nm): 0 Y (nm): 0",
    };
    const auto runs = display.Runs();
    ASSERT_EQ(runs.size(), labels.size() + 1);
    EXPECT_EQ(runs[0].label, "");
    EXPECT_EQ(runs[0].run, 0);
    for (std::size_t r = 0; r < labels.size(); ++r) {
        EXPECT_EQ(runs[r + 1].label, labels[r]);
        EXPECT_EQ(runs[r + 1].run, static_cast<int>(r) + 1);
        EXPECT_EQ(runs[r + 1].runCount, 7);
    }
}

// Entry r holds run point r: its range follows the run point's energy.
void ExpectEachRunPointInItsOwnEntry(const SOption& options, const SResult& results)
{
    const double energies[] = {10000, 10000, 15000, 15000, 20000, 20000, 5000};
    for (int r = 0; r < 7; ++r) {
        SOptionSimulation s = options.m_simulation[r < 6 ? 0 : 1];
        s.IncidentEnergy = energies[r];
        EXPECT_EQ(results.m_resultGeneral[r].m_nbElectron, 20) << r;
        EXPECT_DOUBLE_EQ(results.m_resultGeneral[r].m_range_nm,
                         CResultGeneralHandle::ComputeKanayaOkayamaRange(&s, &options.m_specimen[0]))
            << r;
    }
}

// Every run point shows its four status texts in order, after "Init Thread".
void ExpectFourStatusesPerRunPoint(const RecordingRunDisplay& display)
{
    const auto statuses = display.Statuses();
    ASSERT_EQ(statuses.size(), 1u + 7 * 4);
    EXPECT_EQ(statuses[0], "Init Thread");
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(statuses[1 + 4 * r], "Init Simulation");
        EXPECT_EQ(statuses[2 + 4 * r], "Simulation");
        EXPECT_EQ(statuses[3 + 4 * r], "Compute Result");
        EXPECT_EQ(statuses[4 + 4 * r], "End Simulation");
    }
}

TEST_F(Worker, RunPointsInLoopOrderEachInItsOwnEntry)
{
    SOption options = ThreeEnergiesByTwoPositionsThenOne(m_folders);
    ASSERT_EQ(TThreadSimulation::CountRunPoints(options), 7);
    {
        // Step counts of a hand-edited file that multiply past an int are refused.
        SOption huge = options;
        huge.m_simulation[1].NbStepEnergy = 100000;
        huge.m_simulation[1].NbStepPosXInit = 100000;
        EXPECT_THROW(TThreadSimulation::CountRunPoints(huge), std::length_error);
    }

    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);
    ASSERT_NO_FATAL_FAILURE(ExpectRunsInLoopOrder(display));
    EXPECT_EQ(m_completed, 7);
    EXPECT_EQ(m_failed, 0);
    ExpectEachRunPointInItsOwnEntry(options, results);
    // The last run point's energy and position stay in the options.
    EXPECT_EQ(options.m_simulation[0].IncidentEnergy, 20000);
    EXPECT_EQ(options.m_simulation[0].PosXInit, 0);

    ASSERT_NO_FATAL_FAILURE(ExpectFourStatusesPerRunPoint(display));
    // The progress is drawn once more at the end of each run point's electrons.
    const auto progress = display.ProgressLines();
    ASSERT_EQ(progress.size(), 1u + 7);
    EXPECT_EQ(progress[0].m_run, 0);
    EXPECT_EQ(progress[7].m_run, 7);
    EXPECT_EQ(progress[7].m_progress, 1000);
    EXPECT_FALSE(display.IsAttached());
}

// The run reads the user's options and writes none of them: neither the run
// points' energies and positions, nor what the result handles lower or
// switch off (the run points' snapshots hold those).
TEST_F(Worker, TheRunLeavesTheOptionsAsTheUserSetThem)
{
    SOption options = CopperRunOptions(1, 5, m_folders);
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.StartEnergy = 5000.0;
    simulation.StepEnergy = 5000.0;
    simulation.NbStepEnergy = 2;
    simulation.StartPosXInit = -100.0;
    simulation.StepPosXInit = 200.0;
    simulation.NbStepPosXInit = 2;
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = true;
    options.m_advanced[0].NbWindow.m_value = 5000;  // above the channel count
    options.m_advanced[0].NbFilm.m_value = 11;      // odd
    options.m_resultDistribution[0].NbBSEEnergy = 0;
    options.m_resultTrajectory[0].NbTrajectory = 50;  // above the electron count
    options.m_physicsModel[0].IdumFixed = false;
    std::ostringstream before;
    before << options;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);
    EXPECT_EQ(m_completed, 4);
    std::ostringstream after;
    after << options;
    EXPECT_EQ(after.str(), before.str());
    // The run points ran at their own energies (5 and 10 keV) and beam
    // positions (x -100 and 100 nm; the beam spreads by 3 nm).
    EXPECT_LT(results.m_resultGeneral[1].m_range_nm, results.m_resultGeneral[2].m_range_nm);
    EXPECT_DOUBLE_EQ(results.m_resultXRay[1].Spectrum.Axis.Maximum, 5000.0);
    EXPECT_DOUBLE_EQ(results.m_resultXRay[2].Spectrum.Axis.Maximum, 10000.0);
    for (int r = 0; r < 4; ++r) {
        const auto& kept = results.m_resultInteractionVolume[r].m_trajectories;
        ASSERT_FALSE(kept.empty()) << r;
        EXPECT_NEAR(kept[0].m_points[0].m_posX, r % 2 == 0 ? -100.0 : 100.0, 30.0) << r;
    }
}

TEST_F(Worker, DrawnSeedsOfTwoRunPointsDiffer)
{
    SOption options = CopperRunOptions(3, 1, m_folders);
    for (auto& physics : options.m_physicsModel)
        physics.IdumFixed = false;
    options.m_physicsModel[2].IdumFixed = true;
    options.m_physicsModel[2].Idum = -7;
    for (auto& resultGeneral : options.m_resultGeneral)
        resultGeneral.SaveFile = true;
    const SOption before = options;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);
    // The seeds are the run points' own, in their snapshots; the user's
    // options keep theirs.
    int seeds[3];
    for (int r = 0; r < 3; ++r) {
        SOption read = CopperRunOptions(1, 1, m_folders);
        ASSERT_FALSE(
            ReadConfigurationFile(results.m_resultGeneral[r].m_resultFolder + "Option.kvc", read, 0, m_folders)
                .m_error);
        seeds[r] = read.m_physicsModel[0].Idum;
        EXPECT_EQ(options.m_physicsModel[r].Idum, before.m_physicsModel[r].Idum);
    }
    EXPECT_LE(seeds[0], -1);
    EXPECT_LE(seeds[1], -1);
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_EQ(seeds[2], -7);
}

// A draw that comes again through two batches of one program: every run
// point that draws its seed gets a seed of its own, none that a fixed seed
// before it used, and walks electrons of its own, though all stand at one
// beam position.
TEST_F(Worker, DrawnSeedsRepeatNoSeedOfTheProgramWhenTheDrawComesAgain)
{
    constexpr int Seed = -49510;
    SOption options = CopperRunOptions(2, 20, m_folders);
    options.m_physicsModel[0].Idum = Seed;
    options.m_physicsModel[1].IdumFixed = false;
    options.m_simulation[1].NbStepPosXInit = 10;
    options.m_simulation[1].StepPosXInit = 0.0;
    for (auto& resultGeneral : options.m_resultGeneral)
        resultGeneral.SaveFile = true;
    CUsedSeeds usedSeeds;
    std::set<int> seeds;
    std::set<std::vector<float>> walks;
    for (int batch = 0; batch < 2; ++batch) {
        SResult results = SizedResults(options);
        RecordingRunDisplay display;
        RunBatch(options, results, display, &usedSeeds, [] { return std::uint64_t{-1 - Seed}; });
        ASSERT_EQ(m_completed, 11);
        EXPECT_EQ(SeedOfRunPoint(results, 0), Seed);
        for (int r = 1; r < 11; ++r) {
            seeds.insert(SeedOfRunPoint(results, r));
            std::vector<float> walk;
            for (const SResultTrajectoryArray& point :
                 results.m_resultInteractionVolume[r].m_trajectories.at(0).m_points)
                walk.insert(walk.end(), {point.m_posX, point.m_posY, point.m_posZ, point.m_energy});
            walks.insert(walk);
        }
    }
    EXPECT_EQ(seeds.size(), 20u);
    EXPECT_EQ(seeds.count(Seed), 0u);
    EXPECT_EQ(*seeds.rbegin(), Seed - 1);
    EXPECT_EQ(walks.size(), 20u);
}

TEST_F(Worker, StopFromAnotherThreadSkipsElectronsAndResults)
{
    SOption options = CopperRunOptions(1, 100000000, m_folders);
    options.m_simulation[0].StartEnergy = 20000;
    options.m_simulation[0].StepEnergy = 1000;
    options.m_simulation[0].NbStepEnergy = 3;
    options.m_resultGeneral[0].SaveFile = true;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    TThreadSimulation worker(&options, &results, &m_folders, display);
    worker.Resume();
    ASSERT_TRUE(WaitUntil([&]() { return worker.Progress().Version() > 5; }));
    std::thread([&]() { worker.Terminate(); }).join();
    worker.WaitFor();

    // The two run points after the stopped one are passed over, and unseen:
    // the display hears of none of them.
    const auto runs = display.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].run, 1);
    EXPECT_EQ(worker.GetStoppedRun(), 1);
    EXPECT_GT(worker.GetStoppedRunElectrons(), 0);
    EXPECT_LT(worker.GetStoppedRunElectrons(), 100000000);
    EXPECT_GT(results.m_resultGeneral[0].m_nbElectron, 0);
    EXPECT_LT(results.m_resultGeneral[0].m_nbElectron, 100000000);
    EXPECT_EQ(results.m_resultGeneral[1].m_nbElectron, 0);
    EXPECT_EQ(results.m_resultGeneral[2].m_nbElectron, 0);
    EXPECT_EQ(worker.GetCompletedRunCount(), 0);
    // Their folders exist with the snapshot, but no result file was written.
    for (int r = 0; r < 3; ++r) {
        const fs::path folder = results.m_resultGeneral[r].m_resultFolder;
        EXPECT_TRUE(fs::exists(folder / "Option.kvc")) << folder;
        EXPECT_FALSE(fs::exists(folder / "GenResult.txt")) << folder;
    }
    const auto statuses = display.Statuses();
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Init Thread", "Init Simulation", "Simulation", "End Simulation"}));
}

namespace {

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.emplace(entry.path().filename().string(), ReadText(entry.path()));
    return files;
}

// Run point r's entries of the results: its general record, and the others
// as a simulation file holds them.
std::string EntriesOf(const SResult& results, int r)
{
    const auto at = static_cast<std::size_t>(r);
    const SResultGeneral& general = results.m_resultGeneral[at];
    SResult one;
    one.m_count = 1;
    one.m_resultInteractionVolume = {results.m_resultInteractionVolume[at]};
    one.m_resultBSE = {results.m_resultBSE[at]};
    one.m_resultAbsE = {results.m_resultAbsE[at]};
    one.m_resultELoss = {results.m_resultELoss[at]};
    one.m_resultXRay = {results.m_resultXRay[at]};
    std::ostringstream text;
    text << std::setprecision(17) << general.m_resultFolder << ' ' << general.m_nbElectron << ' '
         << general.m_range_nm << ' ' << general.m_rangeLateral_nm << ' ' << general.m_rangeDepth_nm << ' '
         << general.m_computed << '\n'
         << one;
    return text.str();
}

// The bytes of one run point's trajectory point arrays.
std::int64_t TrajectoryPointBytes()
{
    const std::int64_t before = HeapInUse();
    STrajectory trajectory;
    trajectory.AllocatePoints();
    return HeapInUse() - before;
}

// Two configurations whose run points write all that a run point writes
// before its electrons: the first (two energies, one above the Mott tables,
// by three beam positions, X-rays on) has warnings of its own, of each
// energy and of the X-ray set-up (the tables are missing), values the
// handles lower (NbFilm, NbTrajectory, a distribution of no channel) or the
// run derives (the field's depth at each energy) and drawn seeds; the
// second (three beam positions) warns only at the X-ray set-up.
SOption TwoConfigurationsWithWarnings(const SApplicationDataAndOption& folders)
{
    SOption options = CopperRunOptions(2, 2, folders);
    SOptionSimulation& first = options.m_simulation[0];
    first.MultiEnergy = first.MultiPosXInit = true;
    first.StartEnergy = 25000;
    first.EndEnergy = 35000;
    first.StepEnergy = 10000;
    first.NbStepEnergy = 2;
    first.StartPosXInit = -100;
    first.EndPosXInit = 100;
    first.StepPosXInit = 100;
    first.NbStepPosXInit = 3;
    SOptionSimulation& second = options.m_simulation[1];
    second.MultiPosYInit = true;
    second.EndPosYInit = 100;
    second.StepPosYInit = 50;
    second.NbStepPosYInit = 3;
    for (int i = 0; i < 2; ++i) {
        options.m_general[i].SetFileName(i == 0 ? "first" : "second", false);
        options.m_resultGeneral[i].SaveFile = true;
        SOptionSimulation& s = options.m_simulation[i];
        s.XRayCompute = s.XRayComputeCharacteristic = s.XRayComputeBackground = true;
        options.m_advanced[i].NbWindow.m_value = 4;
        options.m_advanced[i].NbFilm.m_value = 5;
    }
    options.m_physicsModel[0].IdumFixed = false;
    options.m_physicsModel[0].TypeTotalCrossSection = options.m_physicsModel[0].TypePartialCrossSection = 4;
    options.m_xrayDetector[0].TypeCrystal = 9;
    options.m_resultDistribution[0].NbBSEDepth = 0;
    options.m_electricField[0].ComputeElectricField.m_value = true;
    options.m_electricField[0].EFieldZMaxType = 2;
    return options;
}

}  // namespace

// A stop passes over the run points after it without their physics: each
// one's folder holds, byte for byte, what a run point set up for its
// electrons writes when a stop cuts it before its first one, and its entries
// of the results are those of such a run point; but it holds none of what
// that run point walks with, by at least its trajectory arrays less. The
// reference for run point r is the batch stopped as r starts.
TEST_F(Worker, AStopPassesOverTheRunPointsAfterItWithoutTheirPhysics)
{
    constexpr int Complete = 2;
    const SOption options = TwoConfigurationsWithWarnings(m_folders);
    const int count = TThreadSimulation::CountRunPoints(options);
    ASSERT_EQ(count, 9);
    SResult stopped = SizedResults(options);
    std::map<int, std::map<std::string, std::string>> files;
    const std::vector<std::int64_t> passed = RunStopped(options, stopped, "End Simulation", Complete);
    ASSERT_EQ(passed.size(), 9u);
    EXPECT_EQ(m_stoppedRun, Complete);
    EXPECT_EQ(m_completed, Complete);
    EXPECT_EQ(m_failed, 0);
    EXPECT_EQ(m_fileErrors, 0);
    for (int r = Complete; r < count; ++r)
        files[r] = FilesIn(stopped.m_resultGeneral[r].m_resultFolder);

    const std::int64_t trajectory = TrajectoryPointBytes();
    for (int r = Complete; r < count; ++r) {
        SCOPED_TRACE("run point " + std::to_string(r + 1));
        fs::remove_all(m_root / "Result");
        SResult cut = SizedResults(options);
        const std::vector<std::int64_t> held = RunStopped(options, cut, "Init Simulation", r + 1);
        ASSERT_EQ(held.size(), 9u);
        ASSERT_EQ(m_stoppedRun, r + 1);
        EXPECT_EQ(m_completed, r);
        EXPECT_EQ(FilesIn(cut.m_resultGeneral[r].m_resultFolder), files[r]);
        EXPECT_EQ(EntriesOf(cut, r), EntriesOf(stopped, r));
        EXPECT_GE(held[r] - passed[r], trajectory);
    }
    // The folders hold the option snapshot and, where there were any, the
    // warnings of every kind.
    EXPECT_EQ(files[Complete].size(), 2u);
    EXPECT_EQ(files[count - 1].size(), 2u);
    for (const char* part : {"PosXInit", "TypeCrystal", "the incident energy 35 keV", "Mass absorption table"})
        EXPECT_NE(files[count / 2]["Warnings.txt"].find(part), std::string::npos) << part;
}

// A run point passed over lays out nothing sized by its energy or by its
// distributions: at 1 MeV and at 2 MeV, with x-y grids of 500 by 500
// channels (some 24 MB for the run point cut as it starts, which is set up
// whole), what it holds at most beyond what the worker held before it stays
// under 1 MB, alike at both energies.
TEST_F(Worker, APassedOverRunPointHoldsNothingSizedByItsEnergyOrItsDistributions)
{
    SOption options = CopperRunOptions(1, 2, m_folders);
    SOptionSimulation& s = options.m_simulation[0];
    s.MultiEnergy = true;
    s.StartEnergy = 20000;
    s.StepEnergy = 990000;
    s.EndEnergy = 2000000;
    s.NbStepEnergy = 3;
    SOptionResultDistribution& d = options.m_resultDistribution[0];
    d.NbBSESpatial = d.NbEnergyLossSpatial = d.NbElectronSpatial = 500;
    options.m_resultGeneral[0].SaveFile = true;
    SResult results = SizedResults(options);
    const std::vector<std::int64_t> held = RunStopped(options, results, "Init Simulation", 1);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(m_stoppedRun, 1);
    constexpr std::int64_t MB = 1 << 20;
    EXPECT_GT(held[0], 20 * MB);
    EXPECT_LT(held[1], MB);
    EXPECT_LT(held[2], MB);
    EXPECT_LT(std::abs(held[2] - held[1]), MB / 16);
}

TEST_F(Worker, PauseHoldsTheWorkerAndStopEndsItWhilePaused)
{
    SOption options = CopperRunOptions(1, 100000000, m_folders);
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    TThreadSimulation worker(&options, &results, &m_folders, display);
    worker.Resume();
    ASSERT_TRUE(WaitUntil([&]() { return worker.Progress().Version() > 5; }));

    std::thread([&]() { worker.Suspend(); }).join();
    EXPECT_TRUE(worker.IsSuspended());
    // At most the electron under way ends and is published after the
    // request, however late the worker's thread runs on a busy machine.
    const auto held = worker.Progress().Version();
    std::this_thread::sleep_for(150ms);
    EXPECT_LE(worker.Progress().Version(), held + 1);
    EXPECT_FALSE(worker.IsFinished());

    std::thread([&]() { worker.Resume(); }).join();
    ASSERT_TRUE(WaitUntil([&]() { return worker.Progress().Version() > held + 5; }));

    worker.Suspend();
    std::this_thread::sleep_for(20ms);
    std::thread([&]() { worker.Terminate(); }).join();
    ASSERT_TRUE(WaitUntil([&]() { return worker.IsFinished(); }));
    worker.WaitFor();
    EXPECT_EQ(worker.GetCompletedRunCount(), 0);
}

TEST_F(Worker, AFailingRunPointIsReportedAndTheBatchGoesOn)
{
    SOption options = CopperRunOptions(2, 10, m_folders);
    options.m_general[0].SetFileName("steel", false);
    options.m_resultGeneral[0].SaveFile = true;
    // Its result folder cannot be made below a plain file.
    std::ofstream(m_root / "Result" / "plain").put('x');
    options.m_applicationData[0].m_resultFolder = (m_root / "Result" / "plain").string() + "/";
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);

    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Run point 1/2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("plain/steel_001"), std::string::npos) << errors[0];
    EXPECT_EQ(m_failed, 1);
    EXPECT_EQ(m_completed, 1);
    EXPECT_EQ(results.m_resultGeneral[1].m_nbElectron, 10);
}

namespace {

// Bytes in MB with one decimal, rounded up.
std::string Megabytes(double bytes)
{
    const auto tenths = static_cast<long long>(std::ceil(bytes / 1e5));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

}  // namespace

// Memory that others take while the batch runs (or address space the
// program's threads reserve) can leave less than the batch was accepted
// with: the batch stops before the run point that would not fit, the run
// points before it keep their results, and the message says where it
// stopped and why; the rest count as failed.
TEST_F(Worker, ABatchStopsBeforeTheRunPointThatNoLongerFitsInMemory)
{
    SOption options = CopperRunOptions(1, 5, m_folders);
    SOptionSimulation& s = options.m_simulation[0];
    s.MultiPosXInit = true;
    s.StepPosXInit = 10.0;
    s.EndPosXInit = 30.0;
    s.NbStepPosXInit = 4;
    const double peak = CRunPointMemory(options, 0).Estimate(s.StartEnergy).m_peak;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    TThreadSimulation worker(&options, &results, &m_folders, display);
    int readings = 0;
    worker.SetMemoryLimit([&readings, peak] {
        const double left = ++readings < 3 ? 4.0 * peak : 0.5 * peak;
        return SMemoryLimit{static_cast<std::uint64_t>(left), "the memory left"};
    });
    worker.Resume();
    worker.WaitFor();

    EXPECT_EQ(readings, 3);
    EXPECT_EQ(worker.GetCompletedRunCount(), 2);
    EXPECT_EQ(worker.GetFailedRunCount(), 2);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(results.m_resultGeneral[r].m_computed, r < 2) << r;
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string needs = "it would need about " + Megabytes(peak) + " of memory while it runs";
    const std::string left = "more than this process may use now (" + Megabytes(0.5 * peak) + ", the memory left)";
    for (const std::string& part :
         {std::string("The run stopped before run point 3/4, cu_20keV - E (eV): 20000 X (nm): 20 Y (nm): 0: "),
          needs, left, std::string("). The results of the first 2 are kept; the last 2 have none.")})
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
}

// The check before the start leaves the kept trajectories to the check
// before each run point, which reads again what the process may use at
// most every 50 ms: between readings it counts what the run points since
// the last one may keep. Here what is left falls by that much with each
// run point that ran (short run points whose trajectories count at the cap
// of points, in a field of 0): the batch stops before the first run point
// that no longer fits, however often the limits are read (before, one ran
// past it in the memory left when run points came within 50 ms).
TEST_F(Worker, TheCheckBeforeEachRunPointCountsWhatTheRunPointsSinceItsReadingKept)
{
    SOption options = CopperRunOptions(1, 10, m_folders);
    options.m_electricField[0].ComputeElectricField.m_value = true;
    options.m_electricField[0].EFieldEMax.m_value = 0.0;
    options.m_resultTrajectory[0].NbTrajectory = 10;
    SOptionResultDistribution& d = options.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeElectronDistribution = d.ComputeEnergyLossDistribution = false;
    SOptionSimulation& s = options.m_simulation[0];
    s.StartEnergy = s.IncidentEnergy = 1e3;
    const SRunPointBytes bytes = CRunPointMemory(options, 0).Estimate(s.StartEnergy);
    // Enough for the first ones to pass without a reading (their peak below
    // an eighth of what is left).
    const int fit = static_cast<int>(std::ceil(7.0 * bytes.m_peak / bytes.m_kept)) + 2;
    const double limit = bytes.m_peak + (fit - 0.5) * bytes.m_kept;
    s.MultiPosXInit = true;
    s.StepPosXInit = 1.0;
    s.EndPosXInit = fit + 2.0;
    s.NbStepPosXInit = fit + 3;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    TThreadSimulation worker(&options, &results, &m_folders, display);
    worker.SetMemoryLimit([&worker, limit, bytes] {
        const double left = limit - worker.GetCompletedRunCount() * bytes.m_kept;
        return SMemoryLimit{static_cast<std::uint64_t>(left), "the memory left"};
    });
    worker.Resume();
    worker.WaitFor();

    EXPECT_EQ(worker.GetCompletedRunCount(), fit);
    EXPECT_EQ(worker.GetFailedRunCount(), 3);
    const auto errors = display.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The run stopped before run point " + std::to_string(fit + 1) + "/"), std::string::npos)
        << errors[0];
}

// A beam scan of more than 999 run points: every run point gets a folder of
// its own, counted on past 999.
TEST_F(Worker, ScanPastNineHundredNinetyNineRunPointsKeepsEveryFolder)
{
    SOption options = CopperRunOptions(1, 1, m_folders);
    options.m_general[0].SetFileName("scan", false);
    options.m_resultGeneral[0].SaveFile = true;
    SOptionResultDistribution& distribution = options.m_resultDistribution[0];
    distribution.ComputeBSEDistribution = distribution.ComputeEnergyLossDistribution = false;
    distribution.ComputeElectronDistribution = false;
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    // Small X-ray records: each run point keeps one even with X-rays off.
    options.m_advanced[0].NbWindow.m_value = 2;
    options.m_advanced[0].NbFilm.m_value = 2;
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.MultiPosXInit = true;
    simulation.StartPosXInit = 0;
    simulation.EndPosXInit = 1004;
    simulation.StepPosXInit = 1;
    simulation.NbStepPosXInit = 1005;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);

    EXPECT_TRUE(display.Errors().empty()) << display.Errors().front();
    EXPECT_EQ(m_completed, 1005);
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(m_root / "Result"))
        folders += fs::exists(entry.path() / "GenResult.txt");
    EXPECT_EQ(folders, 1005);
    EXPECT_EQ(results.m_resultGeneral[998].m_resultFolder, (m_root / "Result" / "scan_999").string() + "/");
    EXPECT_EQ(results.m_resultGeneral[1004].m_resultFolder, (m_root / "Result" / "scan_1005").string() + "/");
}

TEST_F(Worker, LostResultFilesAreReportedByNameAndTheRunGoesOn)
{
    SOption options = CopperRunOptions(1, 10, m_folders);
    options.m_general[0].SetFileName("lost", false);
    options.m_resultGeneral[0].SaveFile = true;
    options.m_resultTrajectory[0].DisplayTrajectory = true;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 1;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    // The folder disappears before the results are written.
    display.OnStatus([&](const std::string& status) {
        if (status == "Compute Result")
            fs::remove_all(m_root / "Result" / "lost_001");
    });
    RunBatch(options, results, display);

    const auto errors = display.Errors();
    // One report per handle, in the order of the result step, naming every
    // file the handle lost (the option snapshot was written at the set-up).
    const char* files[] = {"lost_001/GenResult.txt", "lost_001/BSEGeneral.txt", "lost_001/EnergyLossGeneral.txt",
                           "lost_001/ElectronGeneral.txt", "lost_001/Trajectory.trj"};
    constexpr std::size_t fileCount = std::size(files);
    ASSERT_EQ(errors.size(), fileCount);
    for (std::size_t f = 0; f < fileCount; ++f)
        EXPECT_NE(errors[f].find(files[f]), std::string::npos) << errors[f];
    EXPECT_NE(errors[4].find("lost_001/Trajectory.dat"), std::string::npos) << errors[4];
    EXPECT_EQ(m_fileErrors, static_cast<int>(fileCount));
    EXPECT_EQ(m_completed, 1);
    // The kept trajectories still reached the results.
    EXPECT_GT(results.m_resultInteractionVolume[0].m_nbTrajectory, 0);
    EXPECT_EQ(display.Statuses().back(), "End Simulation");
}

// Result files that cannot be written whole (here a file-size limit, as a
// full disk does) are reported by name and not left behind truncated: every
// file in the folder is whole, every one reported is absent.
TEST_F(Worker, ResultFilesAreWholeOrAbsent)
{
    SOption options = CopperRunOptions(1, 20, m_folders);
    options.m_general[0].SetFileName("full", false);
    options.m_resultGeneral[0].SaveFile = true;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 1;
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.XRayCompute = simulation.XRayComputeCharacteristic = simulation.XRayComputeBackground = true;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    constexpr std::uintmax_t limit = 4096;
    {
        const CFileSizeLimit sizeLimit(limit);
        ASSERT_TRUE(sizeLimit.IsSet());
        RunBatch(options, results, display);
    }
    const fs::path folder = m_root / "Result" / "full_001";
    int whole = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_LT(entry.file_size(), limit) << entry.path();
        EXPECT_EQ(entry.path().extension().string().find("tmp"), std::string::npos) << entry.path();
        ++whole;
    }
    EXPECT_GT(whole, 3);
    std::vector<std::string> reports;
    for (const std::string& error : display.Errors())
        if (error.find("Can not write the result file") != std::string::npos)
            reports.push_back(error);
    EXPECT_EQ(m_fileErrors, static_cast<int>(reports.size()));
    for (const char* lost : {"Trajectory.dat", "BSESpatial.txt"}) {
        EXPECT_FALSE(fs::exists(folder / lost)) << lost;
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [&](const std::string& report) {
            return report.find((folder / lost).string()) != std::string::npos;
        })) << lost;
    }
}

// A run point whose option snapshot cannot be written (here past a
// file-size limit, as on a full disk) has nowhere to keep its results: it
// runs no electron and fails, its folder goes with nothing in it and its
// record names none, and the batch goes on to the next run point.
TEST_F(Worker, ARunPointWhoseSnapshotCannotBeWrittenRunsNoElectron)
{
    SOption options = CopperRunOptions(1, 2000, m_folders);
    options.m_general[0].SetFileName("full", false);
    options.m_resultGeneral[0].SaveFile = true;
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.StartEnergy = 20000;
    simulation.StepEnergy = 1000;
    simulation.NbStepEnergy = 2;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    {
        const CFileSizeLimit sizeLimit(100);
        ASSERT_TRUE(sizeLimit.IsSet());
        RunBatch(options, results, display);
    }
    EXPECT_EQ(m_completed, 0);
    EXPECT_EQ(m_failed, 2);
    EXPECT_EQ(m_fileErrors, 2);
    std::vector<std::string> errors = display.Errors();
    std::erase_if(errors, [](const std::string& error) { return error.starts_with("Warning: "); });
    ASSERT_EQ(errors.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(results.m_resultGeneral[r].m_nbElectron, 0) << r;
        EXPECT_EQ(results.m_resultGeneral[r].m_resultFolder, "") << r;
        for (const std::string& part : {std::string("/Result/.full_.korvalis-"), std::string(".new/Option.kvc"),
                                        std::string("File too large")})
            EXPECT_NE(errors[r].find(part), std::string::npos) << errors[r];
    }
    EXPECT_TRUE(fs::is_empty(m_root / "Result"));
    const auto statuses = display.Statuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Simulation"), 0);
}

TEST_F(Worker, RunPointWritesItsResultFolder)
{
    SOption options = CopperRunOptions(1, 50, m_folders);
    options.m_general[0].SetFileName("default", true);
    options.m_resultGeneral[0].SaveFile = true;
    options.m_resultTrajectory[0].NbTrajectory = 500;
    options.m_resultTrajectory[0].DisplayTrajectory = true;
    SResult results = SizedResults(options);
    RecordingRunDisplay display;
    RunBatch(options, results, display);
    EXPECT_TRUE(display.Errors().empty());

    const fs::path folder = m_root / "Result" / "cu_20keV_50e_001";
    EXPECT_EQ(results.m_resultGeneral[0].m_resultFolder, folder.string() + "/");
    for (const char* file : {"GenResult.txt", "Option.kvc", "Trajectory.trj", "Trajectory.dat"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // Exactly one snapshot, holding the values the run wrote back.
    int snapshots = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        snapshots += entry.path().extension() == ".kvc";
    EXPECT_EQ(snapshots, 1);
    SOption read = CopperRunOptions(1, 1, m_folders);
    ASSERT_FALSE(ReadConfigurationFile((folder / "Option.kvc").string(), read, 0, m_folders).m_error);
    EXPECT_EQ(read.m_resultTrajectory[0].NbTrajectory, 50);
    // Every electron kept (the run point had fewer than the option asked for).
    EXPECT_EQ(results.m_resultInteractionVolume[0].m_nbTrajectory, 50);
}

TEST_F(Worker, TrajectoryFilesWithoutTheTrajectoryWindow)
{
    // Saving 1 and 2 write the same two files; with the window off the run
    // point's kept-trajectory entry stays empty.
    std::string binary[2], text[2];
    for (int save = 1; save <= 2; ++save) {
        SOption options = CopperRunOptions(1, 10, m_folders);
        options.m_physicsModel[0].IdumFixed = true;
        options.m_physicsModel[0].Idum = -5;
        options.m_general[0].SetFileName(save == 1 ? "one" : "two", false);
        options.m_resultGeneral[0].SaveFile = true;
        options.m_resultTrajectory[0].DisplayTrajectory = false;
        options.m_resultTrajectory[0].TrajectorySaveInFile = static_cast<std::int8_t>(save);
        SResult results = SizedResults(options);
        RecordingRunDisplay display;
        RunBatch(options, results, display);
        EXPECT_TRUE(display.Errors().empty());

        const fs::path folder = results.m_resultGeneral[0].m_resultFolder;
        std::ifstream trj(folder / "Trajectory.trj", std::ios::binary);
        std::ifstream dat(folder / "Trajectory.dat", std::ios::binary);
        std::ostringstream b, t;
        b << trj.rdbuf();
        t << dat.rdbuf();
        binary[save - 1] = b.str();
        text[save - 1] = t.str();
        EXPECT_GT(binary[save - 1].size(), 12u) << save;  // more than the header of an empty file
        EXPECT_EQ(results.m_resultInteractionVolume[0].m_nbTrajectory, 0) << save;
        EXPECT_TRUE(results.m_resultInteractionVolume[0].m_trajectories.empty()) << save;
    }
    EXPECT_EQ(binary[0], binary[1]);
    EXPECT_EQ(text[0], text[1]);
}

}  // namespace
