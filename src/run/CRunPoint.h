#pragma once

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/SOption.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"
#include "results/CResultGeneralHandle.h"
#include "results/CResultSEHandle.h"
#include "results/CResultTrajectoryHandle.h"
#include "run/SRunPoint.h"
#include "xray/CMAC.h"
#include "xray/CResultXRayHandle.h"
#include "xray/CXRay.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SResult;

// Everything one run point owns, built in its set-up order: its own copy of
// the configuration's options (configuration 0 of Options()) carrying the run
// point's energy, beam position and seed; the physics objects; the result
// handles; the walker and the trajectory arrays.
//
// Set-up, before the first electron: the handles are built from the options
// as read, then ApplyHandleChanges writes what they lowered or switched off
// into the run point's options, which the X-ray generation, the trajectory
// arrays and the option snapshot then read. The user's options are never
// written.
//
// Per electron, RunElectron walks it, generates its X-rays and hands it to
// every handle that is on. Finish computes the results, writes the files and
// copies the results into the run point's entries of SResult.
class CRunPoint
{
public:
    // Throws when the result folder cannot be created or a handle cannot be
    // set up. seed is used when the configuration does not fix it.
    CRunPoint(const SOption& options, const SRunPoint& point, int seed, SResult& results,
              const std::string& tabulatedFolder);

    CRunPoint(const CRunPoint&) = delete;
    CRunPoint& operator=(const CRunPoint&) = delete;

    const SOption& Options() const { return m_options; }
    // False when the trajectory arrays could not be allocated: no electron
    // can run.
    bool IsAllocated() const { return m_trajectory.m_allocated; }
    // Whether result files are written (and the snapshot was).
    bool SavesFiles() const;

    // Allocates the trajectory's point arrays and, when X-rays are computed,
    // its X-ray arrays (earlier arrays are released first). False, with
    // nothing allocated, when memory runs out.
    static bool AllocateTrajectory(STrajectory& trajectory, const SOptionSimulation& simulation,
                                   const SOptionSpecimen& specimen, const SOptionAdvanced& advanced);

    // Writes the option snapshot into the result folder; throws
    // CResultFileError when it cannot be written.
    void WriteOptionSnapshot() const;

    // The warnings that applied to the run point, kept beside the option
    // snapshot: one line each. Nothing is written when there are none.
    static constexpr const char* WarningFileName = "Warnings.txt";
    // Writes warnings into WarningFileName of the result folder; throws
    // CResultFileError when it cannot be written.
    void WriteWarnings(const std::vector<std::string>& warnings) const;

    // Walks one electron and accumulates it.
    void RunElectron();
    // Electrons run so far, and the backscattered and the transmitted
    // fractions with their standard errors (0 and 0 before the first
    // electron).
    int GetNbElectron() const;
    void GetBackscatter(double& eta, double& sigma) const;
    void GetTransmitted(double& fraction, double& sigma) const;

    // Computes every handle's results, writes their files when result files
    // are on (a writer that fails is passed to onFileError, the others go on)
    // and copies the results into the run point's entries.
    void Finish(const std::function<void(const std::string&)>& onFileError);

    // The X-ray warnings not yet taken (mass absorption coefficients, detector).
    std::vector<std::string> TakeWarnings();

private:
    // The copies of what the handles lowered or switched off, into m_options.
    void ApplyHandleChanges();
    // The list of the handles that are on, with what copies each one's results.
    void ListHandles();
    // count over the electrons run so far, with its binomial standard error.
    void Fraction(double count, double& fraction, double& sigma) const;

    struct SEntry {
        CResultHandle* handle;
        std::function<void()> copyResults;
    };

    SOption m_options;
    SResult& m_results;
    int m_run;
    CRandomNumbers m_random;
    CElectronCrossSection m_crossSection;
    CEnergyLoss m_energyLoss;
    CMeanFreePath m_meanFreePath;
    // The run point's mass absorption coefficients, for the X-rays generated
    // along the trajectories; they load their tables on first use.
    CMAC m_mac;
    CResultGeneralHandle m_general;
    CResultXRayHandle m_xray;
    CResultBSEHandle m_bse;
    CResultSEHandle m_se;
    CResultEnergyLossHandle m_energyLossHandle;
    CResultAbsorbedElectronHandle m_absorbed;
    CResultTrajectoryHandle m_trajectoryHandle;
    std::vector<SEntry> m_handles;
    // Built once the handles' changes are in the options.
    std::optional<CXRay> m_xrayGeneration;
    STrajectory m_trajectory;
    SWalkContext m_context;
    CElectronTrajectory m_walk;
};
