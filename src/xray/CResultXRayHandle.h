#pragma once

#include "options/SOptionAdvanced.h"
#include "options/SOptionXRayDetector.h"
#include "results/CResultHandle.h"
#include "results/SFailedFiles.h"
#include "xray/CMAC.h"
#include "xray/CXRayCrossSection.h"
#include "xray/CXRaySpectrum.h"
#include "xray/LineFileNames.h"
#include "xray/SResultXRay.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct SElement;
struct SOptionAdvanced;
struct SOptionPhysicsModel;
struct SOptionSimulation;
struct SOptionSpecimen;
struct SOptionXRayDetector;
struct SRegion;
struct SResultGeneral;
struct STrajectory;

// The X-ray results of one run point. The constructor shapes the working
// SResultXRay for the specimen (per region the energy windows and depth bins of
// the continuum, the elements with their shell and line flags, film values and
// line mass absorption coefficients; the totals over the regions; the spectrum
// channels), settles the channel count, the window count, an even depth-bin
// count and the solid angle (WriteBack tells them to the options), and hands
// the shaped record
// to the run point's entry at once (the X-ray generation reads its flags);
// when X-rays are not computed, without its arrays of zeros and its
// spectrum's channel centres (XRayRecordZeros.h), which nothing would fill
// and which are not laid out.
//
// Per electron, AddElectron spreads the X-rays of every step over the depth
// bins the step crosses and adds the electron's values and their squares to
// the sums. ComputeResults turns the sums into means and standard errors per
// electron, scales them into photons (dose factor = solid angle x beam current
// x time / e; atomic density, fluorescence yield and line fraction for the
// lines), divides the phi-rho-z curves by the film values, adds the regions
// into the totals and has the detector build the spectrum. WriteFiles writes
// the X-ray result files, CopyResults the working record into the run point's
// entry.
//
// Depth bins: NbFilm bins of width range / (NbFilm - 1) from minus the
// Kanaya-Okayama range; the last bin lies above the surface. A point deeper
// than the axis counts in the deepest bin, a point above the surface in the
// last one.
class CResultXRayHandle : public CResultHandle
{
public:
    // Line codes 0 K shell, 1 Ka1, 2 Ka2, 3 Kb1, 4 Kb2, 5 L shell, 6 La, 7 Lb1,
    // 8 Lb2, 9 Lg, 10 M shell, 11 Ma.
    static constexpr int LineCodeCount = 12;

    // The specimen has at least one region. Settles NbChannel, NbWindow
    // (lowered to NbChannel), NbFilm (made even) and, unless user-defined,
    // SolidAngle on the handle's copies of the options. Allocation failures
    // raise std::bad_alloc. SettingsOnly: the entry is laid out as for a run
    // point without X-rays (its arrays of zeros left out), and nothing to
    // compute X-rays with. macTables: the run's tables for the line
    // coefficients of the set-up (CMAC), which must outlive the handle.
    CResultXRayHandle(const SOptionPhysicsModel& physicsModel, const SOptionAdvanced& advanced,
                      const SOptionSimulation& simulation, std::string dataFolder,
                      const SResultGeneral& generalResult, const SOptionSpecimen& specimen,
                      const SOptionXRayDetector& detector, SResultXRay& result,
                      EHandleLayout layout = EHandleLayout::Whole, CMacTables* macTables = nullptr);

    // Writes the settled NbChannel, NbWindow, NbFilm and SolidAngle into the
    // option records.
    void WriteBack(SOptionAdvanced& advanced, SOptionXRayDetector& detector) const;

    CResultXRayHandle(const CResultXRayHandle&) = delete;
    CResultXRayHandle& operator=(const CResultXRayHandle&) = delete;

    // ---- set-up -------------------------------------------------------------
    void SetUpRegionBremsstrahlung(SXRayBremsstrahlung& bremsstrahlung, SOptionAdvanced& advanced,
                                   const SOptionSimulation& simulation, const SResultGeneral& generalResult,
                                   const SRegion& region);
    void SetUpRegionCharacteristic(SXRayCharacteristic& characteristic, SOptionAdvanced& advanced,
                                   const SOptionSimulation& simulation, const SResultGeneral& generalResult,
                                   const SRegion& region);
    // One record per distinct atomic number over the regions, in the order of
    // first appearance, each a copy of that first appearance.
    static void SetUpTotalCharacteristic(SXRayCharacteristic& total, const std::vector<SXRayRegion>& regions);

