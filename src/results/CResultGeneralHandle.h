#pragma once

#include "platform/CMonotonicClock.h"
#include "platform/CNewFolder.h"
#include "results/CResultFolder.h"
#include "results/CResultHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CResultFolderCounters;
struct SOption;
struct SOptionElectricField;
struct SOptionSimulation;
struct SOptionSpecimen;
struct SResultGeneral;
struct STrajectory;

// The first result handle of every run point: times the run point, creates
// its result folder when result files are on, fills
// the run point's SResultGeneral (folder, electron count, Kanaya-Okayama
// range), counts the backscattered and the transmitted electrons and writes
// "GenResult.txt".
class CResultGeneralHandle : public CResultHandle
{
public:
    // The snapshot file in the run point's folder, written by the run point
    // (WriteOptionFile) once the result handles have told their changes.
    static constexpr const char* OptionFileName = CResultFolder::SnapshotFileName;
    static constexpr const char* GeneralFileName = "GenResult.txt";

    // Throws when the result folder cannot be created, which ends the run
    // point. The options must outlive the handle (WriteFiles reads them).
    // counters: the result folders the run made before (none: the base
    // folder is listed).
    CResultGeneralHandle(const SOption& options, SResultGeneral& result, std::string resultBaseFolder,
                         int configurationIndex, CResultFolderCounters* counters = nullptr);

    // Counts one walked electron; backscattered when its last point lies in
    // region 0 (left through the top) with more than 50 eV, transmitted when
    // it left through the bottom.
    void AddElectron(const STrajectory& trajectory) override;

    // Stops the clock; with more than one electron turns the count into the
    // backscatter coefficient and computes its standard error.
    void ComputeResults() override;

    // "GenResult.txt" in the result folder, whole or not at all. Throws
    // CResultFileError naming the file when it cannot be written.
    void WriteFiles(const SOptionSpecimen* specimen, const SOptionSimulation* simulation,
                    const SOptionElectricField* electricField);
    // The same with the options of the handle's configuration.
    void WriteFiles() override;

    // Creates the run point's folder below the base folder, under the name
    // it has until its option snapshot is in it (CResultFolder::CreateStaged),
    // held until the handle's end.
    void CreateResultFolder(const SOption& options, int configurationIndex,
                            CResultFolderCounters* counters = nullptr);
    // Writes configuration configurationIndex of options as the run point's
    // option snapshot ("Option.kvc", as WriteOptionFile writes it) into its
    // folder, through the folder held open, and gives the folder, whole now,
    // its numbered name (CResultFolder::PlaceNumbered), which the general
    // record then holds. Throws CResultFileError naming the file when it
    // cannot be written whole, std::runtime_error naming the folder when it
    // cannot be named; the folder goes then with what it holds.
    void WriteOptionSnapshot(const SOption& options, int configurationIndex);
    // The run point's folder held open, -1 without one (result files off).
    int Folder() const { return m_folder.Folder(); }

    // Writes configuration configurationIndex as a configuration file at path,
    // every number in digits that read back to the double the run used. Throws CResultFileError naming the file when
    // it cannot be written whole.
    static void WriteOptionFile(const std::string& path, const SOption& options, int configurationIndex);

    // The range the distributions are laid out on (DistributionRange_nm) of
    // the specimen's first region at the incident energy; 1 nm without a
    // region.
    static double ComputeKanayaOkayamaRange(const SOptionSimulation* simulation, const SOptionSpecimen* specimen);

    // "Temps de Calcul : h:m:s:ms" (long form) or "Temps de Calcul (sec): t.mmm";
    // whole days stay in the hours. The seconds form stores t into
    // the computation time.
    std::string FormatComputationTime(CMonotonicClock::TimePoint start, CMonotonicClock::TimePoint stop,
                                      bool longForm);

    const std::string& GetResultFolder() const { return m_resultFolder; }
    int GetNbElectron() const { return m_nbElectron; }
    // The count of backscattered electrons; after ComputeResults with more
    // than one electron, the backscatter coefficient.
    double GetBackscattered() const { return m_backscattered; }
    double GetBackscatteredError() const { return m_backscatteredError; }
    int GetNbTransmitted() const { return m_nbTransmitted; }
    double GetComputationTime() const { return m_computationTime_s; }
    double GetEfficiency() const { return m_efficiency; }

private:
    CMonotonicClock::TimePoint m_startTime;
    CMonotonicClock::TimePoint m_stopTime;
    std::string m_resultFolder;
    CNewFolder m_folder;
    // The base folder, the folder's name before its counter, and the run's
    // counters: where and how the folder is named once whole.
    std::string m_baseFolder;
    std::string m_folderName;
    CResultFolderCounters* m_counters = nullptr;
    SResultGeneral& m_result;
    std::int32_t m_nbElectron = 0;
    double m_backscattered = 0.0;
    double m_backscatteredError = 0.0;
    std::int32_t m_nbTransmitted = 0;
    double m_computationTime_s = 0.0;
    double m_efficiency = 0.0;
    const SOptionSpecimen& m_specimen;
    const SOptionSimulation& m_simulation;
    const SOptionElectricField& m_electricField;
};
