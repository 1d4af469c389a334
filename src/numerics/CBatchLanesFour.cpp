// One and four lanes of the library's deterministic functions. Built with
// AVX2 and FMA (the top CMakeLists.txt); run only where the processor has
// them.
#include "numerics/LaneWidths.h"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>
#include <sleef.h>

namespace {

#include "numerics/LaneLoops.h"
#include "numerics/LaneMoves.h"

// One lane runs through SLEEF's pure-C FMA variant, so single values match the bits of the wide
// paths.
struct SOne : SOneMoves {
    static V Exp(V x) { return Sleef_finz_expd1_u10purecfma(x); }
    static V Acos(V x) { return Sleef_finz_acosd1_u10purecfma(x); }
    static void SinCos(V x, V& s, V& c)
    {
        // SLEEF's pair holds the sine in x and the cosine in y.
        const Sleef_double_2 r = Sleef_finz_sincosd1_u10purecfma(x);
        s = r.x;
        c = r.y;
    }
    static V Pow(V x, V y) { return Sleef_finz_powd1_u10purecfma(x, y); }
};

// Four lanes run through SLEEF's AVX2 variants of the same functions.
struct SFour : SFourMoves {
    static V Exp(V x) { return Sleef_finz_expd4_u10avx2(x); }
    static V Acos(V x) { return Sleef_finz_acosd4_u10avx2(x); }
    static void SinCos(V x, V& s, V& c)
    {
        const Sleef___m256d_2 r = Sleef_finz_sincosd4_u10avx2(x);
        s = r.x;
        c = r.y;
    }
    static V Pow(V x, V y) { return Sleef_finz_powd4_u10avx2(x, y); }
};

// These tables are fixed at compile time, and LaneWidths hands out their addresses.
constexpr CBatchLanes::SPaths OnePaths = PathsOf<SOne>();
constexpr CBatchLanes::SPaths FourPaths = PathsOf<SFour>();

}  // namespace

const CBatchLanes::SPaths* LaneWidths::One() { return &OnePaths; }

const CBatchLanes::SPaths* LaneWidths::Four() { return &FourPaths; }

#else

// Without AVX2 and FMA in this build, null tells CBatchLanes to fall back to the C library.
const CBatchLanes::SPaths* LaneWidths::One() { return nullptr; }

const CBatchLanes::SPaths* LaneWidths::Four() { return nullptr; }

#endif
