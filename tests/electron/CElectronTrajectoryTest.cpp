#include "electron/CElectronTrajectory.h"

#include "data/MaxPoints.h"
#include "electron/CDirectionCosines.h"
#include "electron/CElectronCrossSection.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"

#include "ElectronTestSupport.h"
#include "support/PureElementSpecimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {
// The objects of one run point, as the run builds them.
struct RunPoint {
    RunPoint(const SOptionSpecimen& specimen_, const SOptionSimulation& simulation_,
             const SOptionPhysicsModel& physics_, const SOptionElectricField& field_ = {},
             const std::string& folder = FixtureTabulatedFolder())
        : specimen(specimen_),
          simulation(simulation_),
          physics(physics_),
          field(field_),
          random(physics.Idum, physics.TypeRandomGenerator),
          crossSection(physics.TypeTotalCrossSection, physics.TypePartialCrossSection, folder),
          energyLoss(specimen),
          meanFreePath(specimen)
    {
        trajectory.AllocatePoints();
    }

    void Walk()
    {
        CElectronTrajectory walk(specimen, field);
        walk.Simulate(
            SWalkContext{simulation, specimen, physics, field, crossSection, energyLoss, meanFreePath, random},
            trajectory);
    }

    // Fraction of n electrons that leave through the top.
    double Backscatter(int n)
    {
        int top = 0;
        for (int e = 0; e < n; ++e) {
            Walk();
            top += trajectory.m_region[trajectory.m_lastPoint] == 0;
        }
        return double(top) / n;
    }

    SOptionSpecimen specimen;
    SOptionSimulation simulation;
    SOptionPhysicsModel physics;
    SOptionElectricField field;
    CRandomNumbers random;
    CElectronCrossSection crossSection;
    CEnergyLoss energyLoss;
    CMeanFreePath meanFreePath;
    STrajectory trajectory;
};

bool SamePoints(const STrajectory& a, const STrajectory& b)
{
    if (a.m_lastPoint != b.m_lastPoint)
        return false;
    for (int i = 0; i <= a.m_lastPoint; ++i) {
        if (a.m_x[i] != b.m_x[i] || a.m_y[i] != b.m_y[i] || a.m_z[i] != b.m_z[i] || a.m_energy[i] != b.m_energy[i]
            || a.m_theta[i] != b.m_theta[i] || a.m_region[i] != b.m_region[i]
            || a.m_virtualCollision[i] != b.m_virtualCollision[i])
            return false;
    }
    return true;
}
}  // namespace

TEST(CElectronTrajectoryTest, MoveToSurfaceExample)
{
    STrajectory t;
    t.AllocatePoints();
    t.m_x[0] = 0;
    t.m_z[0] = -10;
    t.m_energy[0] = 1000;
    t.m_x[1] = 40;
    t.m_z[1] = 30;
    t.m_dEdSTotal[1] = -2;
    CElectronTrajectory::MoveToSurface(1, t);
    EXPECT_DOUBLE_EQ(t.m_x[1], 10.0);
    EXPECT_EQ(t.m_y[1], 0.0);
    EXPECT_EQ(t.m_z[1], 0.0);
    EXPECT_DOUBLE_EQ(t.m_step[1], std::sqrt(200.0));
    EXPECT_DOUBLE_EQ(t.m_energy[1], 1000 - 2 * std::sqrt(200.0));
}

