#include "xray/CXRay.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/SOptionAdvanced.h"
#include "run/CRunPoint.h"
#include "xray/CMAC.h"
#include "xray/CXRayCrossSection.h"
#include "xray/CXRayFractionLine.h"
#include "xray/SResultXRay.h"

#include "support/PureElementSpecimen.h"
#include "support/PlainXRayGeneration.h"
#include "support/XRayRunSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A hand-made trajectory: point i at depth z[i] (nm), with the energy at the
// point, the step that ends there, straight down unless given otherwise.
struct Point {
    double z;
    double energy;
    double step;
    int region = 1;
    double cosineZ = -1.0;
};

void Fill(STrajectory& trajectory, const std::vector<Point>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        trajectory.m_z[i] = points[i].z;
        trajectory.m_energy[i] = points[i].energy;
        trajectory.m_step[i] = points[i].step;
        trajectory.m_region[i] = points[i].region;
        trajectory.m_cosineX[i] = std::sqrt(1.0 - points[i].cosineZ * points[i].cosineZ);
        trajectory.m_cosineY[i] = 0.0;
        trajectory.m_cosineZ[i] = points[i].cosineZ;
    }
    trajectory.m_lastPoint = static_cast<std::int32_t>(points.size()) - 1;
}

struct XRayRun {
    SOptionSpecimen specimen;
    SOptionSimulation simulation;
    SOptionAdvanced advanced;
    SOptionPhysicsModel physics;
    SResultXRay record;
    STrajectory trajectory;

    XRayRun(SOptionSpecimen s, SOptionSimulation sim, int windows)
        : specimen(std::move(s)),
          simulation(sim),
          advanced(Windows(windows)),
          physics(PhysicsModels(8, 8)),
          record(Record(specimen, sim.IncidentEnergy))
    {
        trajectory.AllocatePoints();
        trajectory.AllocateXRayArrays(simulation, specimen, advanced);
    }

    double Generated(int point, int window) const
    {
        return trajectory
            .m_bremsstrahlungGenerated[0][static_cast<std::size_t>(point) * trajectory.m_nbWindow + window];
    }
    double Emitted(int point, int window) const
    {
        return trajectory
            .m_bremsstrahlungEmitted[0][static_cast<std::size_t>(point) * trajectory.m_nbWindow + window];
    }
};

}  // namespace

TEST(CXRay, DetectorDirectionInTheSpecimenFrame)
{
    const SOptionSpecimen specimen = Specimen({{29, 1.0}}, 8.96);
    const SOptionPhysicsModel physics = PhysicsModels(8, 8);
    SOptionSimulation simulation = XRayBeam(20000.0);
    const CXRay flat(Windows(50), simulation, physics, specimen);
    EXPECT_NEAR(flat.DetectorDirection()[0], std::sin(55.0 * Pi / 180.0), 1e-15);
    EXPECT_NEAR(flat.DetectorDirection()[1], 0.0, 1e-15);
    EXPECT_NEAR(flat.DetectorDirection()[2], std::cos(55.0 * Pi / 180.0), 1e-15);
    EXPECT_DOUBLE_EQ(flat.WindowWidth_eV(), 400.0);
    // Tilted by 30 degrees towards the detector: 25 degrees from the normal.
    simulation.BeamTheta = 30.0 * Pi / 180.0;
    const CXRay tilted(Windows(50), simulation, physics, specimen);
    EXPECT_NEAR(tilted.DetectorDirection()[0], std::sin(25.0 * Pi / 180.0), 1e-15);
    EXPECT_NEAR(tilted.DetectorDirection()[2], std::cos(25.0 * Pi / 180.0), 1e-15);
    // Rotated by 90 degrees: the detector lies along -y of the specimen.
    simulation.BeamTheta = 0.0;
    simulation.BeamPhi = 0.5 * Pi;
    const CXRay rotated(Windows(50), simulation, physics, specimen);
    EXPECT_NEAR(rotated.DetectorDirection()[0], 0.0, 1e-15);
    EXPECT_NEAR(rotated.DetectorDirection()[1], -std::sin(55.0 * Pi / 180.0), 1e-15);
}

