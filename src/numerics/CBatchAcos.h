#pragma once

// acos of many arguments at once, on the path of the runs (CBatchLanes): the
// SLEEF library's deterministic acos, within 1.0 unit in the last place, with
// the same bits on one, four or eight lanes.
class CBatchAcos
{
public:
    // theta[k] = acos(c[k]) for k < count. The arrays must not overlap.
    static void Compute(const double* c, int count, double* theta);
};