TEST(CElectronTrajectoryTest, RegionChecksAtTheSpecimenBox)
{
    SOptionSpecimen specimen = PureElementSpecimen(29);
    specimen.hZMinSpecimen = -100;
    CElectronTrajectory walk(specimen, SOptionElectricField{});
    STrajectory t;
    t.AllocatePoints();
    t.m_z[0] = -5;
    t.m_region[1] = 1;
    // Exactly on the surface: still inside.
    t.m_z[1] = 0.0;
    EXPECT_FALSE(walk.CheckRegion(1, t, specimen));
    EXPECT_EQ(t.m_region[1], 1);
    // Exactly on the bottom: inside; below it: out, transmitted, keeping
    // region 1, moved back along the step onto the bottom.
    t.m_z[1] = -100.0;
    EXPECT_FALSE(walk.CheckRegion(1, t, specimen));
    EXPECT_FALSE(t.m_transmitted);
    t.m_z[1] = -100.5;
    EXPECT_TRUE(walk.CheckRegion(1, t, specimen));
    EXPECT_TRUE(t.m_transmitted);
    EXPECT_EQ(t.m_region[1], 1);
    EXPECT_EQ(t.m_virtualCollision[1], 0);
    EXPECT_EQ(t.m_z[1], -100.0);
    // Above the surface: out through the top, moved onto it.
    t.m_transmitted = false;
    t.m_z[1] = 5.0;
    EXPECT_TRUE(walk.CheckRegion(1, t, specimen));
    EXPECT_FALSE(t.m_transmitted);
    EXPECT_EQ(t.m_region[1], 0);
    EXPECT_EQ(t.m_virtualCollision[1], 1);
    EXPECT_EQ(t.m_z[1], 0.0);
}