    // NbWindow windows over 0 to IncidentEnergy.
    static void SetUpEnergyAxis(SXRayArray& axis, const SOptionAdvanced& advanced,
                                const SOptionSimulation& simulation);
    // NbFilm bins (an odd NbFilm is first raised by 1 in the options) from
    // minus the Kanaya-Okayama range to 0, width range / (NbFilm - 1).
    // Throws std::runtime_error naming NbFilm above 100000 bins (and the
    // continuum's set-up names Nb Window above 10000 windows).
    static void SetUpDepthAxis(SXRayArray& axis, SOptionAdvanced& advanced, const SResultGeneral& generalResult);
    // Per window: the continuum that one electron of the incident energy
    // generates in one isolated depth bin of the region.
    void ComputeFilmBremsstrahlung(std::vector<double>& film, const SXRayArray& energyAxis, const SRegion& region,
                                   const SOptionSimulation& simulation, double depthStep_nm) const;
    void SetUpElement(SXRayElement& element, const SXRayArray& depthAxis, const SElement& specimenElement,
                      const SOptionSimulation& simulation) const;
    // width x ionisation cross section of the shell (0 K, 1 L, 2 M) at the
    // incident energy; another shell leaves film unchanged.
    void ComputeFilmIntensity(double& film, const SElement& element, const SOptionSimulation& simulation,
                              double depthStep_nm, int shell) const;
    // Whether the shell or line (line code) of element Z is computed at the
    // incident energy: E0 above a present edge with a fluorescence yield, and
    // for a line a line energy and a line fraction.
    static bool IsLineVisible(double incidentEnergy_eV, int Z, int lineCode);
    // Weight-fraction sum of the element coefficients, cm2/g.
    double ComputeRegionMac(double energy_eV, const SRegion& region);
    // channelCount channels over 0 to IncidentEnergy and, unless channels is
    // false, their centres and the thirty per-channel arrays zeroed; nothing
    // beyond the axis's count and limits ends below 1 channel.
    static void SetUpSpectrum(SXRaySpectrum& spectrum, std::int32_t channelCount,
                              const SOptionSimulation& simulation, bool channels = true);
    // NbChannel for the channel width code (1 5 eV, 2 10 eV, 3 20 eV, 4 40 eV,
    // another code 10 eV); 0 for an energy that is not a positive number.
    // Throws std::runtime_error naming the energy above 50000000 channels.
    static std::int32_t ComputeChannelCount(double incidentEnergy_eV, std::int8_t typeeVChannel);
    // 2 pi (1 - d / sqrt(d^2 + r^2)); 0 when d^2 + r^2 is not positive.
    static double ComputeSolidAngle(double distance_nm, double crystalRadius_nm);

    // ---- accumulation --------------------------------------------------------
    // Adds one electron whose X-ray arrays the generation has filled.
    void AddElectron(const STrajectory& trajectory) override;

    struct SDepthSegment {
        int first = 0;  // bin of the step's lower end
        int last = 0;   // bin of its upper end
        double firstFraction = 0.5;
        double lastFraction = 0.5;
        double fullFraction = 0.0;  // each bin strictly between
    };
    // Bins and shares of a step from z0 to z1 (nm) on a depth axis of count
    // bins; direction does not matter. A step inside one bin gives 0.5 and
    // 0.5 of the same bin. No share is negative; the shares add up to 1.
    static SDepthSegment ComputeSegmentFractions(double z0, double z1, double minimum, double maximum, double step,
                                                 std::int32_t count);
    // Bin of a depth: truncated (z - minimum) / step; above maximum the last
    // bin, below minimum the deepest (first) bin; bin 0 for a zero step.
    static int FindDepthBin(double z, double minimum, double maximum, double step, std::int32_t count);

    // ---- results -------------------------------------------------------------
    void ComputeResults() override;
    // sum / N and sqrt((sum of squares / (x^2 N) - mean^2) / N) (0 when not
    // positive); both 0 for an electron count of 0.
    void ComputeMeanAndError(double& value, double& error, double x = 1.0) const;

    // The X-ray result files into the run point's folder. Every file is
    // attempted; throws CResultFileError naming those that could not be
    // written.
    void WriteFiles() override;
    void CopyResults(SResultXRay* result) const;

    // File names. A line's spectrum file is named after its element's part
    // (LineFileElements, of the elements of the totals) and the line,
    // "XSLineEmi_wAbsD_Cu_Ka1.txt": no two lines share a file, whatever the
    // symbols of the specimen's elements.
    static std::string RegionFileName(const char* prefix, int regionIndex);
    static std::string LineSpectrumFileName(const std::string& elementPart, const std::string& lineName);
    std::string LineSpectrumFileName(const SXRaySpectrumLine& line) const;

    const SResultXRay& GetResult() const { return m_result; }
    double GetDoseFactor() const { return m_doseFactor; }
    double GetSolidAngle() const { return m_solidAngle_sr; }
    const std::string& GetResultFolder() const { return m_resultFolder; }
    const CXRaySpectrum& GetDetector() const { return m_detector; }

