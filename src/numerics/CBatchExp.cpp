#include "numerics/CBatchExp.h"

#include "numerics/CWideVectors.h"
#include "numerics/SExpTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVALIS_BATCH_EXP_VECTOR 1
#else
#define KORVALIS_BATCH_EXP_VECTOR 0
#endif

// Every product and sum below rounds on its own (the file is built with
// -ffp-contract=off): the pairs of doubles depend on it.

namespace {

// --------------------------------------------------------------- the tables

// The tables and ln 2 / 128 (SExpTables), under the names the paths use.
constexpr int TableBits = SExpTables::Bits;
constexpr int TableSize = SExpTables::Size;
const SExpTables& Tables = ExpTables;

// The offset, in units in the last place of y, under which y is taken for
// std::exp's value (CBatchExp.h): exp(x) then lies within 0.48 of a unit
// of y, and at least 0.52 of a unit from either neighbour of y, farther
// than std::exp's error reaches.
constexpr double SureOffset = 0.466;

bool ProcessorHasAvx2AndFma()
{
#if KORVALIS_BATCH_EXP_VECTOR
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

const bool VectorAvailable = ProcessorHasAvx2AndFma();
const bool VectorInUse = VectorAvailable && !CWideVectors::PlainPathsForced();

#if KORVALIS_BATCH_EXP_VECTOR

// ---------------------------------------------------------- the vector path

#define KORVALIS_AVX2 __attribute__((target("avx2,fma")))

// The steps that both widths take with the same instructions, named by their
// prefix P (_mm256, _mm512) and register type D, from shifter and clamped:
// n, as a double, and the reduced argument r; then q = exp(r) - 1. A macro,
// as each width's instructions build only inside functions for its
// instruction set.
#define KORVALIS_EXP_REDUCE_AND_SERIES(P, D)                                                                        \
    const D shifted = P##_fmadd_pd(clamped, P##_set1_pd(Tables.stepsPerUnit), shifter);                             \
    const D n = P##_sub_pd(shifted, shifter);                                                                       \
    const D t = P##_fnmadd_pd(n, P##_set1_pd(Tables.stepHi), clamped);                                              \
    const D r = P##_fnmadd_pd(n, P##_set1_pd(Tables.stepLo), t);                                                    \
    D series = P##_set1_pd(1.0 / 720.0);                                                                            \
    series = P##_fmadd_pd(series, r, P##_set1_pd(1.0 / 120.0));                                                     \
    series = P##_fmadd_pd(series, r, P##_set1_pd(1.0 / 24.0));                                                      \
    series = P##_fmadd_pd(series, r, P##_set1_pd(1.0 / 6.0));                                                       \
    series = P##_fmadd_pd(series, r, P##_set1_pd(0.5));                                                             \
    const D q = P##_fmadd_pd(P##_mul_pd(r, r), series, r)

// Four arguments: the values, and as bits 0 to 3 the lanes where they are
// sure; the others are left to std::exp. The bounds of the error: n = x 128
// / ln 2 rounded; t = x - n stepHi exactly (a multiple of 2^-61 under 2^-7 in
// size fits in 53 bits); r = t - n stepLo, |r| < 2^-8.4, rounded within
// 2^-62 (stepHi + stepLo is ln 2 / 128 to 2^-113); q = exp(r) - 1 from the
// Taylor series to r^6/720 (leaving out under 2^-71) with fused
// multiply-adds, within 2^-61 in all; T = 2^(j / 128) = Thi + Tlo to 2^-105;
// p = Thi q + Tlo fused, within 2^-60 + 2^-61, leaving out Tlo q < 2^-61.4.
// So exp(x) / 2^m = Thi + p to 2^-59.2 (Thi in 1 to 2): 0.014 of a unit in
// the last place of y = Thi + p rounded (y > 0.997), and y + ((Thi - y) +
// p), whose second part is exact, is exp(x) / 2^m to that bound.
KORVALIS_AVX2 inline int ExpFour(const double* in, double* out)
{
    const __m256d x = _mm256_loadu_pd(in);
    const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(-708.0), _CMP_GE_OQ),
                                          _mm256_cmp_pd(x, _mm256_set1_pd(709.0), _CMP_LE_OQ));
    // n as a double and as a 64-bit integer: added to 1.5 2^52, it sits in
    // the low bits. Arguments out of range are clamped first, to keep n small.
    const __m256d shifter = _mm256_set1_pd(6755399441055744.0);
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(x, _mm256_set1_pd(-800.0)), _mm256_set1_pd(800.0));
    KORVALIS_EXP_REDUCE_AND_SERIES(_mm256, __m256d);
    const __m256i nWhole = _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_castpd_si256(shifter));

    // exp(x) / 2^m = T (1 + q), T = 2^(j / 128), n = 128 m + j.
    const __m256i j = _mm256_and_si256(nWhole, _mm256_set1_epi64x(TableSize - 1));
    alignas(32) std::int64_t index[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), j);
    const double* hi = Tables.powerHi.data();
    const double* lo = Tables.powerLo.data();
    const __m256d powerHi = _mm256_set_pd(hi[index[3]], hi[index[2]], hi[index[1]], hi[index[0]]);
    const __m256d powerLo = _mm256_set_pd(lo[index[3]], lo[index[2]], lo[index[1]], lo[index[0]]);
    const __m256d p = _mm256_fmadd_pd(powerHi, q, powerLo);
    const __m256d y = _mm256_add_pd(powerHi, p);
    const __m256d offset = _mm256_add_pd(_mm256_sub_pd(powerHi, y), p);  // exp(x) / 2^m - y

    // y is the double nearest exp(x) / 2^m, and sure to be, when the offset
    // stays under SureOffset of its unit in the last place; a power of two is left
    // to std::exp, as its lower neighbour lies half a unit away.
    const __m256i yBits = _mm256_castpd_si256(y);
    const __m256d unit =
        _mm256_mul_pd(_mm256_castsi256_pd(_mm256_and_si256(yBits, _mm256_set1_epi64x(0x7ff0000000000000LL))),
                      _mm256_set1_pd(0x1p-52));
    const __m256d absOffset = _mm256_andnot_pd(_mm256_set1_pd(-0.0), offset);
    const __m256d clear = _mm256_cmp_pd(absOffset, _mm256_mul_pd(unit, _mm256_set1_pd(SureOffset)), _CMP_LT_OQ);
    const __m256i powerOfTwo = _mm256_cmpeq_epi64(_mm256_and_si256(yBits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                                                  _mm256_setzero_si256());
    const __m256d sure = _mm256_andnot_pd(_mm256_castsi256_pd(powerOfTwo), _mm256_and_pd(inRange, clear));

    // times 2^m: m added to the exponent field ((n - j) 2^45 = m 2^52); in
    // range the result stays a normal number.
    const __m256i scale = _mm256_slli_epi64(_mm256_sub_epi64(nWhole, j), 52 - TableBits);
    _mm256_storeu_pd(out, _mm256_castsi256_pd(_mm256_add_epi64(yBits, scale)));
    return _mm256_movemask_pd(sure);
}

