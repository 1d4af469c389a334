// Speed of the batch exp on its paths: 50 arguments at a time (one step's
// energy windows) drawn like the exponents of the X-ray absorption factors of
// copper at 20 keV (-mu rho 1e-7 depth / cos, mostly between -40 and 0).
// Reports arguments per second; the vector paths are skipped where the
// processor lacks AVX2 and FMA, the eight-lane one where it lacks AVX-512.

#include "numerics/CBatchExp.h"
#include "numerics/CWideVectors.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<double> AbsorptionExponents()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> arguments(50 * 1024);
    for (double& x : arguments)
        x = -(50.0 + 250.0 * unit(random)) * 8.96e-7 * (600.0 * unit(random) * unit(random)) / 0.57;
    return arguments;
}

enum class EPath { Scalar, Vector, Wide };

void Exponentials(benchmark::State& state, EPath path)
{
    if (path != EPath::Scalar && !CBatchExp::VectorPathAvailable()) {
        state.SkipWithError("no AVX2 and FMA on this processor");
        return;
    }
    if (path == EPath::Wide && !CWideVectors::ProcessorHasThem()) {
        state.SkipWithError("no AVX-512 on this processor");
        return;
    }
    const std::vector<double> arguments = AbsorptionExponents();
    std::vector<double> values(50);
    std::size_t at = 0;
    for (auto _ : state) {
        if (path == EPath::Wide)
            CBatchExp::ComputeWide(arguments.data() + at, 50, values.data());
        else if (path == EPath::Vector)
            CBatchExp::ComputeVector(arguments.data() + at, 50, values.data());
        else
            CBatchExp::ComputeScalar(arguments.data() + at, 50, values.data());
        benchmark::DoNotOptimize(values.data());
        at = (at + 50) % arguments.size();
    }
    state.counters["arguments/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Exponentials, Scalar, EPath::Scalar)->MinTime(2.0);
BENCHMARK_CAPTURE(Exponentials, Vector, EPath::Vector)->MinTime(2.0);
BENCHMARK_CAPTURE(Exponentials, EightLanes, EPath::Wide)->MinTime(2.0);
