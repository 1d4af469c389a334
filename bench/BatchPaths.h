#pragma once

// The paths the per-value benchmarks of the batch functions measure: the C
// library's function, one value at a time (the line the others are read
// against), and the one, four and eight lanes of CBatchLanes. A path the
// processor does not run is skipped rather than measured twice under
// another name: the lanes where it lacks AVX2 and FMA (one lane is then the
// C library), the eight lanes where it lacks AVX-512F; and so are those that
// KORVALIS_CPU_CAP leaves out (CProcessorLevel), as on a processor without
// them.

#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

enum class EBatchPath { Library, One, Four, Eight };

namespace BatchPaths {

// The functions of the path, or null (and the benchmark skipped) where this
// processor does not run it.
inline const CBatchLanes::SPaths* Of(benchmark::State& state, EBatchPath path)
{
    if (path == EBatchPath::Library)
        return &CBatchLanes::Library();
    if (!CBatchLanes::LanesAvailable()) {
        state.SkipWithError("no AVX2 and FMA on this processor, or KORVALIS_CPU_CAP=none");
        return nullptr;
    }
    if (path == EBatchPath::One)
        return &CBatchLanes::One();
    if (path == EBatchPath::Four)
        return &CBatchLanes::Four();
    if (!CWideVectors::ProcessorHasThem()) {
        state.SkipWithError("no AVX-512F on this processor, or KORVALIS_CPU_CAP below avx512");
        return nullptr;
    }
    return &CBatchLanes::Eight();
}

// Values per second over the run, from which the time per value is read.
inline void ReportValues(benchmark::State& state, int valuesPerIteration)
{
    state.counters["values/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * valuesPerIteration,
                                                    benchmark::Counter::kIsRate);
    state.counters["time/value"] = benchmark::Counter(static_cast<double>(state.iterations()) * valuesPerIteration,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace BatchPaths

// Registers function(state, path) on the four paths, as name/Library,
// name/One, name/Four and name/Eight, each run for at least the given
// seconds; called at start-up by each benchmark file.
template <class Function>
bool RegisterBatchPaths(const char* name, Function function, double seconds)
{
    const std::pair<EBatchPath, const char*> paths[] = {{EBatchPath::Library, "Library"},
                                                        {EBatchPath::One, "One"},
                                                        {EBatchPath::Four, "Four"},
                                                        {EBatchPath::Eight, "Eight"}};
    for (const auto& [path, label] : paths)
        benchmark::RegisterBenchmark((std::string(name) + "/" + label).c_str(), function, path)->MinTime(seconds);
    return true;
}
