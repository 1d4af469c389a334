#pragma once

// The powers of the ionisation cross section, many at once, on the path of
// the runs (CBatchLanes): the SLEEF library's deterministic pow, within 1.0
// unit in the last place, with the same bits on one, four or eight lanes.
class CBatchPow
{
public:
    // values[k] = a^exponents[k] for k < count. The arrays must not overlap.
    static void Compute(double a, const double* exponents, int count, double* values);
    // values[k] = x[k]^1.5 for k < count. The arrays must not overlap.
    static void ComputeThreeHalves(const double* x, int count, double* values);
};
