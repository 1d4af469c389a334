#pragma once

#include "results/CResultHandle.h"
#include "results/SFailedFiles.h"
#include "results/SPoint.h"
#include "results/SResultArray.h"
#include "results/SResultELoss.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

struct SDistribution1D;
struct SDistribution2D;
struct SOptionResultDistribution;
struct SOptionSimulation;
struct SResultGeneral;
struct STrajectory;

// Where the electrons of one run point lose their energy: every straight
// segment of a trajectory is spread over the depth, radial and x-y channels it
// passes, with its energy change (total, continuous-loss model, electric
// field) and its stopping powers; the lateral X and Y distributions take the
// rows and columns of the x-y grid. Each electron's channel totals are added
// with their squares, so that the results are means per electron with their
// standard errors. The lateral distributions exist only with the x-y one.
class CResultEnergyLossHandle : public CResultHandle
{
public:
    static constexpr const char* DepthFileName = "EnergyLossDepth.txt";
    static constexpr const char* RadialFileName = "EnergyLossRadial.txt";
    static constexpr const char* SpatialFileName = "EnergyLossSpatial.txt";
    static constexpr const char* LateralXFileName = "EnergyLossLatX.txt";
    static constexpr const char* LateralYFileName = "EnergyLossLatY.txt";
    static constexpr const char* GeneralFileName = "EnergyLossGeneral.txt";

    // Takes the folder and ranges of the run point's general result and the
    // switches of the distribution options; when the energy-loss
    // distributions are on, lays them out. A channel count below 2 switches
    // its family off in the handle (WriteBack tells the options).
    // SettingsOnly: neither the distributions nor the per-electron working
    // space are laid out.
    CResultEnergyLossHandle(const SResultGeneral& generalResult, const SOptionResultDistribution& distribution,
                            const SOptionSimulation& simulation, EHandleLayout layout = EHandleLayout::Whole);

    // Writes the distribution switches the layout turned off into the option
    // record.
    void WriteBack(SOptionResultDistribution& distribution) const;

    // Spreads every segment of the trajectory, the last one included, over
    // the channels and adds the electron's totals to the sums.
    // Nothing is added while the energy-loss distributions are off.
    void AddElectron(const STrajectory& trajectory) override;

    // The same in three steps, for an electron given segment by segment:
    // segment from (x0, y0, z0) to (x1, y1, z1) of length step with the total,
    // continuous-loss and electric-field stopping powers (eV/nm, negative for
    // a loss).
    void BeginElectron();
    void AddSegment(double x0, double y0, double z0, double x1, double y1, double z1, double step, double dEdSTotal,
                    double dEdSBethe, double dEdSElectric);
    void EndElectron();

    // Means per electron and unit length (area), standard errors, extents.
    void ComputeResults() override;

    // The enabled tables and "EnergyLossGeneral.txt" in the result folder.
    // Every file is attempted; throws CResultFileError naming those that could
    // not be written.
    void WriteFiles() override;

    // The electron count and the enabled families into the run point's record.
    void CopyResults(SResultELoss* result) const;

    // The channels and fractions of a segment from p to q over a layout: the
    // first and last channel (clamped into the layout) and the fractions of
    // the segment's length in the first, the last and each middle channel.
    // Left as given when both ends fall in one channel. The part of a segment
    // outside the layout is dropped unless both ends clamp into one channel.
    static void SplitSegment(double p, double q, double min, double max, double width, int count, int& firstChannel,
                             int& lastChannel, double& firstFraction, double& lastFraction, double& middleFraction);

    // Means per electron and nm (per nm^2 for radial and x-y) and their
    // standard errors, over every channel; the one-dimensional forms return
    // the sum of the means.
    static double NormalizeDistribution(SDistribution1D& distribution, int nbElectron);
    static double NormalizeRadialDistribution(SDistribution1D& distribution, int nbElectron);
    static void NormalizeSpatialDistribution(SDistribution2D& distribution, int nbElectron);

    const SResultELoss& GetResult() const { return m_result; }
    bool IsDepthOn() const { return m_computeDepth; }
    bool IsRadialOn() const { return m_computeRadial; }
    bool IsSpatialOn() const { return m_computeSpatial; }
    bool IsLateralOn() const { return m_computeLateral; }

private:
    // Where a position lies on a layout: the position, its channel clamped
    // into the layout and the position moved with it.
    struct SPlace {
        double m_value = 0.0;
        int m_channel = 0;
        double m_clamped = 0.0;
    };

