// Electrons per second of a copper run point at 20 keV (relativistic screened
// Rutherford cross sections, the default model): the walk alone, and the walk
// with every electron distribution (backscattered electrons, energy loss,
// absorbed electrons) on at its default channel counts. The second must reach
// at least 60 % of the first (and of ElectronWalkBenchmark's
// WalkCopper/RutherfordRelativistic).

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/OptionsGeneral.h"
#include "options/SOptionResultDistribution.h"
#include "results/CResultAbsorbedElectronHandle.h"
#include "results/CResultBSEHandle.h"
#include "results/CResultEnergyLossHandle.h"
#include "results/SResultGeneral.h"

#include "PureElementSpecimen.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Every backscattered-electron, energy-loss and absorbed-electron distribution is switched on,
// with 200 channels for the depth, radial and angular ones and 50 for the spatial, lateral and
// energy ones.
SOptionResultDistribution DefaultDistributions()
{
    SOptionResultDistribution o;
    o.ComputeBSEDistribution = o.ComputeBSEDepth = o.ComputeBSERadial = o.ComputeBSESpatial = true;
    o.ComputeBSELateral = o.ComputeBSEEnergy = o.ComputeBSEAngular = true;
    o.NbBSEDepth = o.NbBSERadial = o.NbBSEAngular = 200;
    o.NbBSESpatial = o.NbBSELateral = o.NbBSEEnergy = 50;
    o.ComputeEnergyLossDistribution = o.ComputeEnergyLossDepth = o.ComputeEnergyLossRadial = true;
    o.ComputeEnergyLossSpatial = o.ComputeEnergyLossLateral = true;
    o.NbEnergyLossDepth = o.NbEnergyLossRadial = 200;
    o.NbEnergyLossSpatial = 50;
    o.ComputeElectronDistribution = o.ComputeElectronDepth = o.ComputeElectronRadial = true;
    o.ComputeElectronLateral = o.ComputeElectronSpatial = true;
    o.NbElectronDepth = o.NbElectronRadial = 200;
    o.NbElectronLateral = o.NbElectronSpatial = 50;
    return o;
}

// The copper point that both benchmarks share. Members initialise in declaration order, so random
// and crossSection must come after physics, and energyLoss and meanFreePath after specimen. The
// random stream and the tables are built once and reused by every walk.
struct CopperRunPoint {
    SOptionSpecimen specimen = PureElementSpecimen(29);
    SOptionSimulation simulation = NormalBeam(20000.0);
    SOptionPhysicsModel physics = PhysicsModels(8, 8);
    SOptionElectricField field;
    CRandomNumbers random{physics.Idum, physics.TypeRandomGenerator};
    CElectronCrossSection crossSection{physics.TypeTotalCrossSection, physics.TypePartialCrossSection, ""};
    CEnergyLoss energyLoss{specimen};
    CMeanFreePath meanFreePath{specimen};
    STrajectory trajectory;

    // The trajectory's points are allocated once, before any walk, and each Walk fills that same
    // trajectory.
    CopperRunPoint() { trajectory.AllocatePoints(); }

    // Walks one electron per call with a fresh CElectronTrajectory. The random stream is a member
    // and carries on between calls, so successive calls walk different electrons.
    void Walk()
    {
        CElectronTrajectory walk(specimen, field);
        walk.Simulate(
            SWalkContext{simulation, specimen, physics, field, crossSection, energyLoss, meanFreePath, random},
            trajectory);
    }
};

void BM_WalkCopper20keV(benchmark::State& state)
{
    CopperRunPoint run;
    for (auto _ : state) {
        run.Walk();
        // Keeps the walk from being optimised away by using the point count it leaves.
        benchmark::DoNotOptimize(run.trajectory.m_lastPoint);
    }
    // Iterations divided by elapsed time; each iteration is one electron.
    state.counters["electrons/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkCopper20keV)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_WalkWithElectronDistributionsCopper20keV(benchmark::State& state)
{
    CopperRunPoint run;
    SOptionResultDistribution options = DefaultDistributions();
    SResultGeneral general;
    // All three ranges are given one fixed value, because no run fills SResultGeneral here.
    general.m_range_nm = general.m_rangeLateral_nm = general.m_rangeDepth_nm = 1455.04;
    // Set before the handles are constructed, since each one is built from run.simulation.
    run.simulation.NbElectron = 100000;
    CResultBSEHandle bse(general, run.specimen, options, run.simulation);
    CResultEnergyLossHandle loss(general, options, run.simulation);
    CResultAbsorbedElectronHandle absorbed(general, run.specimen, options, run.simulation);
    // Each iteration walks one electron and adds its trajectory to all three distributions, so the
    // time includes their binning beside BM_WalkCopper20keV's bare walk.
    for (auto _ : state) {
        run.Walk();
        bse.AddElectron(run.trajectory);
        loss.AddElectron(run.trajectory);
        absorbed.AddElectron(run.trajectory);
    }
    state.counters["electrons/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Runs for at least three seconds and reports microseconds per electron, matching the bare walk
// for comparison.
BENCHMARK(BM_WalkWithElectronDistributionsCopper20keV)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
