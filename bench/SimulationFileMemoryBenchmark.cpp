// Peak memory of a long scan and of reading its simulation file back, each in
// a process of its own: run one case per process (--benchmark_filter), e.g.
//
//   /usr/bin/time -v build/bench/SimulationFileMemoryBenchmark --benchmark_filter='Save/results:1'
//   /usr/bin/time -v build/bench/SimulationFileMemoryBenchmark --benchmark_filter='Open/results:1'
//
// Save runs a scan of 1000 beam positions on silicon at 15 keV
// (SiliconScan.h; argument 0 general results only, 1 every electron
// distribution as well, 2 X-rays as well) and writes its simulation file
// into the system's temporary folder, where it stays; Open reads that file
// into a fresh session. Each reports the process's peak resident memory, which includes
// what the program holds before any run.

#include "SilentRunDisplay.h"
#include "SiliconScan.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kNbRunPoint = 1000;

std::string FilePath(EScanResults results)
{
    const char* const names[] = {"general", "distributions", "xrays"};
    return (std::filesystem::temp_directory_path()
            / (std::string("korvalis_scan_") + names[static_cast<int>(results)] + ".kvs"))
        .string();
}

double PeakResidentMB()
{
    struct rusage usage {
    };
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReportPeak(benchmark::State& state, const std::string& path)
{
    std::error_code error;
    state.counters["peak RSS MB"] = PeakResidentMB();
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(path, error)) / (1024.0 * 1024.0);
}

void Save(benchmark::State& state)
{
    const auto results = static_cast<EScanResults>(state.range(0));
    CSilentRunDisplay display;
    for (auto _ : state) {
        CSimulationSession session;
        std::string message;
        if (!SetUpSiliconScan(session, kNbRunPoint, results, message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        session.StartSimulation(display);
        session.WaitForSimulation();
        if (session.GetLastCompletedRunCount() != kNbRunPoint
            || session.SaveSimulation(FilePath(results), &message)) {
            state.SkipWithError(message.empty() ? "a run point failed" : message.c_str());
            return;
        }
    }
    ReportPeak(state, FilePath(results));
}

void Open(benchmark::State& state)
{
    const auto results = static_cast<EScanResults>(state.range(0));
    for (auto _ : state) {
        CSimulationSession session;
        std::string message;
        if (session.OpenSimulation(FilePath(results), &message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        benchmark::DoNotOptimize(session.Results().m_count);
    }
    ReportPeak(state, FilePath(results));
}

}  // namespace

BENCHMARK(Save)->ArgName("results")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(Open)->ArgName("results")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
