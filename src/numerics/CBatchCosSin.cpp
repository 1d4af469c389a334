#include "numerics/CBatchCosSin.h"

#include "numerics/CBatchExp.h"
#include "numerics/CBatchLanes.h"
#include "numerics/SDoubleDouble.h"
#include "numerics/CWideVectors.h"

#include <array>
#include <cmath>

// Every product and sum below rounds on its own (the file is built with
// -ffp-contract=off): the pairs of doubles depend on it.

namespace {

// Where the distance from y to the pair stays under this many units in the
// last place of y, y is taken (see CBatchCosSin.h).
constexpr double ClearFraction = 0.445;

// The angles whose r is smaller than this after taking away pi/2 or pi go
// to the library, whose error grows there.
constexpr double NearZero = 0x1p-30;

// The series kept: sin r = r (1 + s (-1/3! + s (1/5! + s W))), W = -1/7! +
// s/9! - ... + s^6/19!, and cos r = 1 + s (-1/2 + s (1/4! + s V)), V = -1/6!
// + s/8! - ... + s^7/20!, with s = r^2.
constexpr int SineTail = 7;
constexpr int CosineTail = 8;

struct SCosSinConstants {
    SDoubleDouble halfPi;
    double twoOverPi = 0.0;
    SDoubleDouble sine3;                          // -1/3!
    SDoubleDouble sine5;                          // 1/5!
    SDoubleDouble cosine4;                        // 1/4!
    std::array<double, SineTail> sineTail{};      // -1/7!, 1/9!, ...
    std::array<double, CosineTail> cosineTail{};  // -1/6!, 1/8!, ...
};

// 1/n! = 1/(n - 1)! / n in pairs, each to a few 2^-100.
SCosSinConstants MakeConstants()
{
    SCosSinConstants constants;
    const SDoubleDouble pi = SDoubleDouble::Pi();
    constants.halfPi = {0.5 * pi.hi, 0.5 * pi.lo};
    constants.twoOverPi = 2.0 / pi.hi;
    std::array<SDoubleDouble, 21> inverseFactorial{};
    inverseFactorial[0] = {1.0, 0.0};
    for (std::size_t n = 1; n < inverseFactorial.size(); ++n)
        inverseFactorial[n] = SDoubleDouble::ScaledByRatio(inverseFactorial[n - 1], 1.0, static_cast<double>(n));
    constants.sine3 = {-inverseFactorial[3].hi, -inverseFactorial[3].lo};
    constants.sine5 = inverseFactorial[5];
    constants.cosine4 = inverseFactorial[4];
    for (std::size_t i = 0; i < SineTail; ++i)
        constants.sineTail[i] = (i % 2 == 0 ? -1.0 : 1.0) * inverseFactorial[2 * i + 7].hi;
    for (std::size_t i = 0; i < CosineTail; ++i)
        constants.cosineTail[i] = (i % 2 == 0 ? -1.0 : 1.0) * inverseFactorial[2 * i + 6].hi;
    return constants;
}

const SCosSinConstants Constants = MakeConstants();

#if KORVALIS_WIDE_VECTORS

// The bound of the error, in units u = 2^-53, with |r| <= 0.786 and s =
// r^2 <= 0.618:
// - r: theta - n P1 is exact (n P1 is, and theta lies within a factor 2 of
//   it), n P2 too, and their difference is a pair exactly; P1 + P2 is pi/2
//   to 2^-100, so r is within 2^-99, under 2^-69 of r where |r| >= 2^-30
//   (n = 0 leaves r = theta exactly);
// - the series leave out s^10/21! (under 2^-72 of sin r / r) and s^11/22!
//   (under 2^-77, cos r >= 0.707);
// - W and V in doubles by fused multiply-adds: the coefficients' and the
//   steps' rounding under 2 u |W| <= 4.0e-4 u and 2 u |V| <= 2.8e-3 u, times
//   s^3 <= 0.236: under 1.0e-4 u of sin r / r >= 0.89 and 6.6e-4 u beside
//   cos r >= 0.707, 9.4e-4 u of it;
// - the rest in pairs of doubles, each step within a few u^2 of its value.
// So cos r and sin r, and with them cos theta and sin theta (a swap and
// signs), are within 0.001 u of themselves: within 0.001 of a unit in their
// last place, which 0.002 bounds with room.
struct SCosSinKernel {
    static constexpr int Outputs = 2;
    static constexpr double Pad = 0.5;

