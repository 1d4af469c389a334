#include "numerics/CBatchAcos.h"

#include "numerics/CBatchExp.h"
#include "numerics/CBatchLanes.h"
#include "numerics/SDoubleDouble.h"
#include "numerics/CWideVectors.h"

#include <array>
#include <cmath>

// Every product and sum below rounds on its own (the file is built with
// -ffp-contract=off): the pairs of doubles depend on it.

namespace {

// The terms of the series kept: a1 z to a27 z^27.
constexpr int Terms = 27;
static_assert(Terms % 2 == 1, "the tail a3 .. a27 splits into even and odd places as Lanes takes it");

// Where the distance from y to the pair stays under this many units in the
// last place of y, y is taken (see CBatchAcos.h).
constexpr double ClearFraction = 0.445;

struct SAcosConstants {
    SDoubleDouble halfPi;
    SDoubleDouble pi;
    SDoubleDouble a1;
    SDoubleDouble a2;
    // a3 .. a27, rounded; tail[0] = a3.
    std::array<double, Terms - 2> tail{};
};

// asin(x) = x (1 + sum over k >= 1 of a_k z^k), z = x^2, a_k = b_k / (2k +
// 1), b_k = (2k)! / (4^k (k!)^2) = b_(k-1) (2k - 1) / (2k), each to a few
// 2^-100 from the pairs.
SAcosConstants MakeConstants()
{
    SAcosConstants constants;
    const SDoubleDouble pi = SDoubleDouble::Pi();
    constants.pi = pi;
    constants.halfPi = {0.5 * pi.hi, 0.5 * pi.lo};
    SDoubleDouble b{1.0, 0.0};
    for (int k = 1; k <= Terms; ++k) {
        b = SDoubleDouble::ScaledByRatio(b, 2.0 * k - 1.0, 2.0 * k);
        const SDoubleDouble a = SDoubleDouble::ScaledByRatio(b, 1.0, 2.0 * k + 1.0);
        if (k == 1)
            constants.a1 = a;
        else if (k == 2)
            constants.a2 = a;
        else
            constants.tail[static_cast<std::size_t>(k - 3)] = a.hi;
    }
    return constants;
}

const SAcosConstants Constants = MakeConstants();

#if KORVALIS_WIDE_VECTORS

// The bound of the error, in units u = 2^-53. With z <= 1/4:
// - the series leaves out the terms from a28 z^28 on, less than 2^-64.6 of
//   asin(x) / x, 0.0004 u;
// - Q = a3 + a4 z + ... + a27 z^24 = E(z^2) + z O(z^2), Q <= 0.055, E <=
//   0.048, z O <= 0.008, in doubles by fused multiply-adds: the
//   coefficients' rounding, 0.027 u; the steps of E and O and the last one,
//   0.049 u + 0.008 u + 0.055 u; z and z^2 taken as their leading doubles,
//   0.014 u; in all under 0.16 u, and Q enters t = z (a1 + z (a2 + z Q))
//   times z^3 <= 1/64: under 0.0025 u;
// - the rest in pairs of doubles (x = sqrt(z) to 1.5 u^2 by its residual),
//   each step within a few u^2 of its value.
// So t is within 0.003 u of its value and asin(x) = x (1 + t) within 0.003 u
// of itself. For c > 1/2 acos(c) = 2 asin(x): within 0.003 u of itself,
// under 0.004 of a unit in its last place. For |c| <= 1/2, acos(c) >= 1.04
// and asin(x) <= 0.53, a unit being 2^-52 or more; for c < -1/2, acos(c) >=
// 2.09 and 2 asin(x) <= 1.05, a unit being 2^-51: less still. The pairs for
// pi and pi/2 add under 2^-98.
struct SAcosKernel {
    static constexpr int Outputs = 1;
    static constexpr double Pad = 0.5;

