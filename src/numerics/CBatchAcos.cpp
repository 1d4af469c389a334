#include "numerics/CBatchAcos.h"

#include "numerics/CBatchExp.h"
#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"

#include <cmath>

void CBatchAcos::Compute(const double* c, int count, double* theta)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available())
        CBatchLanes::Eight()->acos(c, count, theta);
    else if (CBatchExp::VectorPathInUse())
        CBatchLanes::Four()->acos(c, count, theta);
    else
        ComputeScalar(c, count, theta);
}

void CBatchAcos::ComputeScalar(const double* c, int count, double* theta)
{
    for (int k = 0; k < count; ++k)
        theta[k] = std::acos(c[k]);
}

void CBatchAcos::ComputeVector(const double* c, int count, double* theta)
{
    if (CBatchExp::VectorPathAvailable())
        CBatchLanes::Four()->acos(c, count, theta);
    else
        ComputeScalar(c, count, theta);
}

void CBatchAcos::ComputeWide(const double* c, int count, double* theta)
{
    if (CBatchExp::VectorPathAvailable() && CWideVectors::ProcessorHasThem())
        CBatchLanes::Eight()->acos(c, count, theta);
    else
        ComputeVector(c, count, theta);
}
