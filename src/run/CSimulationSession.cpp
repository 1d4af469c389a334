/*
 * Holds the queued options, the results and the current file, reads and writes configuration and
 * simulation files into them, and drives one TThreadSimulation worker over them. The command line
 * goes through RunCommandLine: Startup, SelectBatchFiles, RunBatch (LoadBatch, then
 * StartSimulation), WaitForBatch, and then an exit status from BatchFailed or StopStatus. While
 * m_simulationThread exists, every query about the run reads the worker's own counts. ThreadDone
 * copies those counts into the m_last fields and frees the worker, so the same queries keep
 * working afterwards. A StartSimulation made while a worker object still exists only asks that
 * worker to stop, so ThreadDone must come before the next start.
 */
#include "run/CSimulationSession.h"

#include "run/DocumentedRangeCheck.h"

#include "options/CApplicationDataAndOptionHandle.h"
#include "options/ConfigurationFile.h"
#include "options/OptionConsistency.h"
#include "options/OptionFileLimits.h"
#include "options/TableValuesTaken.h"
#include "platform/CInterruptSignals.h"
#include "platform/CRunDisplay.h"
#include "platform/CWarningSink.h"
#include "platform/PrintableText.h"
#include "platform/WhyNotARegularFile.h"
#include "run/SimulationFile.h"
#include "run/TThreadSimulation.h"
#include "run/UnreadableTables.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// The file-name part of a path: what follows its last separator.
std::string FileNamePart(const std::string& path)
{
    // Both separators are searched, so "a/b\c.kvc" gives "c.kvc"; with neither, the whole path is
    // returned, and a path ending in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the folder of the set is not there: a symbolic link in its place
// that leads nowhere (the start-up cannot make a folder where it stands),
// named with its target, or a folder that could not be made.
std::string WhyNoFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    // An empty folder string names no path to test or quote, so only the generic line is returned.
    if (folder.empty())
        return "The folder set can not be created.";
    // Without its last '/', the link itself and not what it leads to.
    const fs::path link = fs::path(folder).parent_path();
    // Every filesystem call takes this error_code, so none of them throws here.
    std::error_code error;
    // symlink_status looks at the link itself, while exists follows it. A link whose target is
    // missing, with no error met on the way, counts as broken.
    if (fs::is_symlink(fs::symlink_status(link, error)) && !fs::exists(link, error) && !error) {
        const fs::path target = fs::read_symlink(link, error);
        return "The folder " + PrintableName(folder) + " is a broken symbolic link (to "
               + PrintableName(target.string()) + "): the folder cannot be made there.";
    }
    // Any other case, such as a plain missing folder or a link whose target exists, gets this
    // generic line.
    return "The folder " + PrintableName(folder) + " can not be created.";
}

// Throws naming the first folder of the set that is not there.
void RequireFolders(const SApplicationDataAndOption& folders)
{
    // The folders are checked in a fixed order: application, configuration, result, tabulated,
    // help. The first one that fails throws, and the later ones are not looked at.
    for (const std::string* folder : {&folders.m_applicationFolder, &folders.m_configurationFolder,
                                      &folders.m_resultFolder, &folders.m_tabulatedFolder, &folders.m_helpFolder}) {
        std::error_code error;
        // An empty string counts as missing. The error_code form of is_directory returns false on
        // error rather than throwing, so an unreadable path also throws the folder message.
        if (folder->empty() || !std::filesystem::is_directory(*folder, error))
            throw std::runtime_error(WhyNoFolder(*folder));
    }
}

// Every list of the option set, in the order of the record.
template <typename F>
void ForEachOptionList(SOption& o, F f)
{
    // The generic lambdas given as f take each list by auto&, so one call can clear or resize
    // lists of different element types. A list not named here is left alone by TruncateOptions and
    // ClearOption.
    f(o.m_general);
    f(o.m_simulation);
    f(o.m_specimen);
    f(o.m_xrayDetector);
    f(o.m_advanced);
    f(o.m_physicsModel);
    f(o.m_resultDistribution);
    f(o.m_resultGeneral);
    f(o.m_resultSpecial);
    f(o.m_resultTrajectory);
    f(o.m_electricField);
    f(o.m_applicationData);
}

