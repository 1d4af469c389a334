#pragma once

#include "numerics/SDoubleDouble.h"

// The batch functions on lanes, each written once (LaneKernels.h) and built
// for two widths: four lanes with AVX2 and FMA, eight with AVX-512F. Each
// computes its arguments a whole group of lanes at a time, keeps the lanes
// whose value it is sure to be the C library's (each kernel bounds its own
// error), and hands the others to the C library after each block of 256
// arguments. The arrays must not overlap.
//
// CBatchExp, CBatchAcos, CBatchCosSin and CFastPowers choose the width; a
// width may be run only where the processor has its instructions.
class CBatchLanes
{
public:
    struct SPaths {
        // values[k] = std::exp(x[k]).
        void (*exp)(const double* x, int count, double* values);
        // theta[k] = std::acos(c[k]).
        void (*acos)(const double* c, int count, double* theta);
        // cosine[k] = std::cos(theta[k]), sine[k] = std::sin(theta[k]).
        void (*cosSin)(const double* theta, int count, double* cosine, double* sine);
        // values[k] = std::pow(a, y[k]) for logA = CFastPowers::Log(a).
        void (*pow)(double a, SDoubleDouble logA, const double* y, int count, double* values);
        // values[k] = std::pow(x[k], 1.5).
        void (*threeHalves)(const double* x, int count, double* values);
    };

    // The four-lane and the eight-lane functions; null where this build has
    // none (a processor other than x86-64).
    static const SPaths* Four();
    static const SPaths* Eight();
};
