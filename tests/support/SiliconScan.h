#pragma once

#include "run/CSimulationSession.h"

#include <string>

// The sample configuration examples/si_5to25keV.kvc read as configuration 0
// and made a scan of nbRunPoint beam positions in x, from startX_nm by
// stepX_nm, on silicon at 15 keV with 10 electrons each; its result options
// as the sample has them. False, with message set, when the sample cannot be
// read.
inline bool ReadSiliconScan(CSimulationSession& session, int nbRunPoint, double startX_nm, double stepX_nm,
                            std::string& message)
{
    if (session.ReadConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/si_5to25keV.kvc", 0, &message))
        return false;
    SOptionSimulation& simulation = session.Options().m_simulation[0];
    simulation.NbElectron = 10;
    simulation.MultiEnergy = false;
    simulation.StartEnergy = simulation.IncidentEnergy = 15.0e3;
    simulation.NbStepEnergy = 1;
    simulation.MultiPosXInit = true;
    simulation.StartPosXInit = startX_nm;
    simulation.StepPosXInit = stepX_nm;
    simulation.NbStepPosXInit = nbRunPoint;
    return true;
}

// The scan of the memory benchmarks: ReadSiliconScan over 1 µm in a new
// session, no X-rays, no kept trajectory and no result file; every electron
// distribution of the sample when distributions is set, none otherwise
// (general results only).
inline bool SetUpSiliconScan(CSimulationSession& session, int nbRunPoint, bool distributions,
                             std::string& message)
{
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    if (!ReadSiliconScan(session, nbRunPoint, -500.0, 1000.0 / nbRunPoint, message))
        return false;
    SOption& options = session.Options();
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = false;
    SOptionResultDistribution& d = options.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution = distributions;
    d.ComputeSEDistribution = false;
    options.m_resultGeneral[0].SaveFile = false;
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    return true;
}
