#pragma once

#include "results/CResultHandle.h"
#include "results/SFailedFiles.h"
#include "results/SResultAbsE.h"

#include <cstdint>
#include <string>

struct SDistribution1D;
struct SOptionResultDistribution;
struct SOptionSimulation;
struct SOptionSpecimen;
struct SResultGeneral;
struct STrajectory;

// Distributions of the electrons that come to rest in the specimen: depth,
// radial, lateral X and Y and x-y, over the run point's Kanaya-Okayama range
// R (depth -R..0, radial 0..R, lateral and x-y -R..R, nm; the radial,
// lateral and x-y positions measured from the run point's beam position,
// x - PosXInit and y - PosYInit). At the end of the
// run point the counts become fractions of the incident electrons per nm
// (per nm^2 for radial and x-y) with their binomial standard errors, and the
// depth, radial and lateral distributions get the extent holding 99.7 % of
// the absorbed electrons. The lateral distributions exist only together with
// the x-y one.
//
// An electron that left a film through its bottom is transmitted: it is
// counted apart, as a fraction of the incident electrons, and kept out of
// the absorbed count and the distributions.
class CResultAbsorbedElectronHandle : public CResultHandle
{
public:
    static constexpr const char* DepthFileName = "ElectronDepth.txt";
    static constexpr const char* RadialFileName = "ElectronRadial.txt";
    static constexpr const char* SpatialFileName = "ElectronSpatial.txt";
    static constexpr const char* LateralXFileName = "ElectronLatX.txt";
    static constexpr const char* LateralYFileName = "ElectronLatY.txt";
    static constexpr const char* GeneralFileName = "ElectronGeneral.txt";

    // Takes the folder and range from the run point's general result and the
    // switches from the distribution options; when the absorbed-electron
    // distributions are on, lays them out. A channel count of 0 or less
    // switches its distribution off in the handle (WriteBack tells the options).
    // The specimen tells whether it is a film (IsFilm). SettingsOnly: the
    // distributions are not laid out.
    CResultAbsorbedElectronHandle(const SResultGeneral& generalResult, const SOptionSpecimen& specimen,
                                  const SOptionResultDistribution& distribution, const SOptionSimulation& simulation,
                                  EHandleLayout layout = EHandleLayout::Whole);

    // Writes the distribution switches the layout turned off into the option
    // record.
    void WriteBack(SOptionResultDistribution& distribution) const;

    // Counts the electron when its last point lies inside the specimen, or as
    // transmitted when it left through the bottom. Nothing is counted while
    // the absorbed-electron distributions are off.
    void AddElectron(const STrajectory& trajectory) override;
    // The same for an electron come to rest at (x, y, z), specimen coordinates.
    void AddAbsorbed(double x, double y, double z);

    // Fractions per unit length or area, errors and extents; the transmitted
    // fraction and its error.
    void ComputeResults() override;

    // The enabled tables and "ElectronGeneral.txt" in the result folder. Every
    // file is attempted; throws CResultFileError naming those that could not
    // be written. For a film, or where an electron was transmitted, the
    // general file ends with the transmitted electrons' number, fraction and
    // three standard errors, after the lines every run point writes.
    void WriteFiles() override;

    // Counts, beam current and the enabled distributions into the run point's record.
    void CopyResults(SResultAbsE* result) const;

    const SResultAbsE& GetResult() const { return m_result; }
    int GetNbTransmitted() const { return m_nbTransmitted; }
    bool IsDepthOn() const { return m_computeDepth; }
    bool IsRadialOn() const { return m_computeRadial; }
    bool IsLateralOn() const { return m_computeLateral; }
    bool IsSpatialOn() const { return m_computeSpatial; }

private:
    void InitDistributions(const SResultGeneral* generalResult, const SOptionResultDistribution* distribution,
                           const SOptionSimulation* simulation, EHandleLayout layout);
    void ComputeTransmitted();
    void Compute1D(SDistribution1D& distribution, bool radial) const;
    void ComputeSpatial();
    void ComputeExtent(SDistribution1D& distribution, int kind) const;

    void WriteTable(const SDistribution1D& distribution, const char* fileName, const char* const (&header)[3],
                    const char* title, SFailedFiles& failed) const;
    void WriteSpatialFile(SFailedFiles& failed) const;
    void WriteGeneralFile(SFailedFiles& failed) const;

    SResultAbsE m_result;
    // The run point's folder as the general record holds it: named once its
    // option snapshot is in it, before any file here is written.
    const std::string& m_resultFolder;
    bool m_compute = false;
    bool m_computeDepth = false;
    bool m_computeRadial = false;
    bool m_computeLateral = false;
    bool m_computeSpatial = false;
    bool m_film = false;
    std::int32_t m_nbTransmitted = 0;
    // The run point's beam position.
    double m_beamX_nm = 0.0;
    double m_beamY_nm = 0.0;
};