// Every list of the result set, in the order of the record.
template <typename F>
void ForEachResultList(SResult& r, F f)
{
    // Used by ResizeResult and ClearResult; a result list not named here keeps its old size and
    // content.
    f(r.m_resultGeneral);
    f(r.m_resultInteractionVolume);
    f(r.m_resultBSE);
    f(r.m_resultAbsE);
    f(r.m_resultELoss);
    f(r.m_resultXRay);
}

// count records with their defaults; nothing of the old entries survives.
template <typename T>
void Resize(std::vector<T>& list, int count)
{
    // Clearing first makes every one of the count records value-initialised. resize alone would
    // keep the old leading entries.
    list.clear();
    list.resize(static_cast<std::size_t>(count));
}

// Keeps the first count configurations.
void TruncateOptions(SOption& options, int count)
{
    // Truncation never grows the set: a count at or above m_count leaves it unchanged.
    if (count >= options.m_count)
        return;
    // A count of 0 or less replaces the whole set with a default-constructed SOption.
    if (count < 1) {
        options = SOption();
        return;
    }
    options.m_count = count;
    // resize keeps the leading entries; with 5 configurations and a count of 3, entries 0 to 2
    // stay in every list.
    ForEachOptionList(options, [count](auto& list) { list.resize(static_cast<std::size_t>(count)); });
}

}  // namespace

CSimulationSession::CSimulationSession() = default;

CSimulationSession::~CSimulationSession()
{
    // The worker holds pointers to members of this object, so it is stopped and waited for before
    // those members are destroyed. Unlike ThreadDone, nothing is copied into the m_last fields.
    if (m_simulationThread) {
        m_simulationThread->Terminate();
        m_simulationThread->WaitFor();
        m_simulationThread.reset();
    }
}

std::string CSimulationSession::DefaultConfigurationPath() const
{
    // No separator is inserted, so the folder string must supply its trailing one.
    return m_application.m_applicationDataAndOption.m_applicationFolder + "default.kvc";
}

void CSimulationSession::Startup(CWarningSink* warnings)
{
    try {
        CApplicationDataAndOptionHandle folders(m_application.m_applicationDataAndOption);
        RequireFolders(m_application.m_applicationDataAndOption);
        // Configuration 0 must exist before loading, because the load fills it and SetCurrentFile
        // names it.
        ResizeOption(1);
        const std::string path = DefaultConfigurationPath();
        std::error_code error;
        // Existence is tested before the load, which may create the file. With an error, the file
        // counts as not having existed, so a load error then ends the start-up.
        const bool existed = std::filesystem::exists(path, error);
        const SConfigurationFileStatus status =
            LoadDefaultConfigurationFile(path, m_option, m_application.m_applicationDataAndOption, warnings);
        // A damaged default file leaves the defaults; one that cannot be made ends the start-up.
        if (status.m_error && !existed)
            throw std::runtime_error(status.m_message.empty()
                                         ? "The default configuration file " + path + " can not be created."
                                         : status.m_message);
        // An existing but unreadable default file only adds a warning, and the start-up goes on
        // with the defaults.
        if (status.m_error && warnings != nullptr)
            warnings->Add(status.m_message);
    } catch (...) {
        // Any exception, including the ones thrown above, empties options and results. It is then
        // rethrown unchanged to the caller.
        ClearOption();
        ClearResult();
        throw;
    }
    // Runs only after a successful start-up. "default.kvc" gives the name "default", which is
    // flagged as the default name.
    SetCurrentFile(DefaultConfigurationPath(), 0);
}

