#include "numerics/CFastPowers.h"

#include "numerics/CBatchExp.h"
#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"
#include "numerics/SExpTables.h"

#include <cmath>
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

void CFastPowers::Pow(double a, SDoubleDouble logA, const double* exponents, int count, double* values)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available()) {
        CBatchLanes::Eight()->pow(a, logA, exponents, count, values);
    } else if (CBatchExp::VectorPathInUse()) {
        CBatchLanes::Four()->pow(a, logA, exponents, count, values);
    } else {
        for (int k = 0; k < count; ++k)
            values[k] = std::pow(a, exponents[k]);
    }
}

void CFastPowers::PowThreeHalves(const double* x, int count, double* values)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available()) {
        CBatchLanes::Eight()->threeHalves(x, count, values);
    } else if (CBatchExp::VectorPathInUse()) {
        CBatchLanes::Four()->threeHalves(x, count, values);
    } else {
        for (int k = 0; k < count; ++k)
            values[k] = std::pow(x[k], 1.5);
    }
}