TEST(CXRay, WindowsBelowTheStartingEnergyOfTheStep)
{
    // 10 windows of 1000 eV. Steps starting at 400 eV (below half a window),
    // 700 eV (window 0 only) and 3700 eV (windows 0 to 2, not 3).
    XRayRun setup(Specimen({{29, 1.0}}, 8.96), XRayBeam(10000.0), 10);
    Fill(setup.trajectory, {{0.0, 400.0, 0.0}, {-5.0, 700.0, 5.0}, {-10.0, 3700.0, 5.0}, {-15.0, 3600.0, 5.0}});
    // What an earlier electron of higher energy left behind.
    std::fill(setup.trajectory.m_bremsstrahlungGenerated[0].begin(),
              setup.trajectory.m_bremsstrahlungGenerated[0].end(), 7.0);
    std::fill(setup.trajectory.m_bremsstrahlungEmitted[0].begin(), setup.trajectory.m_bremsstrahlungEmitted[0].end(),
              7.0);
    CMAC mac(2, Tabulated);
    CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
    xray.GenerateXRays(setup.trajectory, setup.specimen, mac, setup.record);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(setup.Generated(1, k), 0.0) << k;
        EXPECT_EQ(setup.Emitted(1, k), 0.0) << k;
        EXPECT_EQ(setup.Generated(2, k) > 0.0, k == 0) << k;
        EXPECT_EQ(setup.Generated(3, k) > 0.0, k <= 2) << k;
        EXPECT_EQ(setup.Emitted(3, k) > 0.0, k <= 2) << k;
    }
}

TEST(CXRay, WindowsNeverReachPastTheArrays)
{
    // With the electric field an electron can start a step above the incident
    // energy; the windows stop at the last one.
    XRayRun setup(Specimen({{29, 1.0}}, 8.96), XRayBeam(10000.0), 10);
    Fill(setup.trajectory, {{0.0, 12500.0, 0.0}, {-5.0, 12000.0, 5.0}});
    const std::size_t row = static_cast<std::size_t>(setup.trajectory.m_nbWindow);
    setup.trajectory.m_bremsstrahlungGenerated[0][2 * row] = -1.0;  // first value of point 2
    CMAC mac(2, Tabulated);
    CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
    xray.GenerateXRays(setup.trajectory, setup.specimen, mac, setup.record);
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(setup.Generated(1, k), 0.0) << k;
    }
    EXPECT_EQ(setup.trajectory.m_bremsstrahlungGenerated[0][2 * row], -1.0);

    // Without windows the width is 1 eV and nothing is written.
    XRayRun none(Specimen({{29, 1.0}}, 8.96), XRayBeam(10000.0), 0);
    Fill(none.trajectory, {{0.0, 10000.0, 0.0}, {-5.0, 9900.0, 5.0}});
    CXRay noWindows(none.advanced, none.simulation, none.physics, none.specimen);
    EXPECT_DOUBLE_EQ(noWindows.WindowWidth_eV(), 1.0);
    EXPECT_TRUE(none.trajectory.m_bremsstrahlungGenerated[0].empty());
    noWindows.GenerateXRays(none.trajectory, none.specimen, mac, none.record);
    EXPECT_GT(none.trajectory.m_kGenerated[0][0][1], 0.0);
}

