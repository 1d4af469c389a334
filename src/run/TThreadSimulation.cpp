#include "run/TThreadSimulation.h"

#include "options/DerivedValueConsistency.h"
#include "options/OptionConsistency.h"
#include "options/SOption.h"
#include "platform/CIniFile.h"
#include "platform/CInterruptSignals.h"
#include "platform/CMonotonicClock.h"
#include "platform/CRunDisplay.h"
#include "platform/CWarningSink.h"
#include "platform/PhysicalMemory.h"
#include "platform/SeedEntropy.h"
#include "results/CResultFileError.h"
#include "run/SResult.h"
#include "run/CRunPoint.h"
#include "run/CRunPointResults.h"
#include "run/DocumentedRangeCheck.h"
#include "run/RunPointMemory.h"
#include "run/UnreadableTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

int AtLeastOne(int count) { return std::max(count, 1); }

// The refusal of a run of count run points.
std::string TooManyRunPoints(std::int64_t count)
{
    const std::string counted = count == std::numeric_limits<std::int64_t>::max()
                                    ? "more than " + std::to_string(count)
                                    : std::to_string(count);
    return "The configurations give " + counted
           + " run points (the numbers of energies, X and Y "
             "positions of each multiplied, then added), more than a run can hold (at most "
           + std::to_string(TThreadSimulation::MaxRunPoints) + ").";
}

// Bytes in GB with one decimal, rounded up (in MB below 1 GB); past a
// billion GB (or for a figure that is not a number) "more than 1000000000
// GB".
std::string Gigabytes(double bytes)
{
    constexpr double MostTenths = 1e10;
    const bool small = bytes < 1e9;
    const double tenths = std::ceil(bytes / (small ? 1e5 : 1e8));
    if (!(tenths <= MostTenths))
        return "more than 1000000000 GB";
    const auto whole = static_cast<long long>(tenths);
    return std::to_string(whole / 10) + "." + std::to_string(whole % 10) + (small ? " MB" : " GB");
}

// The refusal of a run whose run points would need bytes of memory.
std::string MoreThanMemory(std::int64_t count, double bytes, std::uint64_t memoryBytes, const std::string& source)
{
    return "The configurations give " + std::to_string(count) + (count == 1 ? " run point" : " run points")
           + ", whose results would need about " + Gigabytes(bytes) + " of memory, more than this process may use ("
           + Gigabytes(static_cast<double>(memoryBytes)) + (source.empty() ? std::string() : ", " + source)
           + "). Run fewer run points, or fewer distributions, X-rays or kept trajectories per run point.";
}

}  // namespace

TThreadSimulation::TThreadSimulation(SOption* options, SResult* results,
                                     SApplicationDataAndOption* applicationDataAndOption, CRunDisplay& display)
    : m_options(options),
      m_results(results),
      m_applicationDataAndOption(applicationDataAndOption),
      m_display(display)
{
    m_runCount = CountRunPoints(*m_options);
    m_progress.Start(m_runCount);
    m_display.Attach(m_progress);
    m_display.ShowStatus(StatusInitThread);
    m_display.ShowRun("", 0, m_runCount);
    m_display.ShowProgress();
}

TThreadSimulation::~TThreadSimulation()
{
    m_thread.RequestStop();
    m_thread.Join();
    m_display.Detach();
}

void TThreadSimulation::SetOnTerminate(std::function<void()> onTerminate) { m_onTerminate = std::move(onTerminate); }

void TThreadSimulation::Resume()
{
    if (!m_started) {
        m_started = true;
        m_thread.Start([this]() { Execute(); }, m_onTerminate);
        return;
    }
    m_thread.Resume();
    m_progress.Resume();
}

void TThreadSimulation::Suspend()
{
    // The time paused is not part of the elapsed time nor of the estimate.
    m_progress.Pause();
    m_thread.Suspend();
}
bool TThreadSimulation::IsSuspended() const { return m_thread.IsSuspended(); }
void TThreadSimulation::Terminate() { m_thread.RequestStop(); }
bool TThreadSimulation::IsTerminated() const { return m_thread.IsStopRequested(); }
void TThreadSimulation::WaitFor() { m_thread.Join(); }
bool TThreadSimulation::IsFinished() const { return m_thread.IsFinished(); }

