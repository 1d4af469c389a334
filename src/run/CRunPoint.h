#pragma once

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/SOption.h"
#include "xray/CMAC.h"
#include "xray/CXRay.h"

#include <string>
#include <vector>

class CRunPointResults;

// The physics one run point walks its electrons with, built on its options
// and results (CRunPointResults, which must outlive it and whose options it
// reads): the random numbers, the cross sections, the energy loss and the
// mean free path, the mass absorption coefficients and the X-ray generation,
// the walker and the trajectory arrays.
//
// Per electron, RunElectron walks it, generates its X-rays and hands it to
// the run point's result handles.
class CRunPoint
{
public:
    CRunPoint(CRunPointResults& results, const std::string& tabulatedFolder);

    CRunPoint(const CRunPoint&) = delete;
    CRunPoint& operator=(const CRunPoint&) = delete;

    // False when the trajectory arrays could not be allocated: no electron
    // can run.
    bool IsAllocated() const { return m_trajectory.m_allocated; }

    // Allocates the trajectory's point arrays and, when X-rays are computed,
    // its X-ray arrays (earlier arrays are released first). False, with
    // nothing allocated, when memory runs out.
    static bool AllocateTrajectory(STrajectory& trajectory, const SOptionSimulation& simulation,
                                   const SOptionSpecimen& specimen, const SOptionAdvanced& advanced);

    // Walks one electron and accumulates it.
    void RunElectron();

    // The X-ray warnings not yet taken (mass absorption coefficients, detector).
    std::vector<std::string> TakeWarnings();

    // Whether the run point took another model than its configuration chose
    // for want of a table: a Mott table that the walk asked for, or with
    // X-rays a mass absorption table that the X-ray generation or results
    // asked for, could not be read (CElectronCrossSection::TableMissed,
    // CMAC::TableMissed).
    bool TableMissed() const;

private:
    CRunPointResults& m_results;
    const SOption& m_options;
    CRandomNumbers m_random;
    CElectronCrossSection m_crossSection;
    CEnergyLoss m_energyLoss;
    CMeanFreePath m_meanFreePath;
    // The run point's mass absorption coefficients, for the X-rays generated
    // along the trajectories; they load their tables on first use.
    CMAC m_mac;
    CXRay m_xrayGeneration;
    STrajectory m_trajectory;
    SWalkContext m_context;
    CElectronTrajectory m_walk;
};
