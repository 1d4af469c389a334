// Speed of the electron walk: copper at 20 keV, no electric field, no
// X-rays, one thread, with each elastic model. Reports electrons per second
// and collisions per electron.
//
// The Mott models read the copper tables from Tabulated/ECSMott of the
// source tree when they are there, else the fixture tables of the tests
// (same layout and size, so the same work per collision).

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"

#include "PureElementSpecimen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {
std::string MottFolder()
{
    const std::string tabulated = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    if (std::filesystem::exists(tabulated + "ECSMott/rcu.r")
        && std::filesystem::exists(tabulated + "ECSMott/rcu.tot"))
        return tabulated;
    return std::string(KORVALIS_SOURCE_DIR) + "/tests/fixtures/electron/";
}

void WalkCopper(benchmark::State& state, int model)
{
    const SOptionSpecimen specimen = PureElementSpecimen(29);
    const SOptionSimulation simulation = NormalBeam(20000.0);
    const SOptionPhysicsModel physics = PhysicsModels(model, model);
    const SOptionElectricField field;
    CRandomNumbers random(physics.Idum, physics.TypeRandomGenerator);
    CElectronCrossSection crossSection(physics.TypeTotalCrossSection, physics.TypePartialCrossSection, MottFolder());
    CEnergyLoss energyLoss(specimen);
    CMeanFreePath meanFreePath(specimen);
    STrajectory trajectory;
    trajectory.AllocatePoints();

    double collisions = 0.0;
    for (auto _ : state) {
        CElectronTrajectory walk(specimen, field);
        walk.Simulate(
            SWalkContext{simulation, specimen, physics, field, crossSection, energyLoss, meanFreePath, random},
            trajectory);
        collisions += trajectory.m_lastPoint - 1;
        benchmark::DoNotOptimize(trajectory.m_lastPoint);
    }
    const double electrons = static_cast<double>(state.iterations());
    state.counters["electrons/s"] = benchmark::Counter(electrons, benchmark::Counter::kIsRate);
    state.counters["collisions/electron"] = collisions / electrons;
    state.SetLabel(model == 8   ? "relativistic screened Rutherford"
                   : model == 3 ? "Mott log-log, " + MottFolder()
                                : "Mott cubic spline, " + MottFolder());
}
}  // namespace

BENCHMARK_CAPTURE(WalkCopper, RutherfordRelativistic, 8)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_CAPTURE(WalkCopper, MottLogLog, 3)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_CAPTURE(WalkCopper, MottCubicSpline, 4)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
