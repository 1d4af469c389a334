#include "numerics/CBatchShares.h"

#include "numerics/CWideVectors.h"

namespace {

#include "numerics/ShareLoops.h"

// One value at a time; the compiler may still take several at once with the
// instructions every processor of the build has.
struct SOne {
    using V = double;
    static constexpr int Size = 1;
    static V Load(const double* p) { return *p; }
    static void Store(double* p, V x) { *p = x; }
    static V Broadcast(double x) { return x; }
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