// For each set of sure lanes (bit l for lane l), the other lanes first.
constexpr std::array<std::array<std::uint8_t, 4>, 16> UnsureLanesOf = [] {
    std::array<std::array<std::uint8_t, 4>, 16> lanes{};
    for (int sure = 0; sure < 16; ++sure) {
        int n = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if ((sure & (1 << lane)) == 0)
                lanes[static_cast<std::size_t>(sure)][static_cast<std::size_t>(n++)] =
                    static_cast<std::uint8_t>(lane);
        }
    }
    return lanes;
}();

// Four at a time; the arguments that are not sure are listed without a
// branch and go to std::exp after each block, which keeps the loop free of
// unpredictable jumps.
KORVALIS_AVX2 void ComputeVectorPath(const double* arguments, int count, double* values)
{
    constexpr int Block = 256;
    int unsure[Block + 4];
    for (int start = 0; start < count; start += Block) {
        const int end = std::min(count, start + Block);
        int listed = 0;
        int k = start;
        for (; k + 4 <= end; k += 4) {
            const int sure = ExpFour(arguments + k, values + k);
            const std::array<std::uint8_t, 4>& lanes = UnsureLanesOf[static_cast<std::size_t>(sure)];
            for (int l = 0; l < 4; ++l)
                unsure[listed + l] = k + lanes[static_cast<std::size_t>(l)];
            listed += 4 - __builtin_popcount(static_cast<unsigned>(sure));
        }
        if (k < end) {
            // The last one to three arguments, padded with zeros; masked loads
            // and stores touch nothing past the arrays, without a call.
            const __m256i present = _mm256_cmpgt_epi64(_mm256_set1_epi64x(end - k), _mm256_set_epi64x(3, 2, 1, 0));
            alignas(32) double in[4];
            alignas(32) double out[4];
            _mm256_store_pd(in, _mm256_maskload_pd(arguments + k, present));
            const int sure = ExpFour(in, out);
            _mm256_maskstore_pd(values + k, present, _mm256_load_pd(out));
            for (int lane = 0; lane < end - k; ++lane) {
                if ((sure & (1 << lane)) == 0)
                    unsure[listed++] = k + lane;
            }
        }
        for (int i = 0; i < listed; ++i)
            values[unsure[i]] = std::exp(arguments[unsure[i]]);
    }
}

