#pragma once

#include "options/SOption.h"
#include "platform/PhysicalMemory.h"
#include "run/CRunPointShortfalls.h"
#include "run/CUsedSeeds.h"
#include "run/SResult.h"
#include "run/KorvalisApplication.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CInterruptSignals;
class CRunDisplay;
class CWarningSink;
class TThreadSimulation;

// What the program holds and does beside its window: the options of every
// queued configuration, the results of every run point, the folder set, the
// current configuration file and the worker of a run. The command line uses
// it directly; the main window is built on it.
//
// From StartSimulation until the run has ended (WaitForSimulation or
// ThreadDone), the options and results belong to the worker: nothing may
// change, replace or free them in that time.
class CSimulationSession
{
public:
    CSimulationSession();
    // Ends a run still going (a paused one too) and waits for it.
    ~CSimulationSession();

    CSimulationSession(const CSimulationSession&) = delete;
    CSimulationSession& operator=(const CSimulationSession&) = delete;

    // Start-up: the folder set below the current directory, one configuration
    // read from "default.kvc" in the application folder (created with the
    // defaults when missing) and named "default". Throws on failure (a folder
    // or the missing default file that cannot be made), with options and
    // results emptied. A default file that cannot be read leaves the defaults
    // in configuration 0 and a warning.
    void Startup(CWarningSink* warnings = nullptr);

    // The command-line batch: every argument that names an existing file
    // whose name ends in "kvc" becomes a configuration, every other one is
    // named as an error; the batch runs at once and the call returns when it
    // has ended. Returns the exit status: 0 when every run point ran as
    // configured, 1 when an argument was not taken, a run point failed or
    // took another model for want of a table, a result file or a
    // configuration file was lost, or no argument named a configuration file.
    // With interrupts, the first SIGINT, SIGTERM or SIGHUP stops the run as
    // Stop does (the worker ends after the electron under way and finishes
    // the files it is writing), is reported naming the run point and its
    // folder, and makes the status the stop's (StopStatus); once the batch
    // has ended, interrupts is told its status (CInterruptSignals::RunEnded).
    int RunCommandLine(const std::vector<std::string>& arguments, CRunDisplay& display,
                       CInterruptSignals* interrupts = nullptr);

    // The arguments that form the batch, in command-line order: those that
    // end in "kvc" and name a regular file (or a link to one). Each other
    // argument goes into refused, when given, as one message naming it and
    // why it is not run (no such file, a folder, not *.kvc).
    static std::vector<std::string> SelectBatchFiles(const std::vector<std::string>& arguments,
                                                     std::vector<std::string>* refused = nullptr);

    // Replaces the queued configurations by the files, each read as one
    // configuration, and starts the run of all of them. A file that cannot be
    // read is reported and left out; the run points are numbered over the
    // files taken. onEnd as for StartSimulation.
    void RunBatch(const std::vector<std::string>& files, CRunDisplay& display, std::function<void()> onEnd = {});
    // The first half of RunBatch: the files become the queued configurations
    // (those that cannot be read reported on display and left out; what
    // reading the others warned about told once all are read, and the
    // element table's values they take for elements named alone in one
    // line for them all, TableValuesTaken). A batch of more run points than
    // a run holds throws std::length_error (naming the count and the bound)
    // and leaves the queued configurations as they were.
    void LoadBatch(const std::vector<std::string>& files, CRunDisplay& display);

