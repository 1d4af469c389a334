#pragma once

#include "platform/CMonotonicClock.h"
#include "platform/CRunProgress.h"
#include "platform/PhysicalMemory.h"
#include "platform/CWorkerThread.h"
#include "run/CPassOverLosses.h"
#include "run/CRunPointShortfalls.h"
#include "run/SRunPointsShared.h"
#include "run/CUsedSeeds.h"
#include "run/SRunPoint.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class CRunDisplay;
class CRunPoint;
class CRunPointResults;
struct SApplicationDataAndOption;
struct SOption;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SRunPointBytes;
struct SResult;

// The worker of a run: walks every run point of the batch (every
// configuration, incident energy, beam X and beam Y position) on a thread of
// its own, simulates each with RunSimulation and fills the run point's entries
// of SResult.
//
// Run points are numbered from 0 in the loop order configuration, energy, X,
// Y; a step count below 1 counts as 1. Run point r fills entry r of every
// result vector, which the caller has sized for CountRunPoints run points.
// The run point's energy and beam position are values of the run point
// (SRunPoint): the worker reads the options and never writes them.
//
// Before the first run point, the tables of the chosen models that the run
// cannot read go to the display as one warning (FindUnreadableTables),
// unless the caller showed the configurations' warnings before the start,
// where it named them (CSimulationSession::UnreadableTables): the run's
// warnings of those tables then go into the run points' warning files
// without being shown again.
// Before the first run point of each configuration, what its run takes
// differently from what its options say (CheckConfigurationForRun) goes to
// the display as one warning, once for the configuration's whole run, unless
// the caller showed them before the start (SetConfigurationWarningsShown).
// Each run point that writes result files keeps the warnings that applied to
// it in CRunPointResults::WarningFileName beside its option snapshot: what reading
// its configuration's file warned about, its configuration's lines that hold
// for every run point (CheckEveryRunPoint), those of its own incident energy
// in the words a run of its snapshot gives (CheckRunPointEnergy: a Mott
// code's energies above the tables only where its energy lies above them),
// and the physics' and the X-rays' during the run point. Of these last, the
// display is shown each text once in the run: a table that every run point
// cannot read is told once, and kept in each run point's file.
//
// Before each run point the worker checks that the most it holds while it
// runs (CRunPointMemory) fits in what the process may use then, which is
// what the run points before it really kept taken from what there was: the
// batch was accepted with their results beside their kept trajectories only
// (BatchBytes), and memory that others took since the start, or the address
// space the program's threads reserved, can leave less. When it does not
// fit, the batch stops there: the run points before it keep their results
// and files, the display says where it stopped and why, and it and every
// run point after it count as failed.
//
// From Resume until the worker has finished, the options and results belong
// to it. Status texts, run labels and errors go to the display; the progress
// after each electron is published in Progress(), which the display reads on
// its own pace.
class TThreadSimulation
{
public:
    static constexpr const char* StatusInitThread = "Init Thread";
    static constexpr const char* StatusInitSimulation = "Init Simulation";
    static constexpr const char* StatusSimulation = "Simulation";
    static constexpr const char* StatusComputeResult = "Compute Result";
    static constexpr const char* StatusEndSimulation = "End Simulation";

    // Created suspended: nothing runs until Resume. The display is attached at
    // once and shows "Init Thread", an empty run label and 0 / the count.
    TThreadSimulation(SOption* options, SResult* results, SApplicationDataAndOption* applicationDataAndOption,
                      CRunDisplay& display);
    // Ends the worker (a paused one too) and waits for it.
    ~TThreadSimulation();

    TThreadSimulation(const TThreadSimulation&) = delete;
    TThreadSimulation& operator=(const TThreadSimulation&) = delete;

    // Runs onTerminate on the worker thread once the body has returned; set
    // it before the first Resume.
    void SetOnTerminate(std::function<void()> onTerminate);

    // The caller has shown the configurations' warnings before the start:
    // the worker keeps them in the result folders without showing them again.
    // Set it before the first Resume.
    void SetConfigurationWarningsShown(bool shown) { m_configurationWarningsShown = shown; }

