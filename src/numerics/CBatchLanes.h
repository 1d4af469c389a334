#pragma once

// What the batch functions of the X-ray loop (CBatchAcos, CBatchCosSin,
// CFastPowers) share: the two lane widths
// (four lanes with AVX2 and FMA, eight with AVX-512F) behind one set of
// operations, pairs of doubles in lanes, and the block loop that hands the
// lanes a kernel is not sure of to the C library.
//
// A kernel is a struct with
//   static constexpr int Outputs;   // 1 or 2 values per argument
//   static constexpr double Pad;    // an argument in range, for the last lanes
//   template <class W> static unsigned Lanes(const double* in, double* out0, double* out1);
//   static double Library(int output, double argument);
// Lanes computes W::Width arguments and returns, as bit o W::Width + l, the
// lanes l whose output o is sure to be what Library gives; the others are
// replaced by Library after each block.
//
// Every operation of a width rounds each result on its own, the same on both
// widths, so both give the same bits; the files that include this header
// are built with -ffp-contract=off, so that no product and sum fuse where
// the source has none. A kernel is written once as a template over the
// width: the functions that run it are marked KORVALIS_FOUR_LANES_FLAT or
// KORVALIS_WIDE_FLAT, which inline everything they call, so that the
// width's instructions build inside them.

#include "numerics/CWideVectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if KORVALIS_WIDE_VECTORS
#include <immintrin.h>
#define KORVALIS_FOUR_LANES __attribute__((target("avx2,fma")))
#define KORVALIS_FOUR_LANES_FLAT __attribute__((target("avx2,fma"), flatten))
#define KORVALIS_WIDE_FLAT __attribute__((target("avx512f"), flatten))
// Lane values pass between the inlined operations only.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

