#pragma once

// The one block loop of the shares (CBatchShares), for a width W: W::Size
// lanes of type W::V, W::Load, W::Store, W::Broadcast, W::Add and W::Mul.
// Each whole group of W::Size values goes through the lanes and the values
// left over one at a time; each product and sum rounds on its own either
// way, so every width gives the bits of the plain loop.
//
// Included inside an unnamed namespace by the files built for one width's
// instructions (CBatchShares.cpp, CBatchSharesEight.cpp), with no header of
// the C++ library, as LaneLoops.h is.

template <class W>
void AddShare(double* __restrict to, const double* __restrict from, int count, double share)
{
    const typename W::V s = W::Broadcast(share);
    int k = 0;
    for (; k + W::Size <= count; k += W::Size)
        W::Store(to + k, W::Add(W::Load(to + k), W::Mul(W::Load(from + k), s)));
    for (; k < count; ++k)
        to[k] += from[k] * share;
}

template <class W>
void AddBothShares(double* __restrict to, const double* __restrict from, int count, double first, double last)
{
    const typename W::V f = W::Broadcast(first);
    const typename W::V l = W::Broadcast(last);
    int k = 0;
    for (; k + W::Size <= count; k += W::Size) {
        const typename W::V x = W::Load(from + k);
        W::Store(to + k, W::Add(W::Add(W::Load(to + k), W::Mul(x, f)), W::Mul(x, l)));
    }
    for (; k < count; ++k) {
        double sum = to[k];
        sum += from[k] * first;
        sum += from[k] * last;
        to[k] = sum;
    }
}

template <class W>
constexpr CBatchShares::SPaths SharePathsOf()
{
    return {&AddShare<W>, &AddBothShares<W>};
}
