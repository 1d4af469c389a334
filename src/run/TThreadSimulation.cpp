#include "run/TThreadSimulation.h"

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "platform/CWarningSink.h"
#include "electron/STrajectory.h"
#include "xray/CMAC.h"
#include "xray/CResultXRayHandle.h"
#include "xray/CXRay.h"
#include "options/SOption.h"
#include "platform/CIniFile.h"
#include "platform/CRunDisplay.h"
#include "platform/CTimeOfDay.h"
#include "results/CResultFileError.h"
#include "results/CResultGeneralHandle.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"
#include "results/CResultSEHandle.h"
#include "results/CResultTrajectoryHandle.h"
#include "results/SResult.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

int AtLeastOne(int count)
{
    return std::max(count, 1);
}

}  // namespace

TThreadSimulation::TThreadSimulation(SOption* options, SResult* results,
                                     SApplicationDataAndOption* applicationDataAndOption,
                                     CRunDisplay& display)
    : m_options(options), m_results(results), m_applicationDataAndOption(applicationDataAndOption),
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

void TThreadSimulation::SetOnTerminate(std::function<void()> onTerminate)
{
    m_onTerminate = std::move(onTerminate);
}

void TThreadSimulation::Resume()
{
    if (!m_started) {
        m_started = true;
        m_thread.Start([this]() { Execute(); }, m_onTerminate);
        return;
    }
    m_thread.Resume();
}

void TThreadSimulation::Suspend() { m_thread.Suspend(); }
bool TThreadSimulation::IsSuspended() const { return m_thread.IsSuspended(); }
void TThreadSimulation::Terminate() { m_thread.RequestStop(); }
bool TThreadSimulation::IsTerminated() const { return m_thread.IsStopRequested(); }
void TThreadSimulation::WaitFor() { m_thread.Join(); }
bool TThreadSimulation::IsFinished() const { return m_thread.IsFinished(); }

int TThreadSimulation::CountRunPoints(const SOption& options)
{
    // Counted wide: step counts from a hand-edited file can multiply past an int.
    std::int64_t count = 0;
    for (int i = 0; i < options.m_count; ++i) {
        const SOptionSimulation& s = options.m_simulation[i];
        count += std::int64_t{AtLeastOne(s.NbStepEnergy)} * AtLeastOne(s.NbStepPosXInit)
                 * AtLeastOne(s.NbStepPosYInit);
        if (count > std::numeric_limits<std::int32_t>::max())
            throw std::length_error("The batch asks for more run points than a run can hold (the step "
                                    "counts of energy, X and Y of configuration "
                                    + std::to_string(i + 1) + " multiply past "
                                    + std::to_string(std::numeric_limits<std::int32_t>::max()) + ").");
    }
    return static_cast<int>(count);
}

std::string TThreadSimulation::RunLabel(const std::string& configurationName, double energy_eV,
                                        double x_nm, double y_nm)
{
    return configurationName + " - E (eV): " + CIniFile::FormatFloat(energy_eV)
           + " X (nm): " + CIniFile::FormatFloat(x_nm) + " Y (nm): " + CIniFile::FormatFloat(y_nm);
}

int TThreadSimulation::SeedFromTime(int secondsSinceMidnight, int previousSeed)
{
    constexpr int Lowest = -90059;
    int seed = -secondsSinceMidnight;
    if (seed < Lowest || seed > -1)
        seed = -1;
    if (seed == previousSeed)
        seed = seed - 1 < Lowest ? -1 : seed - 1;
    return seed;
}

void TThreadSimulation::SeedFromTime()
{
    m_seed = SeedFromTime(CTimeOfDay::SecondsSinceMidnight(), m_seedFromTime ? m_seed : NoPreviousSeed);
    m_seedFromTime = true;
}

