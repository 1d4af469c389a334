#pragma once

// The batch functions on each path: the deterministic functions of the SLEEF
// vector library (Sleef_finz_*_u10, within 1.0 unit in the last place), one
// lane at a time, four with AVX2 and FMA, eight with AVX-512F. Those
// functions give the same bits whatever the width, so every path of a
// machine gives the same bits; where the processor lacks AVX2 and FMA, the C
// library's functions stand in for all of them.
//
// CBatchExp, CBatchAcos, CBatchCosSin and CBatchPow hand their arguments to
// Chosen(); the tests and benchmarks take each path by name.
class CBatchLanes
{
public:
    struct SPaths {
        // values[k] = exp(x[k]).
        void (*exp)(const double* x, int count, double* values);
        // theta[k] = acos(c[k]).
        void (*acos)(const double* c, int count, double* theta);
        // cosine[k] = cos(theta[k]), sine[k] = sin(theta[k]).
        void (*cosSin)(const double* theta, int count, double* cosine, double* sine);
        // values[k] = a^y[k].
        void (*pow)(double a, const double* y, int count, double* values);
        // values[k] = x[k]^1.5.
        void (*threeHalves)(const double* x, int count, double* values);
    };

    // The path of the runs, chosen once at start-up: the widest this
    // processor has (no wider than KORVALIS_CPU_CAP allows, CProcessorLevel),
    // or one lane where the environment variable KORVALIS_SCALAR_EXP is set
    // to anything but 0 (so that whole runs can be checked on both).
    static const SPaths& Chosen();
    // The C library's functions, one value at a time.
    static const SPaths& Library();
    // One lane at a time; Library() where the processor lacks AVX2 and FMA.
    static const SPaths& One();
    // Four lanes; One() where the processor lacks AVX2 and FMA.
    static const SPaths& Four();
    // Eight lanes; Four() where the processor lacks AVX-512F.
    static const SPaths& Eight();

    // Whether this processor runs the library's lanes (AVX2 and FMA, and
    // KORVALIS_CPU_CAP leaves them), and whether the runs take more than one
    // lane at a time.
    static bool LanesAvailable();
    static bool VectorPathInUse();

    // The arrays of every function must not overlap.
};
