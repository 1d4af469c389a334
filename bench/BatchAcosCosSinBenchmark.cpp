// Speed of the batch acos and the batch cos and sin on their paths: 1000
// arguments at a time (one electron's steps), cosines uniform in -1 to 1 as
// between a step and the detector, and their acos as angles. Reports
// arguments per second; the vector paths are skipped where the processor
// lacks AVX2 and FMA, the eight-lane one where it lacks AVX-512.

#include "numerics/CBatchAcos.h"
#include "numerics/CBatchCosSin.h"
#include "numerics/CBatchExp.h"
#include "numerics/CWideVectors.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int Steps = 1000;

std::vector<double> Cosines()
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> cosine(-1.0, 1.0);
    std::vector<double> c(64 * Steps);
    for (double& x : c)
        x = cosine(random);
    return c;
}

enum class EPath { Scalar, Vector, Wide };

bool Skipped(benchmark::State& state, EPath path)
{
    if (path != EPath::Scalar && !CBatchExp::VectorPathAvailable()) {
        state.SkipWithError("no AVX2 and FMA on this processor");
        return true;
    }
    if (path == EPath::Wide && !CWideVectors::ProcessorHasThem()) {
        state.SkipWithError("no AVX-512 on this processor");
        return true;
    }
    return false;
}

void Report(benchmark::State& state)
{
    state.counters["arguments/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Steps, benchmark::Counter::kIsRate);
}

void Acos(benchmark::State& state, EPath path)
{
    if (Skipped(state, path))
        return;
    const std::vector<double> c = Cosines();
    std::vector<double> theta(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        if (path == EPath::Wide)
            CBatchAcos::ComputeWide(c.data() + at, Steps, theta.data());
        else if (path == EPath::Vector)
            CBatchAcos::ComputeVector(c.data() + at, Steps, theta.data());
        else
            CBatchAcos::ComputeScalar(c.data() + at, Steps, theta.data());
        benchmark::DoNotOptimize(theta.data());
        at = (at + Steps) % c.size();
    }
    Report(state);
}

void CosSin(benchmark::State& state, EPath path)
{
    if (Skipped(state, path))
        return;
    std::vector<double> theta = Cosines();
    for (double& x : theta)
        x = std::acos(x);
    std::vector<double> cosine(Steps);
    std::vector<double> sine(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        if (path == EPath::Wide)
            CBatchCosSin::ComputeWide(theta.data() + at, Steps, cosine.data(), sine.data());
        else if (path == EPath::Vector)
            CBatchCosSin::ComputeVector(theta.data() + at, Steps, cosine.data(), sine.data());
        else
            CBatchCosSin::ComputeScalar(theta.data() + at, Steps, cosine.data(), sine.data());
        benchmark::DoNotOptimize(cosine.data());
        benchmark::DoNotOptimize(sine.data());
        at = (at + Steps) % theta.size();
    }
    Report(state);
}

}  // namespace

BENCHMARK_CAPTURE(Acos, Scalar, EPath::Scalar)->MinTime(2.0);
BENCHMARK_CAPTURE(Acos, Vector, EPath::Vector)->MinTime(2.0);
BENCHMARK_CAPTURE(Acos, EightLanes, EPath::Wide)->MinTime(2.0);
BENCHMARK_CAPTURE(CosSin, Scalar, EPath::Scalar)->MinTime(2.0);
BENCHMARK_CAPTURE(CosSin, Vector, EPath::Vector)->MinTime(2.0);
BENCHMARK_CAPTURE(CosSin, EightLanes, EPath::Wide)->MinTime(2.0);
