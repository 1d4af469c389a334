#pragma once

#include "numerics/SDoubleDouble.h"

// The powers of the ionisation cross section with the bits of std::pow, in
// fewer operations, many arguments at a time: x^1.5, and a^y for a base a
// whose logarithm is prepared once (Log).
//
// For each argument the lane kernels (SPowerLanes.h, run by CBatchLanes)
// form the double y nearest the exact value together with the distance from
// y to that value, known to within a small part of a unit in the last place
// of y (the bounds are proved where they are computed). Where the distance
// stays under a margin, y is the exact value correctly rounded and far
// enough from the rounding boundary that the C library returns y as well, as
// long as its own error stays under one unit minus the margin and the bound.
// Every other argument (a distance over the margin, about one in seven; a
// power of two; outside the ranges of the kernels; not a number) goes to
// std::pow, after each block and without a branch per argument. The margins,
// 0.43 of a unit for a^y and 0.44 for x^1.5, rely on std::pow erring by less
// than 0.554 of a unit (tools/libmbounds measures it). CFastPowersTest holds
// both widths to the bits of std::pow over millions of arguments of the
// runs, and the regression cases run on both paths.
//
// The path is chosen as for CBatchExp: the lanes where
// CBatchExp::VectorPathInUse(), eight at a time where
// CWideVectors::Available(), std::pow for each argument otherwise.
class CFastPowers
{
public:
    // Whether the lanes are in use: CBatchExp::VectorPathInUse().
    static bool InUse();

    // ln a as hi + lo, within 2^-93 of it, for a from 2^-900 to 2^900; for
    // any other a, hi is not a number (and the kernels leave a^y to
    // std::pow). For a base that many powers share, computed once: a few
    // hundred operations.
    static SDoubleDouble Log(double a);

    // values[k] = std::pow(a, exponents[k]) for logA = Log(a), and
    // values[k] = std::pow(x[k], 1.5), on the chosen path. The arrays must
    // not overlap.
    static void Pow(double a, SDoubleDouble logA, const double* exponents, int count, double* values);
    static void PowThreeHalves(const double* x, int count, double* values);
};