void TThreadSimulation::Execute()
{
    // A worker stopped before it started runs no run point. A stop during the
    // run leaves the loops going: the remaining run points are still labelled,
    // set up and torn down, without electrons and without results.
    if (m_thread.IsStopRequested()) {
        m_display.Detach();
        return;
    }
    // Warnings of the physics (a Mott table that cannot be read) reach the user
    // through the display while the run lasts.
    const CWarningSink::Handler previousHandler = CWarningSink::SetWarningHandler(
        [this](const std::string& message) { m_display.ShowError(message, "Warning"); });
    int firstRun = 0;
    for (int i = 0; i < m_options->m_count; ++i) {
        SOptionSimulation& s = m_options->m_simulation[i];
        const int nbEnergy = AtLeastOne(s.NbStepEnergy);
        const int nbX = AtLeastOne(s.NbStepPosXInit);
        const int nbY = AtLeastOne(s.NbStepPosYInit);
        bool stop = false;
        for (int j = 0; j < nbEnergy && !stop; ++j) {
            s.IncidentEnergy = j * s.StepEnergy + s.StartEnergy;
            for (int k = 0; k < nbX && !stop; ++k) {
                s.PosXInit = k * s.StepPosXInit + s.StartPosXInit;
                for (int l = 0; l < nbY && !stop; ++l) {
                    s.PosYInit = l * s.StepPosYInit + s.StartPosYInit;
                    const int run = firstRun + (j * nbX + k) * nbY + l;
                    m_run = run + 1;
                    m_progress.SetRun(m_run);
                    m_display.ShowRun(RunLabel(m_options->m_general[i].GetFileName(), s.IncidentEnergy,
                                               s.PosXInit, s.PosYInit),
                                      m_run, m_runCount);
                    try {
                        stop = RunSimulation(i, run);
                        if (stop) {
                            // This run point and the rest of its configuration are lost.
                            m_failed += nbEnergy * nbX * nbY - (run - firstRun);
                        }
                    } catch (const std::exception& error) {
                        ++m_failed;
                        m_display.ShowError("Run point " + std::to_string(m_run) + "/"
                                                + std::to_string(m_runCount) + ": " + error.what(),
                                            "Error");
                    } catch (...) {
                        ++m_failed;
                        m_display.ShowError("Run point " + std::to_string(m_run) + "/"
                                                + std::to_string(m_runCount) + ": unknown error",
                                            "Error");
                    }
                }
            }
        }
        firstRun += nbEnergy * nbX * nbY;
    }
    CWarningSink::SetWarningHandler(previousHandler);
    m_display.Detach();
}

template <typename Writer>
void TThreadSimulation::WriteResultFiles(Writer&& writer)
{
    try {
        writer();
    } catch (const CResultFileError& error) {
        ReportFileErrors(error.what());
    }
}

void TThreadSimulation::ReportFileErrors(const std::string& message)
{
    ++m_fileErrors;
    m_display.ShowError(message, "Error");
}

