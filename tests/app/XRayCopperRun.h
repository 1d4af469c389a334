/*
 * Declares the copper run with X-rays and builds it. RunCopperWithXRays reads the sample
 * configuration into a copy of a one-configuration session's options, switches X-rays and
 * trajectory keeping on, lets the session size the results, and runs a TThreadSimulation over the
 * copies to its end. It throws where the file reports an error. CopperRun hands every caller the
 * same run.
 */
#pragma once

#include "RunSession.h"
#include "options/ConfigurationFile.h"
#include "options/SOption.h"
#include "run/SResult.h"
#include "run/TThreadSimulation.h"

#include <QTemporaryDir>

#include <stdexcept>

// One short run of the sample copper configuration at 20 keV with X-rays
// (lines and continuum) on and 20 trajectories kept, made once per test
// program in a temporary folder with the repository's tabulated data.
struct XRayCopperRun {
    // The configuration as run: the file's values with 300 electrons, X-rays on, no result file
    // and 20 displayed trajectories.
    SOption options;
    // What the worker wrote while running those options.
    SResult results;
};

inline XRayCopperRun RunCopperWithXRays()
{
    QTemporaryDir folder;
    SApplicationDataAndOption folders;
    folders.m_applicationFolder = folders.m_resultFolder = folder.path().toStdString() + "/";
    folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

    CSimulationSession session;
    session.ResizeOption(1);
    XRayCopperRun run;
    run.options = session.Options();
    const SConfigurationFileStatus status =
        ReadConfigurationFile(std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", run.options, 0, folders);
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

    // The session must hold the adjusted options before ResizeResult, so that the results copied
    // out are sized for this configuration.
    session.Options() = run.options;
    session.ResizeResult();
    run.results = session.Results();
    CSilentRunDisplay display;
    // The worker holds pointers to run's members and to folders; all outlive it, since it ends
    // inside this function.
    TThreadSimulation worker(&run.options, &run.results, &folders, display);
    worker.Resume();
    worker.WaitFor();
    return run;
}

inline const XRayCopperRun& CopperRun()
{
    // Built on the first call; if RunCopperWithXRays throws, it stays unbuilt and a later call
    // runs again.
    static const XRayCopperRun run = RunCopperWithXRays();
    return run;
}