    template <class W>
    static unsigned Lanes(const double* in, double* out0, double* out1)
    {
        using V = typename W::V;
        using Pair = CBatchLanes::SLanePair<W>;
        const V theta = W::Load(in);
        const typename W::Mask inRange = W::And(W::LessEqual(W::Set(0.0), theta), W::LessEqual(theta, W::Set(3.5)));

        // theta = n pi/2 + r.
        const V n = W::Round(W::Mul(theta, W::Set(Constants.twoOverPi)));
        const V leading = W::Sub(theta, W::Mul(n, W::Set(Constants.halfPi.hi)));
        const Pair r = CBatchLanes::FastTwoSum<W>(leading, W::Mul(n, W::Set(-Constants.halfPi.lo)));
        const typename W::Mask reduced = W::Less(W::Set(0.5), n);
        const typename W::Mask nearZero = W::And(reduced, W::Less(W::Abs(r.hi), W::Set(NearZero)));
        const Pair s = CBatchLanes::Product<W>(r, r);

        V sineTail = W::Set(Constants.sineTail[SineTail - 1]);
        for (int i = SineTail - 2; i >= 0; --i)
            sineTail = W::Fma(sineTail, s.hi, W::Set(Constants.sineTail[static_cast<std::size_t>(i)]));
        const Pair sine5 = {W::Set(Constants.sine5.hi), W::Set(Constants.sine5.lo)};
        const Pair sine3 = {W::Set(Constants.sine3.hi), W::Set(Constants.sine3.lo)};
        const Pair sineInner = CBatchLanes::PlusProduct<W>(sine5, s, {sineTail, W::Set(0.0)});
        const Pair sineOuter = CBatchLanes::PlusProduct<W>(sine3, s, sineInner);
        const Pair sine = CBatchLanes::PlusProduct<W>(r, r, CBatchLanes::Product<W>(s, sineOuter));

        V cosineTail = W::Set(Constants.cosineTail[CosineTail - 1]);
        for (int i = CosineTail - 2; i >= 0; --i)
            cosineTail = W::Fma(cosineTail, s.hi, W::Set(Constants.cosineTail[static_cast<std::size_t>(i)]));
        const Pair cosine4 = {W::Set(Constants.cosine4.hi), W::Set(Constants.cosine4.lo)};
        const Pair cosineInner = CBatchLanes::PlusProduct<W>(cosine4, s, {cosineTail, W::Set(0.0)});
        const Pair cosineOuter = CBatchLanes::PlusProduct<W>({W::Set(-0.5), W::Set(0.0)}, s, cosineInner);
        const Pair cosine = CBatchLanes::PlusProduct<W>({W::Set(1.0), W::Set(0.0)}, s, cosineOuter);

        // n = 1: cos theta = -sin r, sin theta = cos r; n = 2: both negated.
        const typename W::Mask odd = W::Less(W::Abs(W::Sub(n, W::Set(1.0))), W::Set(0.5));
        const typename W::Mask second = W::Less(W::Set(1.5), n);
        const Pair cosTheta = CBatchLanes::Rounded<W>({W::Negate(reduced, W::Select(odd, sine.hi, cosine.hi)),
                                                       W::Negate(reduced, W::Select(odd, sine.lo, cosine.lo))});
        const Pair sinTheta = CBatchLanes::Rounded<W>({W::Negate(second, W::Select(odd, cosine.hi, sine.hi)),
                                                       W::Negate(second, W::Select(odd, cosine.lo, sine.lo))});

        W::Store(out0, cosTheta.hi);
        W::Store(out1, sinTheta.hi);
        const typename W::Mask usable = W::AndNot(nearZero, inRange);
        return W::Bits(W::And(usable, W::Clear(cosTheta.hi, cosTheta.lo, ClearFraction)))
               | (W::Bits(W::And(usable, W::Clear(sinTheta.hi, sinTheta.lo, ClearFraction))) << W::Width);
    }

    static double Library(int output, double theta) { return output == 0 ? std::cos(theta) : std::sin(theta); }
};

KORVALIS_FOUR_LANES_FLAT void ComputeFourLanes(const double* theta, int count, double* cosine, double* sine)
{
    CBatchLanes::RunBlocks<CBatchLanes::SFour, SCosSinKernel>(theta, count, cosine, sine);
}

KORVALIS_WIDE_FLAT void ComputeEightLanes(const double* theta, int count, double* cosine, double* sine)
{
    CBatchLanes::RunBlocks<CBatchLanes::SEight, SCosSinKernel>(theta, count, cosine, sine);
}

#endif

}  // namespace

void CBatchCosSin::Compute(const double* theta, int count, double* cosine, double* sine)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available())
        ComputeWide(theta, count, cosine, sine);
    else if (CBatchExp::VectorPathInUse())
        ComputeVector(theta, count, cosine, sine);
    else
        ComputeScalar(theta, count, cosine, sine);
}

void CBatchCosSin::ComputeScalar(const double* theta, int count, double* cosine, double* sine)
{
    for (int k = 0; k < count; ++k) {
#if defined(__GLIBC__)
        ::sincos(theta[k], &sine[k], &cosine[k]);
#else
        cosine[k] = std::cos(theta[k]);
        sine[k] = std::sin(theta[k]);
#endif
    }
}

void CBatchCosSin::ComputeVector(const double* theta, int count, double* cosine, double* sine)
{
#if KORVALIS_WIDE_VECTORS
    if (CBatchExp::VectorPathAvailable()) {
        ComputeFourLanes(theta, count, cosine, sine);
        return;
    }
#endif
    ComputeScalar(theta, count, cosine, sine);
}

void CBatchCosSin::ComputeWide(const double* theta, int count, double* cosine, double* sine)
{
#if KORVALIS_WIDE_VECTORS
    if (CWideVectors::ProcessorHasThem()) {
        ComputeEightLanes(theta, count, cosine, sine);
        return;
    }
#endif
    ComputeVector(theta, count, cosine, sine);
}
