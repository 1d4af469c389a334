// The errors of the C library's exp, acos, cos, sin and pow on the arguments
// the X-ray loop gives them, in units in the last place of the double nearest
// a long double reference, against the bounds the batch functions of
// src/numerics rely on (src/numerics/README.md). Prints the largest error of
// each and its bound; exits with 1 when one is over its bound, when the
// batch functions' vector paths could return other bits than the library
// on this system.
//
//   libm_bounds [arguments per function, default 4000000]

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

// |value - reference| in units in the last place of the double nearest the
// reference.
double UnitsOff(double value, long double reference)
{
    const double nearest = static_cast<double>(reference);
    if (!std::isfinite(nearest) || nearest == 0.0 || std::fpclassify(nearest) == FP_SUBNORMAL)
        return 0.0;
    const double unit = std::ldexp(1.0, std::ilogb(nearest) - 52);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - reference) / unit);
}

double LogUniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

struct SCheck {
    const char* name;
    double bound;  // the error under which the batch function's sure lanes hold
    std::function<double(std::mt19937_64&, std::size_t)> draw;
    std::function<double(double)> library;
    std::function<long double(double)> reference;
};

// A cosine as the X-ray loop meets them: between two directions at random,
// and near -1, 1 and 0.
double Cosine(std::mt19937_64& random, std::size_t k)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double sign = k % 2 == 0 ? 1.0 : -1.0;
    switch (k / 2 % 4) {
    case 0: return 2.0 * unit(random) - 1.0;
    case 1: return sign * (1.0 - LogUniform(random, 1e-16, 0.5));
    case 2: return sign * LogUniform(random, 1e-300, 0.5);
    default: return sign * LogUniform(random, 1e-16, 0.5);
    }
}

// An angle from 0 to pi, as acos gives them, but not within 2^-30 of pi/2
// and pi, which the batch cos and sin leave to the library.
double Angle(std::mt19937_64& random, std::size_t k)
{
    const double halfPi = std::numbers::pi / 2.0;
    for (;;) {
        const double theta = k % 3 == 0 ? std::uniform_real_distribution<double>(0.0, std::numbers::pi)(random)
                                        : std::acos(Cosine(random, k));
        if (std::fabs(theta - halfPi) > 0x1p-30 && std::fabs(theta - std::numbers::pi) > 0x1p-30)
            return theta;
    }
}

// An exponent of the absorption factors or of the cross sections.
double ExpArgument(std::mt19937_64& random, std::size_t k)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (k % 3 == 0)
        return -LogUniform(random, 1.0, 30000.0) * (LogUniform(random, 0.5, 23.0) * 1e-7)
               * (20000.0 * unit(random) * unit(random)) / LogUniform(random, 0.02, 1.0);
    if (k % 3 == 1)
        return -LogUniform(random, 0.08, 85.0) * (1703.0 * 0.6 * unit(random) / std::pow(1.0 + k % 99, 2.0));
    const double U = 1.0 + LogUniform(random, 1e-9, 1000.0);
    return -1.736 / U + 0.317 / (U * U);
}

// An edge (eV) of a K, L3 or M5 shell and an electron energy above it.
void Ionisation(std::mt19937_64& random, double& edge_eV, double& energy_eV)
{
    const std::array<const std::array<double, ElementCount>*, 3> edges = {&EdgeEnergyK, &EdgeEnergyL3,
                                                                          &EdgeEnergyM5};
    std::uniform_int_distribution<int> element(1, 96);
    std::uniform_int_distribution<int> shell(0, 2);
    do {
        edge_eV = (*edges[static_cast<std::size_t>(shell(random))])[static_cast<std::size_t>(element(random) - 1)];
        energy_eV = LogUniform(random, 50.0, 60000.0);
    } while (!(edge_eV > 0.0 && energy_eV > edge_eV));
}

double Largest(const SCheck& check, std::size_t count)
{
    std::mt19937_64 random(20251214);
    double largest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double x = check.draw(random, k);
        largest = std::max(largest, UnitsOff(check.library(x), check.reference(x)));
    }
    return largest;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    if (LDBL_MANT_DIG < 64) {
        std::fprintf(stderr,
                     "libm_bounds: long double is no wider than double here; no reference to measure with\n");
        return 2;
    }
    // The power a^y: the base of an edge raised to the exponent of its
    // electron energy; x^1.5: the relativistic bracket of the same pair.
    static double base = 1.0;
    const auto powerArgument = [](std::mt19937_64& random, std::size_t) {
        double edge = 0.0;
        double energy = 0.0;
        Ionisation(random, edge, energy);
        base = edge * 0.001 / PhysicalConstants::RydbergEnergy;
        const double U = energy / edge;
        return -0.0318 + 0.316 / U - 0.1135 / (U * U);
    };
    const auto bracket = [](std::mt19937_64& random, std::size_t) {
        double edge = 0.0;
        double energy = 0.0;
        Ionisation(random, edge, energy);
        const double epsilon = edge * 0.001 * 0.0019569471;
        const double t = energy * 0.001 * 0.0019569471;
        const double p = (1.0 + epsilon) * (1.0 + epsilon);
        return (t + epsilon) * (t + 2.0) * p / (t * (t + 2.0) * p + epsilon * (epsilon + 2.0));
    };
    const std::vector<SCheck> checks = {
        {"exp", 0.52, ExpArgument, [](double x) { return std::exp(x); }, [](double x) { return expl(x); }},
        {"acos", 0.551, Cosine, [](double x) { return std::acos(x); }, [](double x) { return acosl(x); }},
        {"cos", 0.553, Angle, [](double x) { return std::cos(x); }, [](double x) { return cosl(x); }},
        {"sin", 0.553, Angle, [](double x) { return std::sin(x); }, [](double x) { return sinl(x); }},
        {"pow(a, y)", 0.554, powerArgument, [](double y) { return std::pow(base, y); },
         [](double y) { return powl(base, y); }},
        {"pow(x, 1.5)", 0.559, bracket, [](double x) { return std::pow(x, 1.5); },
         [](double x) { return powl(x, 1.5L); }},
    };
    int over = 0;
    std::printf("%-12s %12s %8s  (%zu arguments each)\n", "function", "largest ulp", "bound", count);
    for (const SCheck& check : checks) {
        const double largest = Largest(check, count);
        std::printf("%-12s %12.4f %8.3f%s\n", check.name, largest, check.bound,
                    largest < check.bound ? "" : "  OVER");
        over += largest < check.bound ? 0 : 1;
    }
    return over == 0 ? 0 : 1;
}