#endif

// ---------------------------------------------------- the eight-lane path

#if KORVALIS_WIDE_VECTORS

// Every lane, for the masked forms of the instructions (the unmasked ones
// start from an undefined register, which this compiler warns about).
constexpr __mmask8 All = 0xFF;

// ExpFour on eight arguments with AVX-512, with the same bound and the same
// rule for sure lanes (bits 0 to 7 of the result); only the table entry is
// formed otherwise. A sure lane holds the value std::exp gives, whichever
// width formed it.
KORVALIS_WIDE inline unsigned ExpEight(const double* in, double* out)
{
    const __m512d x = _mm512_loadu_pd(in);
    const __mmask8 inRange = _mm512_cmp_pd_mask(x, _mm512_set1_pd(-708.0), _CMP_GE_OQ)
                             & _mm512_cmp_pd_mask(x, _mm512_set1_pd(709.0), _CMP_LE_OQ);
    const __m512d shifter = _mm512_set1_pd(6755399441055744.0);
    const __m512d clamped =
        _mm512_maskz_min_pd(All, _mm512_maskz_max_pd(All, x, _mm512_set1_pd(-800.0)), _mm512_set1_pd(800.0));
    KORVALIS_EXP_REDUCE_AND_SERIES(_mm512, __m512d);
    const __m512i nWhole = _mm512_sub_epi64(_mm512_castpd_si512(shifted), _mm512_castpd_si512(shifter));

    // T = 2^(j / 128) = 2^(a / 16) 2^(b / 128), j = 8 a + b, each factor a
    // pair of doubles picked by a permutation. Their product as a pair: the
    // product of the high parts with its exact error, the cross terms, then
    // summed so that |powerLo| is at most half a unit of powerHi; what it
    // leaves out (the product of the low parts, two roundings of the cross
    // terms) stays under 2^-103 of T, against 2^-105 for the entries alone,
    // which leaves the bound above at 2^-59.2.
    const __m512i j = _mm512_and_si512(nWhole, _mm512_set1_epi64(TableSize - 1));
    const __m512i a = _mm512_maskz_srli_epi64(All, j, 3);
    const __m512d coarseHi = _mm512_permutex2var_pd(_mm512_load_pd(Tables.coarseHi.data()), a,
                                                    _mm512_load_pd(Tables.coarseHi.data() + 8));
    const __m512d coarseLo = _mm512_permutex2var_pd(_mm512_load_pd(Tables.coarseLo.data()), a,
                                                    _mm512_load_pd(Tables.coarseLo.data() + 8));
    const __m512d fineHi = _mm512_maskz_permutexvar_pd(All, j, _mm512_load_pd(Tables.fineHi.data()));
    const __m512d fineLo = _mm512_maskz_permutexvar_pd(All, j, _mm512_load_pd(Tables.fineLo.data()));
    const __m512d product = _mm512_mul_pd(coarseHi, fineHi);
    const __m512d productError = _mm512_fmsub_pd(coarseHi, fineHi, product);
    const __m512d cross = _mm512_fmadd_pd(coarseHi, fineLo, _mm512_mul_pd(coarseLo, fineHi));
    const __m512d rest = _mm512_add_pd(productError, cross);
    const __m512d powerHi = _mm512_add_pd(product, rest);
    const __m512d powerLo = _mm512_sub_pd(rest, _mm512_sub_pd(powerHi, product));
    const __m512d p = _mm512_fmadd_pd(powerHi, q, powerLo);
    const __m512d y = _mm512_add_pd(powerHi, p);
    const __m512d offset = _mm512_add_pd(_mm512_sub_pd(powerHi, y), p);

    const __m512i yBits = _mm512_castpd_si512(y);
    const __m512d unit =
        _mm512_mul_pd(_mm512_castsi512_pd(_mm512_and_si512(yBits, _mm512_set1_epi64(0x7ff0000000000000LL))),
                      _mm512_set1_pd(0x1p-52));
    const __mmask8 clear =
        _mm512_cmp_pd_mask(_mm512_abs_pd(offset), _mm512_mul_pd(unit, _mm512_set1_pd(SureOffset)), _CMP_LT_OQ);
    const __mmask8 powerOfTwo = _mm512_cmpeq_epi64_mask(
        _mm512_and_si512(yBits, _mm512_set1_epi64(0x000fffffffffffffLL)), _mm512_setzero_si512());

    const __m512i scale = _mm512_maskz_slli_epi64(All, _mm512_sub_epi64(nWhole, j), 52 - TableBits);
    _mm512_storeu_pd(out, _mm512_castsi512_pd(_mm512_add_epi64(yBits, scale)));
    return static_cast<unsigned>(inRange & clear & static_cast<__mmask8>(~powerOfTwo));
}