    // What the process may use, read before run points (UsableMemory unless
    // given). Set it before the first Resume.
    void SetMemoryLimit(std::function<SMemoryLimit()> memoryLimit) { m_memoryLimit = std::move(memoryLimit); }

    // The seeds used by the run points before this run in the process (the
    // session's register), which the worker adds its own to; without it the
    // worker keeps a register of its own. A run point that draws its seed
    // takes one no run point in the register used (CUsedSeeds::TakeDrawn),
    // and a fixed seed that restarts the random numbers counts as used. Set
    // it before the first Resume; it must outlive the worker.
    void SetUsedSeeds(CUsedSeeds& usedSeeds) { m_usedSeeds = &usedSeeds; }

    // The 64 random bits each drawn seed is taken from (SeedEntropy unless
    // given). Set it before the first Resume.
    void SetSeedEntropy(std::function<std::uint64_t()> entropy) { m_seedEntropy = std::move(entropy); }

    // Starts the worker, or lets a paused worker go on.
    void Resume();
    // Pauses the worker before its next electron.
    void Suspend();
    bool IsSuspended() const;
    // Asks the worker to stop: the electron under way finishes, the remaining
    // electrons and the result step are skipped, and the remaining run points
    // are passed over: each gets its folder, its option snapshot, its
    // warnings and its entries of the results as a run point set up for its
    // electrons does, without the physics (tables, trajectory arrays) it
    // would walk them with and without laying out anything sized by its
    // energy or its distributions (EHandleLayout::SettingsOnly), so that the
    // worker ends within moments however many are left and whatever their
    // energy; and without a word to the display: it shows nothing of them
    // that would read as if they ran. What they could not be given (folders,
    // files) is told in one error as the run ends (CPassOverLosses). Any
    // thread may ask.
    void Terminate();
    bool IsTerminated() const;

    // Waits until the body has returned.
    void WaitFor();
    bool IsFinished() const;

    int GetRunCount() const { return m_runCount; }
    // The run point (from 1) that a stop cut, as the worker met the stop: the
    // one whose electrons or result step it cut, else the last one before
    // the stop (0 when it came before the first); -1 while no stop was met.
    int GetStoppedRun() const { return m_stoppedRun.load(); }
    // The electrons that run point ran before the stop.
    int GetStoppedRunElectrons() const { return m_stoppedRunElectrons.load(); }
    // Run points whose results were computed (not stopped, not failed).
    int GetCompletedRunCount() const { return m_completed.load(); }
    // Run points that failed: an error ended them or their configuration.
    int GetFailedRunCount() const { return m_failed.load(); }
    // Result files that could not be written.
    int GetFileErrorCount() const { return m_fileErrors.load(); }
    // Run points that write result files but got no folder: none could be
    // made, or their option snapshot could not be written (they run no
    // electron), or their set-up failed.
    int GetWithoutFolderCount() const { return m_withoutFolder.load(); }
    // Of them, those that a stop passed over; read once the run has ended.
    int GetPassedOverWithoutFolderCount() const { return m_passOverLosses.WithoutFolder(); }
    // Run points that took another model than their configuration chose
    // for want of a table (CRunPoint::TableMissed).
    int GetTableMissedCount() const { return m_tableMissed.load(); }
    // Whether the batch stopped before a run point for want of memory
    // (FitsInMemory), its run points from there on without results.
    bool StoppedForMemory() const { return m_stoppedForMemory.load(); }
    // The run points that were not what their configurations asked for,
    // and why: an element run as oxygen for want of anything that names it
    // (EReadLine::UnnamedElement), a table missed, files lost, an end not
    // reached. Those a stop passed over are not among them. Read once the
    // run has ended.
    const CRunPointShortfalls& Shortfalls() const { return m_shortfalls; }

    const CRunProgress& Progress() const { return m_progress; }

    // Simulates one run point; true when its trajectory arrays could not be
    // created, which ends the remaining run points of its configuration. A
    // run point that writes result files runs its electrons only once its
    // folder is whole (its option snapshot written): one whose folder or
    // snapshot cannot be made fails, and its folder goes.
    bool RunSimulation(const SRunPoint& point);

