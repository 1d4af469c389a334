#pragma once

// cos and sin of many angles at once, with the bits of std::cos and std::sin
// (and of the C library's sincos, which gives the same) for every angle.
//
// Two paths. The scalar path calls the library for each angle. The vector
// path, on processors with AVX2 and FMA, takes four angles at a time (eight
// where the processor has AVX-512 too), for angles from 0 to pi (what acos
// gives): it writes theta = n pi/2 + r with n = 0, 1 or 2 and |r| <= pi/4,
// r exact as a pair of doubles (pi/2 as a pair, n pi/2's leading double
// subtracted exactly), takes cos r and sin r from their Taylor series, the
// leading terms in pairs of doubles, and forms for cos theta and sin theta
// the double y nearest that value together with the distance from y to the
// true value, to within 0.002 of a unit in the last place of y (the bound is
// worked out in SCosSinLanes.h). Where that distance stays under 0.445 of
// a unit, y is the value correctly rounded, at least 0.053 of a unit away
// from the rounding boundary, so the library returns y as long as its own
// error stays under 0.553 of a unit. The C library does not promise correct
// rounding: its errors measured against cosl and sinl, in units in the last
// place of the double nearest the reference, over 60 million angles (acos of
// c uniform in -1 to 1 and of c = +-(1 - d) and +-d with d log-uniform from
// 1e-16 to 0.5 and from 1e-300 to 0.5, and theta uniform in 0 to pi), stay
// under 0.516 (Debian 12, C library 2.36, x86-64 with FMA), except within
// 2^-30 of pi/2 and pi, where it reaches 0.561 for the doubles next to
// pi/2; CBatchCosSinTest holds the paths to the same bits over millions of
// such angles. Every other value (near a rounding boundary, about one in
// nine for each of cos and sin; angles within 2^-30 of pi/2 and pi; values
// that are a power of two or 0, as cos 0 = 1; angles outside 0 to 3.5; not
// a number) comes from std::cos or std::sin. pi and the series' coefficients
// are computed at start-up.
//
// The path is chosen at start-up as for CBatchExp: the vector path where
// CBatchExp::VectorPathInUse(), eight angles at a time where
// CWideVectors::Available() (the environment variable KORVALIS_SCALAR_EXP
// set to anything but 0 keeps the scalar path).
class CBatchCosSin
{
public:
    // cosine[k] = std::cos(theta[k]) and sine[k] = std::sin(theta[k]) for k
    // < count, on the chosen path. The arrays must not overlap.
    static void Compute(const double* theta, int count, double* cosine, double* sine);

    // The paths themselves, for tests and benchmarks. The scalar path calls
    // sincos where the C library has it. ComputeVector needs
    // CBatchExp::VectorPathAvailable(); ComputeWide, the vector path eight
    // angles at a time, takes ComputeVector where the processor lacks
    // AVX-512 (CWideVectors::ProcessorHasThem()).
    static void ComputeScalar(const double* theta, int count, double* cosine, double* sine);
    static void ComputeVector(const double* theta, int count, double* cosine, double* sine);
    static void ComputeWide(const double* theta, int count, double* cosine, double* sine);
};
