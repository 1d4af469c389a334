// The three electron distribution handles fed with hand-made trajectories.

#include "electron/STrajectory.h"
#include "results/CDistributionLayout.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"

#include "ResultHandleTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <sstream>

using namespace ResultHandleTest;

using EOutOfRange = CDistributionLayout::EOutOfRange;
// A channel count that bounds no channel.
constexpr int kAnyCount = std::numeric_limits<int>::max();

namespace {

// Region 1 and scattering are the defaults for points inside the specimen; entry and exit points
// pass a region and false explicitly.
struct Point {
    double x, y, z, energy;
    int region = 1;
    bool scattering = true;
};

// Points 0 .. n with steps and stopping powers as the walk sets them; the
// statistics of z over the scattering points.
STrajectory MakeTrajectory(const std::vector<Point>& points)
{
    STrajectory t;
    t.AllocatePoints();
    // m_lastPoint is the index of the last point, not a count.
    t.m_lastPoint = static_cast<int>(points.size()) - 1;
    double sum = 0.0;
    double lowest = 1e300;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        t.m_x[i] = p.x;
        t.m_y[i] = p.y;
        t.m_z[i] = p.z;
        t.m_energy[i] = p.energy;
        t.m_region[i] = p.region;
        // The virtual-collision flag is the inverse of scattering: only non-scattering points are
        // marked.
        t.m_virtualCollision[i] = p.scattering ? 0 : 1;
        if (p.scattering) {
            ++t.m_nbScattering;
            sum += p.z;
            lowest = std::min(lowest, p.z);
        }
        if (i > 0) {
            const Point& q = points[i - 1];
            // The step is the Euclidean distance from the previous point, and dE/dS is the energy
            // change over it. For the first segment of Backscattered, the energy drops 80 eV over
            // 40 nm, giving -2 eV/nm. A zero-length step gives 0 instead of dividing by zero.
            const double s =
                std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
            t.m_step[i] = s;
            t.m_dEdSTotal[i] = s != 0.0 ? (p.energy - q.energy) / s : 0.0;
            t.m_dEdSBethe[i] = t.m_dEdSTotal[i];
        }
    }
    // These are the mean and minimum z over scattering points only, or the entry z if none
    // scatter. For Backscattered, z = -40, -80 and -20 give a mean of -140/3 and a minimum of -80,
    // as the BSE test expects.
    t.m_statZ.m_mean = t.m_nbScattering > 0 ? sum / t.m_nbScattering : points[0].z;
    t.m_statZ.m_minimum = t.m_nbScattering > 0 ? lowest : points[0].z;
    return t;
}

// Entry, two collisions and the exit on the surface.
STrajectory Backscattered()
{
    // The energy falls from 20000 to 19660 eV, a loss of 340 eV over four segments, and the last
    // point is in region 0 on the surface.
    return MakeTrajectory({{0, 0, 0, 20000, 1, false},
                           {0, 0, -40, 19920},
                           {30, 0, -80, 19820},
                           {60, 0, -20, 19700},
                           {70, 0, 0, 19660, 0, false}});
}

}  // namespace

TEST(ElectronHandlesWithTrajectories, EnergyLossTakesEverySegmentUpToTheExit)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSimulation simulation = Simulation(1);
    const SResultGeneral general = General("", 1000.0);
    CResultEnergyLossHandle handle(general, options, simulation);
    const STrajectory t = Backscattered();
    handle.AddElectron(t);

    // The electron lost 340 eV along its four segments, the exit step included.
    const SResultELoss& r = handle.GetResult();
    const auto sum = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    // Every distribution sums to -340 because each segment adds its energy change, a negative
    // number, wherever that segment falls.
    EXPECT_NEAR(sum(r.m_depth[SResultELoss::ELossTot].m_value), -340.0, 1e-9);
    EXPECT_NEAR(sum(r.m_radial[SResultELoss::ELossBethe].m_value), -340.0, 1e-9);
    EXPECT_NEAR(sum(r.m_lateralX[SResultELoss::ELossTot].m_value), -340.0, 1e-9);
    double grid = 0.0;
    for (const auto& row : r.m_spatial[SResultELoss::ELossTot].m_value)
        grid += sum(row);
    EXPECT_NEAR(grid, -340.0, 1e-9);

    // The exit step alone: 40 eV over the 20 nm below the surface.
    const SDistribution1D& depth = r.m_depth[SResultELoss::ELossTot];
    // z = -1 lies only in the last segment, from -20 to 0, so a negative value in its channel
    // shows the exit step was counted.
    const int top = CDistributionLayout::FindChannel(-1.0, depth.m_min, depth.m_max, depth.m_width, kAnyCount,
                                                     EOutOfRange::Report);
    EXPECT_LT(depth.m_value[top], 0.0);

    // A walk of the entry point alone adds nothing.
    const STrajectory none = MakeTrajectory({{0, 0, 0, 20000, 1, false}});
    // A single point has no segment, so nothing is added.
    handle.AddElectron(none);
    EXPECT_NEAR(sum(r.m_depth[SResultELoss::ELossTot].m_value), -340.0, 1e-9);
}