    // Run point run of the batch, which belongs to configuration i: the
    // energy and beam position of its steps.
    static SRunPoint MakeRunPoint(const SOption& options, int i, int run);
    // The run points of configuration i: its energy, X and Y step counts,
    // each at least 1, multiplied.
    static int CountRunPoints(const SOption& options, int i);
    // The incident energy of energy step j of a configuration.
    static double RunPointEnergy_eV(const SOptionSimulation& simulation, int j);

    // The most run points one run holds, whatever they keep: a 1000 x 1000
    // beam map. Below it the bound is memory: every run point holds its
    // results to the end of the run and its branch of the result tree (from
    // some 40 kB with the general results only to some MB with
    // distributions, X-rays and kept trajectories), and more while it runs
    // (CRunPointMemory); a run whose run points would need more than the
    // process may use (BatchBytes) is refused before it starts, and one whose
    // kept trajectories take more than that stops before the run point that
    // no longer fits, instead of failing for want of memory.
    static constexpr int MaxRunPoints = 1000000;

    // Run points of the batch: the sum over the configurations of the numbers
    // of energy, X and Y steps multiplied, each at least 1. More than
    // MaxRunPoints, or run points whose memory (BatchBytes) exceeds what
    // the process may use (UsableMemory; memoryBytes in CountRunPointsWithin,
    // not checked when 0, memorySource saying what sets it), throw
    // std::length_error naming the count and the bound; nothing is
    // allocated, so the refusal is immediate. CountRunPointsWithin with 0
    // bytes is the count alone.
    static int CountRunPoints(const SOption& options);
    static int CountRunPointsWithin(const SOption& options, std::uint64_t memoryBytes,
                                    const std::string& memorySource = {});
    // The memory the batch needs whatever its electrons do (CRunPointMemory):
    // the most, over its run points in their order, of what the run points
    // before one keep beside their kept trajectories and the most that one
    // holds while it runs. The points of the trajectories the run points
    // keep depend on where their electrons leave the specimen (far fewer in
    // a thin film than the physics allows): the worker's check before each
    // run point sees what they took.
    static double BatchBytes(const SOption& options);

    // "default - E (eV): 20000 X (nm): 0 Y (nm): 0".
    static std::string RunLabel(const std::string& configurationName, double energy_eV, double x_nm, double y_nm);

private:
    void Execute();
    // Runs a run point, reporting what ends it; true when the rest of its
    // configuration is lost.
    bool RunGuarded(const SRunPoint& point);
    // Runs the run points of configuration i, the first of which is run
    // point firstRun; false when the batch stops for want of memory.
    bool RunConfiguration(int i, int firstRun);
    // Whether a run point of the estimate fits in what the process may use
    // now (m_memoryLimit, read again as FitsInMemory says); when it does not,
    // says so through the display, naming the run point by its label.
    bool FitsInMemory(const SRunPointBytes& bytes, const std::string& label);
    // After a run point that freed much scratch (its estimate's peak less
    // what it keeps), gives the free memory back to the system.
    void ReleaseScratch(const SRunPointBytes& bytes);
    void RunElectrons(const CRunPointResults& results, CRunPoint& runPoint);
    // Counts the run point under way where it took another model than its
    // configuration chose for want of a table, or ran an element that nothing
    // names as oxygen.
    void NoteWhatItRan(const CRunPoint& runPoint);
    // The run point that a stop cut, the first time the worker meets a stop.
    void NoteStop(int run);
    // Status texts, run labels and progress of a run point that a stop has
    // passed over are not shown (m_passedOver).
    void ShowStatus(const char* status);
    // Shows X-ray warnings just taken and adds them to the run point's.
    void ShowWarnings(const std::vector<std::string>& warnings);
    // Whether the warning of a run point is shown for the first time in the
    // run: one that each run point meets alike (a table it cannot read) is
    // shown once, and kept in the warnings of each.
    bool FirstShown(const std::string& warning);
    // Adds the warnings of the run point's own incident energy
    // (CheckRunPointEnergy) to its list, after its configuration's.
    void KeepEnergyWarnings(const CRunPointResults& results);
    // Writes the run point's warnings into its result folder (when it writes
    // result files) and starts the list afresh.
    void KeepWarnings(const CRunPointResults& results);
    // What configuration i's run takes differently from what its options say
    // (CheckConfigurationForRun), as one message for its whole run; keeps
    // the lines that every one of its run points shares.
    void ShowConfigurationWarnings(int i);
    // The tables of the chosen models that the run cannot read, as one
    // warning before the first run point (FindUnreadableTables); where the
    // caller named them before the start, keeps their paths instead.
    void ShowUnreadableTables();
    // Whether the message is a warning of a table the caller named before the
    // start.
    bool NamedBeforeTheStart(const std::string& message) const;
    // Draws m_seed when the run point's physics does not fix it, and counts
    // the seed the run point restarts with as used.
    void TakeSeed(const SOptionPhysicsModel& physics);
    // Runs a writer of result files; a file it could not write is reported
    // and counted. False where one could not be written.
    template <typename Writer>
    bool WriteResultFiles(Writer&& writer);
    void ReportFileErrors(const std::string& message);
    // An error of the run point under way: shown, or held for the one error
    // that tells them all where a stop passed the run point over.
    void ReportError(const std::string& message);
    // Writes the run point's option snapshot where it writes result files;
    // false, the run point failed, where it could not.
    bool CompleteFolder(CRunPointResults& results);
    // Counts the run point that ended without its folder, or with files
    // lost; its record then names no folder.
    void CountLosses(const SRunPoint& point);

