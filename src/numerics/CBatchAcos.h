#pragma once

// acos of many arguments at once, with the bits of std::acos for every
// argument.
//
// Two paths. The scalar path calls std::acos for each argument. The vector
// path, on processors with AVX2 and FMA, takes four arguments at a time
// (eight where the processor has AVX-512 too): with x = |c| and z = x^2 for
// |c| <= 1/2, x = sqrt(z) and z = (1 - |c|) / 2 otherwise, it takes asin(x)
// from its Taylor series x (1 + a1 z + a2 z^2 + ...), and acos(c) as pi/2 -+
// asin(x), 2 asin(x) (c > 1/2) or pi - 2 asin(x) (c < -1/2), the leading
// terms and the sums in pairs of doubles. It forms the double y nearest that
// value together with the distance from y to acos(c), to within 0.004 of a
// unit in the last place of y (the bound is worked out in SAcosLanes.h).
// Where that distance stays under 0.445 of a unit, y is acos(c) correctly
// rounded, at least 0.051 of a unit away from the rounding boundary, so
// std::acos returns y as long as its own error stays under 0.551 of a unit.
// The C library does not promise correct rounding: its errors measured
// against acosl, in units in the last place of the double nearest the
// reference, over 60 million arguments (c uniform in -1 to 1, c = +-(1 - d)
// and +-d with d log-uniform from 1e-16 to 0.5 and from 1e-300 to 0.5), stay
// under 0.521 (Debian 12, C library 2.36, x86-64 with FMA); CBatchAcosTest
// holds the paths to the same bits over millions of such arguments. Every
// other argument (near a rounding boundary, about one in nine; results that
// are a power of two or 0, as c = 1; outside -1 to 1; not a number) goes to
// std::acos. The series' coefficients and pi are computed at start-up.
//
// The path is chosen at start-up as for CBatchExp: the vector path where
// CBatchExp::VectorPathInUse(), eight arguments at a time where
// CWideVectors::Available() (the environment variable KORVALIS_SCALAR_EXP
// set to anything but 0 keeps the scalar path).
class CBatchAcos
{
public:
    // theta[k] = std::acos(c[k]) for k < count, on the chosen path. The
    // arrays must not overlap.
    static void Compute(const double* c, int count, double* theta);

    // The paths themselves, for tests and benchmarks. ComputeVector needs
    // CBatchExp::VectorPathAvailable(); ComputeWide, the vector path eight
    // arguments at a time, takes ComputeVector where the processor lacks
    // AVX-512 (CWideVectors::ProcessorHasThem()).
    static void ComputeScalar(const double* c, int count, double* theta);
    static void ComputeVector(const double* c, int count, double* theta);
    static void ComputeWide(const double* c, int count, double* theta);
};