// ComputeVectorPath eight at a time: the indices of the lanes that are not
// sure are packed into the list by one compress, without a branch.
KORVALIS_WIDE void ComputeWidePath(const double* arguments, int count, double* values)
{
    constexpr int Block = 256;
    std::int64_t unsure[Block + 8];
    const __m512i laneIndex = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    for (int start = 0; start < count; start += Block) {
        const int end = std::min(count, start + Block);
        int listed = 0;
        int k = start;
        for (; k + 8 <= end; k += 8) {
            const unsigned sure = ExpEight(arguments + k, values + k);
            const __mmask8 other = static_cast<__mmask8>(~sure);
            const __m512i indices = _mm512_add_epi64(laneIndex, _mm512_set1_epi64(k));
            _mm512_storeu_si512(unsure + listed, _mm512_maskz_compress_epi64(other, indices));
            listed += __builtin_popcount(static_cast<unsigned>(other));
        }
        if (k < end) {
            // The last one to seven arguments, padded with zeros, as above.
            const __mmask8 present = static_cast<__mmask8>((1u << (end - k)) - 1u);
            alignas(64) double in[8];
            alignas(64) double out[8];
            _mm512_store_pd(in, _mm512_maskz_loadu_pd(present, arguments + k));
            const unsigned sure = ExpEight(in, out);
            _mm512_mask_storeu_pd(values + k, present, _mm512_load_pd(out));
            for (int lane = 0; lane < end - k; ++lane) {
                if ((sure & (1u << lane)) == 0)
                    unsure[listed++] = k + lane;
            }
        }
        for (int i = 0; i < listed; ++i)
            values[unsure[i]] = std::exp(arguments[unsure[i]]);
    }
}

#endif

}  // namespace

void CBatchExp::Compute(const double* arguments, int count, double* values)
{
    if (VectorInUse && CWideVectors::Available())
        ComputeWide(arguments, count, values);
    else if (VectorInUse)
        ComputeVector(arguments, count, values);
    else
        ComputeScalar(arguments, count, values);
}

bool CBatchExp::VectorPathInUse() { return VectorInUse; }

bool CBatchExp::VectorPathAvailable() { return VectorAvailable; }

void CBatchExp::ComputeScalar(const double* arguments, int count, double* values)
{
    for (int k = 0; k < count; ++k)
        values[k] = std::exp(arguments[k]);
}

void CBatchExp::ComputeVector(const double* arguments, int count, double* values)
{
#if KORVALIS_BATCH_EXP_VECTOR
    if (VectorAvailable) {
        ComputeVectorPath(arguments, count, values);
        return;
    }
#endif
    ComputeScalar(arguments, count, values);
}

void CBatchExp::ComputeWide(const double* arguments, int count, double* values)
{
#if KORVALIS_WIDE_VECTORS
    if (CWideVectors::ProcessorHasThem()) {
        ComputeWidePath(arguments, count, values);
        return;
    }
#endif
    ComputeVector(arguments, count, values);
}
