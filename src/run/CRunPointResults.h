#pragma once

#include "options/SOption.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"
#include "results/CResultGeneralHandle.h"
#include "results/CResultSEHandle.h"
#include "results/CResultTrajectoryHandle.h"
#include "run/SRunPoint.h"
#include "run/SRunPointsShared.h"
#include "xray/CResultXRayHandle.h"

#include <functional>
#include <string>
#include <vector>

struct SResult;
struct SResultXRay;
struct STrajectory;

// What a run point records, whether or not its electrons run: its own copy
// of the configuration's options (configuration 0 of Options()) carrying the
// run point's energy, beam position and seed, its result folder and its
// result handles, which shape its entries of SResult (the general record and
// the X-ray record at once, the others when Finish copies them).
//
// Set-up: the handles are built from the options as read, then
// ApplyHandleChanges writes what they lowered or switched off into the run
// point's options, which the physics (CRunPoint), the trajectory arrays and
// the option snapshot then read. The user's options are never written.
//
// A run point that a stop passed over is this alone, built SettingsOnly:
// its folder, its option snapshot, its warnings and its entries of SResult
// are those of a run point set up for its electrons, without the tables and
// arrays they would need.
class CRunPointResults
{
public:
    // Throws when the result folder cannot be created or a handle cannot be
    // set up. seed is used when the configuration does not fix it; shared,
    // what the run's run points share (the result folders the run made
    // before, CResultFolder; the tables read), which must outlive the object.
    // SettingsOnly, for a run point that a stop passed over: the handles lay
    // out only what settles the options and the entries (EHandleLayout), so
    // that nothing sized by the run point's energy or distributions is
    // allocated beside them; no electron may then be added, nor Finish
    // called.
    CRunPointResults(const SOption& options, const SRunPoint& point, int seed, SResult& results,
                     const std::string& tabulatedFolder, SRunPointsShared* shared = nullptr,
                     EHandleLayout layout = EHandleLayout::Whole);

    CRunPointResults(const CRunPointResults&) = delete;
    CRunPointResults& operator=(const CRunPointResults&) = delete;

    const SOption& Options() const { return m_options; }
    // Whether result files are written (and the snapshot was).
    bool SavesFiles() const;

    // Writes the option snapshot into the result folder, which is held
    // until then under a name of its own, and gives the folder its numbered
    // name (CResultFolder::CreateStaged, PlaceNumbered); throws
    // CResultFileError when the snapshot cannot be written, and
    // std::runtime_error when the folder cannot be named (the folder is then
    // held until the object's end, and goes then with the snapshot while it
    // holds nothing else).
    void WriteOptionSnapshot();

    // The warnings that applied to the run point, kept beside the option
    // snapshot: one line each. Nothing is written when there are none.
    static constexpr const char* WarningFileName = "Warnings.txt";
    // Writes warnings into WarningFileName of the result folder; throws
    // CResultFileError when it cannot be written.
    void WriteWarnings(const std::vector<std::string>& warnings) const;

    // The X-ray warnings not yet taken (data tables, detector), with more
    // (the walk's mass absorption coefficients), each text once.
    std::vector<std::string> TakeWarnings(const std::vector<std::string>& more = {});
    // Whether the X-ray results missed a table (CResultXRayHandle::TableMissed).
    bool TableMissed() const { return m_xray.TableMissed(); }

    // The run point's X-ray entry, which the X-ray generation fills per
    // electron.
    SResultXRay& XRayResult();

    // Hands one walked electron to every handle that is on and counts it.
    void AddElectron(const STrajectory& trajectory);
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
    CResultGeneralHandle m_general;
    CResultXRayHandle m_xray;
    CResultBSEHandle m_bse;
    CResultSEHandle m_se;
    CResultEnergyLossHandle m_energyLossHandle;
    CResultAbsorbedElectronHandle m_absorbed;
    CResultTrajectoryHandle m_trajectoryHandle;
    std::vector<SEntry> m_handles;
};