    SOption* m_options;
    SResult* m_results;
    SApplicationDataAndOption* m_applicationDataAndOption;
    CRunDisplay& m_display;
    CRunProgress m_progress;
    CWorkerThread m_thread;
    std::function<void()> m_onTerminate;

    int m_seed = -1;
    CUsedSeeds m_ownSeeds;
    CUsedSeeds* m_usedSeeds = &m_ownSeeds;
    std::function<std::uint64_t()> m_seedEntropy;
    int m_run = 0;
    int m_runCount = 0;
    bool m_started = false;
    bool m_configurationWarningsShown = false;
    // The warnings of the configuration under way that hold for each of its
    // run points alike, and those that apply to the run point under way
    // (these, those of its energy and those met during it); the name of the
    // configuration in warnings, empty when a stop cut it before its start.
    std::vector<std::string> m_configurationWarnings;
    std::string m_configurationSource;
    std::vector<std::string> m_runPointWarnings;
    // The paths of the tables the run cannot read, where the caller named
    // them before the start; set before the first run point.
    std::vector<std::string> m_tablesNamed;
    std::mutex m_warningMutex;
    // The run points' warnings shown so far (FirstShown).
    std::unordered_set<std::string> m_warningsShown;
    std::thread::id m_workerId;
    // What the process may use, when it was last read, and what the run
    // points run since then may keep at most.
    std::function<SMemoryLimit()> m_memoryLimit = UsableMemory;
    SMemoryLimit m_memory;
    std::optional<CMonotonicClock::TimePoint> m_memoryReadAt;
    // What the run's run points share: the result folders the run made
    // (each name's base folder is listed once) and the tables read.
    SRunPointsShared m_shared;
    double m_keptSinceReading = 0.0;
    std::atomic<int> m_completed{0};
    std::atomic<int> m_failed{0};
    std::atomic<int> m_fileErrors{0};
    std::atomic<int> m_tableMissed{0};
    std::atomic<bool> m_stoppedForMemory{false};
    std::atomic<int> m_stoppedRun{-1};
    std::atomic<int> m_stoppedRunElectrons{0};
    std::atomic<int> m_withoutFolder{0};
    // The run point under way: its folder is whole (its snapshot written),
    // and it lost files.
    bool m_folderWhole = false;
    bool m_runPointLostFiles = false;
    CPassOverLosses m_passOverLosses;
    CRunPointShortfalls m_shortfalls;
    // The configuration under way runs an element that nothing names as
    // oxygen.
    bool m_unnamedElement = false;
    // The electrons run so far by the last run point that started.
    int m_runElectrons = 0;
    // The run point under way started after a stop: it runs no electron,
    // builds no physics (CRunPoint) and lays out only its settings and
    // entries.
    bool m_passedOver = false;
};
