// Eight lanes of the shares. Built with AVX-512F (the top CMakeLists.txt);
// run only where the processor has it.
#include "numerics/CBatchShares.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace {

#include "numerics/LaneMoves.h"
#include "numerics/ShareLoops.h"

struct SEight : SEightMoves {
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
};

constexpr CBatchShares::SPaths EightPaths = SharePathsOf<SEight>();

}  // namespace

const CBatchShares::SPaths* CBatchShares::EightLanes() { return &EightPaths; }

#else

const CBatchShares::SPaths* CBatchShares::EightLanes() { return nullptr; }

#endif
