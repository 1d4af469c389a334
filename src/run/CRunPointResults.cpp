/*
 * Builds a run point's own options, result folder and result handles, hands each walked electron
 * to the handles that are on, and at the end computes, saves and copies their results into the
 * run's SResult. The constructor derives m_options from one configuration of the user's options,
 * builds every handle on that copy, writes back what the handles changed, and only then lists the
 * handles that are on. AddElectron and Finish both walk that list in order. Each entry pairs a
 * handle with a closure that copies its results into this run point's slot of SResult.
 */
#include "run/CRunPointResults.h"

#include "options/RunComposition.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionSimulationHandle.h"
#include "results/CResultFileError.h"
#include "results/CResultTextFile.h"
#include "results/EnergyLossZeros.h"
#include "run/SResult.h"

#include <cmath>

namespace {

// Configuration i of the options as a configuration of its own, as the run
// point takes it: its series collapsed to the run point's incident energy and
// beam position, the values the run derives in place (the detector angle, the
// depth of the electric field at this energy, the specimen as the run uses it,
// RunSpecimen) and, unless the configuration fixes it, the seed the run
// point drew, kept as a fixed seed. Its Option.kvc runs this run point again,
// with the same random numbers where the seed restarts the generator (a
// negative seed, as the drawn ones are).
SOption RunPointOptions(const SOption& options, const SRunPoint& point, int seed)
{
    // The configuration index picks one element of each option vector, and each copied vector
    // holds only that element, so everything downstream reads index 0.
    const auto i = static_cast<std::size_t>(point.m_configuration);
    SOption own;
    own.m_count = 1;
    own.m_general = {options.m_general[i]};
    // Every value of its specimen is the run's own (below).
    own.m_general[0].m_keysNotInFile.clear();
    own.m_simulation = {options.m_simulation[i]};
    // One composition and one density for the walk, the X-rays and the
    // ranges alike: the values the run derives from what the user sets.
    own.m_specimen = {RunSpecimen(options.m_specimen[i])};
    own.m_xrayDetector = {options.m_xrayDetector[i]};
    own.m_advanced = {options.m_advanced[i]};
    own.m_physicsModel = {options.m_physicsModel[i]};
    own.m_resultDistribution = {options.m_resultDistribution[i]};
    own.m_resultGeneral = {options.m_resultGeneral[i]};
    own.m_resultSpecial = {options.m_resultSpecial[i]};
    own.m_resultTrajectory = {options.m_resultTrajectory[i]};
    own.m_electricField = {options.m_electricField[i]};
    own.m_applicationData = {options.m_applicationData[i]};
    COptionSimulationHandle::TakeRunPoint(own.m_simulation[0], point.m_incidentEnergy_eV, point.m_x_nm,
                                          point.m_y_nm);
    SOptionElectricField& field = own.m_electricField[0];
    // The field depth is recomputed only when a field is computed and the specimen has a region.
    // It is derived from the first region and the run point's energy and replaces the stored value
    // in this copy only.
    if (field.ComputeElectricField.m_value && !own.m_specimen[0].Region.empty())
        field.EFieldZMax.m_value = COptionElectricFieldHandle::FieldDepth_nm(
            field.EFieldZMaxType, field.EFieldZMax.m_value, own.m_specimen[0].Region[0], point.m_incidentEnergy_eV);
    SOptionPhysicsModel& physics = own.m_physicsModel[0];
    // A seed that the configuration fixes is kept as set. Otherwise the drawn seed is stored and
    // marked fixed, so a snapshot written from these options reruns with that same seed.
    if (!physics.IdumFixed) {
        physics.Idum = seed;
        physics.IdumFixed = true;
    }
    return own;
}

}  // namespace

