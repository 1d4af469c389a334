// Eight lanes of the library's deterministic functions. Built with AVX-512F
// (the top CMakeLists.txt); run only where the processor has it.
#include "numerics/LaneWidths.h"

#if defined(__AVX512F__) && defined(__FMA__)
#include <immintrin.h>
#include <sleef.h>

namespace {

#include "numerics/LaneLoops.h"
#include "numerics/LaneMoves.h"

struct SEight : SEightMoves {
    static V Exp(V x) { return Sleef_finz_expd8_u10avx512f(x); }
    static V Acos(V x) { return Sleef_finz_acosd8_u10avx512f(x); }
    static void SinCos(V x, V& s, V& c)
    {
        const Sleef___m512d_2 r = Sleef_finz_sincosd8_u10avx512f(x);
        s = r.x;
        c = r.y;
    }
    static V Pow(V x, V y) { return Sleef_finz_powd8_u10avx512f(x, y); }
};

constexpr CBatchLanes::SPaths EightPaths = PathsOf<SEight>();

}  // namespace

const CBatchLanes::SPaths* LaneWidths::Eight() { return &EightPaths; }

#else

const CBatchLanes::SPaths* LaneWidths::Eight() { return nullptr; }

#endif