    // The channel layout of a family.
    struct SLayout {
        double m_min = 0.0;
        double m_max = 0.0;
        double m_width = 0.0;
        int m_count = 0;
        static SLayout Of(double min, double max, double width, int count);
        int Channel(double position) const;
        // The channel clamped into the layout, the position moved with it.
        int ClampedChannel(double& position) const;
        void Place(double position, SPlace& place) const;
        // The segment between two placed positions, in either order.
        void Split(const SPlace& p, const SPlace& q, int& firstChannel, int& lastChannel, double& firstFraction,
                   double& lastFraction, double& middleFraction) const;
    };

    // The places of a trajectory point on the layouts that are on: depth z,
    // radius r and the x and y of the grid. A point ends one segment and
    // starts the next, so each point is placed once.
    struct SPointPlaces {
        SPlace m_z, m_r, m_x, m_y;
    };

    // One electron's totals per channel of a one-dimensional family, with the
    // range of channels it touched. Every channel of the range is folded into
    // the sums; one the electron did not reach holds 0, which leaves a sum as
    // it is (a sum that starts at 0 never becomes -0).
    struct SChannelTotals {
        std::vector<SResultArray> m_totals;
        int m_first = std::numeric_limits<int>::max();
        int m_last = -1;  // below m_first: none touched
        void Resize(std::size_t size);
        void Touch(int first, int last)
        {
            m_first = std::min(m_first, first);
            m_last = std::max(m_last, last);
        }
        void Clear();
    };

    // One electron's totals per x-y cell, with the cells it touched in the
    // order it reached them (the order in which the lateral rows and columns
    // take them).
    struct SElectronTotals {
        std::vector<SResultArray> m_totals;
        std::vector<char> m_touched;
        std::vector<int> m_list;
        void Resize(std::size_t size);
        // The totals of a cell, marked as touched.
        SResultArray& At(int index);
        void Clear();
    };

    void SetUpDistributions(const SResultGeneral& generalResult, const SOptionResultDistribution& distribution,
                            EHandleLayout layout);
    // The per-electron working space of the families laid out; the lateral
    // ones were laid out where the grid was asked for.
    void SetUpWorkingSpace(bool gridAsked);
    void Place(SPointPlaces& places, double x, double y, double z) const;
    void AddSegment(const SPointPlaces& from, const SPointPlaces& to, const SResultArray& segment);
    static void SpreadSegment(const SLayout& layout, SChannelTotals& totals, const SPlace& p, const SPlace& q,
                              const SResultArray& segment);
    void SpreadSpatialSegment(const SPlace& fromX, const SPlace& fromY, const SPlace& toX, const SPlace& toY,
                              const SResultArray& segment);
    void CollectGridCrossings(const SPoint& start, const SPoint& end);
    void SpreadSections(const SResultArray& segment, double length);
    static void AddTotals(std::array<SDistribution1D, SResultELoss::QuantityCount>& family, SChannelTotals& totals);
    void AddSpatial();
    void ComputeFamily(std::array<SDistribution1D, SResultELoss::QuantityCount>& family, int kind);

    void WriteTable(const std::array<SDistribution1D, SResultELoss::QuantityCount>& family, const char* fileName,
                    const char* axis, const char* firstCell, SFailedFiles& failed) const;
    void WriteSpatialFile(SFailedFiles& failed) const;
    void WriteGeneralFile(SFailedFiles& failed) const;

    // The run point's folder as the general record holds it: named once its
    // option snapshot is in it, before any file here is written.
    const std::string& m_resultFolder;
    bool m_compute = false;
    bool m_computeDepth = false;
    bool m_computeLateral = false;
    bool m_computeSpatial = false;
    bool m_computeRadial = false;
    // The run point's beam position: the radial, x-y and lateral
    // distributions are laid out around it.
    double m_beamX_nm = 0.0;
    double m_beamY_nm = 0.0;
    SResultELoss m_result;

    // Per-electron working space, sized once at set-up.
    SChannelTotals m_depthTotals;
    SChannelTotals m_radialTotals;
    SElectronTotals m_cellTotals;   // x channel * count + y channel
    SChannelTotals m_rowTotals;     // per x channel, for lateral X
    SChannelTotals m_columnTotals;  // per y channel, for lateral Y
    std::vector<SPoint> m_points;
    SLayout m_depthLayout;
    SLayout m_radialLayout;
    SLayout m_spatialLayout;
};
