/*
 * Hands a batch of exp arguments to the run's chosen lane path.
 */
#include "numerics/CBatchExp.h"

#include "numerics/CBatchLanes.h"

void CBatchExp::Compute(const double* arguments, int count, double* values)
{
    CBatchLanes::Chosen().exp(arguments, count, values);
}