void CSimulationSession::LoadDefaultConfiguration(const std::string& path, CWarningSink* warnings)
{
    // Errors become warnings only; with no warnings sink, a load error leaves no trace.
    const SConfigurationFileStatus status =
        LoadDefaultConfigurationFile(path, m_option, m_application.m_applicationDataAndOption, warnings);
    if (status.m_error && warnings != nullptr)
        warnings->Add(status.m_message);
}

bool CSimulationSession::ReadConfiguration(const std::string& path, int i, std::string* message,
                                           CWarningSink* warnings)
{
    const SConfigurationFileStatus status =
        ReadConfigurationFile(path, m_option, i, m_application.m_applicationDataAndOption, warnings);
    // True means failure, as in the other file methods. message is written only then.
    if (status.m_error && message != nullptr)
        *message = status.m_message;
    return status.m_error;
}

bool CSimulationSession::OpenConfiguration(const std::string& path, std::string* message, CWarningSink* warnings)
{
    // The file is read into a fresh one-configuration set, so a failed read leaves m_option
    // untouched. A successful read replaces the whole queue with that single configuration.
    SOption read = MakeOptions(1);
    const SConfigurationFileStatus status =
        ReadConfigurationFile(path, read, 0, m_application.m_applicationDataAndOption, warnings);
    if (status.m_error) {
        if (message != nullptr)
            *message = status.m_message;
        return true;
    }
    m_option = std::move(read);
    SetCurrentFile(path, 0);
    return false;
}

bool CSimulationSession::SaveConfiguration(const std::string& path, std::string* message)
{
    // With no configuration there is no index 0 to write, so this counts as a failed save.
    if (m_option.m_count < 1) {
        if (message != nullptr)
            *message = "There is no configuration to write into " + path + ".";
        return true;
    }
    // Only configuration 0 is written, whatever the queue holds.
    const SConfigurationFileStatus status = SaveConfigurationFile(path, m_option, 0);
    // message is set even on success, possibly to an empty string or to a note from the save.
    if (message != nullptr)
        *message = status.m_message;
    if (status.m_error)
        return true;
    SetCurrentFile(path, 0);
    return false;
}

bool CSimulationSession::OpenSimulation(const std::string& path, std::string* message,
                                        const std::function<void()>& beforeReplace, CWarningSink* warnings)
{
    // The read starts from a copy of the queued options; on failure the copy is dropped and
    // m_option stays as it was.
    SOption options = m_option;
    SResult results;
    const SSimulationFileStatus status =
        ReadSimulationFile(path, options, results, m_application.m_applicationDataAndOption, warnings);
    if (status.m_error) {
        if (message != nullptr)
            *message = status.m_message;
        return true;
    }
    // Every configuration read takes the simulation file as its source, with its read-warning and
    // missing-key lists emptied.
    for (OptionsGeneral& general : options.m_general) {
        general.m_sourceFile = path;
        general.m_readWarnings.clear();
        general.m_keysNotInFile.clear();
    }
    // beforeReplace runs only after a successful read, while the old options and results are still
    // in place.
    if (beforeReplace)
        beforeReplace();
    m_option = std::move(options);
    // The options read with the results become the options the results came from, which is what
    // SavedOptions pairs them with.
    m_resultOption = m_option;
    ReplaceStoredResults(m_result, std::move(results));
    // Only the path is set, so no configuration is renamed after the file.
    SetCurrentFilePath(path);
    return false;
}

bool CSimulationSession::SaveSimulation(const std::string& path, std::string* message) const
{
    // SavedOptions, not m_option, so that the options written match the results written.
    const SSimulationFileStatus status = WriteSimulationFile(path, SavedOptions(), m_result);
    if (message != nullptr)
        *message = status.m_message;
    return status.m_error;
}