// Members initialize in declaration order, so m_options is complete before any handle is built on
// it. m_se is default constructed and takes no options. With shared null, m_general and m_xray get
// null pointers instead of the shared folders and tables.
CRunPointResults::CRunPointResults(const SOption& options, const SRunPoint& point, int seed, SResult& results,
                                   const std::string& tabulatedFolder, SRunPointsShared* shared,
                                   EHandleLayout layout)
    : m_options(RunPointOptions(options, point, seed)),
      m_results(results),
      m_run(point.m_run),
      m_general(m_options, results.m_resultGeneral[point.m_run], m_options.m_applicationData[0].m_resultFolder, 0,
                shared != nullptr ? &shared->m_folders : nullptr),
      m_xray(m_options.m_physicsModel[0], m_options.m_advanced[0], m_options.m_simulation[0], tabulatedFolder,
             results.m_resultGeneral[point.m_run], m_options.m_specimen[0], m_options.m_xrayDetector[0],
             results.m_resultXRay[point.m_run], layout, shared != nullptr ? &shared->m_macTables : nullptr),
      m_bse(results.m_resultGeneral[point.m_run], m_options.m_specimen[0], m_options.m_resultDistribution[0],
            m_options.m_simulation[0], layout),
      m_energyLossHandle(results.m_resultGeneral[point.m_run], m_options.m_resultDistribution[0],
                         m_options.m_simulation[0], layout),
      m_absorbed(results.m_resultGeneral[point.m_run], m_options.m_specimen[0], m_options.m_resultDistribution[0],
                 m_options.m_simulation[0], layout),
      m_trajectoryHandle(results.m_resultGeneral[point.m_run], m_options.m_resultTrajectory[0],
                         m_options.m_simulation[0])
{
    // Write-back must follow the construction of every handle and precede ListHandles, which reads
    // the Compute flags from m_options, so a handle that switched its result off is left out of
    // the list.
    ApplyHandleChanges();
    ListHandles();
}

void CRunPointResults::ApplyHandleChanges()
{
    m_xray.WriteBack(m_options.m_advanced[0], m_options.m_xrayDetector[0]);
    m_bse.WriteBack(m_options.m_resultDistribution[0]);
    m_energyLossHandle.WriteBack(m_options.m_resultDistribution[0]);
    m_absorbed.WriteBack(m_options.m_resultDistribution[0]);
    m_trajectoryHandle.WriteBack(m_options.m_resultTrajectory[0]);
}

void CRunPointResults::ListHandles()
{
    const SOptionSimulation& simulation = m_options.m_simulation[0];
    const SOptionResultDistribution& distribution = m_options.m_resultDistribution[0];
    const SOptionResultTrajectory& trajectory = m_options.m_resultTrajectory[0];
    const int r = m_run;
    SResult& results = m_results;
    // The general handle is always listed first and copies nothing at Finish, because it was built
    // on this run point's general entry of SResult and writes it directly. The SE handle likewise
    // copies nothing.
    m_handles.push_back({&m_general, [] {}});
    if (distribution.ComputeBSEDistribution)
        m_handles.push_back({&m_bse, [this, &results, r] { m_bse.CopyResults(&results.m_resultBSE[r]); }});
    if (distribution.ComputeSEDistribution)
        m_handles.push_back({&m_se, [] {}});
    if (distribution.ComputeEnergyLossDistribution) {
        const bool field = m_options.m_electricField[0].ComputeElectricField.m_value;
        // Whether a field is computed is read once, at listing. Without a field, the copied record
        // drops its electric zero arrays after the copy, and operator<< writes them back in the
        // whole form.
        m_handles.push_back({&m_energyLossHandle, [this, &results, r, field] {
                                 SResultELoss& kept = results.m_resultELoss[r];
                                 m_energyLossHandle.CopyResults(&kept);
                                 if (!field)
                                     LeaveOutElectricZeros(kept);  // nothing shows them
                             }});
    }
    if (distribution.ComputeElectronDistribution)
        m_handles.push_back(
            {&m_absorbed, [this, &results, r] { m_absorbed.CopyResults(&results.m_resultAbsE[r]); }});
    if (simulation.XRayCompute)
        m_handles.push_back({&m_xray, [this, &results, r] { m_xray.CopyResults(&results.m_resultXRay[r]); }});
    // The trajectory handle is listed when trajectories are shown or saved, so it gets every
    // electron either way, but its results are copied into SResult only when they are shown.
    if (trajectory.DisplayTrajectory || trajectory.TrajectorySaveInFile != 0) {
        const bool display = trajectory.DisplayTrajectory;
        m_handles.push_back({&m_trajectoryHandle, [this, &results, r, display] {
                                 if (display)
                                     m_trajectoryHandle.CopyResults(&results.m_resultInteractionVolume[r]);
                             }});
    }
}