bool TThreadSimulation::RunSimulation(int i, int run)
{
    SOption& o = *m_options;
    OptionsGeneral& general = o.m_general[i];
    SOptionSimulation& simulation = o.m_simulation[i];
    SOptionSpecimen& specimen = o.m_specimen[i];
    SOptionAdvanced& advanced = o.m_advanced[i];
    SOptionPhysicsModel& physicsModel = o.m_physicsModel[i];
    SOptionResultDistribution& distribution = o.m_resultDistribution[i];
    SOptionResultGeneral& resultGeneral = o.m_resultGeneral[i];
    SOptionResultTrajectory& resultTrajectory = o.m_resultTrajectory[i];
    SOptionElectricField& electricField = o.m_electricField[i];
    SResultGeneral& generalResult = m_results->m_resultGeneral[run];

    m_display.ShowStatus(StatusInitSimulation);
    if (!physicsModel.IdumFixed) {
        SeedFromTime();
        physicsModel.Idum = m_seed;
    }

    const std::string& tabulated = m_applicationDataAndOption->m_tabulatedFolder;
    CRandomNumbers randomNumbers(physicsModel.Idum, physicsModel.TypeRandomGenerator);
    CElectronCrossSection crossSection(physicsModel.TypeTotalCrossSection,
                                       physicsModel.TypePartialCrossSection, tabulated);
    CEnergyLoss energyLoss(specimen);
    CMeanFreePath meanFreePath(specimen);
    // The run point's mass absorption coefficients, for the X-rays generated
    // along the trajectories; they load their tables on first use.
    CMAC mac(physicsModel.TypeMAC, tabulated);

    CResultGeneralHandle generalHandle(m_options, &generalResult,
                                       o.m_applicationData[i].m_resultFolder, i);
    for (const std::string& path : generalHandle.TakeFileErrors())
        ReportFileErrors(CResultFileError(path).what());
    // The X-ray handle shapes the run point's X-ray entry (and may lower
    // NbWindow) before the generator reads them.
    CResultXRayHandle xrayHandle(&physicsModel, &advanced, &simulation, tabulated, &generalResult, &specimen,
                                 &o.m_xrayDetector[i], &m_results->m_resultXRay[run]);
    CXRay xray(advanced, simulation, physicsModel, specimen);
    const auto showXRayWarnings = [&]() {
        for (const std::string& warning : xrayHandle.TakeWarnings(mac.Warnings()))
            m_display.ShowError(warning, "Warning");
    };
    if (simulation.XRayCompute)
        showXRayWarnings();
    CResultBSEHandle bseHandle(&generalResult, &specimen, &distribution, &simulation);
    CResultSEHandle seHandle;
    CResultEnergyLossHandle energyLossHandle(&general, &generalResult, &distribution, &simulation);
    CResultAbsorbedElectronHandle absorbedHandle(&general, &generalResult, &specimen, &distribution,
                                                 &simulation);
    CResultTrajectoryHandle trajectoryHandle(&general, &generalResult, &resultTrajectory, &simulation);
    const bool keepTrajectories =
        resultTrajectory.DisplayTrajectory || resultTrajectory.TrajectorySaveInFile != 0;

    STrajectory trajectory;
    const bool failed = CreateTrajectoryVariables(trajectory, simulation, specimen, advanced);
    if (failed)
        m_display.ShowError("Can not create trajectory variables.", "Error");

    m_display.ShowStatus(StatusSimulation);
    if (!failed) {
        // One walker serves every electron: it keeps no state from one walk to the next.
        CElectronTrajectory walk(specimen, electricField);
        const std::int32_t nbElectron = simulation.NbElectron;
        for (std::int32_t e = 0; e < nbElectron; ++e) {
            m_thread.WaitWhileSuspended();
            if (m_thread.IsStopRequested())
                break;
            walk.Simulate(general, simulation, trajectory, randomNumbers, crossSection, energyLoss,
                          meanFreePath, specimen, physicsModel, electricField);
            if (simulation.XRayCompute)
                xray.GenerateXRays(trajectory, specimen, mac, m_results->m_resultXRay[run]);

            generalHandle.AddElectron(&trajectory);
            ++generalResult.m_nbElectron;
            if (distribution.ComputeBSEDistribution)
                bseHandle.AddElectron(&trajectory);
            if (distribution.ComputeSEDistribution)
                seHandle.AddElectron();
            if (distribution.ComputeEnergyLossDistribution)
                energyLossHandle.AddElectron(&trajectory);
            if (distribution.ComputeElectronDistribution)
                absorbedHandle.AddElectron(&trajectory);
            if (simulation.XRayCompute)
                xrayHandle.AddElectron(trajectory);
            if (keepTrajectories)
                trajectoryHandle.AddElectron(e, &trajectory);

            const double n = generalResult.m_nbElectron;
            double eta = 0.0;
            double sigma = 0.0;
            if (n != 0.0) {
                eta = generalHandle.GetBackscattered() / n;
                const double v = (1.0 - eta) * eta / n;
                sigma = v > 0.0 ? std::sqrt(v) : v;
            }
            const int progress = static_cast<int>((static_cast<std::int64_t>(e) + 1) * 1000 / nbElectron);
            m_progress.Publish(progress, eta, sigma);
        }
    }
    m_display.ShowProgress();

    m_display.ShowStatus(StatusComputeResult);
    if (!m_thread.IsStopRequested()) {
        const bool saveFile = resultGeneral.SaveFile;
        generalHandle.ComputeResults();
        if (saveFile) {
            WriteResultFiles([&]() { generalHandle.WriteFiles(&specimen, &simulation, &electricField); });
            // The snapshot again, with the values the run point wrote back.
            WriteResultFiles([&]() {
                CResultGeneralHandle::WriteOptionFile(
                    generalHandle.GetResultFolder() + CResultGeneralHandle::OptionFileName, m_options, i);
            });
        }
        if (distribution.ComputeBSEDistribution) {
            bseHandle.ComputeResults();
            if (saveFile)
                WriteResultFiles([&]() { bseHandle.WriteFiles(); });
            bseHandle.CopyResults(&m_results->m_resultBSE[run]);
        }
        if (distribution.ComputeSEDistribution)
            seHandle.ComputeResults();
        if (distribution.ComputeEnergyLossDistribution) {
            energyLossHandle.ComputeResults();
            if (saveFile)
                WriteResultFiles([&]() { energyLossHandle.WriteFiles(); });
            energyLossHandle.CopyResults(&m_results->m_resultELoss[run]);
        }
        if (distribution.ComputeElectronDistribution) {
            absorbedHandle.ComputeResults();
            if (saveFile)
                WriteResultFiles([&]() { absorbedHandle.WriteFiles(); });
            absorbedHandle.CopyResults(&m_results->m_resultAbsE[run]);
        }
        if (simulation.XRayCompute) {
            xrayHandle.ComputeResults();
            showXRayWarnings();
            if (saveFile)
                WriteResultFiles([&]() { xrayHandle.WriteFiles(); });
            xrayHandle.CopyResults(&m_results->m_resultXRay[run]);
        }
        if (keepTrajectories) {
            trajectoryHandle.ComputeResults();
            if (saveFile && resultTrajectory.TrajectorySaveInFile != 0) {
                WriteResultFiles([&]() { trajectoryHandle.WriteBinaryFile(); });
                WriteResultFiles([&]() { trajectoryHandle.WriteTextFile(); });
            }
            if (resultTrajectory.DisplayTrajectory)
                trajectoryHandle.CopyResults(&m_results->m_resultInteractionVolume[run]);
        }
        if (!failed)
            ++m_completed;
    }

    DeleteTrajectoryVariables(trajectory, simulation, specimen);
    m_display.ShowStatus(StatusEndSimulation);
    return failed;
}

bool TThreadSimulation::CreateTrajectoryVariables(STrajectory& trajectory,
                                                  const SOptionSimulation& simulation,
                                                  const SOptionSpecimen& specimen,
                                                  const SOptionAdvanced& advanced)
{
    if (trajectory.m_allocated && DeleteTrajectoryVariables(trajectory, simulation, specimen))
        return true;
    try {
        trajectory.AllocatePoints();
        if (simulation.XRayCompute)
            trajectory.AllocateXRayArrays(simulation, specimen, advanced);
    } catch (const std::bad_alloc&) {
        trajectory.ReleasePoints();
        trajectory.ReleaseXRayArrays();
        return true;
    }
    return false;
}

bool TThreadSimulation::DeleteTrajectoryVariables(STrajectory& trajectory,
                                                  const SOptionSimulation& simulation,
                                                  const SOptionSpecimen& specimen)
{
    if (!trajectory.m_allocated)
        return false;
    trajectory.ReleasePoints();
    trajectory.ReleaseXRayArrays();
    return false;
}