class CBatchLanes
{
public:
#if KORVALIS_WIDE_VECTORS
    // Four lanes: AVX2 and FMA. A mask holds all ones in the chosen lanes.
    struct SFour {
        using V = __m256d;
        using Mask = __m256d;
        static constexpr int Width = 4;
        KORVALIS_FOUR_LANES static V Load(const double* p) { return _mm256_loadu_pd(p); }
        KORVALIS_FOUR_LANES static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
        KORVALIS_FOUR_LANES static V Set(double x) { return _mm256_set1_pd(x); }
        KORVALIS_FOUR_LANES static V Add(V a, V b) { return _mm256_add_pd(a, b); }
        KORVALIS_FOUR_LANES static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
        KORVALIS_FOUR_LANES static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
        KORVALIS_FOUR_LANES static V Div(V a, V b) { return _mm256_div_pd(a, b); }
        KORVALIS_FOUR_LANES static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
        KORVALIS_FOUR_LANES static V Max(V a, V b) { return _mm256_max_pd(a, b); }
        // a b + c and a b - c, rounded once.
        KORVALIS_FOUR_LANES static V Fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
        KORVALIS_FOUR_LANES static V Fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
        KORVALIS_FOUR_LANES static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
        // To the nearest whole number, ties to even.
        KORVALIS_FOUR_LANES static V Round(V a)
        {
            return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        }
        // Comparisons, false where either side is not a number.
        KORVALIS_FOUR_LANES static Mask Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
        KORVALIS_FOUR_LANES static Mask LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
        KORVALIS_FOUR_LANES static Mask And(Mask a, Mask b) { return _mm256_and_pd(a, b); }
        // b and not a.
        KORVALIS_FOUR_LANES static Mask AndNot(Mask a, Mask b) { return _mm256_andnot_pd(a, b); }
        KORVALIS_FOUR_LANES static V Select(Mask m, V ifSet, V otherwise)
        {
            return _mm256_blendv_pd(otherwise, ifSet, m);
        }
        // -a in the lanes of m, a elsewhere.
        KORVALIS_FOUR_LANES static V Negate(Mask m, V a)
        {
            return _mm256_xor_pd(a, _mm256_and_pd(m, _mm256_set1_pd(-0.0)));
        }
        // The lanes whose y is a normal number other than a power of two and
        // |offset| < fraction unit, the unit in the last place of y (an
        // exponent field of 0 gives a unit of 0, so no lane).
        KORVALIS_FOUR_LANES static Mask Clear(V y, V offset, double fraction)
        {
            const __m256i bits = _mm256_castpd_si256(y);
            const V unit =
                _mm256_mul_pd(_mm256_castsi256_pd(_mm256_and_si256(bits, _mm256_set1_epi64x(0x7ff0000000000000LL))),
                              _mm256_set1_pd(0x1p-52 * fraction));
            const Mask powerOfTwo = _mm256_castsi256_pd(_mm256_cmpeq_epi64(
                _mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)), _mm256_setzero_si256()));
            return _mm256_andnot_pd(powerOfTwo, _mm256_cmp_pd(Abs(offset), unit, _CMP_LT_OQ));
        }
        KORVALIS_FOUR_LANES static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    };

    // Eight lanes: AVX-512F (no DQ: the bit operations go through integers).
    // The max, square root and rounding with a mask of all lanes, as the plain
    // ones start from an undefined register, which this compiler warns about.
    struct SEight {
        using V = __m512d;
        using Mask = __mmask8;
        static constexpr int Width = 8;
        KORVALIS_WIDE static V Load(const double* p) { return _mm512_loadu_pd(p); }
        KORVALIS_WIDE static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
        KORVALIS_WIDE static V Set(double x) { return _mm512_set1_pd(x); }
        KORVALIS_WIDE static V Add(V a, V b) { return _mm512_add_pd(a, b); }
        KORVALIS_WIDE static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
        KORVALIS_WIDE static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
        KORVALIS_WIDE static V Div(V a, V b) { return _mm512_div_pd(a, b); }
        KORVALIS_WIDE static V Sqrt(V a) { return _mm512_maskz_sqrt_pd(0xFF, a); }
        KORVALIS_WIDE static V Max(V a, V b) { return _mm512_maskz_max_pd(0xFF, a, b); }
        KORVALIS_WIDE static V Fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
        KORVALIS_WIDE static V Fms(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
        KORVALIS_WIDE static V Abs(V a) { return _mm512_abs_pd(a); }
        KORVALIS_WIDE static V Round(V a)
        {
            return _mm512_maskz_roundscale_pd(0xFF, a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        }
        KORVALIS_WIDE static Mask Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
        KORVALIS_WIDE static Mask LessEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
        KORVALIS_WIDE static Mask And(Mask a, Mask b) { return static_cast<Mask>(a & b); }
        KORVALIS_WIDE static Mask AndNot(Mask a, Mask b) { return static_cast<Mask>(~a & b); }
        KORVALIS_WIDE static V Select(Mask m, V ifSet, V otherwise)
        {
            return _mm512_mask_blend_pd(m, otherwise, ifSet);
        }
        KORVALIS_WIDE static V Negate(Mask m, V a)
        {
            const __m512i sign = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ULL));
            return _mm512_castsi512_pd(
                _mm512_mask_xor_epi64(_mm512_castpd_si512(a), m, _mm512_castpd_si512(a), sign));
        }
        KORVALIS_WIDE static Mask Clear(V y, V offset, double fraction)
        {
            const __m512i bits = _mm512_castpd_si512(y);
            const V unit =
                _mm512_mul_pd(_mm512_castsi512_pd(_mm512_and_si512(bits, _mm512_set1_epi64(0x7ff0000000000000LL))),
                              _mm512_set1_pd(0x1p-52 * fraction));
            const Mask powerOfTwo = _mm512_cmpeq_epi64_mask(
                _mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffffLL)), _mm512_setzero_si512());
            return static_cast<Mask>(~powerOfTwo & _mm512_cmp_pd_mask(_mm512_abs_pd(offset), unit, _CMP_LT_OQ));
        }
        KORVALIS_WIDE static unsigned Bits(Mask m) { return m; }
    };

    // hi + lo in each lane.
    template <class W>
    struct SLanePair {
        typename W::V hi;
        typename W::V lo;
    };

    // The lanes' FastTwoSum: a + b when |a| >= |b| or a is 0, exactly.
    template <class W>
    static SLanePair<W> FastTwoSum(typename W::V a, typename W::V b)
    {
        const typename W::V s = W::Add(a, b);
        return {s, W::Sub(b, W::Sub(s, a))};
    }

    // The double y nearest a pair that FastTwoSum left (|lo| small beside
    // hi), and offset = hi + lo - y exactly.
    template <class W>
    static SLanePair<W> Rounded(SLanePair<W> a)
    {
        const typename W::V y = W::Add(a.hi, a.lo);
        return {y, W::Sub(a.lo, W::Sub(y, a.hi))};
    }

    // p + a b, with |p| well above |a b|, as a pair: the product's error by a
    // fused multiply-add, p.lo, and the small products a.hi b.lo + a.lo b.hi
    // added in plain doubles.
    template <class W>
    static SLanePair<W> PlusProduct(SLanePair<W> p, SLanePair<W> a, SLanePair<W> b)
    {
        const typename W::V product = W::Mul(a.hi, b.hi);
        const typename W::V productError = W::Fms(a.hi, b.hi, product);
        const SLanePair<W> sum = FastTwoSum<W>(p.hi, product);
        const typename W::V small = W::Add(W::Mul(a.hi, b.lo), W::Mul(a.lo, b.hi));
        return {sum.hi, W::Add(W::Add(sum.lo, W::Add(productError, small)), p.lo)};
    }

    // a b as a pair, as PlusProduct without p.
    template <class W>
    static SLanePair<W> Product(SLanePair<W> a, SLanePair<W> b)
    {
        const typename W::V product = W::Mul(a.hi, b.hi);
        const typename W::V productError = W::Fms(a.hi, b.hi, product);
        const typename W::V small = W::Add(W::Mul(a.hi, b.lo), W::Mul(a.lo, b.hi));
        return {product, W::Add(productError, small)};
    }

    // The kernel over count arguments, Block at a time; the lanes it is not
    // sure of are listed without a branch and go to the library after each
    // block, which keeps the loop free of unpredictable jumps. out1 is used
    // when the kernel has two outputs. The arrays must not overlap.
    template <class W, class TKernel>
    static void RunBlocks(const double* in, int count, double* out0, double* out1)
    {
        constexpr int Width = W::Width;
        constexpr int Outputs = TKernel::Outputs;
        constexpr unsigned AllLanes = (1u << Width) - 1u;
        constexpr int Block = 256;
        double* const out[2] = {out0, out1};
        int unsure[Outputs][Block + Width];
        for (int start = 0; start < count; start += Block) {
            const int end = std::min(count, start + Block);
            int listed[Outputs] = {};
            int k = start;
            for (; k + Width <= end; k += Width) {
                const unsigned sure =
                    TKernel::template Lanes<W>(in + k, out0 + k, Outputs == 2 ? out1 + k : nullptr);
                for (int o = 0; o < Outputs; ++o)
                    ListUnsure<Width>((sure >> (o * Width)) & AllLanes, k, unsure[o], listed[o]);
            }
            if (k < end) {
                // The last lanes, padded with an argument in range.
                alignas(64) double tailIn[Width];
                alignas(64) double tailOut[2][Width];
                for (int l = 0; l < Width; ++l)
                    tailIn[l] = k + l < end ? in[k + l] : TKernel::Pad;
                const unsigned sure = TKernel::template Lanes<W>(tailIn, tailOut[0], tailOut[1]);
                const unsigned present = (1u << (end - k)) - 1u;
                for (int o = 0; o < Outputs; ++o) {
                    for (int l = 0; l < end - k; ++l)
                        out[o][k + l] = tailOut[o][l];
                    ListUnsure<Width>((sure >> (o * Width)) & present, k, unsure[o], listed[o]);
                    listed[o] -= Width - (end - k);  // the padding lanes, listed last
                }
            }
            for (int o = 0; o < Outputs; ++o) {
                for (int i = 0; i < listed[o]; ++i)
                    out[o][unsure[o][i]] = TKernel::Library(o, in[unsure[o][i]]);
            }
        }
    }
#endif

private:
    // For each set of sure lanes (bit l for lane l), the other lanes first.
    template <int Width>
    static constexpr std::array<std::array<std::uint8_t, Width>, (1 << Width)> UnsureLanesOf = [] {
        std::array<std::array<std::uint8_t, Width>, (1 << Width)> lanes{};
        for (int sure = 0; sure < (1 << Width); ++sure) {
            int n = 0;
            for (int lane = 0; lane < Width; ++lane) {
                if ((sure & (1 << lane)) == 0)
                    lanes[static_cast<std::size_t>(sure)][static_cast<std::size_t>(n++)] =
                        static_cast<std::uint8_t>(lane);
            }
        }
        return lanes;
    }();

    // Appends the lanes of the group at k that are not in sure to the list.
    template <int Width>
    static void ListUnsure(unsigned sure, int k, int* list, int& listed)
    {
        const std::array<std::uint8_t, Width>& lanes = UnsureLanesOf<Width>[sure];
        for (int l = 0; l < Width; ++l)
            list[listed + l] = k + lanes[static_cast<std::size_t>(l)];
        listed += Width - __builtin_popcount(sure);
    }
};
