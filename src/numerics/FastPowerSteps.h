#pragma once

// The steps of CFastPowers on four arguments at a time, inlined into their
// callers: CFastPowers' own loops and the ionisation cross section's
// (CXRayCrossSection), which run them beside their other operations. The
// callers are built for AVX2 and FMA (KORVALIS_FOUR_LANES) and their sources
// with -ffp-contract=off: every product and sum below rounds on its own, and
// a fused multiply-add once.

#include "numerics/CBatchLanes.h"
#include "numerics/SDoubleDouble.h"
#include "numerics/SExpTables.h"

#include <bit>
#include <cstdint>

#if KORVALIS_WIDE_VECTORS

#define KORVALIS_FOUR_STEP [[gnu::always_inline]] KORVALIS_FOUR_LANES inline

namespace fastpowers {

// Four doubles, with the operators of the compiler's vectors and the
// operations of CBatchLanes::SFour, and four 64-bit integers for their bits.
// Vectors pass only between functions inlined into one another.
using Four = CBatchLanes::SFour;
using Quad = double __attribute__((vector_size(32)));
using QuadBits = std::int64_t __attribute__((vector_size(32)));

// The distance from the double returned to the exact value, in units in the
// last place, under which a^y and x^1.5 return their own double (CFastPowers).
// Where y, a normal double other than a power of two (whose lower neighbour
// lies half a unit away), has an offset to the exact value known to within
// bound units and under margin units in size (Four::Clear), y is the exact
// value correctly rounded, at least 0.5 - margin - bound units from the
// rounding boundary, and a function that returns another double than y errs
// by more than 1 - margin - bound units.
constexpr double PowMargin = 0.43;
constexpr double ThreeHalvesMargin = 0.44;

KORVALIS_FOUR_STEP Quad Broadcast(double x) { return Four::Set(x); }

// exp(hi + lo) for |hi| <= 708 and |lo| <= 2^-42, lane by lane: into value
// the double y nearest it times 2^m; returns the lanes where y is sure for
// the margin (Four::Clear). Other lanes give values of no use, and may be
// anything.
//
// The reduction and table of the batch exp (CBatchExp), with lo added to the
// reduced argument and the series in fewer steps one after the other. n = hi
// 128 / ln 2 rounded, from one fused multiply-add onto 1.5 2^52 (|n| <
// 2^17); t = hi - n stepHi exactly (where n is not 0, |hi| > 2^-9, so hi and
// n stepHi are multiples of 2^-61, and |t| < 2^-8.4 leaves at most 53 bits);
// lo - n stepLo, under 2^-42, rounds within 2^-95; r = t + that, |r| <
// 2^-8.4, rounds within 2^-62 (stepHi + stepLo is ln 2 / 128 to 2^-113). q =
// exp(r) - 1 = r + r^2 (1/2 + r/6 + r^2 (1/24 + r/120 + r^2/720)) leaves out
// under 2^-71, and its roundings (r^2 within 2^-70, the bracket within
// 2^-53, q within 2^-62) keep it within 2^-62 + 2^-62 + 2^-68.8 < 2^-60.99 of
// exp(r) - 1 for the exact r. T = 2^(j / 128) = Thi + Tlo to 2^-105; p = Thi
// q + Tlo fused, within 2^-61, leaving out Tlo q < 2^-61.3. So exp(hi + lo) /
// 2^m = Thi + p to within 2^-59 (Thi from 1 to 2): 0.016 of a unit in the
// last place of y = Thi + p rounded (y > 0.996), and (Thi - y) + p, whose
// difference is exact, is the offset to that bound.
KORVALIS_FOUR_STEP Four::Mask ExpOfPair(Quad hi, Quad lo, double margin, Quad& value)
{
    const SExpTables& tables = ExpTables;
    const Quad shifter = Broadcast(0x1.8p52);
    const Quad shifted = Four::Fma(hi, Broadcast(tables.stepsPerUnit), shifter);
    const Quad n = shifted - shifter;
    const Quad t = Four::Fma(-n, Broadcast(tables.stepHi), hi);
    const Quad low = Four::Fma(-n, Broadcast(tables.stepLo), lo);
    const Quad r = t + low;
    const Quad r2 = r * r;
    const Quad inner =
        Four::Fma(r2, Broadcast(1.0 / 720.0), Four::Fma(r, Broadcast(1.0 / 120.0), Broadcast(1.0 / 24.0)));
    const Quad bracket = Four::Fma(r2, inner, Four::Fma(r, Broadcast(1.0 / 6.0), Broadcast(0.5)));
    const Quad q = Four::Fma(r2, bracket, r);

    // n = 128 m + j, read from the low bits of shifted; the table by plain
    // loads (j is within the table whatever hi is).
    const QuadBits nWhole = std::bit_cast<QuadBits>(shifted) - std::bit_cast<QuadBits>(shifter);
    const QuadBits j = nWhole & (SExpTables::Size - 1);
    const double* hiTable = tables.powerHi.data();
    const double* loTable = tables.powerLo.data();
    const Quad powerHi = {hiTable[j[0]], hiTable[j[1]], hiTable[j[2]], hiTable[j[3]]};
    const Quad powerLo = {loTable[j[0]], loTable[j[1]], loTable[j[2]], loTable[j[3]]};
    const Quad p = Four::Fma(powerHi, q, powerLo);
    const Quad y = powerHi + p;
    const Quad offset = (powerHi - y) + p;
    // times 2^m: m added to the exponent field; in range the result stays a
    // normal number.
    value = std::bit_cast<Quad>(std::bit_cast<QuadBits>(y) + ((nWhole - j) << (52 - SExpTables::Bits)));
    return Four::Clear(y, offset, margin);
}

// a^y = exp(z), z = y ln a = zh + zl, for logA = CFastPowers::Log(a): zh = y
// hi rounded, its error exact from a fused multiply-add, plus y lo, rounded
// twice within 2^-104 |z| in all; and y times the error of Log, within 1024
// 2^-93. So z is known to 2^-82, which adds 2^-82 to the bound of ExpOfPair:
// the offset is known to within 0.016 of a unit, and with the margin of 0.43
// std::pow would have to err by more than 0.554 of a unit to return another
// double. Returns the sure lanes, with |y| <= 1024 and |zh| <= 708.
KORVALIS_FOUR_STEP Four::Mask PowFour(Quad y, SDoubleDouble logA, Quad& value)
{
    const Quad zh = y * logA.hi;
    const Quad zl = Four::Fma(y, Broadcast(logA.hi), -zh) + y * logA.lo;
    const Four::Mask inRange = Four::And(Four::LessEqual(Four::Abs(zh), Four::Set(708.0)),
                                         Four::LessEqual(Four::Abs(y), Four::Set(1024.0)));
    return Four::And(ExpOfPair(zh, zl, PowMargin, value), inRange);
}

// x^1.5 = x sqrt(x). s = sqrt(x) correctly rounded; x - s^2 = e exactly (a
// fused multiply-add; the remainder of a correctly rounded square root is a
// double, and in range nothing underflows). With rho = e / s^2, |rho| <
// 1.0001 2^-52: x^1.5 = x s (1 + rho)^(1/2) = x s + x s rho / 2 - x s rho^2 / 8
// ... and x s rho / 2 = (e s / 2)(1 + rho), so x^1.5 = x s + e s / 2 + (3/8)
// s^3 rho^2 + ..., the last under 2^-105.4 x^1.5. x s = P + E exactly (P
// rounded, E from a fused multiply-add); tail = E + (e / 2) s fused rounds
// within 2^-105 x^1.5. So P + tail is x^1.5 within 2^-104.2 of it, and y = P
// + tail rounded with offset (P - y) + tail (the difference exact) is known
// to within 2^-51 of a unit: with the margin of 0.44 std::pow would have to
// err by more than 0.559 of a unit to return another double. Returns the
// sure lanes, with x from 2^-600 to 2^600.
KORVALIS_FOUR_STEP Four::Mask ThreeHalvesFour(Quad x, Quad& value)
{
    const Quad s = Four::Sqrt(x);
    const Quad remainder = Four::Fma(-s, s, x);
    const Quad product = x * s;
    const Quad productError = Four::Fma(x, s, -product);
    const Quad tail = Four::Fma(0.5 * remainder, s, productError);
    const Quad y = product + tail;
    const Quad offset = (product - y) + tail;
    value = y;
    const Four::Mask inRange =
        Four::And(Four::LessEqual(Four::Set(0x1p-600), x), Four::LessEqual(x, Four::Set(0x1p600)));
    return Four::And(Four::Clear(y, offset, ThreeHalvesMargin), inRange);
}

}  // namespace fastpowers

#endif