SOption CSimulationSession::SavedOptions() const
{
    // With no results, the queued options are saved as they are.
    if (m_result.m_count < 1)
        return m_option;
    SOption saved = m_resultOption;
    // With a different number of configurations, names cannot be paired index by index, so the
    // run's options are returned whole.
    if (saved.m_count != m_option.m_count)
        return saved;
    // The names as queued; what the run's own files held of its specimens
    // stays the run's.
    std::vector<OptionsGeneral> run = std::move(saved.m_general);
    // Queued names replace the run's, but each run record's missing-key list is moved back in. Run
    // options of two configurations renamed since the run save with the new names and the run's
    // key lists.
    saved.m_general = m_option.m_general;
    for (std::size_t i = 0; i < run.size() && i < saved.m_general.size(); ++i)
        saved.m_general[i].m_keysNotInFile = std::move(run[i].m_keysNotInFile);
    return saved;
}

bool CSimulationSession::SavedOptionsDifferFromQueued() const
{
    // Both sets are compared by streaming them through operator<<, so only what that operator
    // writes can make them differ.
    std::ostringstream saved;
    std::ostringstream queued;
    saved << SavedOptions();
    queued << m_option;
    return saved.str() != queued.str();
}

std::string CSimulationSession::NameAfterFile(const std::string& path)
{
    const std::string file = FileNamePart(path);
    // "dir/run.v2.kvc" gives "run.v2"; "README", with no dot, is kept whole.
    const std::size_t dot = file.find_last_of('.');
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    // The name is given only when exactly one configuration is queued; otherwise just the name is
    // returned.
    if (m_option.m_count == 1 && !m_option.m_general.empty())
        m_option.m_general[0].SetFileName(name, false);
    return name;
}

void CSimulationSession::SetCurrentFile(const std::string& path, int index)
{
    SetCurrentFilePath(path);
    // Unlike NameAfterFile, a file name without a dot gives an empty name here. index is not
    // range-checked against m_general.
    const std::size_t dot = m_fileName.find_last_of('.');
    const std::string name = dot == std::string::npos ? std::string() : m_fileName.substr(0, dot);
    m_option.m_general[index].SetFileName(name, name == "default");
    m_option.m_general[index].m_sourceFile = path;
}

void CSimulationSession::SetCurrentFilePath(const std::string& path)
{
    // An empty path also empties the file name, leaving no current file.
    m_filePath = path;
    m_fileName = FileNamePart(path);
}

std::vector<std::string> CSimulationSession::SelectBatchFiles(const std::vector<std::string>& arguments,
                                                              std::vector<std::string>* refused)
{
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        // Only arguments that pass NamesConfigurationFile are checked with WhyNotARegularFile. An
        // empty reason accepts the argument, and the accepted arguments keep their command-line
        // order.
        std::string why = NamesConfigurationFile(argument) ? WhyNotARegularFile(argument)
                                                           : "it does not name a configuration file (*.kvc)";
        if (why.empty())
            files.push_back(argument);
        else if (refused != nullptr)
            refused->push_back("The argument " + PrintableName(argument) + " is not run: " + why + ".");
    }
    return files;
}

int CSimulationSession::RunCommandLine(const std::vector<std::string>& arguments, CRunDisplay& display,
                                       CInterruptSignals* interrupts)
{
    CWarningSink warnings;
    try {
        Startup(&warnings);
    } catch (const std::exception& error) {
        // A failed start-up ends with status 1 before any argument is looked at, and interrupts is
        // told that no signal ended it.
        display.ShowError(std::string("Start-up failed: ") + error.what(), "Error");
        if (interrupts != nullptr)
            interrupts->RunEnded(1, false);
        return 1;
    }
    // Warnings from the start-up are shown only once it has succeeded.
    for (const std::string& warning : warnings.Messages())
        display.ShowError(warning, "Warning");
    std::vector<std::string> refused;
    const std::vector<std::string> files = SelectBatchFiles(arguments, &refused);
    for (const std::string& argument : refused)
        display.ShowError(argument, "Error");
    m_application.SetBatch(true);
    // Refused arguments alone make the status 1, but the accepted files still run.
    bool failed = !refused.empty();
    try {
        // RunBatch may throw before any worker exists, for instance from LoadBatch or
        // CheckOptionLimits. The error is shown, and WaitForBatch then finds no worker and returns
        // 0.
        RunBatch(files, display);
    } catch (const std::exception& error) {
        display.ShowError(error.what(), "Error");
        failed = true;
    }
    const int signal = WaitForBatch(display, interrupts);
    // With no file taken and no signal, this line is the only reason given for the status 1.
    if (files.empty() && signal == 0) {
        display.ShowError("No argument names an existing configuration file (*.kvc).", "Error");
        failed = true;
    }
    // A signal wins: StopStatus, which is 1 when files were lost. Otherwise the status is 1 when
    // failed or BatchFailed, else 0.
    const int status = signal != 0 ? StopStatus(signal) : failed || BatchFailed() ? 1 : 0;
    // Where no file was named, the line above said why.
    if (const std::string why =
            status == 1 && !files.empty() ? DescribeBatchFailure(static_cast<int>(refused.size())) : "";
        !why.empty())
        display.ShowError(why, "Status 1");
    // RunEnded gets the final status and whether a signal ended the run.
    if (interrupts != nullptr)
        interrupts->RunEnded(status, signal != 0);
    return status;
}

