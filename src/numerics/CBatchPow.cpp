/*
 * Passes batched powers, a^y and x^1.5, straight to the run's chosen path from CBatchLanes.
 */
#include "numerics/CBatchPow.h"

#include "numerics/CBatchLanes.h"

void CBatchPow::Compute(double a, const double* exponents, int count, double* values)
{
    CBatchLanes::Chosen().pow(a, exponents, count, values);
}

void CBatchPow::ComputeThreeHalves(const double* x, int count, double* values)
{
    CBatchLanes::Chosen().threeHalves(x, count, values);
}
