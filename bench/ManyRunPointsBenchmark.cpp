// Speed of many small run points: silicon at 15 keV, a scan of 50 beam
// positions with 10 electrons each, every result file on (general results,
// every electron distribution, kept trajectories and their files, the option
// snapshot; with the argument 1 also the X-rays with the spectrum), one
// thread. What a run point costs beside
// its electrons (set-up, zero-filled arrays, the result files and their
// renames) dominates here. Reports milliseconds per run point; the result folders
// go to a temporary folder, removed at the end.

#include "SilentRunDisplay.h"
#include "SiliconScan.h"
#include "run/CSimulationSession.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kNbRunPoint = 50;

void ManyRunPointsSilicon(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / "korvalis_bench_many_run_points";
    // Each case starts in a folder of its own.
    fs::remove_all(root);
    fs::create_directories(root);
    fs::create_directory_symlink(fs::path(KORVALIS_SOURCE_DIR) / "Tabulated", root / "Tabulated");
    fs::current_path(root);

    CSimulationSession session;
    session.Startup();
    std::string message;
    if (!ReadSiliconScan(session, kNbRunPoint, -250.0, 10.0, message)) {
        fs::current_path(previous);
        state.SkipWithError(message.c_str());
        return;
    }
    SOption& options = session.Options();
    SOptionSimulation& simulation = options.m_simulation[0];
    const bool xrays = state.range(0) != 0;
    simulation.XRayCompute = simulation.XRayComputeBackground = simulation.XRayComputeCharacteristic = xrays;
    SOptionResultDistribution& distribution = options.m_resultDistribution[0];
    distribution.ComputeBSEDistribution = distribution.ComputeEnergyLossDistribution =
        distribution.ComputeElectronDistribution = distribution.ComputeSEDistribution = true;
    options.m_resultGeneral[0].SaveFile = true;
    options.m_resultTrajectory[0].DisplayTrajectory = true;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 1;
    options.m_resultTrajectory[0].NbTrajectory = 10;

    CSilentRunDisplay display;
    int finished = 0;
    for (auto _ : state) {
        session.StartSimulation(display);
        session.WaitForSimulation();
        state.PauseTiming();
        if (session.GetLastCompletedRunCount() != kNbRunPoint || session.GetLastFileErrorCount() != 0)
            state.SkipWithError("a run point failed");
        // The run's folders are moved aside, not deleted: a batch writes into
        // a file system where nothing was just deleted.
        fs::rename(root / "Result", root / ("done_" + std::to_string(++finished)));
        fs::create_directory(root / "Result");
        state.ResumeTiming();
    }
    state.counters["ms/run point"] = benchmark::Counter(static_cast<double>(state.iterations()) * kNbRunPoint * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(ManyRunPointsSilicon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
