/*
 * Hands a batch of angles to the run's chosen path for cosine and sine.
 */
#include "numerics/CBatchCosSin.h"

#include "numerics/CBatchLanes.h"

void CBatchCosSin::Compute(const double* theta, int count, double* cosine, double* sine)
{
    CBatchLanes::Chosen().cosSin(theta, count, cosine, sine);
}
