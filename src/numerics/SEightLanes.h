#pragma once

// Eight doubles at a time with AVX-512F (without DQ: the bit operations go
// through integers): the operations of SFourLanes on eight lanes, each
// rounding as there. The max, min, square root and rounding take a mask of
// every lane, as the plain forms start from an undefined register, which
// the compiler warns about.
//
// Included by CBatchLanes.cpp alone, inside the region that builds its
// functions for AVX-512F (LaneTargets.h).
struct SEightLanes {
    using V = __m512d;
    using Mask = __mmask8;
    static constexpr int Width = 8;
    static constexpr __mmask8 All = 0xFF;

    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Set(double x) { return _mm512_set1_pd(x); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Sqrt(V a) { return _mm512_maskz_sqrt_pd(All, a); }
    static V Max(V a, V b) { return _mm512_maskz_max_pd(All, a, b); }
    static V Min(V a, V b) { return _mm512_maskz_min_pd(All, a, b); }
    static V Fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V Fms(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
    static V Fnma(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }
    static V Abs(V a) { return _mm512_abs_pd(a); }
    static V Round(V a) { return _mm512_maskz_roundscale_pd(All, a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static Mask Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static Mask LessEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static Mask Equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Mask And(Mask a, Mask b) { return static_cast<Mask>(a & b); }
    static Mask Or(Mask a, Mask b) { return static_cast<Mask>(a | b); }
    static Mask AndNot(Mask a, Mask b) { return static_cast<Mask>(~a & b); }
    static V Select(Mask m, V ifSet, V otherwise) { return _mm512_mask_blend_pd(m, otherwise, ifSet); }
    static V Negate(Mask m, V a)
    {
        const __m512i sign = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ULL));
        return _mm512_castsi512_pd(_mm512_mask_xor_epi64(_mm512_castpd_si512(a), m, _mm512_castpd_si512(a), sign));
    }
    static unsigned Bits(Mask m) { return m; }

    static Mask Clear(V y, V offset, double fraction)
    {
        const __m512i bits = _mm512_castpd_si512(y);
        const V unit =
            _mm512_mul_pd(_mm512_castsi512_pd(_mm512_and_si512(bits, _mm512_set1_epi64(0x7ff0000000000000LL))),
                          _mm512_set1_pd(0x1p-52 * fraction));
        const Mask powerOfTwo = _mm512_cmpeq_epi64_mask(
            _mm512_and_si512(bits, _mm512_set1_epi64(0x000fffffffffffffLL)), _mm512_setzero_si512());
        return static_cast<Mask>(~powerOfTwo & _mm512_cmp_pd_mask(_mm512_abs_pd(offset), unit, _CMP_LT_OQ));
    }

    // 2^(j / 128) = 2^(a / 16) 2^(b / 128), j = 8 a + b, each factor a pair
    // picked by a permutation of the sixteen and eight entries that two
    // registers and one hold (SExpTables). Their product as a pair: the
    // product of the high parts with its exact error, the cross terms, then
    // summed so that |lo| is at most half a unit of the high part; what it
    // leaves out (the product of the low parts, two roundings of the cross
    // terms) stays under 2^-103 of the power, against 2^-105 for the entries
    // of the table of SFourLanes.
    static V PowerOfTwoStep(V shifted, V shifter, V& lo)
    {
        const SExpTables& t = ExpTables;
        const __m512i j = _mm512_and_si512(StepsOf(shifted, shifter), _mm512_set1_epi64(SExpTables::Size - 1));
        const __m512i a = _mm512_maskz_srli_epi64(All, j, 3);
        const V coarseHi =
            _mm512_permutex2var_pd(_mm512_load_pd(t.coarseHi.data()), a, _mm512_load_pd(t.coarseHi.data() + 8));
        const V coarseLo =
            _mm512_permutex2var_pd(_mm512_load_pd(t.coarseLo.data()), a, _mm512_load_pd(t.coarseLo.data() + 8));
        const V fineHi = _mm512_maskz_permutexvar_pd(All, j, _mm512_load_pd(t.fineHi.data()));
        const V fineLo = _mm512_maskz_permutexvar_pd(All, j, _mm512_load_pd(t.fineLo.data()));
        const V product = _mm512_mul_pd(coarseHi, fineHi);
        const V productError = _mm512_fmsub_pd(coarseHi, fineHi, product);
        const V cross = _mm512_fmadd_pd(coarseHi, fineLo, _mm512_mul_pd(coarseLo, fineHi));
        const V rest = _mm512_add_pd(productError, cross);
        const V hi = _mm512_add_pd(product, rest);
        lo = _mm512_sub_pd(rest, _mm512_sub_pd(hi, product));
        return hi;
    }
    static V TimesTwoToSteps(V y, V shifted, V shifter)
    {
        const __m512i n = StepsOf(shifted, shifter);
        const __m512i m = _mm512_sub_epi64(n, _mm512_and_si512(n, _mm512_set1_epi64(SExpTables::Size - 1)));
        return _mm512_castsi512_pd(
            _mm512_add_epi64(_mm512_castpd_si512(y), _mm512_maskz_slli_epi64(All, m, 52 - SExpTables::Bits)));
    }
    static __m512i StepsOf(V shifted, V shifter)
    {
        return _mm512_sub_epi64(_mm512_castpd_si512(shifted), _mm512_castpd_si512(shifter));
    }
};