TEST(ElectronHandlesWithTrajectories, BackscatteredElectronTakesItsExitAndLastPointInside)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(2);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle handle(general, copper, options, simulation);
    const STrajectory t = Backscattered();
    handle.AddElectron(t);
    const STrajectory inside = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {0, 0, -40, 19920}});
    handle.AddElectron(inside);  // not backscattered
    const SResultBSE& r = handle.GetResult();
    // The second electron ends in region 1, so it is not counted as backscattered.
    EXPECT_EQ(r.m_nbBSE, 1);
    // The exit x and energy come from the last point, and the collision count is the 3 scattering
    // points. The maximum depth is the minimum z, -80, and the mean depth is the mean of z over
    // the scattering points.
    EXPECT_DOUBLE_EQ(r.m_statExitX.m_sum, 70.0);
    EXPECT_DOUBLE_EQ(r.m_statExitEnergy.m_sum, 19660.0);
    EXPECT_DOUBLE_EQ(r.m_statCollision.m_sum, 3.0);
    EXPECT_DOUBLE_EQ(r.m_statMaxDepth.m_sum, -80.0);
    EXPECT_DOUBLE_EQ(r.m_statMeanDepth.m_sum, -140.0 / 3.0);
    // Lateral X from the last point inside (x = 60); the exit angle from the
    // step from (30, -80) to (60, -20): atan(30 / 60).
    const SDistribution1D& x = r.m_lateralX;
    EXPECT_DOUBLE_EQ(x.m_value[CDistributionLayout::FindChannel(60.0, x.m_min, x.m_max, x.m_width, x.m_count,
                                                                EOutOfRange::FirstOrLast)],
                     1.0);
    const SDistribution1D& a = r.m_angular;
    EXPECT_DOUBLE_EQ(a.m_value[CDistributionLayout::FindChannel(std::atan(0.5), a.m_min, a.m_max, a.m_width,
                                                                a.m_count, EOutOfRange::FirstOrLast)],
                     1.0);

    // A beam tilted beyond 90 degrees leaves on its first flight: points 0 and 1 only.
    const STrajectory flight = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {5, 0, 0, 20000, 0, false}});
    handle.AddElectron(flight);
    handle.ComputeResults();
    EXPECT_EQ(handle.GetResult().m_nbBSE, 2);
    EXPECT_DOUBLE_EQ(handle.GetResult().m_angular.m_cumulative[198], 0.5);  // one angle of two electrons
    // The expected 1.0 matches the 2 backscattered electrons over the count given to
    // Simulation(2), although three electrons were added.
    EXPECT_DOUBLE_EQ(handle.GetResult().m_coefficient, 1.0);
}

TEST(ElectronHandlesWithTrajectories, AbsorbedElectronIsOneWhoseLastPointIsInside)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSimulation simulation = Simulation(2);
    const SResultGeneral general = General("", 1000.0);
    CResultAbsorbedElectronHandle handle(general, BulkCopper(), options, simulation);
    const STrajectory out = Backscattered();
    handle.AddElectron(out);
    const STrajectory inside = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {10, -20, -40, 19920}});
    handle.AddElectron(inside);
    const SResultAbsE& r = handle.GetResult();
    // Only the second electron ends inside; its last z, -40, fills one depth channel.
    EXPECT_EQ(r.m_nbAbsorbed, 1);
    const SDistribution1D& d = r.m_depth;
    EXPECT_DOUBLE_EQ(d.m_value[CDistributionLayout::FindChannel(-40.0, d.m_min, d.m_max, d.m_width, d.m_count,
                                                                EOutOfRange::Last)],
                     1.0);
}