int TThreadSimulation::CountRunPoints(const SOption& options, int i)
{
    const SOptionSimulation& s = options.m_simulation[i];
    return AtLeastOne(s.NbStepEnergy) * AtLeastOne(s.NbStepPosXInit) * AtLeastOne(s.NbStepPosYInit);
}

int TThreadSimulation::CountRunPoints(const SOption& options)
{
    const SMemoryLimit memory = UsableMemory();
    return CountRunPointsWithin(options, memory.m_bytes, memory.m_source);
}

int TThreadSimulation::CountRunPointsWithin(const SOption& options, std::uint64_t memoryBytes,
                                            const std::string& memorySource)
{
    // Counted wide and saturating: step counts from a hand-edited file can
    // multiply past any integer.
    std::int64_t count = 0;
    for (int i = 0; i < options.m_count; ++i) {
        const SOptionSimulation& s = options.m_simulation[i];
        std::int64_t points = AtLeastOne(s.NbStepEnergy);
        const bool saturated = __builtin_mul_overflow(points, AtLeastOne(s.NbStepPosXInit), &points)
                               || __builtin_mul_overflow(points, AtLeastOne(s.NbStepPosYInit), &points)
                               || __builtin_add_overflow(count, points, &count);
        if (saturated)
            count = std::numeric_limits<std::int64_t>::max();
    }
    if (count > MaxRunPoints)
        throw std::length_error(TooManyRunPoints(count));
    if (memoryBytes > 0) {
        const double bytes = BatchBytes(options);
        if (!(bytes <= static_cast<double>(memoryBytes)))
            throw std::length_error(MoreThanMemory(count, bytes, memoryBytes, memorySource));
    }
    return static_cast<int>(count);
}

double TThreadSimulation::BatchBytes(const SOption& options)
{
    // Run point r needs what the run points before it keep beside their
    // trajectories and its own peak; the positions of one energy are alike,
    // the last of them needs the most. Each estimate is at most
    // SaturatedBytes and the run points at most MaxRunPoints: the sums are
    // finite numbers.
    double kept = 0.0;
    double most = 0.0;
    for (int i = 0; i < options.m_count; ++i) {
        const SOptionSimulation& s = options.m_simulation[i];
        const double positions = static_cast<double>(AtLeastOne(s.NbStepPosXInit)) * AtLeastOne(s.NbStepPosYInit);
        const CRunPointMemory memory(options, i);
        for (int j = 0; j < AtLeastOne(s.NbStepEnergy); ++j) {
            const SRunPointBytes one = memory.Estimate(RunPointEnergy_eV(s, j));
            most = std::max(most, kept + (positions - 1.0) * one.m_keptBesideTrajectories + one.m_peak);
            kept += positions * one.m_keptBesideTrajectories;
        }
    }
    return most;
}

double TThreadSimulation::RunPointEnergy_eV(const SOptionSimulation& simulation, int j)
{
    return j * simulation.StepEnergy + simulation.StartEnergy;
}

SRunPoint TThreadSimulation::MakeRunPoint(const SOption& options, int i, int run)
{
    int firstRun = 0;
    for (int c = 0; c < i; ++c)
        firstRun += CountRunPoints(options, c);
    const SOptionSimulation& s = options.m_simulation[i];
    const int nbX = AtLeastOne(s.NbStepPosXInit);
    const int nbY = AtLeastOne(s.NbStepPosYInit);
    const int local = run - firstRun;
    const int j = local / (nbX * nbY);
    const int k = local / nbY % nbX;
    const int l = local % nbY;
    SRunPoint point;
    point.m_configuration = i;
    point.m_run = run;
    point.m_incidentEnergy_eV = RunPointEnergy_eV(s, j);
    point.m_x_nm = k * s.StepPosXInit + s.StartPosXInit;
    point.m_y_nm = l * s.StepPosYInit + s.StartPosYInit;
    return point;
}

