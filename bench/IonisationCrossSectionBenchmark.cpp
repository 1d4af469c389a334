// Speed of the ionisation cross section for copper's K and L3 edges at the
// energies of trajectories slowing down from 20 keV to 50 eV, as the X-ray
// generation computes it, 64 steps at a time: on the path in use (the fast
// powers where the processor has AVX2 and FMA; run with
// KORVALIS_SCALAR_EXP=1 for the plain path), and of its two powers alone,
// fast and std::pow, on the arguments of the K edge above it. Reports values
// per second; the fast powers are skipped where the processor lacks AVX2
// and FMA.

#include "data/PhysicalConstants.h"
#include "numerics/CBatchExp.h"
#include "numerics/CFastPowers.h"
#include "xray/CXRayCrossSection.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
    state.counters["values/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2 * Steps, benchmark::Counter::kIsRate);
    state.SetLabel(CFastPowers::InUse() ? "fast powers" : "plain");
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

enum class EPower { ThreeHalves, OfEdge };

void Power(benchmark::State& state, EPower power, bool fast)
{
    if (fast && !CBatchExp::VectorPathAvailable()) {
        state.SkipWithError("no AVX2 and FMA on this processor");
        return;
    }
    const SArguments arguments = PowerArguments();
    const double base = EdgeK_eV * 0.001 / PhysicalConstants::RydbergEnergy;
    const SDoubleDouble logBase = CFastPowers::Log(base);
    const std::vector<double>& x = power == EPower::ThreeHalves ? arguments.brackets : arguments.exponents;
    std::vector<double> values(Steps);
    std::size_t at = 0;
    for (auto _ : state) {
        const double* in = x.data() + at;
        if (power == EPower::ThreeHalves && fast) {
            CFastPowers::PowThreeHalves(in, Steps, values.data());
        } else if (fast) {
            CFastPowers::Pow(base, logBase, in, Steps, values.data());
        } else {
            for (int k = 0; k < Steps; ++k)
                values[static_cast<std::size_t>(k)] =
                    power == EPower::ThreeHalves ? std::pow(in[k], 1.5) : std::pow(base, in[k]);
        }
        benchmark::DoNotOptimize(values.data());
        at = at + 2 * Steps > x.size() ? 0 : at + Steps;
    }
    state.counters["values/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Steps, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(CrossSection)->MinTime(2.0);
BENCHMARK_CAPTURE(Power, ThreeHalvesStd, EPower::ThreeHalves, false)->MinTime(1.0);
BENCHMARK_CAPTURE(Power, ThreeHalvesFast, EPower::ThreeHalves, true)->MinTime(1.0);
BENCHMARK_CAPTURE(Power, EdgeStd, EPower::OfEdge, false)->MinTime(1.0);
BENCHMARK_CAPTURE(Power, EdgeFast, EPower::OfEdge, true)->MinTime(1.0);
