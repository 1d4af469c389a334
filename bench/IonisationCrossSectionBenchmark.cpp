// Speed of the ionisation cross section for copper's K and L3 edges at the
// energies of trajectories slowing down from 20 keV to 50 eV, as the X-ray
// generation computes it, 64 steps at a time, on the path of the runs (the
// widest lanes the processor has; KORVALIS_CPU_CAP=avx2 for four lanes,
// KORVALIS_SCALAR_EXP=1 for one), and of its two powers alone on the paths
// of the batch functions (BatchPaths.h), on the arguments of the K edge
// above it. Reports values per second and the time per value.

#include "BatchPaths.h"
#include "data/PhysicalConstants.h"
#include "xray/CXRayCrossSection.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr double EdgeK_eV = 8979.0;
constexpr double EdgeL3_eV = 933.0;

std::vector<double> StepEnergies()
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> energies;
    while (energies.size() < 100000) {
        for (double energy = 20000.0; energy > 50.0 && energies.size() < 100000;
             energy -= energy * 0.02 * unit(random) + 5.0)
            energies.push_back(energy);
    }
    return energies;
}

constexpr int Steps = 64;

void CrossSection(benchmark::State& state)
{
    const CXRayCrossSection crossSection(1, 1);
    const CXRayCrossSection::SIonisationShell k = CXRayCrossSection::IonisationShell(EdgeK_eV, 0);
    const CXRayCrossSection::SIonisationShell l = CXRayCrossSection::IonisationShell(EdgeL3_eV, 1);
    const std::vector<double> energies = StepEnergies();
    std::vector<double> values(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        crossSection.ComputeIonisations(k, energies.data() + at, Steps, values.data());
        benchmark::DoNotOptimize(values.data());
        crossSection.ComputeIonisations(l, energies.data() + at, Steps, values.data());
        benchmark::DoNotOptimize(values.data());
        at = at + 2 * Steps > energies.size() ? 0 : at + Steps;
    }
    BatchPaths::ReportValues(state, 2 * Steps);
    state.SetLabel(CBatchLanes::VectorPathInUse() ? "lanes" : "one lane");
}

// The bracket raised to 1.5 and the exponent of the edge's power, as the
// cross section forms them for the K edge.
struct SArguments {
    std::vector<double> brackets;
    std::vector<double> exponents;
};

SArguments PowerArguments()
{
    SArguments arguments;
    const double epsilon = EdgeK_eV * 0.001 * 0.0019569471;
    const double onePlusEpsilon2 = (1.0 + epsilon) * (1.0 + epsilon);
    for (double energy : StepEnergies()) {
        if (energy <= EdgeK_eV)
            continue;
        const double t = energy * 0.001 * 0.0019569471;
        const double U = energy / EdgeK_eV;
        arguments.brackets.push_back((t + epsilon) * (t + 2.0) * onePlusEpsilon2
                                     / (t * (t + 2.0) * onePlusEpsilon2 + epsilon * (epsilon + 2.0)));
        arguments.exponents.push_back(-0.0318 + 0.316 / U - 0.1135 / (U * U));
    }
    return arguments;
}

void ThreeHalves(benchmark::State& state, EBatchPath path)
{
    const CBatchLanes::SPaths* paths = BatchPaths::Of(state, path);
    if (paths == nullptr)
        return;
    const std::vector<double> x = PowerArguments().brackets;
    std::vector<double> values(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        paths->threeHalves(x.data() + at, Steps, values.data());
        benchmark::DoNotOptimize(values.data());
        at = at + 2 * Steps > x.size() ? 0 : at + Steps;
    }
    BatchPaths::ReportValues(state, Steps);
}

void EdgePower(benchmark::State& state, EBatchPath path)
{
    const CBatchLanes::SPaths* paths = BatchPaths::Of(state, path);
    if (paths == nullptr)
        return;
    const std::vector<double> y = PowerArguments().exponents;
    const double base = EdgeK_eV * 0.001 / PhysicalConstants::RydbergEnergy;
    std::vector<double> values(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        paths->pow(base, y.data() + at, Steps, values.data());
        benchmark::DoNotOptimize(values.data());
        at = at + 2 * Steps > y.size() ? 0 : at + Steps;
    }
    BatchPaths::ReportValues(state, Steps);
}

BENCHMARK(CrossSection)->MinTime(2.0);
const bool threeHalvesRegistered = RegisterBatchPaths("ThreeHalves", &ThreeHalves, 1.0);
const bool edgePowerRegistered = RegisterBatchPaths("EdgePower", &EdgePower, 1.0);

}  // namespace
