#include "numerics/CBatchShares.h"

#include "numerics/CWideVectors.h"

// A build for wider instructions throughout declares their moves too.
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

#include "numerics/LaneMoves.h"
#include "numerics/ShareLoops.h"

// One value at a time; the compiler may still take several at once with the
// instructions every processor of the build has.
struct SOne : SOneMoves {
    static V Add(V a, V b) { return a + b; }
    static V Mul(V a, V b) { return a * b; }
};

constexpr CBatchShares::SPaths NarrowPaths = SharePathsOf<SOne>();

}  // namespace

const CBatchShares::SPaths& CBatchShares::Narrow() { return NarrowPaths; }

const CBatchShares::SPaths& CBatchShares::Eight()
{
    static const SPaths& eight =
        CWideVectors::ProcessorHasThem() && EightLanes() != nullptr ? *EightLanes() : NarrowPaths;
    return eight;
}

const CBatchShares::SPaths& CBatchShares::Chosen()
{
    static const SPaths& chosen = CWideVectors::Available() ? Eight() : NarrowPaths;
    return chosen;
}
