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

// What the scans of the memory benchmarks compute beside the general
// results: nothing, every electron distribution of the sample, or X-rays
// (characteristic lines and bremsstrahlung).
enum class EScanResults { General = 0, Distributions = 1, XRays = 2 };

// The scan of the memory benchmarks: ReadSiliconScan over 1 µm in a new
// session, no kept trajectory and no result file; the distributions and
// X-rays as results says, none of the others.
inline bool SetUpSiliconScan(CSimulationSession& session, int nbRunPoint, EScanResults results, std::string& message)
{
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    if (!ReadSiliconScan(session, nbRunPoint, -500.0, 1000.0 / nbRunPoint, message))
        return false;
    SOption& options = session.Options();
    SOptionSimulation& simulation = options.m_simulation[0];
    const bool xrays = results == EScanResults::XRays;
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = xrays;
    SOptionResultDistribution& d = options.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution =
        results == EScanResults::Distributions;
    d.ComputeSEDistribution = false;
    options.m_resultGeneral[0].SaveFile = false;
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    return true;
}