std::string TThreadSimulation::RunLabel(const std::string& configurationName, double energy_eV, double x_nm,
                                        double y_nm)
{
    return configurationName + " - E (eV): " + CIniFile::FormatFloat(energy_eV)
           + " X (nm): " + CIniFile::FormatFloat(x_nm) + " Y (nm): " + CIniFile::FormatFloat(y_nm);
}

void TThreadSimulation::TakeSeed(const SOptionPhysicsModel& physics)
{
    if (!physics.IdumFixed) {
        m_seed = m_usedSeeds->TakeDrawn(m_seedEntropy ? m_seedEntropy() : SeedEntropy());
        return;
    }
    // A seed that restarts its generator starts the stream of its stand-in.
    const int code = physics.TypeRandomGenerator;
    if (SeedRestartsItsGenerator(code, physics.Idum))
        m_usedSeeds->Mark(SeedOfSameStream(code, physics.Idum));
}

void TThreadSimulation::Execute()
{
    // A worker stopped before it started runs no run point. A stop during the
    // run leaves the loops going: the remaining run points are passed over,
    // each given its folder and files without its physics, without electrons
    // and without results, and unseen.
    if (m_thread.IsStopRequested()) {
        NoteStop(0);
        m_display.Detach();
        return;
    }
    ShowUnreadableTables();
    // Warnings of the physics (a Mott table that cannot be read) reach the user
    // through the display while the run lasts, but for those of tables named
    // before the start. A warning met on the worker's thread applies to the
    // run point under way.
    m_workerId = std::this_thread::get_id();
    const CWarningSink::Handler previousHandler =
        CWarningSink::SetWarningHandler([this](const std::string& message) {
            if (std::this_thread::get_id() == m_workerId) {
                const std::lock_guard<std::mutex> lock(m_warningMutex);
                m_runPointWarnings.push_back(message);
            }
            if (!NamedBeforeTheStart(message) && FirstShown(message))
                m_display.ShowError(message, "Warning");
        });
    int firstRun = 0;
    for (int i = 0; i < m_options->m_count; ++i) {
        ShowConfigurationWarnings(i);
        if (!RunConfiguration(i, firstRun))
            break;
        firstRun += CountRunPoints(*m_options, i);
    }
    // A stop after the last run point's result step cut nothing.
    if (m_thread.IsStopRequested())
        NoteStop(m_runCount);
    CWarningSink::SetWarningHandler(previousHandler);
    if (const std::string lost = m_passOverLosses.Summary(); !lost.empty())
        m_display.ShowError(lost, "Error");
    m_display.Detach();
}

bool TThreadSimulation::RunConfiguration(int i, int firstRun)
{
    const int count = CountRunPoints(*m_options, i);
    const CRunPointMemory memory(*m_options, i);
    for (int local = 0; local < count; ++local) {
        const SRunPoint point = MakeRunPoint(*m_options, i, firstRun + local);
        m_passedOver = m_thread.IsStopRequested();
        m_run = point.m_run + 1;
        if (m_passedOver)
            NoteStop(m_run - 1);
        const std::string label =
            RunLabel(m_options->m_general[i].GetFileName(), point.m_incidentEnergy_eV, point.m_x_nm, point.m_y_nm);
        if (!m_passedOver) {
            m_progress.SetRun(m_run);
            m_display.ShowRun(label, m_run, m_runCount);
        }
        const SRunPointBytes bytes = memory.Estimate(point.m_incidentEnergy_eV);
        if (!FitsInMemory(bytes, label)) {
            // The batch ends here: this run point and every one after it.
            m_failed += m_runCount - point.m_run;
            m_shortfalls.Add(EShortfall::NotRun, m_run, m_runCount);
            m_stoppedForMemory = true;
            return false;
        }
        const bool lost = RunGuarded(point);
        m_keptSinceReading += bytes.m_kept;
        // A run point passed over took no scratch, and none runs after a
        // stop: nothing is given back for one.
        if (!m_thread.IsStopRequested())
            ReleaseScratch(bytes);
        if (lost) {
            // This run point and the rest of its configuration are lost.
            m_failed += count - local;
            m_shortfalls.Add(EShortfall::NotRun, m_run, firstRun + count);
            break;
        }
    }
    return true;
}

