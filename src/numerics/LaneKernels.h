// The batch functions on lanes, written once for both widths: included by
// CBatchLanes.cpp once per width, inside that width's namespace and the
// region that builds its functions for its instructions (LaneTargets.h),
// after W, the width's operations (SFourLanes or SEightLanes), and every
// header below. No include guard: each width takes its own copy.
//
// A kernel computes W::Width arguments at a time and returns, as bit
// o W::Width + l, the lanes l whose output o is sure to be what the C
// library gives (Library); RunBlocks hands the others to the library. Every
// operation rounds each result on its own (the library is built with
// -ffp-contract=off): the pairs of doubles depend on it, and both widths
// give the same bits.

using V = W::V;
using Mask = W::Mask;

// hi + lo in each lane.
struct SPair {
    V hi;
    V lo;
};

SPair Constant(SDoubleDouble c) { return {W::Set(c.hi), W::Set(c.lo)}; }

// a + b when |a| >= |b| or a is 0, exactly.
SPair FastTwoSum(V a, V b)
{
    const V s = W::Add(a, b);
    return {s, W::Sub(b, W::Sub(s, a))};
}

// The double y nearest a pair that FastTwoSum left (|lo| small beside hi),
// and offset = hi + lo - y exactly.
SPair Rounded(SPair a)
{
    const V y = W::Add(a.hi, a.lo);
    return {y, W::Sub(a.lo, W::Sub(y, a.hi))};
}

// a b as a pair: the product's error by a fused multiply-add, the small
// products a.hi b.lo + a.lo b.hi added in plain doubles.
SPair Product(SPair a, SPair b)
{
    const V product = W::Mul(a.hi, b.hi);
    const V productError = W::Fms(a.hi, b.hi, product);
    const V small = W::Add(W::Mul(a.hi, b.lo), W::Mul(a.lo, b.hi));
    return {product, W::Add(productError, small)};
}

// p + a b, with |p| well above |a b|, as a pair.
SPair PlusProduct(SPair p, SPair a, SPair b)
{
    const SPair product = Product(a, b);
    const SPair sum = FastTwoSum(p.hi, product.hi);
    return {sum.hi, W::Add(W::Add(sum.lo, product.lo), p.lo)};
}

#include "numerics/SExpLanes.h"
#include "numerics/SAcosLanes.h"
#include "numerics/SCosSinLanes.h"
#include "numerics/SPowerLanes.h"
#include "numerics/LaneBlocks.h"