bool CRunPointResults::SavesFiles() const { return m_options.m_resultGeneral[0].SaveFile; }

void CRunPointResults::WriteOptionSnapshot() { m_general.WriteOptionSnapshot(m_options, 0); }

void CRunPointResults::WriteWarnings(const std::vector<std::string>& warnings) const
{
    // An empty list writes no file, so a warning file exists only for a run point that had at
    // least one warning.
    if (warnings.empty())
        return;
    CResultTextFile file;
    for (const std::string& warning : warnings)
        file.Line(warning);
    SFailedFiles failed;
    // SaveIn gathers its failures into failed, and any failure is thrown afterwards as one
    // CResultFileError.
    file.SaveIn(m_general.Folder(), m_general.GetResultFolder(), WarningFileName, failed);
    if (!failed.empty())
        throw CResultFileError(failed);
}

std::vector<std::string> CRunPointResults::TakeWarnings(const std::vector<std::string>& more)
{
    return m_xray.TakeWarnings(more);
}

SResultXRay& CRunPointResults::XRayResult() { return m_results.m_resultXRay[m_run]; }

void CRunPointResults::AddElectron(const STrajectory& trajectory)
{
    for (const SEntry& entry : m_handles)
        entry.handle->AddElectron(trajectory);
    // The electron count lives in the general entry and is raised here, after every listed handle
    // has taken the electron; Fraction divides by it.
    ++m_results.m_resultGeneral[m_run].m_nbElectron;
}

int CRunPointResults::GetNbElectron() const { return m_results.m_resultGeneral[m_run].m_nbElectron; }

void CRunPointResults::GetBackscatter(double& eta, double& sigma) const
{
    Fraction(m_general.GetBackscattered(), eta, sigma);
}

void CRunPointResults::GetTransmitted(double& fraction, double& sigma) const
{
    Fraction(m_general.GetNbTransmitted(), fraction, sigma);
}

void CRunPointResults::Fraction(double count, double& fraction, double& sigma) const
{
    // Binomial error: 200 backscattered of 1000 gives fraction 0.2 and v = 0.8 × 0.2 / 1000 =
    // 1.6e-4, so sigma ≈ 0.0126. A fraction of 0 or 1 gives v 0 and sigma 0, and with no electrons
    // both outputs stay 0.
    const double n = GetNbElectron();
    fraction = 0.0;
    sigma = 0.0;
    if (n == 0.0)
        return;
    fraction = count / n;
    const double v = (1.0 - fraction) * fraction / n;
    sigma = v > 0.0 ? std::sqrt(v) : v;
}

void CRunPointResults::Finish(const std::function<void(const std::string&)>& onFileError)
{
    // Each listed handle is taken in list order: compute, write its files when saving, then copy.
    // A CResultFileError from one writer goes to onFileError and the loop goes on; any other
    // exception leaves Finish with the later handles neither computed nor copied.
    const bool saveFile = SavesFiles();
    for (const SEntry& entry : m_handles) {
        entry.handle->ComputeResults();
        if (saveFile) {
            try {
                entry.handle->WriteFiles();
            } catch (const CResultFileError& error) {
                onFileError(error.what());
            }
        }
        // The copy follows ComputeResults so that SResult receives computed values, and it runs
        // even when that handle's files failed to write.
        entry.copyResults();
    }
}