// An electron that left a film through its bottom (its last point on the
// bottom, in region 1) is transmitted: neither backscattered nor absorbed,
// and counted as a fraction of the incident electrons.
TEST(ElectronHandlesWithTrajectories, TransmittedElectronIsNeitherAbsorbedNorBackscattered)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen film = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(4);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle bse(general, film, options, simulation);
    CResultAbsorbedElectronHandle absorbed(general, film, options, simulation);
    const STrajectory out = Backscattered();
    const STrajectory inside = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {10, -20, -40, 19920}});
    // The last point is in region 1 as for an absorbed electron, so only the m_transmitted flag
    // sets it apart.
    STrajectory transmitted = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {10, -20, -50, 19900}});
    transmitted.m_transmitted = true;
    const STrajectory& through = transmitted;
    // Adding the transmitted walk twice gives four electrons, matching Simulation(4): one
    // backscattered, one absorbed and two transmitted.
    for (const STrajectory* t : {&out, &inside, &through, &through}) {
        bse.AddElectron(*t);
        absorbed.AddElectron(*t);
    }
    bse.ComputeResults();
    absorbed.ComputeResults();
    const SResultAbsE& r = absorbed.GetResult();
    EXPECT_EQ(bse.GetResult().m_nbBSE, 1);
    EXPECT_EQ(r.m_nbAbsorbed, 1);
    EXPECT_EQ(absorbed.GetNbTransmitted(), 2);
    // The depth and spatial totals count only the absorbed electron, not the transmitted ones.
    EXPECT_DOUBLE_EQ(r.m_depth.m_total, 1.0);
    EXPECT_DOUBLE_EQ(r.m_spatial.m_total, 1.0);
    // Two transmitted electrons of four give 0.5.
    EXPECT_DOUBLE_EQ(r.m_transmitted, 0.5);
    EXPECT_DOUBLE_EQ(r.m_transmittedError, 0.25);  // sqrt(0.5 x 0.5 / 4)
    SResultAbsE entry;
    // The copied entry carries the transmitted fraction and its error as well as the
    // distributions.
    absorbed.CopyResults(&entry);
    EXPECT_DOUBLE_EQ(entry.m_transmitted, 0.5);
    EXPECT_DOUBLE_EQ(entry.m_transmittedError, 0.25);
}

TEST(ElectronHandlesWithTrajectories, CopiedResultsComeBackFromTheSimulationFileText)
{
    SOptionResultDistribution options = AllDistributions();
    const SOptionSpecimen copper = Specimen({{29, 1.0}});
    const SOptionSimulation simulation = Simulation(3);
    const SResultGeneral general = General("", 1000.0);
    CResultBSEHandle bse(general, copper, options, simulation);
    CResultEnergyLossHandle loss(general, options, simulation);
    CResultAbsorbedElectronHandle absorbed(general, copper, options, simulation);
    const STrajectory out = Backscattered();
    const STrajectory inside = MakeTrajectory({{0, 0, 0, 20000, 1, false}, {10, -20, -40, 19920}});
    // Adding out twice and inside once gives 2 backscattered of 3 electrons, hence the expected
    // 2/3.
    for (const STrajectory* t : {&out, &inside, &out}) {
        bse.AddElectron(*t);
        loss.AddElectron(*t);
        absorbed.AddElectron(*t);
    }
    bse.ComputeResults();
    loss.ComputeResults();
    absorbed.ComputeResults();
    SResultBSE bseEntry;
    SResultELoss lossEntry;
    SResultAbsE absorbedEntry;
    bse.CopyResults(&bseEntry);
    loss.CopyResults(&lossEntry);
    absorbed.CopyResults(&absorbedEntry);

    std::stringstream file;
    // The entries are written and read in the same order, bse, absorbed, loss; reading them in
    // another order would parse one entry's text as another's.
    file << bseEntry << absorbedEntry << lossEntry;
    SResultBSE bseRead;
    SResultELoss lossRead;
    SResultAbsE absorbedRead;
    file >> bseRead >> absorbedRead >> lossRead;
    // A failed stream means some reader stopped short or overran its entry.
    ASSERT_FALSE(file.fail());
    EXPECT_EQ(bseRead.m_nbBSE, 2);
    EXPECT_NEAR(bseRead.m_coefficient, 2.0 / 3.0, 1e-6);
    // Channel counts survive the round trip: 200 for the angular distribution and 50 for the
    // others checked.
    EXPECT_EQ(bseRead.m_angular.m_count, 200);
    EXPECT_EQ(bseRead.m_spatial.m_value.size(), 50u);
    // Extents are compared within 1e-3 because the text form need not keep every digit.
    EXPECT_NEAR(bseRead.m_depth.m_extent, bseEntry.m_depth.m_extent, 1e-3);
    EXPECT_EQ(absorbedRead.m_nbAbsorbed, 1);
    EXPECT_EQ(absorbedRead.m_lateralY.m_count, 50);
    EXPECT_EQ(lossRead.m_nbElectron, 3);
    EXPECT_EQ(lossRead.m_spatial[5].m_count, 50);
    EXPECT_NEAR(lossRead.m_depth[0].m_extent, lossEntry.m_depth[0].m_extent, 1e-3);
}
