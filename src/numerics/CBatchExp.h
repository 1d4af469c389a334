#pragma once

// exp of many arguments at once, with the bits of std::exp for every argument.
//
// Two paths. The scalar path calls std::exp for each argument. The vector
// path, on processors with AVX2 and FMA, takes four arguments at a time: it
// writes x = n ln 2 / 128 + r, takes 2^(n / 128) from a table held as pairs
// of doubles and exp(r) - 1 from its Taylor series, and forms the double y
// nearest that product together with the distance from y to exp(x), to
// within 0.014 of a unit in the last place of y. Where that distance stays
// under 0.466 of a unit, y is exp(x) correctly rounded and both its
// neighbours lie at least 0.52 of a unit from exp(x), so std::exp returns y
// as long as its own error stays under 0.52 of a unit. The C library does not
// promise correct rounding; the glibc exp of this system was measured at
// 0.508 of a unit at most over 50 M arguments, against a long double
// reference (tools/libmbounds measures it). CBatchExpTest holds the paths to
// the same bits over millions of arguments of the runs, and the regression
// cases run on both paths.
// The vector path takes exp(+-0) as exactly 1 (the empty slots of a batch
// cost nothing). Every other argument (near a rounding boundary, about one in
// fifteen; outside -708 to 708, where the result nears the ends of the normal
// numbers; not a number) goes to std::exp. The tables and ln 2 are computed
// at start-up from their series; the bound is worked out in SExpLanes.h.
//
// The path is chosen once at start-up: the vector path where the processor
// has AVX2 and FMA, eight arguments at a time where it has AVX-512 too,
// unless the environment variable KORVALIS_SCALAR_EXP is set to anything but
// 0 (so that whole runs can be checked on both paths).
class CBatchExp
{
public:
    // values[k] = std::exp(arguments[k]) for k < count, on the chosen path.
    // The arrays must not overlap.
    static void Compute(const double* arguments, int count, double* values);

    // Whether Compute takes the vector path.
    static bool VectorPathInUse();
    // Whether this processor can run the vector path.
    static bool VectorPathAvailable();

    // The paths themselves, for tests and benchmarks. ComputeVector needs
    // VectorPathAvailable(); ComputeWide, the vector path eight arguments at a
    // time with AVX-512, takes ComputeVector where the processor lacks
    // AVX-512 (CWideVectors::ProcessorHasThem()).
    static void ComputeScalar(const double* arguments, int count, double* values);
    static void ComputeVector(const double* arguments, int count, double* values);
    static void ComputeWide(const double* arguments, int count, double* values);
};
