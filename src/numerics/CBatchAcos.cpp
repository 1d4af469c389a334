/*
 * Hands a batch of acos arguments to the run's chosen lane path.
 */
#include "numerics/CBatchAcos.h"

#include "numerics/CBatchLanes.h"

void CBatchAcos::Compute(const double* c, int count, double* theta) { CBatchLanes::Chosen().acos(c, count, theta); }
