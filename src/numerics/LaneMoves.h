#pragma once

// What every width of the lane loops (LaneLoops.h) and the share loops
// (ShareLoops.h) needs beside its arithmetic: the type of its lanes, their
// count, and the load, store and broadcast of doubles. The width structs of
// the files built for one width's instructions take them over and add their
// functions.
//
// Included inside an unnamed namespace, with no header of the C++ library,
// as the loops are; a width is declared only where the file is built with
// its instructions, after <immintrin.h>.

struct SOneMoves {
    using V = double;
    static constexpr int Size = 1;
    static V Load(const double* p) { return *p; }
    static void Store(double* p, V x) { *p = x; }
    static V Broadcast(double x) { return x; }
};

#if defined(__AVX2__)
struct SFourMoves {
    using V = __m256d;
    static constexpr int Size = 4;
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V x) { _mm256_storeu_pd(p, x); }
    static V Broadcast(double x) { return _mm256_set1_pd(x); }
};
#endif

#if defined(__AVX512F__)
struct SEightMoves {
    using V = __m512d;
    static constexpr int Size = 8;
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V x) { _mm512_storeu_pd(p, x); }
    static V Broadcast(double x) { return _mm512_set1_pd(x); }
};
#endif