int CSimulationSession::WaitForBatch(CRunDisplay& display, const CInterruptSignals* interrupts)
{
    int signal = 0;
    if (interrupts != nullptr) {
        // The worker is polled every 20 ms, and only when interrupts is given. The first nonzero
        // signal stops the run and leaves the loop, so later signals are not read here.
        while (m_simulationThread && !m_simulationThread->IsFinished()) {
            signal = interrupts->Received();
            if (signal != 0) {
                StopSimulation();
                display.ShowError(CInterruptSignals::StoppingNotice(signal), "Interrupted");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // WaitForSimulation also runs ThreadDone, so from here on the run's counts come from the
    // m_last fields.
    WaitForSimulation();
    if (signal != 0)
        display.ShowError(DescribeInterruption(signal), "Interrupted");
    return signal;
}

std::string CSimulationSession::DescribeInterruption(int signal) const
{
    return DescribeStop("Stopped by " + std::string(CInterruptSignals::Name(signal)));
}

bool CSimulationSession::RunWasStopped() const
{
    // A stopped run value of 0, a stop before the first run point, also counts as a stop; -1 means
    // none.
    return (m_simulationThread ? m_simulationThread->GetStoppedRun() : m_lastStoppedRun) >= 0;
}

namespace {

// "the 31 run points after it ran no electron", "the run point after it ...",
// or "no run point came after it", for the run points after run of count.
// The electrons asked for in run point run (from 1) of the options.
std::int32_t ElectronsWanted(const SOption& options, int run)
{
    // Run points are numbered across configurations in order. With 3 run points in configuration 0
    // and 4 in configuration 1, run 5 passes 3, reaches 7, and so takes configuration 1's
    // NbElectron. A run beyond all of them gives 0.
    int first = 0;
    for (int configuration = 0; configuration < options.m_count; ++configuration) {
        first += TThreadSimulation::CountRunPoints(options, configuration);
        if (run <= first)
            return options.m_simulation[configuration].NbElectron;
    }
    return 0;
}

std::string RunPointsAfter(int run, int count)
{
    // Run 3 of 5 gives "the 2 run points after it ran no electron"; run 4 of 5 gives the singular;
    // run 5 of 5 gives "no run point came after it".
    const int after = count - run;
    if (after <= 0)
        return "no run point came after it";
    return (after == 1 ? std::string("the run point") : "the " + std::to_string(after) + " run points")
           + " after it ran no electron";
}

}  // namespace

std::string CSimulationSession::WithoutFolderAfterStop(int after) const
{
    // The worker's count while it exists, otherwise the one ThreadDone copied.
    const int without =
        m_simulationThread ? m_simulationThread->GetPassedOverWithoutFolderCount() : m_lastPassedOverWithoutFolder;
    if (without == 0)
        return {};
    // With exactly one run point after the cut, the count is left out: "; it got no folder".
    return after == 1 ? std::string("; it got no folder")
                      : "; " + std::to_string(without) + " of them got no folder";
}

std::string CSimulationSession::DescribeStop(const std::string& cause) const
{
    const int run = m_simulationThread ? m_simulationThread->GetStoppedRun() : m_lastStoppedRun;
    const int count = m_simulationThread ? m_simulationThread->GetRunCount() : m_lastRunCount;
    // A stopped run outside 1 to the result count means the stop came before any run point
    // started.
    if (run < 1 || run > m_result.m_count)
        return cause + " before any run point started.";
    const SResultGeneral& result = m_result.m_resultGeneral[run - 1];
    const std::string where =
        "run point " + std::to_string(run) + "/" + std::to_string(count)
        + (result.m_resultFolder.empty() ? std::string(" (no folder)") : " (folder " + result.m_resultFolder + ")");
    const std::string after = RunPointsAfter(run, count) + WithoutFolderAfterStop(count - run) + ".";
    // A computed result makes the cut run point complete, so its electrons are not reported.
    if (result.m_computed)
        return cause + " after " + where + " was complete; " + after;
    // Read from the queued options, which are the run's own while the worker owns them.
    const std::int32_t wanted = ElectronsWanted(m_option, run);
    const int ran = m_simulationThread ? m_simulationThread->GetStoppedRunElectrons() : m_lastStoppedRunElectrons;
    // For run 2 of 5 cut at 1200 of 5000 electrons, with a folder: "...: run point 2/5 (folder F)
    // was cut after 1200 of 5000 electrons; its folder holds only the files written before the
    // stop, and the 3 run points after it ran no electron."
    return cause + ": " + where + " was cut after " + std::to_string(ran) + " of " + std::to_string(wanted)
           + " electrons" + (ran >= wanted ? std::string(", before its results were computed") : std::string())
           + (result.m_resultFolder.empty() ? std::string("; ")
                                            : "; its folder holds only the files written before the stop, and ")
           + after;
}

void CSimulationSession::RunBatch(const std::vector<std::string>& files, CRunDisplay& display,
                                  std::function<void()> onEnd)
{
    // LoadBatch replaces the queued options first, so a StartSimulation that throws leaves the new
    // batch queued.
    LoadBatch(files, display);
    StartSimulation(display, std::move(onEnd));
}

void CSimulationSession::LoadBatch(const std::vector<std::string>& files, CRunDisplay& display)
{
    // taken is the next free slot, and a skipped file's slot is reused. With files a, b, c and b
    // unreadable, a goes to 0, c is read into 1, and the set is cut to 2.
    SOption batch = MakeOptions(static_cast<int>(files.size()));
    // Reset for each batch; BatchFailed and DescribeBatchFailure read this count.
    m_skippedFiles = 0;
    int taken = 0;
    for (const std::string& file : files) {
        const SConfigurationFileStatus status =
            ReadConfigurationFile(file, batch, taken, m_application.m_applicationDataAndOption);
        if (status.m_error) {
            ++m_skippedFiles;
            display.ShowError("The configuration file " + file + " can not be read and is skipped"
                                  + (status.m_message.empty() ? std::string(".") : ": " + status.m_message),
                              "Error");
            continue;
        }
        // Read whole, but with what a run does not start on (region 1
        // without matter): skipped as the start of a run would refuse it.
        if (const SOptionOutsideLimits outside = FindOptionOutsideFileLimits(batch, taken)) {
            ++m_skippedFiles;
            display.ShowError("The configuration file " + file + " is skipped, a run does not start on it: " + file
                                  + ": " + outside.m_detail,
                              "Error");
            // The slot is reset because the next file reads into the same index.
            ResetConfiguration(batch, taken, m_application.m_applicationDataAndOption);
            continue;
        }
        ++taken;
    }
    TruncateOptions(batch, taken);
    // What reading the files warned about, once every file is known, named
    // as the run names them.
    for (int i = 0; i < taken; ++i)
        for (const std::string& warning : NamedReadWarnings(batch, i))
            display.ShowError(warning, "Warning");
    // What the files leave out of elements that they name, once for all.
    if (const std::string note = TableValuesTaken(batch); !note.empty())
        display.ShowError(note, "Note");
    // A batch of more run points than a run holds is refused whole, before
    // it replaces anything.
    TThreadSimulation::CountRunPoints(batch);
    m_option = std::move(batch);
}

void CSimulationSession::ResizeOption(int count) { m_option = MakeOptions(count); }

void CSimulationSession::ClearOption()
{
    // Sets the count to zero and empties every list.
    m_option.m_count = 0;
    ForEachOptionList(m_option, [](auto& list) { list.clear(); });
}

void CSimulationSession::ResizeResult()
{
    // Counted first: run points no run could hold leave the results as they are.
    const int total = TThreadSimulation::CountRunPoints(m_option);
    ClearResult();
    if (total < 1)
        return;
    m_result.m_count = total;
    ForEachResultList(m_result, [total](auto& list) { Resize(list, total); });
    // The results are now paired with a copy of the queued options (see SavedOptions).
    m_resultOption = m_option;
}

void CSimulationSession::ClearResult()
{
    m_result.m_count = 0;
    ForEachResultList(m_result, [](auto& list) { list.clear(); });
    // With the count at zero, SavedOptions falls back to the queued options anyway.
    m_resultOption = SOption();
}

void CSimulationSession::CheckOptionLimits() const
{
    if (const SOptionOutsideLimits found = FindOptionOutsideFileLimits(m_option))
        throw std::invalid_argument("The run does not start. " + found.m_message);
}

std::vector<std::string> CSimulationSession::ConfigurationWarnings() const
{
    CWarningSink warnings;
    // Every configuration writes into one sink, so the lines come in configuration order.
    for (int i = 0; i < m_option.m_count; ++i)
        CheckConfigurationForRun(m_option, i, warnings);
    return warnings.Messages();
}

std::string CSimulationSession::UnreadableTables() const
{
    return FindUnreadableTables(m_option, m_application.m_applicationDataAndOption.m_tabulatedFolder).m_line;
}

void CSimulationSession::StartSimulation(CRunDisplay& display, std::function<void()> onEnd, bool warningsShown)
{
    // A second start while a worker object exists, even a finished one, only asks it to stop;
    // ThreadDone must free it before a new run can start.
    if (m_simulationThread) {
        m_simulationThread->Terminate();
        return;
    }
    // Both checks may throw before the worker is made, leaving nothing started.
    CheckOptionLimits();
    ResizeResult();
    // The worker gets pointers to the options, results and folders, which is why nothing may
    // change them until the run has ended.
    m_simulationThread = std::make_unique<TThreadSimulation>(&m_option, &m_result,
                                                             &m_application.m_applicationDataAndOption, display);
    m_simulationThread->SetOnTerminate(std::move(onEnd));
    m_simulationThread->SetConfigurationWarningsShown(warningsShown);
    m_simulationThread->SetUsedSeeds(m_usedSeeds);
    // The limit is set only when SetMemoryLimit was given one; otherwise the worker keeps its own.
    if (m_memoryLimit)
        m_simulationThread->SetMemoryLimit(m_memoryLimit);
    // Every setting is made before Resume lets the worker go.
    m_simulationThread->Resume();
}

// True for as long as the worker object exists, including after its run has ended and before
// ThreadDone.
bool CSimulationSession::IsRunning() const { return m_simulationThread != nullptr; }

bool CSimulationSession::RunHasEnded() const { return m_simulationThread && m_simulationThread->IsFinished(); }

bool CSimulationSession::BatchFailed() const
{
    // Skipped files count as failure whatever the run did.
    if (m_skippedFiles != 0)
        return true;
    if (m_simulationThread)
        return m_simulationThread->GetFileErrorCount() != 0 || m_simulationThread->GetTableMissedCount() != 0
               || m_simulationThread->GetCompletedRunCount() != m_simulationThread->GetRunCount()
               || m_simulationThread->Shortfalls().Holds(EShortfall::UnnamedElement);
    return m_lastFileErrors != 0 || m_lastTableMissed != 0 || m_lastCompleted != m_lastRunCount
           || m_lastShortfalls.Holds(EShortfall::UnnamedElement);
}

std::string CSimulationSession::DescribeBatchFailure(int argumentsNotRun) const
{
    // A stop's own line describes what it cut, so nothing is added here.
    if (RunWasStopped())
        return {};
    std::vector<std::string> causes;
    // 1 gives the singular text; 3 gives "3 configuration files were skipped".
    const auto counted = [&causes](int n, const char* one, const char* many) {
        if (n > 0)
            causes.push_back(n == 1 ? std::string(one) : std::to_string(n) + many);
    };
    counted(argumentsNotRun, "an argument names no configuration file", " arguments name no configuration file");
    counted(m_skippedFiles, "a configuration file was skipped", " configuration files were skipped");
    const bool running = m_simulationThread != nullptr;
    const std::string runPoints = (running ? m_simulationThread->Shortfalls() : m_lastShortfalls)
                                      .Describe(running ? m_simulationThread->GetRunCount() : m_lastRunCount);
    if (!runPoints.empty())
        causes.push_back(runPoints);
    std::string line;
    for (const std::string& cause : causes)
        line += (line.empty() ? "" : "; ") + cause;
    return line.empty() ? line : line + ".";
}

bool CSimulationSession::RunLostFiles() const
{
    if (m_simulationThread)
        return m_simulationThread->GetFileErrorCount() != 0 || m_simulationThread->GetWithoutFolderCount() != 0;
    return m_lastFileErrors != 0 || m_lastWithoutFolder != 0;
}

int CSimulationSession::StopStatus(int signal) const
{
    return RunLostFiles() ? 1 : CInterruptSignals::ExitStatus(signal);
}

void CSimulationSession::StopSimulation()
{
    // Only asks the worker to stop; it ends later, and WaitForSimulation or onEnd sees that.
    if (m_simulationThread)
        m_simulationThread->Terminate();
}

void CSimulationSession::PauseSimulation()
{
    if (!m_simulationThread)
        return;
    // Each call toggles between suspended and running.
    if (m_simulationThread->IsSuspended())
        m_simulationThread->Resume();
    else
        m_simulationThread->Suspend();
}

bool CSimulationSession::IsPaused() const { return m_simulationThread && m_simulationThread->IsSuspended(); }

void CSimulationSession::WaitForSimulation()
{
    if (!m_simulationThread)
        return;
    m_simulationThread->WaitFor();
    ThreadDone();
}

void CSimulationSession::ThreadDone()
{
    if (!m_simulationThread)
        return;
    // ThreadDone waits for the worker itself, so the counts it copies are final even when it is
    // called without WaitForSimulation.
    m_simulationThread->WaitFor();
    // Everything that BatchFailed, RunLostFiles, RunWasStopped and DescribeStop read is copied
    // here, so they still answer once the worker is freed.
    m_lastRunCount = m_simulationThread->GetRunCount();
    m_lastCompleted = m_simulationThread->GetCompletedRunCount();
    m_lastFileErrors = m_simulationThread->GetFileErrorCount();
    m_lastWithoutFolder = m_simulationThread->GetWithoutFolderCount();
    m_lastPassedOverWithoutFolder = m_simulationThread->GetPassedOverWithoutFolderCount();
    m_lastTableMissed = m_simulationThread->GetTableMissedCount();
    m_lastShortfalls = m_simulationThread->Shortfalls();
    m_lastStoppedForMemory = m_simulationThread->StoppedForMemory();
    m_lastStoppedRun = m_simulationThread->GetStoppedRun();
    m_lastStoppedRunElectrons = m_simulationThread->GetStoppedRunElectrons();
    // Once reset, IsRunning is false and StartSimulation can make a new worker.
    m_simulationThread.reset();
}
