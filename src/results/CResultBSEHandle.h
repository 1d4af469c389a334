#pragma once

#include "results/CResultHandle.h"
#include "results/SFailedFiles.h"
#include "results/SResultBSE.h"

#include <string>
#include <vector>

struct SDistribution1D;
struct SOptionResultDistribution;
struct SOptionSimulation;
struct SOptionSpecimen;
struct SResultGeneral;
struct SStat;
struct STrajectory;

// The backscattered electrons of one run point (those whose last point lies
// above the specimen, in region 0): the backscatter coefficient with its
// error, the currents, the theoretical coefficients of the first region, six
// statistics and the distributions of the depth reached, the position of the
// last point inside measured from the beam position (x - PosXInit,
// y - PosYInit: radial, lateral X and Y, x-y), the exit energy and the
// exit angle with its cosine law. The lateral distributions exist only
// together with the x-y one.
class CResultBSEHandle : public CResultHandle
{
public:
    static constexpr const char* GeneralFileName = "BSEGeneral.txt";
    static constexpr const char* DepthFileName = "BSEDepth.txt";
    static constexpr const char* RadialFileName = "BSERadial.txt";
    static constexpr const char* SpatialFileName = "BSESpatial.txt";
    static constexpr const char* LateralXFileName = "BSELatX.txt";
    static constexpr const char* LateralYFileName = "BSELatY.txt";
    static constexpr const char* EnergyFileName = "BSEEnergy.txt";
    static constexpr const char* AngularFileName = "BSEAngular.txt";

    // Takes the folder and range of the run point's general result, the
    // switches of the distribution options and the incident energy; when the
    // backscattered-electron results are on, sets up counters, theoretical
    // coefficients, statistics and distributions. A channel count of 0 or
    // less switches its distribution off in the handle (WriteBack tells the options).
    // SettingsOnly: the distributions are not laid out.
    CResultBSEHandle(const SResultGeneral& generalResult, const SOptionSpecimen& specimen,
                     const SOptionResultDistribution& distribution, const SOptionSimulation& simulation,
                     EHandleLayout layout = EHandleLayout::Whole);

    // Writes the distribution switches the layout turned off (a channel count
    // of 0 or less) into the option record.
    void WriteBack(SOptionResultDistribution& distribution) const;

    // Counts the electron when its last point lies in region 0. Nothing is
    // counted while the backscattered-electron results are off.
    void AddElectron(const STrajectory& trajectory) override;

    // What a backscattered electron brings: its last point n (the exit on the
    // surface), the last point inside (n - 1) and the step before it.
    struct SExit {
        int m_lastPoint = 0;         // n
        double m_nbCollision = 0.0;  // real collisions of the walk
        double m_exitX = 0.0;        // point n
        double m_exitY = 0.0;
        double m_exitEnergy = 0.0;
        double m_lowestZ = 0.0;  // of the trajectory
        double m_meanZ = 0.0;
        double m_insideX = 0.0;  // point n - 1, when n >= 1
        double m_insideY = 0.0;
        double m_stepDx = 0.0;  // point n - 2 to point n - 1, when n >= 2
        double m_stepDy = 0.0;
        double m_stepDz = 0.0;
    };
    void AddBackscattered(const SExit& exit);

    // Coefficient, currents, statistics, normalised distributions, cumulative
    // curves, extents and the cosine law.
    void ComputeResults() override;

    // "BSEGeneral.txt" and the enabled tables in the result folder. Every file
    // is attempted; throws CResultFileError naming those that could not be
    // written.
    void WriteFiles() override;

    // Counts, coefficients, statistics and the enabled distributions into the
    // run point's record.
    void CopyResults(SResultBSE* result) const;

    // Hunger and Kuechler's backscatter coefficient of the first region at the
    // incident energy, tilted by BeamTheta; 0 for an atomic number of 0 or less.
    static double ComputeTheoreticalCoefficient(const SOptionSpecimen& specimen, double incidentEnergy_eV,
                                                double beamTheta);
    // Reuter's coefficient of the first region, tilted alike; 0 unless the
    // incident energy truncated to whole eV is 20000.
    static double ComputeReuterCoefficient(const SOptionSpecimen& specimen, double incidentEnergy_eV,
                                           double beamTheta);
    // 2 eta cos|theta|; 0 at theta = pi/2.
    static double ComputeCosineLaw(double coefficient, double theta);
    // The exit angle of a step: the angle to the surface normal, negative when
    // the step runs toward -x; pi/2 for a step parallel to the surface.
    static double ExitAngle(double dx, double dy, double dz);

    const SResultBSE& GetResult() const { return m_result; }
    bool IsDepthOn() const { return m_computeDepth; }
    bool IsRadialOn() const { return m_computeRadial; }
    bool IsSpatialOn() const { return m_computeSpatial; }
    bool IsLateralOn() const { return m_computeLateral; }
    bool IsEnergyOn() const { return m_computeEnergy; }
    bool IsAngularOn() const { return m_computeAngular; }

private:
    void SetUpDistributions(const SOptionSpecimen* specimen, const SOptionResultDistribution* distribution,
                            const SOptionSimulation* simulation, EHandleLayout layout);
    void SetUpCounters(const SOptionSpecimen* specimen, const SOptionSimulation* simulation);
    static void AddStatistic(SStat& stat, double value);
    static void ComputeStatistic(SStat& stat);
    void Normalize(SDistribution1D& d, int kind) const;
    void NormalizeSpatial();
    static void ComputeCumulativeExtent(SDistribution1D& d);
    static void ComputeDepthExtent(SDistribution1D& d);
    void ComputeCosineLawCurve();

    void WriteGeneralFile(SFailedFiles& failed) const;
    void WriteTable(const SDistribution1D& d, const char* fileName, const std::vector<const char*>& header,
                    int order, SFailedFiles& failed) const;
    void WriteSpatialFile(SFailedFiles& failed) const;
    void WriteAngularFile(SFailedFiles& failed) const;

    // The run point's folder as the general record holds it: named once its
    // option snapshot is in it, before any file here is written.
    const std::string& m_resultFolder;
    bool m_compute = false;
    bool m_computeDepth = false;
    bool m_computeRadial = false;
    bool m_computeSpatial = false;
    bool m_computeLateral = false;
    bool m_computeEnergy = false;
    bool m_computeAngular = false;
    double m_range_nm = 0.0;
    double m_incidentEnergy_eV = 0.0;
    // The run point's beam position: the radial, x-y and lateral
    // distributions are laid out around it.
    double m_beamX_nm = 0.0;
    double m_beamY_nm = 0.0;
    SResultBSE m_result;
};