TEST(CElectronTrajectoryTest, WalkStructureAndStopRules)
{
    RunPoint run(PureElementSpecimen(29), NormalBeam(20000), PhysicsModels(8, 8));
    int top = 0, stopped = 0;
    for (int e = 0; e < 300; ++e) {
        run.Walk();
        const STrajectory& t = run.trajectory;
        const int n = t.m_lastPoint;
        ASSERT_GE(n, 1);
        ASSERT_LT(n, MaxPoints);
        // Entry point on the surface, along the beam; first flight straight in.
        EXPECT_EQ(t.m_virtualCollision[0], 1);
        EXPECT_EQ(t.m_region[0], 1);
        EXPECT_EQ(t.m_z[0], 0.0);
        EXPECT_EQ(t.m_energy[0], 20000.0);
        EXPECT_EQ(t.m_theta[1], 0.0);
        EXPECT_EQ(t.m_cosineZ[1], -1.0);
        EXPECT_EQ(t.m_x[1], t.m_x[0]);
        // Every point but the last lies inside with at least the minimum energy.
        for (int i = 1; i < n; ++i) {
            ASSERT_EQ(t.m_region[i], 1);
            ASSERT_EQ(t.m_virtualCollision[i], 0);
            ASSERT_LE(t.m_z[i], 0.0);
            ASSERT_GE(t.m_energy[i], 50.0);
            ASSERT_DOUBLE_EQ(t.m_energy[i], t.m_energy[i - 1] + t.m_dEdSBethe[i] * t.m_step[i]);
            ASSERT_DOUBLE_EQ(t.m_dEdSTotal[i], (t.m_energy[i] - t.m_energy[i - 1]) / t.m_step[i]);
        }
        // Random draws: the spot's Gaussian pair (an even count of at least
        // two), one for the first flight, four per collision.
        const int spot = t.m_nbRandom - 1 - 4 * (n - 1);
        EXPECT_GE(spot, 2);
        EXPECT_EQ(spot % 2, 0);
        if (t.m_region[n] == 0) {
            ++top;
            EXPECT_EQ(t.m_virtualCollision[n], 1);
            EXPECT_EQ(t.m_z[n], 0.0);
            EXPECT_GT(t.m_cosineZ[n], 0.0);
        } else {
            ++stopped;
            EXPECT_LT(t.m_energy[n], 50.0);
        }
        EXPECT_EQ(t.m_subStepMin, 2000000000);
        EXPECT_EQ(t.m_subStepMax, 0);
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(stopped, 0);
}

TEST(CElectronTrajectoryTest, BeamAimedOutOfTheSpecimenLeavesOnItsFirstFlight)
{
    // The first flight already ends above the surface: the entry point and
    // the exit point moved back onto the surface, which is the entry spot.
    for (double beamTheta : {std::numbers::pi, 2.0, std::numbers::pi / 2 + 0.01}) {
        SOptionSimulation beam = NormalBeam(20000);
        beam.BeamTheta = beamTheta;
        beam.BeamPhi = 0.8;
        RunPoint run(PureElementSpecimen(29), beam, PhysicsModels(8, 8));
        for (int e = 0; e < 5; ++e) {
            run.Walk();
            const STrajectory& t = run.trajectory;
            ASSERT_EQ(t.m_lastPoint, 1) << beamTheta;
            EXPECT_EQ(t.m_region[1], 0) << beamTheta;
            EXPECT_EQ(t.m_virtualCollision[1], 1) << beamTheta;
            EXPECT_EQ(t.m_z[1], 0.0) << beamTheta;
            EXPECT_EQ(t.m_x[1], t.m_x[0]) << beamTheta;
            EXPECT_EQ(t.m_y[1], t.m_y[0]) << beamTheta;
            EXPECT_EQ(t.m_nbScattering, 0) << beamTheta;
            EXPECT_EQ(t.m_statZ.m_mean, 0.0) << beamTheta;
            EXPECT_EQ(t.m_nbRandom % 2, 1) << beamTheta;  // the spot's pairs and the one flight
        }
    }
}

TEST(CElectronTrajectoryTest, AStepThroughTheBottomEndsOnIt)
{
    // Films at 20 keV from far thinner than a step to several steps thick:
    // every point lies in the slab, an electron that leaves through the
    // bottom leaves on it (region 1, its last step cut there with the loss
    // along it) and is marked transmitted, which no other electron of the
    // run point is (the record serves them all), and the energy a film takes
    // goes to 0 with its thickness:
    // a film far thinner than the first flight takes that flight's loss per
    // nm times its thickness, and nothing turns the electron.
    const struct {
        int z;
        double thickness_nm;
        int leaveAtOnce;  // electrons of 100 out through the bottom on their first flight, at least
    } cases[] = {{29, 1e-12, 100}, {29, 1e-9, 100}, {29, 1e-6, 100}, {29, 1e-3, 99},
                 {29, 1.0, 0},     {29, 10.0, 0},   {6, 50.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Z " << c.z << ", " << c.thickness_nm << " nm");
        SOptionSpecimen film = PureElementSpecimen(c.z);
        film.hZMinSpecimen = -c.thickness_nm;
        RunPoint run(film, NormalBeam(20000), PhysicsModels(8, 8));
        int atOnce = 0, bottom = 0;
        for (int e = 0; e < 100; ++e) {
            run.Walk();
            const STrajectory& t = run.trajectory;
            const int n = t.m_lastPoint;
            for (int i = 0; i <= n; ++i) {
                ASSERT_GE(t.m_z[i], -c.thickness_nm) << "electron " << e << " point " << i;
                ASSERT_LE(t.m_z[i], 0.0) << "electron " << e << " point " << i;
            }
            const bool onTheBottom = t.m_region[n] != 0 && t.m_z[n] == -c.thickness_nm;
            ASSERT_EQ(t.m_transmitted, onTheBottom) << "electron " << e;
            if (!onTheBottom)
                continue;
            ++bottom;
            EXPECT_EQ(t.m_virtualCollision[n], 0);
            EXPECT_DOUBLE_EQ(t.m_energy[n], t.m_energy[n - 1] + t.m_dEdSTotal[n] * t.m_step[n]);
            if (n == 1) {
                ++atOnce;
                EXPECT_DOUBLE_EQ(t.m_step[1], c.thickness_nm);
                EXPECT_NEAR(20000.0 - t.m_energy[1], -t.m_dEdSBethe[1] * c.thickness_nm,
                            1e-11 + 1e-9 * c.thickness_nm);
            }
        }
        EXPECT_GE(atOnce, c.leaveAtOnce);
        EXPECT_GT(bottom, 80);
    }
}

TEST(CElectronTrajectoryTest, AWalkThatNeverEndsFillsTheTrajectory)
{
    // A region without elements: no scattering, no loss, steps of length 0.
    SOptionSpecimen vacuum = PureElementSpecimen(29);
    vacuum.Region[0].Element.clear();
    vacuum.Region[0].NbElement = 0;
    RunPoint run(vacuum, NormalBeam(20000), PhysicsModels(8, 8));
    run.Walk();
    EXPECT_EQ(run.trajectory.m_lastPoint, MaxPoints - 1);
    EXPECT_EQ(run.trajectory.m_energy[MaxPoints - 1], 20000.0);
    EXPECT_EQ(run.trajectory.m_dEdSTotal[MaxPoints - 1], 0.0);
}

TEST(CElectronTrajectoryTest, FirstRegionCompositionServesTheWholeSpecimen)
{
    SOptionSpecimen twoRegions = PureElementSpecimen(29);
    SOptionSpecimen gold = PureElementSpecimen(79);
    twoRegions.Region.push_back(gold.Region[0]);
    twoRegions.NbRegion = 2;
    // The generator state is process-wide: one run point after the other.
    std::vector<STrajectory> walks;
    RunPoint one(PureElementSpecimen(29), NormalBeam(15000), PhysicsModels(8, 8));
    for (int e = 0; e < 20; ++e) {
        one.Walk();
        walks.push_back(one.trajectory);
    }
    RunPoint two(twoRegions, NormalBeam(15000), PhysicsModels(8, 8));
    for (int e = 0; e < 20; ++e) {
        two.Walk();
        ASSERT_TRUE(SamePoints(walks[e], two.trajectory)) << "electron " << e;
    }
}

TEST(CElectronTrajectoryTest, SameSeedSameWalks)
{
    RunPoint a(BulkSpecimen({{13, 0.3}, {29, 0.7}}), NormalBeam(10000), PhysicsModels(3, 4));
    std::vector<STrajectory> first;
    for (int e = 0; e < 10; ++e) {
        a.Walk();
        first.push_back(a.trajectory);
    }
    RunPoint b(BulkSpecimen({{13, 0.3}, {29, 0.7}}), NormalBeam(10000), PhysicsModels(3, 4));
    for (int e = 0; e < 10; ++e) {
        b.Walk();
        EXPECT_TRUE(SamePoints(first[e], b.trajectory)) << e;
    }
}

namespace {
// Walks of a run point replayed from their seeds: the spot's two Gaussian
// deviates, then per collision partner, polar angle, azimuth and step (the
// first flight draws only its step), with the cross sections, angle, step and
// loss of each point taken at the energy of its start. Counts the points
// checked to their end and the partners drawn.
struct WalkReplay {
    WalkReplay(RunPoint& run_) : run(run_), elements(run_.specimen.Region[0].Element) {}

    // Walks electron e from its own seed and replays it.
    void Electron(int e)
    {
        const std::int32_t seed = -29 - e;
        run.random = CRandomNumbers(seed, 5);
        run.Walk();
        random = CRandomNumbers(seed, 5);
        direction = CDirectionCosines(0);
        Start();
        const STrajectory& t = run.trajectory;
        for (int i = 1; i <= t.m_lastPoint; ++i)
            ASSERT_NO_FATAL_FAILURE(Point(i, e));
        std::int32_t count = 0;
        double mean = 0, maximum = 0, minimum = 0, variance = 0;
        random.GetStatistics(count, mean, maximum, minimum, variance);
        EXPECT_EQ(t.m_nbRandom, count) << "electron " << e;
    }

    // The beam's direction and the spot.
    void Start()
    {
        const STrajectory& t = run.trajectory;
        const SOptionSimulation& beam = run.simulation;
        direction.SetDirection(beam.BeamTheta, beam.BeamPhi);
        direction.ComputeDirectionCosines(cx, cy, cz, 0.0, 0.0);
        EXPECT_EQ(t.m_theta[0], beam.BeamTheta);
        EXPECT_EQ(t.m_phi[0], beam.BeamPhi);
        EXPECT_EQ(t.m_cosineZ[0], cz);
        const double spread = beam.BeamDiameter / 3.3;
        const double a = random.GetGaussianRandomNumber();
        const double b = random.GetGaussianRandomNumber();
        EXPECT_DOUBLE_EQ(t.m_x[0], a * spread + beam.PosXInit);
        EXPECT_DOUBLE_EQ(t.m_y[0], b * spread + beam.PosYInit);
    }

    // Point i of electron e; of the last one, moved back onto the surface,
    // only the draws and the direction, as the surface cut its step.
    void Point(int i, int e)
    {
        const STrajectory& t = run.trajectory;
        const double energy = t.m_energy[i - 1];
        std::vector<std::vector<double>> sigma(1);
        double w = 0.0;
        for (const SElement& element : elements) {
            sigma[0].push_back(crossSection.ComputeTotalCrossSection(energy, element.Z));
            w += sigma[0].back() * element.AtomicFraction;
        }
        double theta = 0.0, phi = 0.0;
        if (i > 1) {
            const double r = random.GetRandomNumber();
            const int partner = sigma[0][0] * elements[0].AtomicFraction / w >= r ? 0 : 1;
            ++partners[partner];
            theta = crossSection.ComputePolarAngle(energy, elements[partner].Z, random.GetRandomNumber());
            phi = 6.283185307179586 * random.GetRandomNumber();
        }
        const double freePath = run.meanFreePath.ComputeMeanFreePath(sigma, 0);
        const double step = -freePath * std::log(random.GetRandomNumber());
        direction.ComputeDirectionCosines(cx, cy, cz, theta, phi);
        ASSERT_EQ(t.m_theta[i], theta) << "electron " << e << " point " << i;
        ASSERT_EQ(t.m_phi[i], phi) << "electron " << e << " point " << i;
        ASSERT_EQ(t.m_freePath[i], freePath);
        ASSERT_EQ(t.m_cosineX[i], cx);
        ASSERT_EQ(t.m_cosineZ[i], cz);
        ASSERT_EQ(t.m_dEdSBethe[i], run.energyLoss.ComputeEnergyLoss(energy, 0));
        if (i == t.m_lastPoint && t.m_region[i] == 0)
            return;
        ASSERT_EQ(t.m_step[i], step);
        ASSERT_EQ(t.m_z[i], t.m_z[i - 1] + cz * step);
        ASSERT_EQ(t.m_energy[i], energy + t.m_dEdSBethe[i] * step);
        ++checkedPoints;
    }

    RunPoint& run;
    const std::vector<SElement>& elements;
    CElectronCrossSection crossSection{1, 1, ""};
    CRandomNumbers random{-1, 5};
    CDirectionCosines direction{0};
    double cx = 0, cy = 0, cz = 0;
    int checkedPoints = 0;
    int partners[2] = {0, 0};
};
}  // namespace

// A tilted beam and two elements of very different Z make the direction
// frame and the partner choice show in the angles.
TEST(CElectronTrajectoryTest, WalksReplayDrawByDraw)
{
    const SOptionSpecimen specimen = BulkSpecimen({{13, 0.3}, {79, 0.7}});
    SOptionSimulation beam = NormalBeam(8000);
    beam.BeamTheta = 0.4;
    beam.BeamPhi = 1.1;
    beam.PosXInit = 12.0;
    beam.PosYInit = -3.0;
    SOptionPhysicsModel physics = PhysicsModels(1, 1);
    physics.Idum = -29;
    RunPoint run(specimen, beam, physics);
    WalkReplay replay(run);
    for (int e = 0; e < 30; ++e)
        ASSERT_NO_FATAL_FAILURE(replay.Electron(e));
    EXPECT_GT(replay.checkedPoints, 1000);
    EXPECT_GT(replay.partners[0], 50);
    EXPECT_GT(replay.partners[1], 50);
}

TEST(CElectronTrajectoryTest, MottWalkBelowTwentyElectronVoltsGetsRealAngles)
{
    // With no minimum energy the electrons slow down below 20 eV, where the
    // Mott tables hold no angles: the walk must still scatter them by real
    // angles and end when the energy turns negative.
    CapturedWarnings warnings;
    for (int code : {2, 3, 4}) {
        SOptionPhysicsModel physics = PhysicsModels(code, code);
        physics.MinimumElectronEnergy = 0.0;
        RunPoint run(PureElementSpecimen(29), NormalBeam(2000), physics);
        int below20 = 0;
        for (int e = 0; e < 40; ++e) {
            run.Walk();
            const STrajectory& t = run.trajectory;
            for (int i = 1; i <= t.m_lastPoint; ++i) {
                ASSERT_GE(t.m_theta[i], 0.0) << code;
                ASSERT_LE(t.m_theta[i], std::numbers::pi) << code;
                below20 += t.m_energy[i - 1] < 20.0 && i > 1;
            }
            if (t.m_region[t.m_lastPoint] != 0 && t.m_lastPoint < MaxPoints - 1) {
                EXPECT_LT(t.m_energy[t.m_lastPoint], 0.0);
            }
        }
        EXPECT_GT(below20, 0) << code;
    }
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(CElectronTrajectoryTest, MottWalkFollowsCodeEightUntilItSlowsToThirtyKeV)
{
    // The program's Mott tables end at 30 keV; above, a Mott code takes code
    // 8's total cross section and angle. A 35 keV gold electron so walks as
    // under code 8, point for point, while its steps start above 30 keV, and
    // its first step from 30 keV or less has the tables' mean free path,
    // longer than code 8's: nothing blends the two models near 30 keV.
    // (Code 3 rather than 4: the cubic-spline routines answer 0 for angle
    // draws up to 0.009 at every energy, where code 8 gives angles below half
    // a degree.)
    const std::string tables = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    constexpr int kElectrons = 30;
    int slowed = 0;
    for (int e = 0; e < kElectrons; ++e) {
        // One electron per seed: the draws of a walk depend on no other.
        const auto walk = [&](int code) {
            SOptionPhysicsModel physics = PhysicsModels(code, code);
            physics.Idum = -1 - e;
            RunPoint run(PureElementSpecimen(79), NormalBeam(35000), physics, {}, tables);
            run.Walk();
            return run.trajectory;
        };
        const STrajectory a = walk(8);
        const STrajectory b = walk(3);
        int i = 1;
        for (; i <= a.m_lastPoint && a.m_energy[i - 1] > 30000.0; ++i)
            ASSERT_TRUE(a.m_x[i] == b.m_x[i] && a.m_z[i] == b.m_z[i] && a.m_energy[i] == b.m_energy[i]
                        && a.m_theta[i] == b.m_theta[i] && a.m_freePath[i] == b.m_freePath[i])
                << "electron " << e << ", point " << i;
        if (i > a.m_lastPoint) {
            EXPECT_EQ(b.m_lastPoint, a.m_lastPoint) << e;
            continue;
        }
        EXPECT_GT(b.m_freePath[i], a.m_freePath[i] * 1.2) << "electron " << e << ", point " << i;
        ++slowed;
    }
    EXPECT_GT(slowed, kElectrons / 2);
}

TEST(CElectronTrajectoryTest, FieldWithoutStrengthChangesNothing)
{
    SOptionElectricField field;
    field.ComputeElectricField.m_value = true;
    field.EFieldZMax.m_value = 1000.0;
    std::vector<STrajectory> walks;
    RunPoint plain(PureElementSpecimen(14), NormalBeam(10000), PhysicsModels(8, 8));
    for (int e = 0; e < 20; ++e) {
        plain.Walk();
        walks.push_back(plain.trajectory);
    }
    RunPoint withField(PureElementSpecimen(14), NormalBeam(10000), PhysicsModels(8, 8), field);
    for (int e = 0; e < 20; ++e) {
        withField.Walk();
        ASSERT_TRUE(SamePoints(walks[e], withField.trajectory)) << e;
        EXPECT_EQ(withField.trajectory.m_dEdSElectric[withField.trajectory.m_lastPoint], 0.0);
    }
}

TEST(CElectronTrajectoryTest, ChargingFieldPushesElectronsOut)
{
    for (int method : {0, 1}) {
        SOptionElectricField field;
        field.ComputeElectricField.m_value = true;
        field.EFieldEMax.m_value = 20.0;
        field.EFieldZMax.m_value = 1000.0;
        field.EFieldTrajectoryCalculationType = static_cast<std::int8_t>(method);
        RunPoint plain(PureElementSpecimen(14), NormalBeam(5000), PhysicsModels(8, 8));
        RunPoint charged(PureElementSpecimen(14), NormalBeam(5000), PhysicsModels(8, 8), field);
        const double without = plain.Backscatter(400);
        const double with = charged.Backscatter(400);
        // The retarding potential and the lift towards the surface send more
        // electrons back out (0.185 without, 0.28 and 0.24 with the field).
        EXPECT_GT(with, without + 0.04) << "method " << method;
        if (method == 1) {
            EXPECT_GT(charged.trajectory.m_subStepMax, 0);
        }
    }
}

TEST(CElectronTrajectoryTest, CollisionAfterAFieldCorrectionTurnsTheCorrectedDirection)
{
    // A thin charged layer: a step that starts inside it is bent, the next
    // one, starting below it, is not. The scattering angle of that next point
    // must be the angle between the bent direction and the new one.
    SOptionElectricField field;
    field.ComputeElectricField.m_value = true;
    field.EFieldEMax.m_value = 50.0;
    field.EFieldZMax.m_value = 40.0;
    field.EFieldTrajectoryCalculationType = 0;
    SOptionSimulation beam = NormalBeam(5000);
    beam.BeamTheta = 0.5;
    RunPoint run(PureElementSpecimen(14), beam, PhysicsModels(8, 8), field);
    int checked = 0;
    for (int e = 0; e < 200; ++e) {
        run.Walk();
        const STrajectory& t = run.trajectory;
        for (int i = 2; i <= t.m_lastPoint; ++i) {
            const bool previousBent = t.m_z[i - 2] > -40.0 && t.m_dEdSElectric[i - 1] != 0.0;
            const bool thisOneStraight = t.m_z[i - 1] < -40.0 && t.m_region[i] == 1;
            if (!previousBent || !thisOneStraight)
                continue;
            const double dot = t.m_cosineX[i - 1] * t.m_cosineX[i] + t.m_cosineY[i - 1] * t.m_cosineY[i]
                               + t.m_cosineZ[i - 1] * t.m_cosineZ[i];
            ASSERT_NEAR(dot, std::cos(t.m_theta[i]), 1e-9) << "electron " << e << " point " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(CElectronTrajectoryTest, UnallocatedTrajectoryIsRefused)
{
    const SOptionSpecimen specimen = PureElementSpecimen(29);
    const SOptionSimulation simulation = NormalBeam(20000);
    const SOptionPhysicsModel physics = PhysicsModels(8, 8);
    CRandomNumbers random(-1, 5);
    CElectronCrossSection crossSection(8, 8, "");
    CEnergyLoss energyLoss(specimen);
    CMeanFreePath meanFreePath(specimen);
    STrajectory trajectory;
    CElectronTrajectory walk(specimen, SOptionElectricField{});
    EXPECT_THROW(walk.Simulate(SWalkContext{simulation, specimen, physics, SOptionElectricField{}, crossSection,
                                            energyLoss, meanFreePath, random},
                               trajectory),
                 std::logic_error);
}

// ---------------------------------------------------------------------------
// Statistics of a trajectory

namespace {
// Points 0 (entry, virtual), 1 .. m scattering points with the given x, y, z
// and theta, and an exit point m + 1 (virtual) when `exit` is set.
STrajectory Constructed(const std::vector<double>& values, bool exit)
{
    STrajectory t;
    t.AllocatePoints();
    CElectronTrajectory::ResetStatistics(t);
    t.m_virtualCollision[0] = 1;
    t.m_x[0] = 7;
    t.m_y[0] = 8;
    const int m = static_cast<int>(values.size());
    for (int i = 1; i <= m; ++i) {
        t.m_x[i] = values[i - 1];
        t.m_y[i] = 2 * values[i - 1];
        t.m_z[i] = -values[i - 1];
        t.m_theta[i] = values[i - 1];
        t.m_energy[i] = 1000 - values[i - 1];
    }
    t.m_lastPoint = m;
    if (exit) {
        t.m_lastPoint = m + 1;
        t.m_virtualCollision[m + 1] = 1;
        t.m_z[m + 1] = 0;
        t.m_x[m + 1] = 1000;
    }
    return t;
}
}  // namespace

TEST(TrajectoryStatisticsTest, ThreeScatteringPoints)
{
    STrajectory t = Constructed({1, 2, 3}, true);
    CElectronTrajectory::ComputeStatistics(t);
    EXPECT_EQ(t.m_nbScattering, 3);
    EXPECT_DOUBLE_EQ(t.m_statX.m_mean, 2.0);
    EXPECT_DOUBLE_EQ(t.m_statX.m_variance, 14.0 / 2 - 4);
    EXPECT_EQ(t.m_statX.m_maximum, 3.0);
    EXPECT_EQ(t.m_statX.m_minimum, 1.0);
    EXPECT_EQ(t.m_statZ.m_minimum, -3.0);
    // theta over m - 1 and m - 2.
    EXPECT_DOUBLE_EQ(t.m_statTheta.m_mean, 6.0 / 2);
    EXPECT_DOUBLE_EQ(t.m_statTheta.m_variance, 14.0 / 1 - 9);
    EXPECT_DOUBLE_EQ(t.m_subStepMean, 0.0);
}

TEST(TrajectoryStatisticsTest, TenScatteringPoints)
{
    STrajectory t = Constructed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false);
    CElectronTrajectory::ComputeStatistics(t);
    EXPECT_EQ(t.m_nbScattering, 10);
    EXPECT_DOUBLE_EQ(t.m_statTheta.m_mean, 55.0 / 9);
    EXPECT_DOUBLE_EQ(t.m_statX.m_mean, 55.0 / 10);
}

TEST(TrajectoryStatisticsTest, OneOrTwoScatteringPointsGetTheirPlainMeanPosition)
{
    // Entry, one scattering point, exit: the mean depth is that point's z.
    STrajectory one = Constructed({30.5}, true);
    CElectronTrajectory::ComputeStatistics(one);
    EXPECT_EQ(one.m_nbScattering, 1);
    EXPECT_EQ(one.m_statZ.m_mean, -30.5);
    EXPECT_EQ(one.m_statZ.m_minimum, -30.5);
    EXPECT_EQ(one.m_statZ.m_variance, 0.0);
    EXPECT_EQ(one.m_statX.m_mean, 30.5);

    STrajectory two = Constructed({10, 30}, true);
    CElectronTrajectory::ComputeStatistics(two);
    EXPECT_EQ(two.m_nbScattering, 2);
    EXPECT_DOUBLE_EQ(two.m_statZ.m_mean, -20.0);
    EXPECT_EQ(two.m_statZ.m_minimum, -30.0);
    EXPECT_DOUBLE_EQ(two.m_statZ.m_variance, 100.0);
    EXPECT_DOUBLE_EQ(two.m_statY.m_mean, 40.0);
}

TEST(TrajectoryStatisticsTest, NoScatteringPointKeepsTheEntryPoint)
{
    STrajectory t = Constructed({}, true);
    CElectronTrajectory::ComputeStatistics(t);
    EXPECT_EQ(t.m_nbScattering, 0);
    EXPECT_EQ(t.m_statX.m_mean, 7.0);
    EXPECT_EQ(t.m_statY.m_minimum, 8.0);
    EXPECT_EQ(t.m_statZ.m_minimum, 0.0);
    EXPECT_EQ(t.m_statZ.m_maximum, 0.0);
}

TEST(TrajectoryStatisticsTest, ResetValues)
{
    STrajectory t = Constructed({1, 2, 3}, false);
    CElectronTrajectory::ComputeStatistics(t);
    CElectronTrajectory::ResetStatistics(t);
    EXPECT_EQ(t.m_lastPoint, 0);
    EXPECT_EQ(t.m_nbScattering, 0);
    EXPECT_EQ(t.m_statX.m_mean, 0.0);
    EXPECT_EQ(t.m_statdEdS.m_minimum, std::numeric_limits<double>::infinity());
    EXPECT_EQ(t.m_randomMin, std::numeric_limits<double>::infinity());
    EXPECT_EQ(t.m_subStepMin, 2000000000);
    EXPECT_EQ(t.m_subStepMax, 0);
}
