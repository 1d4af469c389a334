// Speed of exp on the paths of the batch functions (BatchPaths.h): 50
// arguments at a time (one step's energy windows) drawn like the exponents
// of the X-ray absorption factors of copper at 20 keV (-mu rho 1e-7 depth /
// cos, mostly between -40 and 0). Reports values per second and the time
// per value.

#include "BatchPaths.h"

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

void Exponentials(benchmark::State& state, EBatchPath path)
{
    const CBatchLanes::SPaths* paths = BatchPaths::Of(state, path);
    if (paths == nullptr)
        return;
    const std::vector<double> arguments = AbsorptionExponents();
    std::vector<double> values(50);
    std::size_t at = 0;
    for (auto _ : state) {
        paths->exp(arguments.data() + at, 50, values.data());
        benchmark::DoNotOptimize(values.data());
        at = (at + 50) % arguments.size();
    }
    BatchPaths::ReportValues(state, 50);
}

const bool registered = RegisterBatchPaths("Exponentials", &Exponentials, 2.0);

}  // namespace
