// Time of a simulation file's save whose run points computed no X-rays, at
// MeV energies, where their X-ray records (some 100,000 spectrum channels of
// zeros each) are most of the file. The batch is examples/cu_20keV.kvc (no
// X-rays) as a series of energies from 1 MeV by 2 keV with 5 electrons each:
//  - Stopped/energies:N: N energies, stopped as run point 4 begins: three
//    run points ran, the others were passed over;
//  - Whole/energies:N: N energies, each run point run.
// The batch runs once, outside the time, in a folder of its own in the
// system's temporary folder (named after the process); each iteration then saves the simulation file
// as korvalis_save_<case>.kvs into $KORVALIS_BENCH_SAVE_FOLDER (the
// temporary folder without it), where the last save stays, so that the files
// of two builds can be compared (bench/save_side_by_side.sh runs two builds
// in turn and compares them).
//
// Under valgrind --tool=callgrind --instr-atstart=no only the saves are
// counted.

#include "SilentRunDisplay.h"
#include "run/CSimulationSession.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRunPointsRun = 3;

// Stops the run as run point kRunPointsRun + 1 begins.
class CStopAfterFew : public CSilentRunDisplay
{
public:
    explicit CStopAfterFew(CSimulationSession& session) : m_session(session) {}
    void ShowRun(const std::string&, int run, int) override
    {
        if (run > kRunPointsRun)
            m_session.StopSimulation();
    }

private:
    CSimulationSession& m_session;
};

fs::path SaveFolder()
{
    const char* folder = std::getenv("KORVALIS_BENCH_SAVE_FOLDER");
    return folder != nullptr && *folder != '\0' ? fs::path(folder) : fs::temp_directory_path();
}

// The series of energies in keV from 1 MeV by 2 keV, 5 electrons each.
bool ReadSeries(CSimulationSession& session, int energies, std::string& message)
{
    if (session.ReadConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", 0, &message))
        return false;
    SOptionSimulation& simulation = session.Options().m_simulation[0];
    simulation.NbElectron = 5;
    simulation.MultiEnergy = true;
    simulation.StartEnergy = simulation.IncidentEnergy = 1.0e6;
    simulation.StepEnergy = 2.0e3;
    simulation.EndEnergy = 1.0e6 + 2.0e3 * (energies - 1);
    simulation.NbStepEnergy = energies;
    return true;
}

// Runs the series in a folder of its own (the current one meanwhile), and
// stops it after a few run points where stop says so.
bool RunSeries(CSimulationSession& session, int energies, bool stop, std::string& message)
{
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / ("korvalis_bench_save_run_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::create_directory_symlink(fs::path(KORVALIS_SOURCE_DIR) / "Tabulated", root / "Tabulated");
    fs::current_path(root);
    session.Startup();
    bool ran = ReadSeries(session, energies, message);
    if (ran) {
        CSilentRunDisplay whole;
        CStopAfterFew few(session);
        session.StartSimulation(stop ? static_cast<CRunDisplay&>(few) : whole);
        session.WaitForSimulation();
        const int completed = session.GetLastCompletedRunCount();
        ran = stop ? completed >= kRunPointsRun && completed < energies : completed == energies;
        if (!ran)
            message = "the run completed " + std::to_string(completed) + " run points";
    }
    fs::current_path(previous);
    fs::remove_all(root);
    return ran;
}

void Save(benchmark::State& state, bool stop)
{
    const int energies = static_cast<int>(state.range(0));
    CSimulationSession session;
    std::string message;
    if (!RunSeries(session, energies, stop, message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    const std::string path =
        (SaveFolder()
         / ("korvalis_save_" + std::string(stop ? "stopped_" : "whole_") + std::to_string(energies) + ".kvs"))
            .string();
    for (auto _ : state) {
        CALLGRIND_START_INSTRUMENTATION;
        const bool failed = session.SaveSimulation(path, &message);
        CALLGRIND_STOP_INSTRUMENTATION;
        if (failed) {
            state.SkipWithError(message.c_str());
            return;
        }
    }
    std::error_code error;
    state.counters["file MB"] = static_cast<double>(fs::file_size(path, error)) / (1024.0 * 1024.0);
}

void Stopped(benchmark::State& state) { Save(state, true); }
void Whole(benchmark::State& state) { Save(state, false); }

}  // namespace

BENCHMARK(Stopped)->ArgName("energies")->Arg(50)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(Whole)->ArgName("energies")->Arg(20)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();
