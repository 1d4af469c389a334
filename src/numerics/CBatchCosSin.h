#pragma once

// cos and sin of many angles at once, on the path of the runs (CBatchLanes):
// the SLEEF library's deterministic sincos, within 1.0 unit in the last
// place, with the same bits on one, four or eight lanes.
class CBatchCosSin
{
public:
    // cosine[k] = cos(theta[k]) and sine[k] = sin(theta[k]) for k < count.
    // The arrays must not overlap.
    static void Compute(const double* theta, int count, double* cosine, double* sine);
};
