// Speed of the X-ray generation along the trajectories: copper at 20 keV, the
// options at their defaults (50 bremsstrahlung windows, tabulated mass absorption
// coefficients, relativistic screened Rutherford scattering, detector at 55
// degrees from the normal, bremsstrahlung and characteristic lines on), one
// thread. Reports electrons per second of the walk with the X-ray generation,
// of the same with the step-by-step definition without caches, and of the walk
// alone.

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "xray/CMAC.h"
#include "xray/CXRay.h"

#include "PlainXRayGeneration.h"
#include "XRayRunSupport.h"

#include <benchmark/benchmark.h>

namespace {

enum class Generation { Cached, Plain, None };

void CopperAt20keV(benchmark::State& state, Generation generation)
{
    const SOptionSpecimen specimen = Specimen({{29, 1.0}}, 8.96);
    const SOptionSimulation simulation = XRayBeam(20000.0);
    const SOptionAdvanced advanced = Windows(50);
    const SOptionPhysicsModel physics = PhysicsModels(8, 8);
    const SOptionElectricField field;
    const SResultXRay record = Record(specimen, simulation.IncidentEnergy);
    CRandomNumbers random(physics.Idum, physics.TypeRandomGenerator);
    CElectronCrossSection elastic(physics.TypeTotalCrossSection, physics.TypePartialCrossSection, Tabulated);
    CEnergyLoss energyLoss(specimen);
    CMeanFreePath meanFreePath(specimen);
    CMAC mac(physics.TypeMAC, Tabulated);
    CXRay xray(advanced, simulation, physics, specimen);
    const CXRayCrossSection crossSection(physics.TypeXRayCrossSectionBremsstrahlung,
                                         physics.TypeXRayCrossSectionCharacteristic);
    STrajectory trajectory;
    trajectory.AllocatePoints();
    trajectory.AllocateXRayArrays(simulation, specimen, advanced);

    double points = 0.0;
    for (auto _ : state) {
        CElectronTrajectory walk(specimen, field);
        walk.Simulate(SWalkContext{simulation, specimen, physics, field, elastic, energyLoss, meanFreePath, random},
                      trajectory);
        if (generation == Generation::Cached) {
            xray.GenerateXRays(trajectory, specimen, mac, record);
        } else if (generation == Generation::Plain) {
            PlainGenerateXRays(xray, crossSection, trajectory, specimen, mac, record);
        }
        points += trajectory.m_lastPoint;
        benchmark::DoNotOptimize(trajectory.m_bremsstrahlungEmitted[0].data());
    }
    const double electrons = static_cast<double>(state.iterations());
    state.counters["electrons/s"] = benchmark::Counter(electrons, benchmark::Counter::kIsRate);
    state.counters["steps/electron"] = points / electrons;
}

}  // namespace

BENCHMARK_CAPTURE(CopperAt20keV, WalkAndXRays, Generation::Cached)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_CAPTURE(CopperAt20keV, WalkAndXRaysWithoutCaches, Generation::Plain)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(CopperAt20keV, WalkAlone, Generation::None)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
