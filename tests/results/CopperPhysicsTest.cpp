// Physics check over many electrons: a copper run point at 20 keV through the
// walk and the three electron distribution handles.

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "support/PureElementSpecimen.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/OptionsGeneral.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"

#include "ResultHandleTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int Electrons = 3000;
constexpr double E0 = 20000.0;

SOptionSimulation CopperBeam()
{
    SOptionSimulation simulation = NormalBeam(E0);
    simulation.NbElectron = Electrons;
    return simulation;
}

// A copper run point at 20 keV: the walk's objects and the three electron
// distribution handles.
struct CopperRun {
    CopperRun() { trajectory.AllocatePoints(); }

    // Walks every electron into the three handles and computes their results.
    void Walk()
    {
        for (int e = 0; e < Electrons; ++e) {
            CElectronTrajectory walk(specimen, field);
            walk.Simulate(
                SWalkContext{simulation, specimen, physics, field, crossSection, energyLoss, meanFreePath, random},
                trajectory);
            bse.AddElectron(trajectory);
            loss.AddElectron(trajectory);
            absorbed.AddElectron(trajectory);
            energyLost += trajectory.m_energy[trajectory.m_lastPoint] - E0;
        }
        bse.ComputeResults();
        loss.ComputeResults();
        absorbed.ComputeResults();
    }

    const SOptionSpecimen specimen = PureElementSpecimen(29);
    SOptionSimulation simulation = CopperBeam();
    const SOptionPhysicsModel physics = PhysicsModels(8, 8);
    const SOptionElectricField field;
    SOptionResultDistribution options = ResultHandleTest::AllDistributions();
    const SResultGeneral general = ResultHandleTest::General("", 1455.04);

    CRandomNumbers random{physics.Idum, physics.TypeRandomGenerator};
    CElectronCrossSection crossSection{physics.TypeTotalCrossSection, physics.TypePartialCrossSection, ""};
    CEnergyLoss energyLoss{specimen};
    CMeanFreePath meanFreePath{specimen};
    CResultBSEHandle bse{general, specimen, options, simulation};
    CResultEnergyLossHandle loss{general, options, simulation};
    CResultAbsorbedElectronHandle absorbed{general, specimen, options, simulation};
    STrajectory trajectory;
    double energyLost = 0.0;  // the energy change summed over the electrons
};

// Mean exit energy, from the statistic and from the energy distribution.
void ExpectMeanExitEnergy(const SResultBSE& r)
{
    EXPECT_GT(r.m_statExitEnergy.m_sum / E0, 0.7);
    EXPECT_LT(r.m_statExitEnergy.m_sum / E0, 0.85);
    const SDistribution1D& energy = r.m_energy;
    double weighted = 0.0;
    double fraction = 0.0;
    for (int i = 0; i + 1 < energy.m_count; ++i) {
        weighted += energy.m_position[i] * energy.m_value[i] * energy.m_width;
        fraction += energy.m_value[i] * energy.m_width;
    }
    EXPECT_NEAR(fraction, r.m_coefficient, 1e-9);
    EXPECT_GT(weighted / fraction / E0, 0.7);
    EXPECT_LT(weighted / fraction / E0, 0.85);
    EXPECT_GT(energy.m_extent, 0.85 * E0);
}

// The energy-loss depth family holds every segment: its total is the mean
// energy change of an electron.
void ExpectEnergyBalance(const SResultELoss& loss, double energyLost)
{
    const SDistribution1D& depth = loss.m_depth[SResultELoss::ELossTot];
    double total = 0.0;
    for (int i = 0; i < depth.m_count; ++i)
        total += depth.m_value[i] * depth.m_width;
    EXPECT_NEAR(total, energyLost / Electrons, 1e-6 * E0);
    EXPECT_GT(depth.m_extent, 0.0);
    EXPECT_LT(depth.m_extent, 1455.04);
}

}  // namespace

TEST(CopperAt20keV, BackscatterCoefficientExitEnergiesAndEnergyBalance)
{
    CopperRun run;
    run.Walk();

    // Measured near 0.30 (Reuter's fit gives 0.302); the screened Rutherford
    // walk runs a little high. 3000 electrons: standard error about 0.009.
    const SResultBSE& r = run.bse.GetResult();
    EXPECT_NEAR(r.m_coefficient, 0.30, 0.05);
    EXPECT_EQ(r.m_nbBSE + run.absorbed.GetResult().m_nbAbsorbed, Electrons);

    ExpectMeanExitEnergy(r);
    ExpectEnergyBalance(run.loss.GetResult(), run.energyLost);
    EXPECT_GT(run.absorbed.GetResult().m_depth.m_extent, 0.0);
}
