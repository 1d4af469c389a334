// What the batch functions of src/numerics assume of the installed SLEEF
// library, checked on the arguments the X-ray loop gives them: its one-,
// four- and eight-lane deterministic functions give the same bits for every
// argument, and each stays within 1.0 unit in the last place of the exact
// value (the double nearest a long double reference). Prints, per function,
// the arguments where the paths differ and the largest error; exits with 1
// when a path differs or an error is over 1.0, 2 when long double is no
// wider than double, 3 on a count that is not a positive whole number.
//
//   lane_check [arguments per function, default 4000000]

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"

#include <sleef.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Bound = 1.0;

// Arguments go to the paths in blocks of this many, as the runs hand them
// over: not a multiple of the lanes, so that each block ends in a group the
// paths fill up with zeros.
constexpr std::size_t Block = 1021;

std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// |value - reference| in units in the last place of the double nearest the
// reference; infinite where the value is not finite and the reference is.
double UnitsOff(double value, long double reference)
{
    const double nearest = static_cast<double>(reference);
    if (!std::isfinite(nearest) || nearest == 0.0 || std::fpclassify(nearest) == FP_SUBNORMAL)
        return 0.0;
    if (!std::isfinite(value))
        return INFINITY;
    const double unit = std::ldexp(1.0, std::ilogb(nearest) - 52);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - reference) / unit);
}

