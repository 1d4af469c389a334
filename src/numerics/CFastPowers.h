#pragma once

#include "numerics/SDoubleDouble.h"

// The powers of the ionisation cross section with the bits of std::pow, in
// fewer operations, four arguments at a time: x^1.5, and a^y for a base a
// whose logarithm is prepared once (Log).
//
// For each argument the steps (FastPowerSteps.h) form the double y nearest
// the exact value together with the distance from y to that value, known to
// within a small part of a unit in the last place of y (the bounds are
// proved where they are computed). Where the distance stays under a margin,
// y is the exact value correctly rounded and far enough from the rounding
// boundary that the C library returns y as well, as long as its own error
// stays under one unit minus the margin and the bound. Every other argument
// (a distance over the margin, about one in seven; a power of two; outside
// the ranges of the steps; not a number) goes to std::pow, after each block
// and without a branch per argument. The margins, 0.43 of a unit for a^y and
// 0.44 for x^1.5, rely on std::pow erring by less than 0.554 of a unit. The
// C library does not promise correct rounding; the GNU C Library of this
// system (2.36) states a worst case of 0.54 of a unit for its pow in its
// sources, and less for exponents as small as these by the terms it gives.
// CFastPowersTest holds the steps to the bits of std::pow over millions of
// arguments of the runs, and the regression cases run on both paths.
//
// The steps run where the batch exp takes its vector path (AVX2 and FMA,
// unless KORVALIS_SCALAR_EXP asks for the plain paths): InUse().
class CFastPowers
{
public:
    // Whether the ionisation cross section takes the steps: where
    // CBatchExp::VectorPathInUse().
    static bool InUse();

    // ln a as hi + lo, within 2^-93 of it, for a from 2^-900 to 2^900; for
    // any other a, hi is not a number (and the steps leave a^y to std::pow).
    // For a base that many powers share, computed once: a few hundred
    // operations.
    static SDoubleDouble Log(double a);

    // The steps over whole arrays, for tests and benchmarks (the cross
    // section inlines them into its own loop): values[k] = std::pow(a,
    // exponents[k]) for logA = Log(a), and values[k] = std::pow(x[k], 1.5).
    // std::pow alone where the processor lacks AVX2 and FMA
    // (CBatchExp::VectorPathAvailable()).
    static void Pow(double a, SDoubleDouble logA, const double* exponents, int count, double* values);
    static void PowThreeHalves(const double* x, int count, double* values);
};
