#include "numerics/CFastPowers.h"

#include "numerics/CBatchExp.h"
#include "numerics/FastPowerSteps.h"
#include "numerics/SExpTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

bool CFastPowers::InUse() { return CBatchExp::VectorPathInUse(); }

// ln a = g + ln(a exp(-g)) for g = std::log(a): with exp(g) = P = Phi + Plo
// and u = (a - P) / P, ln a = g + u - u^2 / 2 + u^3 / 3 ... P: g = k ln 2 +
// s, s from 0 to ln 2 within 2^-95 (k ln 2 from the pair of ln 2, to 2^-106,
// |k| <= 900, and the roundings of the pairs), exp(s) from its series to
// 2^-100, times 2^k exactly (for a from 2^-900 to 2^900 the pair stays
// normal). u: |u| < 2^-42 as long as g is std::log(a) within a unit in its
// last place (|g| < 624); a - Phi is exact (the two lie within a factor 2),
// and the rest rounds within 2^-94 of u. u^3 / 3 < 2^-125 is left out. So
// hi + lo is ln a within 2^-93; where |ln a| < 16 (|k| <= 23, |u| < 2^-47)
// within 2^-98.
SDoubleDouble CFastPowers::Log(double a)
{
    if (!(a >= 0x1p-900 && a <= 0x1p900)) {
        return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    }
    const double guess = std::log(a);
    const SDoubleDouble ln2{ExpTables.stepHi * SExpTables::Size, ExpTables.stepLo * SExpTables::Size};
    const double k = std::floor(guess / ln2.hi);
    const SDoubleDouble s = SDoubleDouble::Add({guess, 0.0}, SDoubleDouble::Multiply(ln2, {-k, 0.0}));
    const SDoubleDouble power = SDoubleDouble::ExpOfSmall(s);
    const int m = static_cast<int>(k);
    const double powerHi = std::ldexp(power.hi, m);
    const double powerLo = std::ldexp(power.lo, m);
    const double u = ((a - powerHi) - powerLo) / powerHi;
    return SDoubleDouble::FastTwoSum(guess, u - 0.5 * (u * u));
}

namespace {

#if KORVALIS_WIDE_VECTORS

// Either power over an array, four at a time, padded at the end; the
// arguments that are not sure go to std::pow after each block.
template <bool ThreeHalves>
KORVALIS_FOUR_LANES void FourAtATime(double a, SDoubleDouble logA, const double* arguments, int count,
                                     double* values)
{
    constexpr int Block = 256;
    int unsure[Block + 4];
    for (int start = 0; start < count; start += Block) {
        const int end = std::min(count, start + Block);
        int listed = 0;
        for (int k = start; k < end; k += 4) {
            const int present = std::min(4, end - k);
            alignas(32) double lanes[4] = {arguments[k], arguments[k], arguments[k], arguments[k]};
            std::memcpy(lanes, arguments + k, sizeof(double) * static_cast<std::size_t>(present));
            fastpowers::Quad x;
            std::memcpy(&x, lanes, sizeof x);
            fastpowers::Quad value;
            unsigned sure = 0;
            if constexpr (ThreeHalves) {
                sure = fastpowers::Four::Bits(fastpowers::ThreeHalvesFour(x, value));
            } else {
                sure = fastpowers::Four::Bits(fastpowers::PowFour(x, logA, value));
            }
            std::memcpy(lanes, &value, sizeof value);
            std::memcpy(values + k, lanes, sizeof(double) * static_cast<std::size_t>(present));
            for (int lane = 0; lane < present; ++lane) {
                unsure[listed] = k + lane;
                listed += static_cast<int>((sure >> lane & 1) ^ 1);
            }
        }
        for (int i = 0; i < listed; ++i) {
            const double argument = arguments[unsure[i]];
            values[unsure[i]] = ThreeHalves ? std::pow(argument, 1.5) : std::pow(a, argument);
        }
    }
}

#endif

}  // namespace

void CFastPowers::Pow(double a, SDoubleDouble logA, const double* exponents, int count, double* values)
{
#if KORVALIS_WIDE_VECTORS
    if (CBatchExp::VectorPathAvailable()) {
        FourAtATime<false>(a, logA, exponents, count, values);
        return;
    }
#endif
    for (int k = 0; k < count; ++k)
        values[k] = std::pow(a, exponents[k]);
}

void CFastPowers::PowThreeHalves(const double* x, int count, double* values)
{
#if KORVALIS_WIDE_VECTORS
    if (CBatchExp::VectorPathAvailable()) {
        FourAtATime<true>(0.0, {}, x, count, values);
        return;
    }
#endif
    for (int k = 0; k < count; ++k)
        values[k] = std::pow(x[k], 1.5);
}
