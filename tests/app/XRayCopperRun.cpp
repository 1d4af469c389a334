/*
 * Runs the sample copper configuration once, with X-ray lines and continuum and 20 kept
 * trajectories, and hands the same options and results to every caller of CopperRun. Run reads the
 * configuration into a copy of a one-configuration session's options, adjusts it, gives the
 * session those options, copies out the results the session sizes, and drives a TThreadSimulation
 * over the copies until it ends. A file error, or any error shown to the display, is thrown as
 * std::runtime_error.
 */
#include "XRayCopperRun.h"

#include "options/ConfigurationFile.h"
#include "platform/CRunDisplay.h"
#include "run/CSimulationSession.h"
#include "run/TThreadSimulation.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A run display that drops all progress and turns each error shown to it into a std::runtime_error
// that carries the message.
class SilentRunDisplay : public CRunDisplay
{
public:
    void Attach(const CRunProgress&) override {}
    void Detach() override {}
    void ShowStatus(const std::string&) override {}
    void ShowRun(const std::string&, int, int) override {}
    void ShowProgress() override {}
    void ShowError(const std::string& message, const std::string&) override { throw std::runtime_error(message); }
};

XRayCopperRun Run()
{
    // The temporary folder is removed when Run returns, which is after the worker has ended.
    QTemporaryDir folder;
    SApplicationDataAndOption folders;
    folders.m_applicationFolder = folders.m_resultFolder = folder.path().toStdString() + "/";
    folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

    CSimulationSession session;
    session.ResizeOption(1);
    XRayCopperRun run;
    run.options = session.Options();
    const SConfigurationFileStatus status = ReadConfigurationFile(
        std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", run.options, 0, folders);
    if (status.m_error)
        throw std::runtime_error(status.m_message);
    SOptionSimulation& s = run.options.m_simulation[0];
    s.NbElectron = 300;
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
    run.options.m_resultGeneral[0].SaveFile = false;
    SOptionResultTrajectory& t = run.options.m_resultTrajectory[0];
    t.DisplayTrajectory = true;
    t.NbTrajectory = 20;
    t.TrajectoryWhere = 0;
    t.TrajectorySaveInFile = 0;

    // The session gets the adjusted options before ResizeResult, and the results it then holds are
    // copied into run.
    session.Options() = run.options;
    session.ResizeResult();
    run.results = session.Results();
    SilentRunDisplay display;
    // The worker writes through pointers into run's own options and results and reads folders, so
    // all three must stay put until WaitFor returns.
    TThreadSimulation worker(&run.options, &run.results, &folders, display);
    worker.Resume();
    worker.WaitFor();
    return run;
}

} // namespace

const XRayCopperRun& CopperRun()
{
    // A function-local static: built on the first call only and kept until the program exits; if
    // Run throws, it stays unbuilt and the next call runs again.
    static const XRayCopperRun run = Run();
    return run;
}
