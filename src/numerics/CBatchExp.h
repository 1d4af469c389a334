#pragma once

// exp of many arguments at once, on the path of the runs (CBatchLanes): the
// SLEEF library's deterministic exp, within 1.0 unit in the last place, with
// the same bits on one, four or eight lanes.
class CBatchExp
{
public:
    // values[k] = exp(arguments[k]) for k < count. The arrays must not
    // overlap.
    static void Compute(const double* arguments, int count, double* values);
};
