// Speed of a whole run point: copper at 20 keV with only the general results
// on (no distribution, no kept trajectory, no result file), relativistic
// screened Rutherford cross sections, one thread. Reports electrons per
// second, to be compared with the bare walk of ElectronWalkBenchmark
// (WalkCopper/RutherfordRelativistic): the run point's own work per electron
// (progress, general handle) must stay within a few percent of it.

#include "SilentRunDisplay.h"
#include "run/CSimulationSession.h"
#include "run/TThreadSimulation.h"

#include "PureElementSpecimen.h"

#include <benchmark/benchmark.h>

namespace {

void RunPointCopper(benchmark::State& state)
{
    const int nbElectron = static_cast<int>(state.range(0));
    CSimulationSession session;
    session.ResizeOption(1);
    SOption& options = session.Options();
    options.m_simulation[0] = NormalBeam(20000.0);
    options.m_simulation[0].NbElectron = nbElectron;
    options.m_specimen[0] = PureElementSpecimen(29);
    options.m_physicsModel[0] = PhysicsModels(8, 8);
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    session.ResizeResult();
    SResult& results = session.Results();
    SApplicationDataAndOption folders;

    CSilentRunDisplay display;
    TThreadSimulation worker(&options, &results, &folders, display);
    const SOptionSimulation& beam = options.m_simulation[0];
    const SRunPoint point{0, 0, beam.IncidentEnergy, beam.PosXInit, beam.PosYInit};
    for (auto _ : state) {
        worker.RunSimulation(point);
        benchmark::DoNotOptimize(results.m_resultGeneral[0].m_nbElectron);
    }
    state.counters["electrons/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nbElectron, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(RunPointCopper)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