TEST(CXRay, HandMadeTrajectoryValues)
{
    // Copper at 20 keV; a step down from the surface, one at 30 degrees, and the
    // exit step back onto the surface (region number 0, counted in region 0).
    XRayRun setup(Specimen({{29, 1.0}}, 8.96), XRayBeam(20000.0), 50);
    const double c30 = std::cos(30.0 * Pi / 180.0);
    Fill(setup.trajectory, {{0.0, 20000.0, 0.0},
                            {-40.0, 19000.0, 40.0},
                            {-60.0, 18500.0, 23.0, 1, -c30},
                            {0.0, 15000.0, 60.0, 0, 1.0}});
    CMAC mac(2, Tabulated);
    CMAC reference(2, Tabulated);
    CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
    xray.GenerateXRays(setup.trajectory, setup.specimen, mac, setup.record);

    const CXRayCrossSection crossSection(1, 1);
    const double N = setup.specimen.Region[0].Element[0].AtomicDensity;
    const double rf = 8.96e-7;
    const double dz = std::cos(55.0 * Pi / 180.0);
    const double detector[3] = {std::sin(55.0 * Pi / 180.0), 0.0, dz};
    const STrajectory& t = setup.trajectory;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const double E = t.m_energy[i - 1];
        const double s = t.m_step[i];
        const double theta = std::acos(t.m_cosineX[i] * detector[0] + t.m_cosineZ[i] * detector[2]);
        const double zm = 0.5 * (t.m_z[i - 1] + t.m_z[i]);
        const auto factor = [&](double energy) {
            return std::exp(-reference.ComputeMAC(energy, 29) * rf * (-zm) / dz);
        };
        for (int k : {0, 17, 36}) {
            const double ek = 400.0 * k + 200.0;
            const double generated = crossSection.ComputeBremsstrahlung(E, ek, 29, theta) / 511003.0 * N * s * 1e-21;
            EXPECT_NEAR(setup.Generated(i, k), generated, 1e-12 * generated);
            EXPECT_NEAR(setup.Emitted(i, k), generated * factor(ek), 1e-12 * generated);
        }
        EXPECT_EQ(setup.Generated(i, 49) > 0.0, 19800.0 < E);  // only below the starting energy
        const double g = crossSection.ComputeIonisation(E, 8980.0, 0) * s;
        EXPECT_NEAR(t.m_kGenerated[0][0][i], g, 1e-12 * g);
        EXPECT_NEAR(t.m_ka1Emitted[0][0][i], g * factor(8047.0), 1e-12 * g);
        EXPECT_NEAR(t.m_kb1Emitted[0][0][i], g * factor(8904.0), 1e-12 * g);
        const double gl = crossSection.ComputeIonisation(E, 933.0, 1) * s;
        EXPECT_NEAR(t.m_lGenerated[0][0][i], gl, 1e-12 * gl);
        EXPECT_NEAR(t.m_laEmitted[0][0][i], gl * factor(930.0), 1e-12 * gl);
    }
    // Copper L alpha is absorbed far more strongly than K alpha on the way out.
    EXPECT_LT(t.m_laEmitted[0][0][2] / t.m_lGenerated[0][0][2], t.m_ka1Emitted[0][0][2] / t.m_kGenerated[0][0][2]);
}

TEST(CXRay, SurfaceFactor)
{
    // A step along the surface plane leaves unabsorbed; with a detector that does
    // not look out of the surface everything is absorbed (exp(-700)).
    CMAC mac(2, Tabulated);
    for (const double detectorTheta : {55.0 * Pi / 180.0, 100.0 * Pi / 180.0, Pi}) {
        SCOPED_TRACE(detectorTheta);
        XRayRun setup(Specimen({{29, 1.0}}, 8.96), XRayBeam(20000.0, detectorTheta), 50);
        Fill(setup.trajectory, {{0.0, 20000.0, 0.0}, {0.0, 19000.0, 30.0, 1, 0.0}, {-50.0, 18000.0, 50.0}});
        CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
        xray.GenerateXRays(setup.trajectory, setup.specimen, mac, setup.record);
        const bool looksOut = std::cos(detectorTheta) > 0.0;
        const double expected = looksOut ? 1.0 : std::exp(-700.0);
        for (int k : {0, 10, 40}) {
            EXPECT_DOUBLE_EQ(setup.Emitted(1, k), setup.Generated(1, k) * expected) << k;
            EXPECT_EQ(setup.Emitted(2, k) < setup.Generated(2, k) * (looksOut ? 1.0 : 1e-300), true) << k;
        }
        EXPECT_DOUBLE_EQ(setup.trajectory.m_ka1Emitted[0][0][1], setup.trajectory.m_kGenerated[0][0][1] * expected);
    }
    EXPECT_DOUBLE_EQ(CXRay::SurfaceAbsorptionFactor(50.0, 8.96e-7, 0.0, 0.5), 1.0);
    EXPECT_EQ(CXRay::SurfaceAbsorptionFactor(50.0, 8.96e-7, 100.0, 0.0), std::exp(-700.0));  // along the surface
    EXPECT_DOUBLE_EQ(CXRay::SurfaceAbsorptionFactor(50.0, 8.96e-7, 100.0, 0.5),
                     std::exp(-50.0 * 8.96e-7 * 100.0 / 0.5));
    EXPECT_EQ(CXRay::SurfaceAbsorptionFactor(-1e6, 1.0, 1.0, 0.001), 0.0);  // exponent of 709 or more
}

