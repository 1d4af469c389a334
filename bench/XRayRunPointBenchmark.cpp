// Speed of a whole run point with X-rays: the sample copper configuration at
// 20 keV (relativistic screened Rutherford cross sections, tabulated mass
// absorption coefficients, detector at 35 degrees take-off) with the X-ray
// options at their defaults (bremsstrahlung and lines on, 50 windows, 100
// depth bins, 10 eV channels), the electron distributions, kept trajectories
// and result files off, one thread. Reports electrons per second of the walk,
// the X-ray generation, the X-ray accumulation and the end of the run point
// (results, detected spectrum); the X-ray generation alone is measured by
// XRayGenerationBenchmark.

#include "options/ConfigurationFile.h"
#include "SilentRunDisplay.h"
#include "run/CSimulationSession.h"
#include "run/TThreadSimulation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void RunPointCopperWithXRays(benchmark::State& state)
{
    const int nbElectron = static_cast<int>(state.range(0));
    SApplicationDataAndOption folders;
    folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    CSimulationSession session;
    session.ResizeOption(1);
    SOption& options = session.Options();
    const SConfigurationFileStatus status =
        ReadConfigurationFile(std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", options, 0, folders);
    if (status.m_error) {
        state.SkipWithError(status.m_message.c_str());
        return;
    }
    SOptionSimulation& simulation = options.m_simulation[0];
    simulation.NbElectron = nbElectron;
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = true;
    options.m_advanced[0].NbWindow.m_value = 50;
    options.m_advanced[0].NbFilm.m_value = 100;
    SOptionResultDistribution& distribution = options.m_resultDistribution[0];
    distribution.ComputeBSEDistribution = distribution.ComputeEnergyLossDistribution =
        distribution.ComputeElectronDistribution = distribution.ComputeSEDistribution = false;
    options.m_resultGeneral[0].SaveFile = false;
    options.m_resultTrajectory[0].DisplayTrajectory = false;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    session.ResizeResult();
    SResult& results = session.Results();

    CSilentRunDisplay display;
    TThreadSimulation worker(&options, &results, &folders, display);
    const SOptionSimulation& beam = options.m_simulation[0];
    const SRunPoint point{0, 0, beam.IncidentEnergy, beam.PosXInit, beam.PosYInit};
    for (auto _ : state) {
        worker.RunSimulation(point);
        benchmark::DoNotOptimize(results.m_resultXRay[0].Spectrum.Emitted.State[3].TotalSum);
    }
    state.counters["electrons/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nbElectron, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(RunPointCopperWithXRays)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(5.0);