    // Reads configuration i from the configuration file at path. True when the
    // file could not be read: configuration i then holds the defaults, and
    // message, when given, says why, naming the file, section and key.
    bool ReadConfiguration(const std::string& path, int i, std::string* message = nullptr,
                           CWarningSink* warnings = nullptr);
    // File > Open of a configuration file: the file becomes the only
    // configuration and the current file. True when it could not be read:
    // then nothing changes (options, results, current file) and message says
    // why, naming the file, section and key.
    bool OpenConfiguration(const std::string& path, std::string* message = nullptr,
                           CWarningSink* warnings = nullptr);
    // Writes configuration 0 into the configuration file at path, which it
    // replaces (SaveConfigurationFile: what its own file holds beside the
    // options goes with it), and makes it the current file. True when the
    // write failed: the current file stays and message says why. A save that
    // wrote the options without what their own file holds beside them (that
    // file could not be read) returns false with message saying so.
    bool SaveConfiguration(const std::string& path, std::string* message = nullptr);
    // File > Open of a simulation file: every configuration and the stored
    // results of every run point from the file, which becomes the current
    // file (no configuration is renamed). True when it could not be read
    // whole: nothing changes and message names the file, record and line.
    // beforeReplace runs once the file has been read, just before the
    // options and results are replaced (the window deletes its result
    // windows there). The general results keep their size and content.
    // Options a run does not start on open all the same, each told to
    // warnings; so does a configuration missing a line among its name or
    // folder lines, which takes the program's folders in place of its own
    // (ReadSimulationFile).
    bool OpenSimulation(const std::string& path, std::string* message = nullptr,
                        const std::function<void()>& beforeReplace = {}, CWarningSink* warnings = nullptr);
    // Writes the results into the simulation file at path with the options
    // they came from (SavedOptions); the current file stays. True when the
    // write failed: the file at path is left as it was and message says why.
    // A save that wrote the file sets message to what it warns of (folders
    // the file does not hold, WriteSimulationFile), empty when nothing.
    bool SaveSimulation(const std::string& path, std::string* message = nullptr) const;
    // What a simulation file holds beside the results: the options the
    // results came from (those of the run that made them, or of the file
    // they were read from), under the names the queued configurations have
    // now when there are as many; with no results, the queued options.
    // Options edited after the run therefore never pair with its results.
    SOption SavedOptions() const;
    // Whether the queued options hold anything a simulation file saved now
    // would not (options edited or replaced since the results were made).
    bool SavedOptionsDifferFromQueued() const;
    // The last step of Open, Save and Save As: the chosen file's name without
    // its folder, cut before its last "." (the whole name when it holds
    // none). With exactly one configuration, that configuration takes the
    // name, never as the default name. Returns the name for the status bar.
    std::string NameAfterFile(const std::string& path);
    // Reads configuration 0 from the default configuration file, or creates it.
    void LoadDefaultConfiguration(const std::string& path, CWarningSink* warnings = nullptr);
    // Makes path the current file and names configuration index after it.
    void SetCurrentFile(const std::string& path, int index);
    // Makes path, a configuration or a simulation file, the current file
    // without naming any configuration after it; an empty path leaves no
    // current file.
    void SetCurrentFilePath(const std::string& path);

    void ResizeOption(int count);
    void ClearOption();
    // One default result record per run point of the queued configurations,
    // which become the options the results come from (SavedOptions). Run
    // points more than a run holds throw std::length_error and leave the
    // results as they were.
    void ResizeResult();
    void ClearResult();

    // Throws std::invalid_argument, naming the configuration, section, key,
    // value and range, when a queued configuration holds a value that no
    // configuration file may hold: such options do not run soundly.
    void CheckOptionLimits() const;
    // Sizes the results and starts the worker on every queued configuration
    // (after CheckOptionLimits, which may throw: nothing starts then); a run
    // already going is asked to stop instead. Run points more than a run
    // holds throw std::length_error before anything changes (see
    // TThreadSimulation::CountRunPoints). onEnd, when given, runs on
    // the worker thread once the run has ended (the window brings it to its
    // own thread and calls ThreadDone there).
    // warningsShown: the caller has shown ConfigurationWarnings before the
    // start; the worker then only keeps them in the result folders.
    void StartSimulation(CRunDisplay& display, std::function<void()> onEnd = {}, bool warningsShown = false);
    // What the process may use, read by the worker before run points
    // (TThreadSimulation::SetMemoryLimit; UsableMemory unless given).
    void SetMemoryLimit(std::function<SMemoryLimit()> memoryLimit) { m_memoryLimit = std::move(memoryLimit); }
    // What the run of the queued configurations takes differently from what
    // their options say (CheckConfigurationForRun of each), one line each, in
    // configuration order.
    std::vector<std::string> ConfigurationWarnings() const;
    // The tables of the queued configurations' models that a run cannot read
    // from the program's tabulated folder, in one line (FindUnreadableTables);
    // empty when every one reads.
    std::string UnreadableTables() const;
    bool IsRunning() const;
    void StopSimulation();
    // Pauses the worker, or lets it go on when paused.
    void PauseSimulation();
    bool IsPaused() const;
    // Waits until the run has ended and frees the worker (ThreadDone).
    void WaitForSimulation();
    // Frees the worker of a run that has ended; keeps what the exit status needs.
    void ThreadDone();

