#include "numerics/CBatchCosSin.h"

#include "numerics/CBatchExp.h"
#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"

#include <cmath>

void CBatchCosSin::Compute(const double* theta, int count, double* cosine, double* sine)
{
    if (CBatchExp::VectorPathInUse() && CWideVectors::Available())
        CBatchLanes::Eight()->cosSin(theta, count, cosine, sine);
    else if (CBatchExp::VectorPathInUse())
        CBatchLanes::Four()->cosSin(theta, count, cosine, sine);
    else
        ComputeScalar(theta, count, cosine, sine);
}

void CBatchCosSin::ComputeScalar(const double* theta, int count, double* cosine, double* sine)
{
    for (int k = 0; k < count; ++k) {
#if defined(__GLIBC__)
        ::sincos(theta[k], &sine[k], &cosine[k]);
#else
        cosine[k] = std::cos(theta[k]);
        sine[k] = std::sin(theta[k]);
#endif
    }
}

void CBatchCosSin::ComputeVector(const double* theta, int count, double* cosine, double* sine)
{
    if (CBatchExp::VectorPathAvailable())
        CBatchLanes::Four()->cosSin(theta, count, cosine, sine);
    else
        ComputeScalar(theta, count, cosine, sine);
}

void CBatchCosSin::ComputeWide(const double* theta, int count, double* cosine, double* sine)
{
    if (CBatchExp::VectorPathAvailable() && CWideVectors::ProcessorHasThem())
        CBatchLanes::Eight()->cosSin(theta, count, cosine, sine);
    else
        ComputeVector(theta, count, cosine, sine);
}