bool TThreadSimulation::FitsInMemory(const SRunPointBytes& bytes, const std::string& label)
{
    // Reading the limits takes some 0.1 ms: they are read again before a run
    // point whose peak is above an eighth of what was left at the last
    // reading less what the run points since then may keep, and otherwise
    // at most every 50 ms.
    const CMonotonicClock::TimePoint now = CMonotonicClock::Now();
    const bool recent = m_memoryReadAt && CMonotonicClock::MillisecondsBetween(*m_memoryReadAt, now) < 50;
    const double left = static_cast<double>(m_memory.m_bytes) - m_keptSinceReading;
    if (recent && bytes.m_peak <= left / 8.0)
        return true;
    m_memory = m_memoryLimit();
    m_memoryReadAt = now;
    m_keptSinceReading = 0.0;
    if (m_memory.m_bytes == 0 || bytes.m_peak <= static_cast<double>(m_memory.m_bytes))
        return true;
    const int before = m_run - 1;
    const std::string kept = before == 0
                                 ? std::string("No run point has run.")
                                 : "The results of the first " + std::to_string(before) + " are kept; the last "
                                       + std::to_string(m_runCount - before) + " have none.";
    m_display.ShowError(
        "The run stopped before run point " + std::to_string(m_run) + "/" + std::to_string(m_runCount) + ", " + label
            + ": it would need about " + Gigabytes(bytes.m_peak)
            + " of memory while it runs, more than this process may use now ("
            + Gigabytes(static_cast<double>(m_memory.m_bytes)) + ", " + m_memory.m_source + "). " + kept,
        "Error");
    return false;
}

void TThreadSimulation::ReleaseScratch(const SRunPointBytes& bytes)
{
    // Below it, what a run point frees is reused by the next one, and
    // giving it back would cost more time than the run point takes.
    constexpr double ReleasedAbove = 16.0 * 1024.0 * 1024.0;
    if (bytes.m_peak - bytes.m_kept > ReleasedAbove)
        ReleaseFreeMemory();
}

bool TThreadSimulation::RunGuarded(const SRunPoint& point)
{
    m_folderWhole = false;
    m_runPointLostFiles = false;
    bool lost = false;
    std::optional<std::string> error;
    try {
        lost = RunSimulation(point);
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        error = "unknown error";
    }
    if (error) {
        ++m_failed;
        ReportError("Run point " + std::to_string(m_run) + "/" + std::to_string(m_runCount) + ": " + *error);
    }
    CountLosses(point);
    // A stop ends a run point as it was asked to: not a shortfall.
    if (!m_passedOver && !m_thread.IsStopRequested() && !m_results->m_resultGeneral[point.m_run].m_computed)
        m_shortfalls.Add(EShortfall::NotRun, m_run);
    return lost;
}

template <typename Writer>
bool TThreadSimulation::WriteResultFiles(Writer&& writer)
{
    try {
        writer();
        return true;
    } catch (const CResultFileError& error) {
        ReportFileErrors(error.what());
        return false;
    }
}

void TThreadSimulation::ReportFileErrors(const std::string& message)
{
    ++m_fileErrors;
    m_runPointLostFiles = true;
    ReportError(message);
}

void TThreadSimulation::ReportError(const std::string& message)
{
    // What a second signal's ending cancels (ECANCELED) is no failure of the
    // run: the handler ends the program with the status it settled, and
    // nothing more is told or counted.
    CInterruptSignals::WaitWhileEnding();
    if (m_passedOver)
        m_passOverLosses.Hold(message);
    else
        m_display.ShowError(message, "Error");
}

bool TThreadSimulation::CompleteFolder(CRunPointResults& results)
{
    if (!results.SavesFiles())
        return true;
    m_folderWhole = WriteResultFiles([&]() { results.WriteOptionSnapshot(); });
    if (!m_folderWhole)
        ++m_failed;
    return m_folderWhole;
}

