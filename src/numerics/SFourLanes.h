#pragma once

// Four doubles at a time with AVX2 and FMA: the operations the lane kernels
// (LaneKernels.h) are written with. A mask holds all ones in the chosen
// lanes. Every operation rounds each result on its own, as SEightLanes does,
// so that both widths give the same bits.
//
// Included by CBatchLanes.cpp alone, inside the region that builds its
// functions for AVX2 and FMA (LaneTargets.h).
struct SFourLanes {
    using V = __m256d;
    using Mask = __m256d;
    static constexpr int Width = 4;

    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set(double x) { return _mm256_set1_pd(x); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    // a b + c, a b - c and c - a b, rounded once.
    static V Fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V Fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
    static V Fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }
    static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    // To the nearest whole number, ties to even.
    static V Round(V a) { return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    // Comparisons, false where either side is not a number.
    static Mask Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static Mask LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static Mask Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Mask And(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    static Mask Or(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    // b and not a.
    static Mask AndNot(Mask a, Mask b) { return _mm256_andnot_pd(a, b); }
    static V Select(Mask m, V ifSet, V otherwise) { return _mm256_blendv_pd(otherwise, ifSet, m); }
    // -a in the lanes of m, a elsewhere.
    static V Negate(Mask m, V a) { return _mm256_xor_pd(a, _mm256_and_pd(m, _mm256_set1_pd(-0.0))); }
    static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }

    // The lanes whose y is a normal number other than a power of two and
    // |offset| < fraction unit, the unit in the last place of y (an exponent
    // field of 0 gives a unit of 0, so no lane).
    static Mask Clear(V y, V offset, double fraction)
    {
        const __m256i bits = _mm256_castpd_si256(y);
        const V unit =
            _mm256_mul_pd(_mm256_castsi256_pd(_mm256_and_si256(bits, _mm256_set1_epi64x(0x7ff0000000000000LL))),
                          _mm256_set1_pd(0x1p-52 * fraction));
        const Mask powerOfTwo = _mm256_castsi256_pd(_mm256_cmpeq_epi64(
            _mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)), _mm256_setzero_si256()));
        return _mm256_andnot_pd(powerOfTwo, _mm256_cmp_pd(Abs(offset), unit, _CMP_LT_OQ));
    }

    // For n = 128 m + j held in the low bits of shifted (a sum onto
    // shifter, 1.5 2^52): 2^(j / 128) as a pair from the table, one load
    // per lane.
    static V PowerOfTwoStep(V shifted, V shifter, V& lo)
    {
        const __m256i j = _mm256_and_si256(StepsOf(shifted, shifter), _mm256_set1_epi64x(SExpTables::Size - 1));
        alignas(32) long long index[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), j);
        const double* hiTable = ExpTables.powerHi.data();
        const double* loTable = ExpTables.powerLo.data();
        lo = _mm256_set_pd(loTable[index[3]], loTable[index[2]], loTable[index[1]], loTable[index[0]]);
        return _mm256_set_pd(hiTable[index[3]], hiTable[index[2]], hiTable[index[1]], hiTable[index[0]]);
    }
    // y 2^m for the same n: m added to the exponent field, in wrapping
    // integer arithmetic (a lane out of range gives a value of no use).
    static V TimesTwoToSteps(V y, V shifted, V shifter)
    {
        const __m256i n = StepsOf(shifted, shifter);
        const __m256i m = _mm256_sub_epi64(n, _mm256_and_si256(n, _mm256_set1_epi64x(SExpTables::Size - 1)));
        return _mm256_castsi256_pd(
            _mm256_add_epi64(_mm256_castpd_si256(y), _mm256_slli_epi64(m, 52 - SExpTables::Bits)));
    }
    static __m256i StepsOf(V shifted, V shifter)
    {
        return _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_castpd_si256(shifter));
    }
};
