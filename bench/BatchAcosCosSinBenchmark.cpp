// Speed of acos and of cos and sin together on the paths of the batch
// functions (BatchPaths.h): 1000 arguments at a time (one electron's steps),
// cosines uniform in -1 to 1 as between a step and the detector, and their
// acos as angles. Reports values per second and the time per value (one
// value of cos and sin is the pair).

#include "BatchPaths.h"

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

void Acos(benchmark::State& state, EBatchPath path)
{
    const CBatchLanes::SPaths* paths = BatchPaths::Of(state, path);
    if (paths == nullptr)
        return;
    const std::vector<double> c = Cosines();
    std::vector<double> theta(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        paths->acos(c.data() + at, Steps, theta.data());
        benchmark::DoNotOptimize(theta.data());
        at = (at + Steps) % c.size();
    }
    BatchPaths::ReportValues(state, Steps);
}

void CosSin(benchmark::State& state, EBatchPath path)
{
    const CBatchLanes::SPaths* paths = BatchPaths::Of(state, path);
    if (paths == nullptr)
        return;
    std::vector<double> theta = Cosines();
    for (double& x : theta)
        x = std::acos(x);
    std::vector<double> cosine(Steps);
    std::vector<double> sine(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        paths->cosSin(theta.data() + at, Steps, cosine.data(), sine.data());
        benchmark::DoNotOptimize(cosine.data());
        benchmark::DoNotOptimize(sine.data());
        at = (at + Steps) % theta.size();
    }
    BatchPaths::ReportValues(state, Steps);
}

const bool acosRegistered = RegisterBatchPaths("Acos", &Acos, 2.0);
const bool cosSinRegistered = RegisterBatchPaths("CosSin", &CosSin, 2.0);

}  // namespace
