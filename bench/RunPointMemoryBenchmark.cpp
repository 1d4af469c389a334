// Memory that a run keeps per run point: a scan of 100 beam positions on
// silicon at 15 keV (SiliconScan.h), with the argument 0 only the general
// results, with 1 every electron distribution as well, with 2 X-rays
// (characteristic lines and bremsstrahlung) as well. Reports the heap
// bytes in use after the run beyond those before it, divided by the run
// points: what each run point's results hold once its handles are gone. The
// time is that of the whole run and not the point here. Beside it, the
// estimate a run is bounded with.
//
// Estimate reports, for the configuration file that KORVALIS_CONFIGURATION
// names, what the bound of a batch counts (CRunPointMemory): what its first
// run point keeps (and keeps beside its trajectories) and the most it holds
// while it runs, and what the whole batch needs whatever its electrons do
// (TThreadSimulation::BatchBytes); bench/run_point_memory.sh
// sets them beside what the program measures.

#include "SilentRunDisplay.h"
#include "SiliconScan.h"
#include "run/RunPointMemory.h"
#include "run/TThreadSimulation.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kNbRunPoint = 100;

// Heap bytes in use, small blocks and mapped ones.
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void RunPointMemory(benchmark::State& state)
{
    CSilentRunDisplay display;
    double perRunPoint = 0.0;
    double estimate = 0.0;
    for (auto _ : state) {
        CSimulationSession session;
        std::string message;
        if (!SetUpSiliconScan(session, kNbRunPoint, static_cast<EScanResults>(state.range(0)), message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        estimate = CRunPointMemory(session.Options(), 0).Estimate(15e3).m_kept;
        const double before = HeapInUse();
        session.StartSimulation(display);
        session.WaitForSimulation();
        perRunPoint = (HeapInUse() - before) / kNbRunPoint;
        if (session.GetLastCompletedRunCount() != kNbRunPoint)
            state.SkipWithError("a run point failed");
    }
    state.counters["bytes/run point"] = perRunPoint;
    state.counters["MB/run point"] = perRunPoint / (1024.0 * 1024.0);
    state.counters["estimate MB"] = estimate / (1024.0 * 1024.0);
}

void Estimate(benchmark::State& state)
{
    const char* path = std::getenv("KORVALIS_CONFIGURATION");
    if (path == nullptr) {
        state.SkipWithError("KORVALIS_CONFIGURATION names no configuration file");
        return;
    }
    CSimulationSession session;
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    std::string message;
    if (session.ReadConfiguration(path, 0, &message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    const SOption& options = session.Options();
    SRunPointBytes first;
    double batch = 0.0;
    for (auto _ : state) {
        first = CRunPointMemory(options, 0).Estimate(options.m_simulation[0].StartEnergy);
        batch = TThreadSimulation::BatchBytes(options);
    }
    state.counters["kept MB"] = first.m_kept / 1e6;
    state.counters["peak MB"] = first.m_peak / 1e6;
    state.counters["trajectories aside MB"] = first.m_keptBesideTrajectories / 1e6;
    state.counters["batch MB"] = batch / 1e6;
}

}  // namespace

BENCHMARK(Estimate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RunPointMemory)
    ->ArgName("results")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
