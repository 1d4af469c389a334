// Time of a run's first result folder of a name, which lists the base
// folder: the base holds N whole run point folders of that name (each with
// its Option.kvc, as a run leaves them) and nothing a killed run left, the
// common case. Each iteration makes the folder N + 1 as a new run does
// (counters of its own, the folder staged, then named; its snapshot is left
// out) and, outside the time, removes it again. Reports the time per folder made; the base goes to a
// temporary folder of its own, removed at the end.

#include "platform/CNewFolder.h"
#include "results/CResultFolder.h"
#include "results/CResultFolderCounters.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void FirstFolderOfAName(benchmark::State& state)
{
    const int present = static_cast<int>(state.range(0));
    const fs::path base =
        fs::temp_directory_path() / ("korvalis_bench_result_folders_" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (int j = 1; j <= present; ++j) {
        char name[32];
        std::snprintf(name, sizeof name, "map_%03d", j);
        fs::create_directories(base / name);
        std::ofstream(base / name / "Option.kvc") << "[OptionSimulation]\n";
    }
    const std::string folder = base.string() + "/";
    for (auto _ : state) {
        CResultFolderCounters counters;
        CNewFolder held;
        CResultFolder::CreateStaged(folder, "map_", held, &counters);
        const std::string made = CResultFolder::PlaceNumbered(folder, "map_", held, &counters);
        state.PauseTiming();
        held = CNewFolder();
        if (made != folder + "map_" + std::to_string(present + 1) + "/")
            state.SkipWithError(("made " + made).c_str());
        fs::remove(made);
        state.ResumeTiming();
    }
    fs::remove_all(base);
}

}  // namespace

BENCHMARK(FirstFolderOfAName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