    // Warnings of the X-ray data not yet handed out (missing tables, user
    // window table, spectrum per electron unavailable), each once. The run
    // point adds those of its own absorption coefficients (more), so that a
    // text both give is shown once.
    std::vector<std::string> TakeWarnings(const std::vector<std::string>& more = {});
    // Whether its mass absorption coefficients or the detector's missed a
    // table (CMAC::TableMissed).
    bool TableMissed() const { return m_mac.TableMissed() || m_detector.TableMissed(); }

private:
    // The record set up, to the run point's entry: a copy, with the scratch
    // the electrons are added with, where X-rays are computed; otherwise the
    // record itself, its arrays of zeros left out (LeaveOutZerosNotLaidOut).
    void HandOverRecord(SResultXRay& result);

    // The depth bins an electron touched in a scratch: first to last, empty
    // (first above last) before its first step. The sums fold these bins
    // only; every other bin of the scratch holds 0.
    struct STouchedBins {
        int m_first = std::numeric_limits<int>::max();
        int m_last = -1;
        bool Empty() const { return m_last < m_first; }
        void Add(const SDepthSegment& segment)
        {
            m_first = std::min(m_first, segment.first);
            m_last = std::max(m_last, segment.last);
        }
        void Clear() { *this = STouchedBins(); }
    };
    // Per-electron scratch of the continuum of one region: [bin][window],
    // with the range of bins the electron touched.
    struct STempBrems {
        std::vector<double> m_generated;
        std::vector<double> m_emitted;
        STouchedBins m_touched;
    };
    // Sums over the electrons of the continuum curves of one region, laid out
    // like the scratch; they go into the phi-rho-z records at ComputeResults.
    struct SBremsstrahlungSums {
        std::vector<double> m_generated, m_generatedSquare, m_emitted, m_emittedSquare;
    };
    // Per-electron scratch of the lines of one region: [element][curve][bin],
    // curves in the code order K, Ka1, Ka2, Kb1, Kb2, L, La, .., M, Ma.
    struct STempChar {
        std::vector<double> m_curves;
        STouchedBins m_touched;
        // Where the electron's values come from: per computed shell and line
        // of each element its scratch curve (element * 12 + curve) and the
        // trajectory's array, found once per electron.
        struct SSource {
            double* m_curve;
            const double* m_values;
            std::size_t m_size;
        };
        std::vector<SSource> m_sources;
    };

    void SetUpScratch();
    void SpreadBremsstrahlung(int r, const STrajectory& trajectory, int point, const SDepthSegment& segment);
    void FindCharacteristicSources(int r, const STrajectory& trajectory);
    void SpreadCharacteristic(int r, int point, const SDepthSegment& segment);
    void AddBremsstrahlungSums(int r);
    void AddCharacteristicSums(int r);
    void ComputeBremsstrahlungResults(SXRayBremsstrahlung& bremsstrahlung, const SBremsstrahlungSums& sums);
    void ComputeCharacteristicResults(SXRayCharacteristic& characteristic);
    void ComputeDetectedSpectrum(SResultXRay& result);

    void WriteBremsstrahlungFiles(const SXRayBremsstrahlung& bremsstrahlung, int regionIndex,
                                  SFailedFiles& failed) const;
    void WriteCharacteristicFiles(const SXRayCharacteristic& characteristic, int regionIndex,
                                  SFailedFiles& failed) const;
    void WriteSpectrumFiles(const SXRaySpectrum& spectrum, SFailedFiles& failed) const;
    void WriteLineSpectrumFile(const SXRaySpectrumLine& line, SFailedFiles& failed) const;

    CXRayCrossSection m_crossSection;
    CMAC m_mac;
    CXRaySpectrum m_detector;
    // The run point's folder as the general record holds it: named once its
    // option snapshot is in it, before any file here is written.
    const std::string& m_resultFolder;
    SResultXRay m_result;
    // The part of the line files' names of each element of the totals.
    std::vector<SLineFileElement> m_lineFiles;
    std::int32_t m_nbElectron = 0;
    double m_solidAngle_sr = 0.0;
    double m_doseFactor = 0.0;
    // Whether the set-up lays out the arrays of zeros that the electrons
    // fill; without X-rays they are left out without being laid out
    // (LeaveOutZerosNotLaidOut).
    bool m_layOutZeros = true;
    // The options as the handle settled them.
    SOptionAdvanced m_advanced;
    SOptionXRayDetector m_detectorOption;

    std::vector<STempBrems> m_tempBrems;
    std::vector<SBremsstrahlungSums> m_bremsstrahlungSums;
    std::vector<double> m_windowSums;  // scratch: per window, the electron's sums over the bins
    std::vector<STempChar> m_tempChar;
    std::vector<std::string> m_warningsTaken;
};