void TThreadSimulation::CountLosses(const SRunPoint& point)
{
    const bool withoutFolder = m_options->m_resultGeneral[point.m_configuration].SaveFile && !m_folderWhole;
    if (withoutFolder) {
        ++m_withoutFolder;
        m_results->m_resultGeneral[point.m_run].m_resultFolder.clear();
    }
    if (m_passedOver)
        m_passOverLosses.RunPointEnded(withoutFolder, m_runPointLostFiles);
    else if (withoutFolder || m_runPointLostFiles)
        m_shortfalls.Add(EShortfall::FilesLost, m_run);
}

void TThreadSimulation::ShowConfigurationWarnings(int i)
{
    // A configuration that a stop has cut runs no electron: nothing to warn about.
    m_configurationWarnings.clear();
    m_configurationSource.clear();
    m_unnamedElement = HoldsReadLine(m_options->m_general[i].m_readWarnings, EReadLine::UnnamedElement);
    if (m_thread.IsStopRequested())
        return;
    m_configurationSource = DescribeConfigurationSource(*m_options, i);
    // What reading its file warned about was told then: kept, not shown
    // again. Each run point keeps the lines of its own energy besides.
    m_configurationWarnings = NamedReadWarnings(*m_options, i);
    CWarningSink kept;
    CheckEveryRunPoint(*m_options, i, kept);
    m_configurationWarnings.insert(m_configurationWarnings.end(), kept.Messages().begin(), kept.Messages().end());
    CWarningSink warnings;
    CheckConfigurationForRun(*m_options, i, warnings);
    if (warnings.Empty() || m_configurationWarningsShown)
        return;
    std::string message;
    for (const std::string& line : warnings.Messages())
        message += (message.empty() ? "" : "\n") + line;
    m_display.ShowError(message, "Warning");
}

void TThreadSimulation::ShowUnreadableTables()
{
    // Read through the run's tables: the run points take what was read here.
    SUnreadableTables found =
        FindUnreadableTables(*m_options, m_applicationDataAndOption->m_tabulatedFolder, &m_shared.m_macTables);
    if (m_configurationWarningsShown)
        m_tablesNamed = std::move(found.m_paths);
    else if (!found.m_line.empty())
        m_display.ShowError(found.m_line, "Warning");
}

bool TThreadSimulation::NamedBeforeTheStart(const std::string& message) const
{
    return std::any_of(m_tablesNamed.begin(), m_tablesNamed.end(), [&message](const std::string& path) {
        return message.find('"' + path + '"') != std::string::npos;
    });
}

bool TThreadSimulation::FirstShown(const std::string& warning)
{
    const std::lock_guard<std::mutex> lock(m_warningMutex);
    return m_warningsShown.insert(warning).second;
}

void TThreadSimulation::ShowWarnings(const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings) {
        {
            const std::lock_guard<std::mutex> lock(m_warningMutex);
            m_runPointWarnings.push_back(warning);
        }
        if (!m_passedOver && !NamedBeforeTheStart(warning) && FirstShown(warning))
            m_display.ShowError(warning, "Warning");
    }
}

void TThreadSimulation::NoteStop(int run)
{
    // The run point named is the last one that ran electrons (or none).
    if (m_stoppedRun.load() >= 0)
        return;
    m_stoppedRunElectrons = m_runElectrons;
    m_stoppedRun = run;
}

void TThreadSimulation::ShowStatus(const char* status)
{
    // Once stopped, the run point under way only ends.
    if (!m_passedOver && (status == StatusEndSimulation || !m_thread.IsStopRequested()))
        m_display.ShowStatus(status);
}

void TThreadSimulation::KeepEnergyWarnings(const CRunPointResults& results)
{
    if (m_configurationSource.empty())
        return;
    CWarningSink warnings;
    CheckRunPointEnergy(results.Options(), m_configurationSource, warnings);
    // After the configuration's lines, before those met while it was set up.
    const std::lock_guard<std::mutex> lock(m_warningMutex);
    const auto at =
        m_runPointWarnings.begin()
        + static_cast<std::ptrdiff_t>(std::min(m_configurationWarnings.size(), m_runPointWarnings.size()));
    m_runPointWarnings.insert(at, warnings.Messages().begin(), warnings.Messages().end());
}