    SOption& Options() { return m_option; }
    SResult& Results() { return m_result; }
    KorvalisApplication& Application() { return m_application; }
    // The current file, the one File > Save writes: a configuration file
    // (configuration 0) or a simulation file; empty when there is none.
    const std::string& FilePath() const { return m_filePath; }
    // Its name without the folder, extension included.
    const std::string& FileName() const { return m_fileName; }
    std::string DefaultConfigurationPath() const;

    // Configuration files of the last batch that could not be read.
    int GetSkippedFileCount() const { return m_skippedFiles; }
    // Of the last finished run: its run points, those that ran to the end,
    // and the result files that could not be written.
    int GetLastRunCount() const { return m_lastRunCount; }
    int GetLastCompletedRunCount() const { return m_lastCompleted; }
    int GetLastFileErrorCount() const { return m_lastFileErrors; }
    // Whether it stopped before a run point for want of memory
    // (TThreadSimulation::StoppedForMemory).
    bool LastRunStoppedForMemory() const { return m_lastStoppedForMemory; }

    // Whether the run going, once it has ended (in onEnd), or else the last
    // one lost result files: a file could not be written, or a run point
    // that writes them got no folder (TThreadSimulation::GetWithoutFolderCount).
    bool RunLostFiles() const;
    // The exit status of a batch that the signal stopped: 128 + the signal
    // (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP), or 1 where the run
    // lost files (RunLostFiles), as a run that no stop cut ends: a script
    // must not take the lost files for a mere stop, run again as it was.
    int StopStatus(int signal) const;

    // Whether the worker of the run going has ended its run (its last file
    // written); false when no run goes.
    bool RunHasEnded() const;
    // Whether the batch failed: a configuration file was skipped, a run point
    // did not run to its end, ran an element as oxygen for want of anything
    // that names it or took another model than its configuration chose for
    // want of a table, or a result file was lost. Of the last run that
    // ended (ThreadDone), or, on the worker's own thread once its run has
    // ended (in onEnd), of that run.
    bool BatchFailed() const;
    // Why the batch failed, as BatchFailed sees it, in one line for the end
    // of a batch of status 1: the arguments not run (argumentsNotRun, which
    // the caller counted), the configuration files skipped, and the run
    // points that fell short, cause by cause (CRunPointShortfalls). Empty
    // where nothing of these is to tell, and after a stop, whose own line
    // says what it cut.
    std::string DescribeBatchFailure(int argumentsNotRun) const;

    // What a stop cut, once the run has ended (on the worker's own thread in
    // onEnd, or after it), with the cause starting the text ("Stopped by
    // SIGINT"): the run point the worker met the stop in (from 1; none before
    // the first), its folder, whether it is complete (its results computed
    // and its files written) or how many of its electrons ran, how many run
    // points after it ran none, and how many of those got no folder where
    // some did.
    std::string DescribeStop(const std::string& cause) const;
    // The same, for a stop by the signal ("Stopped by SIGTERM").
    std::string DescribeInterruption(int signal) const;
    // Whether the run going, or else the last one, met a stop.
    bool RunWasStopped() const;

private:
    // Waits for the run to end; the first signal interrupts stops it and is
    // reported. Returns that signal, 0 when none came.
    int WaitForBatch(CRunDisplay& display, const CInterruptSignals* interrupts);
    // The run points after the cut one that got no folder, in the words of
    // the stop line ("; 3 of them got no folder"); empty where none.
    std::string WithoutFolderAfterStop(int after) const;

    std::string m_filePath;
    std::string m_fileName;
    SOption m_option;
    SResult m_result;
    // The options m_result came from: the queued ones when the results were
    // sized for a run, or those read with them from a simulation file.
    SOption m_resultOption;
    KorvalisApplication m_application;
    // The seeds the run points of every run of the program restarted the
    // random numbers with: a drawn seed repeats none of them.
    CUsedSeeds m_usedSeeds;
    std::unique_ptr<TThreadSimulation> m_simulationThread;
    int m_skippedFiles = 0;
    int m_lastRunCount = 0;
    int m_lastCompleted = 0;
    int m_lastFileErrors = 0;
    int m_lastWithoutFolder = 0;
    int m_lastPassedOverWithoutFolder = 0;
    int m_lastTableMissed = 0;
    CRunPointShortfalls m_lastShortfalls;
    bool m_lastStoppedForMemory = false;
    int m_lastStoppedRun = -1;
    int m_lastStoppedRunElectrons = 0;
    std::function<SMemoryLimit()> m_memoryLimit;
};
