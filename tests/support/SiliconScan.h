#pragma once

#include "run/CSimulationSession.h"

#include <string>

// A beam scan on silicon at 15 keV for the memory benchmarks: the sample
// configuration examples/si_5to25keV.kvc with nbRunPoint beam positions in x,
// 10 electrons each, no X-rays, no kept trajectory and no result file; every
// electron distribution of the sample when distributions is set, none
// otherwise (general results only). False, with message set, when the
// sample cannot be read.
inline bool SetUpSiliconScan(CSimulationSession& session, int nbRunPoint, bool distributions,
                             std::string& message)
{
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    if (session.ReadConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/si_5to25keV.kvc", 0, &message))
        return false;
    SOption& options = session.Options();
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.NbElectron = 10;
    simulation.MultiEnergy = false;
    simulation.StartEnergy = simulation.IncidentEnergy = 15.0e3;
    simulation.NbStepEnergy = 1;
    simulation.MultiPosXInit = true;
    simulation.StartPosXInit = -500.0;
    simulation.StepPosXInit = 1000.0 / nbRunPoint;
    simulation.NbStepPosXInit = nbRunPoint;
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = false;
    SOptionResultDistribution& d = options.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution = distributions;
    d.ComputeSEDistribution = false;
    options.m_resultGeneral[0].SaveFile = false;
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    return true;
}