void TThreadSimulation::KeepWarnings(const CRunPointResults& results)
{
    std::vector<std::string> warnings;
    {
        const std::lock_guard<std::mutex> lock(m_warningMutex);
        warnings.swap(m_runPointWarnings);
    }
    if (results.SavesFiles())
        WriteResultFiles([&]() { results.WriteWarnings(warnings); });
}

bool TThreadSimulation::RunSimulation(const SRunPoint& point)
{
    ShowStatus(StatusInitSimulation);
    m_runElectrons = 0;
    TakeSeed(m_options->m_physicsModel[point.m_configuration]);
    {
        const std::lock_guard<std::mutex> lock(m_warningMutex);
        m_runPointWarnings = m_configurationWarnings;
    }
    const std::string& tabulatedFolder = m_applicationDataAndOption->m_tabulatedFolder;
    CRunPointResults results(*m_options, point, m_seed, *m_results, tabulatedFolder, &m_shared,
                             m_passedOver ? EHandleLayout::SettingsOnly : EHandleLayout::Whole);
    // A run point that a stop passed over gets its folder, its files and its
    // entries of the results as one set up for its electrons, without the
    // physics it would walk them with.
    std::optional<CRunPoint> runPoint;
    if (!m_passedOver)
        runPoint.emplace(results, tabulatedFolder);
    KeepEnergyWarnings(results);
    const bool xrays = results.Options().m_simulation[0].XRayCompute;
    if (xrays)
        ShowWarnings(results.TakeWarnings());
    // Without its folder whole the run point has nowhere to keep what its
    // electrons would give: it runs none, and its folder goes.
    if (!CompleteFolder(results)) {
        ShowStatus(StatusEndSimulation);
        return false;
    }
    const bool failed = runPoint && !runPoint->IsAllocated();
    if (failed)
        m_display.ShowError("Can not create trajectory variables.", "Error");

    ShowStatus(StatusSimulation);
    if (runPoint && !failed)
        RunElectrons(results, *runPoint);
    if (!m_passedOver)
        m_display.ShowProgress();

    // A stop met here cuts this run point: its results are not computed.
    if (m_thread.IsStopRequested())
        NoteStop(m_run);
    else {
        ShowStatus(StatusComputeResult);
        results.Finish([this](const std::string& message) { ReportFileErrors(message); });
        if (xrays)
            ShowWarnings(runPoint->TakeWarnings());
        if (!failed) {
            ++m_completed;
            m_results->m_resultGeneral[point.m_run].m_computed = true;
        }
    }
    if (runPoint)
        NoteWhatItRan(*runPoint);
    KeepWarnings(results);
    ShowStatus(StatusEndSimulation);
    return failed;
}

void TThreadSimulation::NoteWhatItRan(const CRunPoint& runPoint)
{
    if (runPoint.TableMissed()) {
        ++m_tableMissed;
        m_shortfalls.Add(EShortfall::TableMissed, m_run);
    }
    if (m_unnamedElement)
        m_shortfalls.Add(EShortfall::UnnamedElement, m_run);
}

void TThreadSimulation::RunElectrons(const CRunPointResults& results, CRunPoint& runPoint)
{
    const std::int32_t nbElectron = results.Options().m_simulation[0].NbElectron;
    for (std::int32_t e = 0; e < nbElectron; ++e) {
        m_thread.WaitWhileSuspended();
        if (m_thread.IsStopRequested())
            break;
        runPoint.RunElectron();
        m_runElectrons = e + 1;
        double eta = 0.0, sigma = 0.0, transmitted = 0.0, transmittedSigma = 0.0;
        results.GetBackscatter(eta, sigma);
        results.GetTransmitted(transmitted, transmittedSigma);
        const int progress = static_cast<int>((static_cast<std::int64_t>(e) + 1) * 1000 / nbElectron);
        m_progress.Publish(progress, eta, sigma, transmitted, transmittedSigma);
    }
}