TEST(CXRay, OnlyTheLinesAndShellsOfTheRecord)
{
    XRayRun setup(Specimen({{29, 1.0}}, 8.96), XRayBeam(20000.0), 50);
    SXRayElement& copper = setup.record.Region[0].Characteristic.Element[0];
    copper.HasKa2 = false;
    copper.HasL = false;
    copper.HasLa = true;  // a line counts only with its shell
    Fill(setup.trajectory, {{0.0, 20000.0, 0.0}, {-40.0, 19000.0, 40.0}});
    setup.trajectory.m_ka2Emitted[0][0][1] = 3.0;
    setup.trajectory.m_laEmitted[0][0][1] = 3.0;
    CMAC mac(2, Tabulated);
    CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
    xray.GenerateXRays(setup.trajectory, setup.specimen, mac, setup.record);
    EXPECT_GT(setup.trajectory.m_kGenerated[0][0][1], 0.0);
    EXPECT_GT(setup.trajectory.m_ka1Emitted[0][0][1], 0.0);
    EXPECT_EQ(setup.trajectory.m_ka2Emitted[0][0][1], 3.0);
    EXPECT_EQ(setup.trajectory.m_lGenerated[0][0][1], 0.0);
    EXPECT_EQ(setup.trajectory.m_laEmitted[0][0][1], 3.0);
}