    template <class W>
    static unsigned Lanes(const double* in, double* out0, double* /*out1*/)
    {
        using V = typename W::V;
        using Pair = CBatchLanes::SLanePair<W>;
        const V c = W::Load(in);
        const V x = W::Abs(c);
        const typename W::Mask inRange = W::LessEqual(x, W::Set(1.0));
        const typename W::Mask direct = W::LessEqual(x, W::Set(0.5));
        const typename W::Mask negative = W::Less(c, W::Set(0.0));

        // Beyond 1/2, asin of sqrt(z) with z = (1 - |c|) / 2 exactly; the
        // root's error from its residual, which a fused multiply-add gives
        // exactly. The maximum keeps the division finite where z = 0.
        const V half = W::Mul(W::Sub(W::Set(1.0), x), W::Set(0.5));
        const V root = W::Sqrt(half);
        const V rootLo = W::Div(W::Fms(root, root, half), W::Mul(W::Set(-2.0), W::Max(root, W::Set(0x1p-1000))));
        const V square = W::Mul(x, x);
        const Pair argument{W::Select(direct, x, root), W::Select(direct, W::Set(0.0), rootLo)};
        const Pair z{W::Select(direct, square, half), W::Select(direct, W::Fms(x, x, square), W::Set(0.0))};

        // t = z (a1 + z (a2 + z Q)) and asin = x (1 + t).
        // Q = E(z^2) + z O(z^2), E and O from the even and odd places of the
        // tail: two chains of half the length.
        const V w = W::Mul(z.hi, z.hi);
        V even = W::Set(Constants.tail[Terms - 3]);
        V odd = W::Set(Constants.tail[Terms - 4]);
        for (int k = Terms - 5; k >= 2; k -= 2) {
            even = W::Fma(even, w, W::Set(Constants.tail[static_cast<std::size_t>(k)]));
            odd = W::Fma(odd, w, W::Set(Constants.tail[static_cast<std::size_t>(k - 1)]));
        }
        even = W::Fma(even, w, W::Set(Constants.tail[0]));
        const V q = W::Fma(odd, z.hi, even);
        const Pair a2 = {W::Set(Constants.a2.hi), W::Set(Constants.a2.lo)};
        const Pair a1 = {W::Set(Constants.a1.hi), W::Set(Constants.a1.lo)};
        const Pair inner = CBatchLanes::PlusProduct<W>(a2, z, {q, W::Set(0.0)});
        const Pair outer = CBatchLanes::PlusProduct<W>(a1, z, inner);
        const Pair t = CBatchLanes::Product<W>(z, outer);
        const Pair asin = CBatchLanes::PlusProduct<W>(argument, argument, t);

        // acos = offset + factor asin: pi/2 -+ asin, 2 asin, pi - 2 asin.
        const V factor = W::Negate(negative, W::Select(direct, W::Set(-1.0), W::Set(2.0)));
        const V offsetHi = W::Select(direct, W::Set(Constants.halfPi.hi),
                                     W::Select(negative, W::Set(Constants.pi.hi), W::Set(0.0)));
        const V offsetLo = W::Select(direct, W::Set(Constants.halfPi.lo),
                                     W::Select(negative, W::Set(Constants.pi.lo), W::Set(0.0)));
        const Pair sum = CBatchLanes::FastTwoSum<W>(offsetHi, W::Mul(factor, asin.hi));
        const Pair value =
            CBatchLanes::Rounded<W>({sum.hi, W::Add(sum.lo, W::Add(offsetLo, W::Mul(factor, asin.lo)))});

        W::Store(out0, value.hi);
        return W::Bits(W::And(inRange, W::Clear(value.hi, value.lo, ClearFraction)));
    }

    static double Library(int /*output*/, double c) { return std::acos(c); }
};

KORVALIS_FOUR_LANES_FLAT void ComputeFourLanes(const double* c, int count, double* theta)
{
    CBatchLanes::RunBlocks<CBatchLanes::SFour, SAcosKernel>(c, count, theta, nullptr);
}

KORVALIS_WIDE_FLAT void ComputeEightLanes(const double* c, int count, double* theta)
{
    CBatchLanes::RunBlocks<CBatchLanes::SEight, SAcosKernel>(c, count, theta, nullptr);
}

#endif

}  // namespace

void CBatchAcos::Compute(const double* c, int count, double* theta)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available())
        ComputeWide(c, count, theta);
    else if (CBatchExp::VectorPathInUse())
        ComputeVector(c, count, theta);
    else
        ComputeScalar(c, count, theta);
}

void CBatchAcos::ComputeScalar(const double* c, int count, double* theta)
{
    for (int k = 0; k < count; ++k)
        theta[k] = std::acos(c[k]);
}

void CBatchAcos::ComputeVector(const double* c, int count, double* theta)
{
#if KORVALIS_WIDE_VECTORS
    if (CBatchExp::VectorPathAvailable()) {
        ComputeFourLanes(c, count, theta);
        return;
    }
#endif
    ComputeScalar(c, count, theta);
}

void CBatchAcos::ComputeWide(const double* c, int count, double* theta)
{
#if KORVALIS_WIDE_VECTORS
    if (CWideVectors::ProcessorHasThem()) {
        ComputeEightLanes(c, count, theta);
        return;
    }
#endif
    ComputeVector(c, count, theta);
}