double LogUniform(std::mt19937_64& random, double low, double high)
{
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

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

// An angle from 0 to pi, as acos gives them.
double Angle(std::mt19937_64& random, std::size_t k)
{
    return k % 3 == 0 ? std::uniform_real_distribution<double>(0.0, std::numbers::pi)(random)
                      : std::acos(Cosine(random, k));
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

// An edge (eV) of a K, L3 or M5 shell and an electron energy above it; with
// a known edge (above 0), only the energy.
void Ionisation(std::mt19937_64& random, double& edge_eV, double& energy_eV, bool edgeKnown)
{
    const std::array<const std::array<double, ElementCount>*, 3> edges = {&EdgeEnergyK, &EdgeEnergyL3,
                                                                          &EdgeEnergyM5};
    std::uniform_int_distribution<int> element(1, 96);
    std::uniform_int_distribution<int> shell(0, 2);
    do {
        if (!edgeKnown)
            edge_eV =
                (*edges[static_cast<std::size_t>(shell(random))])[static_cast<std::size_t>(element(random) - 1)];
        energy_eV = LogUniform(random, 50.0, 60000.0);
    } while (!(edge_eV > 0.0 && energy_eV > edge_eV));
}

// The arguments of one block, and the base a of pow(a, y), the same for the
// whole block as for one edge's steps in the runs.
struct SBlock {
    double a = 1.0;
    std::vector<double> x;
};

struct SCheck {
    const char* name;
    std::function<void(std::mt19937_64&, std::size_t first, SBlock&)> draw;
    std::function<void(const CBatchLanes::SPaths&, const SBlock&, double* values)> run;
    std::function<long double(double a, double x)> reference;
};

std::function<void(std::mt19937_64&, std::size_t, SBlock&)> EachOnItsOwn(double (*draw)(std::mt19937_64&,
                                                                                        std::size_t))
{
    return [draw](std::mt19937_64& random, std::size_t first, SBlock& block) {
        for (std::size_t j = 0; j < block.x.size(); ++j)
            block.x[j] = draw(random, first + j);
    };
}

// pow(a, y): the base of an edge raised to the exponents of electron
// energies above it.
void EdgePowers(std::mt19937_64& random, std::size_t, SBlock& block)
{
    double edge = 0.0;
    double energy = 0.0;
    for (std::size_t j = 0; j < block.x.size(); ++j) {
        Ionisation(random, edge, energy, j > 0);
        const double U = energy / edge;
        block.x[j] = -0.0318 + 0.316 / U - 0.1135 / (U * U);
    }
    block.a = edge * 0.001 / PhysicalConstants::RydbergEnergy;
}

// pow(x, 1.5): the relativistic bracket of an edge and an electron energy.
double Bracket(std::mt19937_64& random, std::size_t)
{
    double edge = 0.0;
    double energy = 0.0;
    Ionisation(random, edge, energy, false);
    const double epsilon = edge * 0.001 * 0.0019569471;
    const double t = energy * 0.001 * 0.0019569471;
    const double p = (1.0 + epsilon) * (1.0 + epsilon);
    return (t + epsilon) * (t + 2.0) * p / (t * (t + 2.0) * p + epsilon * (epsilon + 2.0));
}

int Count(const SBlock& block) { return static_cast<int>(block.x.size()); }

std::vector<SCheck> Checks()
{
    using P = const CBatchLanes::SPaths&;
    const auto cosine = [](P p, const SBlock& b, double* v) {
        std::vector<double> sine(b.x.size());
        p.cosSin(b.x.data(), Count(b), v, sine.data());
    };
    const auto sine = [](P p, const SBlock& b, double* v) {
        std::vector<double> cosine(b.x.size());
        p.cosSin(b.x.data(), Count(b), cosine.data(), v);
    };
    return {
        {"exp", EachOnItsOwn(ExpArgument), [](P p, const SBlock& b, double* v) { p.exp(b.x.data(), Count(b), v); },
         [](double, double x) { return expl(x); }},
        {"acos", EachOnItsOwn(Cosine), [](P p, const SBlock& b, double* v) { p.acos(b.x.data(), Count(b), v); },
         [](double, double x) { return acosl(x); }},
        {"cos", EachOnItsOwn(Angle), cosine, [](double, double x) { return cosl(x); }},
        {"sin", EachOnItsOwn(Angle), sine, [](double, double x) { return sinl(x); }},
        {"pow(a, y)", EdgePowers, [](P p, const SBlock& b, double* v) { p.pow(b.a, b.x.data(), Count(b), v); },
         [](double a, double y) { return powl(a, y); }},
        {"pow(x, 1.5)", EachOnItsOwn(Bracket),
         [](P p, const SBlock& b, double* v) { p.threeHalves(b.x.data(), Count(b), v); },
         [](double, double x) { return powl(x, 1.5L); }},
    };
}

struct SResult {
    std::size_t differing = 0;  // arguments where a path's bits differ from one lane's
    double largest = 0.0;       // the largest error of any path, in units in the last place
};

// Adds the block's values on each path (values[p][j]) to the result.
void Compare(const SCheck& check, const SBlock& block, const std::vector<std::vector<double>>& values,
             SResult& result)
{
    for (std::size_t j = 0; j < block.x.size(); ++j) {
        const long double reference = check.reference(block.a, block.x[j]);
        bool differs = false;
        for (const std::vector<double>& path : values) {
            differs = differs || Bits(path[j]) != Bits(values[0][j]);
            result.largest = std::max(result.largest, UnitsOff(path[j], reference));
        }
        result.differing += differs ? 1 : 0;
    }
}

SResult Measure(const SCheck& check, const std::vector<const CBatchLanes::SPaths*>& paths, std::size_t count)
{
    std::mt19937_64 random(20251214);
    SResult result;
    SBlock block;
    std::vector<std::vector<double>> values(paths.size());
    for (std::size_t first = 0; first < count; first += Block) {
        block.x.resize(std::min(Block, count - first));
        check.draw(random, first, block);
        for (std::size_t p = 0; p < paths.size(); ++p) {
            values[p].assign(block.x.size(), 0.0);
            check.run(*paths[p], block, values[p].data());
        }
        Compare(check, block, values, result);
    }
    return result;
}

// The paths this processor runs (no wider than KORVALIS_CPU_CAP allows),
// narrowest first, and their names.
std::vector<const CBatchLanes::SPaths*> PathsToCompare(std::string& names)
{
    std::vector<const CBatchLanes::SPaths*> paths = {&CBatchLanes::One()};
    if (!CBatchLanes::LanesAvailable()) {
        names = "the C library's functions only (no AVX2 and FMA on this processor, or KORVALIS_CPU_CAP=none)";
        return paths;
    }
    paths.push_back(&CBatchLanes::Four());
    names = "one, four";
    if (CWideVectors::ProcessorHasThem()) {
        paths.push_back(&CBatchLanes::Eight());
        names += ", eight lanes";
    } else {
        names += " lanes (no AVX-512F on this processor, or KORVALIS_CPU_CAP below avx512)";
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t count = 4000000;
    if (argc > 1) {
        char* end = nullptr;
        count = std::strtoull(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || count == 0 || argv[1][0] == '-') {
            std::fprintf(stderr,
                         "lane_check: the arguments per function must be a positive whole number, not '%s'\n",
                         argv[1]);
            return 3;
        }
    }
    if (LDBL_MANT_DIG < 64) {
        std::fprintf(stderr, "lane_check: long double is no wider than double here; no reference to measure with\n");
        return 2;
    }
    std::string names;
    const std::vector<const CBatchLanes::SPaths*> paths = PathsToCompare(names);
    std::printf("SLEEF %d.%d.%d; paths: %s; %zu arguments per function\n", SLEEF_VERSION_MAJOR, SLEEF_VERSION_MINOR,
                SLEEF_VERSION_PATCHLEVEL, names.c_str(), count);
    std::printf("%-12s %16s %12s %6s\n", "function", "paths differ on", "largest ulp", "bound");
    int failed = 0;
    for (const SCheck& check : Checks()) {
        const SResult result = Measure(check, paths, count);
        const bool fails = result.differing > 0 || !(result.largest <= Bound);
        std::printf("%-12s %16zu %12.4f %6.1f%s\n", check.name, result.differing, result.largest, Bound,
                    fails ? "  FAILS" : "");
        failed += fails ? 1 : 0;
    }
    return failed == 0 ? 0 : 1;
}