TEST(CXRay, ShellArraysFollowTheEdgesAndOnlyTheWalkedRegionHoldsArrays)
{
    // At 20 keV: Cu K and L (no M5 edge), Au L and M (K edge above), C K only.
    SOptionSpecimen specimen = Specimen({{29, 0.4}, {79, 0.4}, {6, 0.2}}, 10.0);
    specimen.Region.push_back(specimen.Region[0]);
    specimen.NbRegion = 2;
    STrajectory trajectory;
    trajectory.AllocateXRayArrays(XRayBeam(20000.0), specimen, Windows(50));
    ASSERT_EQ(trajectory.m_kShellPresent.size(), 2u);
    EXPECT_EQ(trajectory.m_kShellPresent[0], (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(trajectory.m_lShellPresent[0], (std::vector<std::uint8_t>{1, 1, 0}));
    EXPECT_EQ(trajectory.m_mShellPresent[0], (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(trajectory.m_kGenerated[0][0].size(), static_cast<std::size_t>(MaxPoints));
    EXPECT_TRUE(trajectory.m_kGenerated[0][1].empty());
    EXPECT_EQ(trajectory.m_maEmitted[0][1].size(), static_cast<std::size_t>(MaxPoints));
    EXPECT_EQ(trajectory.m_bremsstrahlungGenerated[0].size(), static_cast<std::size_t>(MaxPoints) * 50);
    // The walk never enters the second region: no arrays there.
    EXPECT_TRUE(trajectory.m_bremsstrahlungGenerated[1].empty());
    EXPECT_TRUE(trajectory.m_kShellPresent[1].empty());
    EXPECT_TRUE(trajectory.m_kGenerated[1].empty());

    SOptionSimulation linesOnly = XRayBeam(20000.0);
    linesOnly.XRayComputeBackground = false;
    trajectory.AllocateXRayArrays(linesOnly, specimen, Windows(50));
    EXPECT_FALSE(trajectory.m_bremsstrahlungOn);
    EXPECT_TRUE(trajectory.m_bremsstrahlungGenerated.empty());
    EXPECT_TRUE(trajectory.m_characteristicOn);
    trajectory.ReleaseXRayArrays();
    EXPECT_FALSE(trajectory.m_characteristicOn);
    EXPECT_TRUE(trajectory.m_kGenerated.empty());
}

// The X-ray arrays of walked electrons against the step-by-step definition
// evaluated without any cache: every value the same to the bit.
TEST(CXRay, CachesChangeNoBit)
{
    for (const auto& [composition, density] : std::vector<std::pair<std::vector<std::pair<int, double>>, double>>{
             {{{29, 1.0}}, 8.96}, {{{79, 0.6}, {6, 0.1}, {8, 0.3}}, 12.0}}) {
        XRayRun run(Specimen(composition, density), XRayBeam(20000.0), 50);
        run.simulation.BeamTheta = 20.0 * Pi / 180.0;
        // Lines without energy flagged by hand (copper's L beta 2, carbon's
        // and oxygen's K beta 1) get a factor of 0, between lines that get
        // their own.
        for (SXRayElement& element : run.record.Region[0].Characteristic.Element)
            element.HasKb1 = element.HasLb2 = true;
        const SOptionElectricField field;
        CRandomNumbers random(run.physics.Idum, run.physics.TypeRandomGenerator);
        CElectronCrossSection elastic(8, 8, Tabulated);
        CEnergyLoss energyLoss(run.specimen);
        CMeanFreePath meanFreePath(run.specimen);
        CMAC mac(2, Tabulated);
        CMAC plainMac(2, Tabulated);
        CXRay xray(run.advanced, run.simulation, run.physics, run.specimen);
        const CXRayCrossSection crossSection(1, 1);
        STrajectory plain;
        for (int electron = 0; electron < 5; ++electron) {
            SCOPED_TRACE(electron);
            CElectronTrajectory walk(run.specimen, field);
            walk.Simulate(SWalkContext{run.simulation, run.specimen, run.physics, field, elastic, energyLoss,
                                       meanFreePath, random},
                          run.trajectory);
            plain = run.trajectory;
            xray.GenerateXRays(run.trajectory, run.specimen, mac, run.record);
            PlainGenerateXRays(xray, crossSection, plain, run.specimen, plainMac, run.record);
            const STrajectory& t = run.trajectory;
            ASSERT_GT(t.m_lastPoint, 10);
            EXPECT_TRUE(t.m_bremsstrahlungGenerated == plain.m_bremsstrahlungGenerated);
            EXPECT_TRUE(t.m_bremsstrahlungEmitted == plain.m_bremsstrahlungEmitted);
            for (const SXRayShellArrays& arrays : XRayShellArrays) {
                EXPECT_TRUE(t.*arrays.present == plain.*arrays.present);
                EXPECT_TRUE(t.*arrays.generated == plain.*arrays.generated);
                for (const auto emitted : arrays.emitted) {
                    if (emitted != nullptr) {
                        EXPECT_TRUE(t.*emitted == plain.*emitted);
                    }
                }
            }
        }
    }
}

TEST(CXRay, ARunPointHoldsTheXRayArraysOnlyWhenXRaysAreComputed)
{
    const SOptionSpecimen specimen = Specimen({{29, 1.0}}, 8.96);
    SOptionSimulation simulation = XRayBeam(20000.0);
    STrajectory trajectory;
    ASSERT_TRUE(CRunPoint::AllocateTrajectory(trajectory, simulation, specimen, Windows(50)));
    EXPECT_TRUE(trajectory.m_bremsstrahlungOn);
    EXPECT_TRUE(trajectory.m_characteristicOn);
    EXPECT_EQ(trajectory.m_kGenerated[0][0].size(), static_cast<std::size_t>(MaxPoints));

    // A run point without X-rays after one with them keeps no X-ray array.
    simulation.XRayCompute = false;
    ASSERT_TRUE(CRunPoint::AllocateTrajectory(trajectory, simulation, specimen, Windows(50)));
    EXPECT_TRUE(trajectory.m_allocated);
    EXPECT_FALSE(trajectory.m_bremsstrahlungOn);
    EXPECT_FALSE(trajectory.m_characteristicOn);
    EXPECT_TRUE(trajectory.m_kGenerated.empty());
}

// The run point's coefficients are looked up only at the energies the
// generation uses: gold at 10 keV emits Ma alone, so the Heinrich model is
// never asked about gold's K lines (above its L1 edge, where it has no law)
// and reports nothing.
TEST(CXRay, CoefficientsOnlyAtTheEnergiesOfTheComputedLines)
{
    SOptionSimulation linesOnly = XRayBeam(10000.0);
    linesOnly.XRayComputeBackground = false;
    XRayRun setup(Specimen({{79, 1.0}}, 19.3), linesOnly, 50);
    const SXRayElement& gold = setup.record.Region[0].Characteristic.Element[0];
    ASSERT_TRUE(gold.HasM && gold.HasMa);
    ASSERT_FALSE(gold.HasK || gold.HasL);
    Fill(setup.trajectory, {{0.0, 10000.0, 0.0}, {-40.0, 9500.0, 40.0}});
    CMAC heinrich(0, Tabulated);
    CXRay xray(setup.advanced, setup.simulation, setup.physics, setup.specimen);
    xray.GenerateXRays(setup.trajectory, setup.specimen, heinrich, setup.record);
    EXPECT_GT(setup.trajectory.m_maEmitted[0][0][1], 0.0);
    EXPECT_TRUE(heinrich.Warnings().empty()) << heinrich.Warnings().front();
}
