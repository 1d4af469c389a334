#include "numerics/CBatchExp.h"

#include "numerics/CBatchLanes.h"
#include "numerics/CWideVectors.h"

#include <cmath>

namespace {

bool ProcessorHasAvx2AndFma()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && CBatchLanes::Four() != nullptr;
#else
    return false;
#endif
}

const bool VectorAvailable = ProcessorHasAvx2AndFma();
const bool VectorInUse = VectorAvailable && !CWideVectors::PlainPathsForced();

}  // namespace

void CBatchExp::Compute(const double* arguments, int count, double* values)
{
    if (VectorInUse && CWideVectors::Available())
        CBatchLanes::Eight()->exp(arguments, count, values);
    else if (VectorInUse)
        CBatchLanes::Four()->exp(arguments, count, values);
    else
        ComputeScalar(arguments, count, values);
}

bool CBatchExp::VectorPathInUse() { return VectorInUse; }

bool CBatchExp::VectorPathAvailable() { return VectorAvailable; }

void CBatchExp::ComputeScalar(const double* arguments, int count, double* values)
{
    for (int k = 0; k < count; ++k)
        values[k] = std::exp(arguments[k]);
}

void CBatchExp::ComputeVector(const double* arguments, int count, double* values)
{
    if (VectorAvailable)
        CBatchLanes::Four()->exp(arguments, count, values);
    else
        ComputeScalar(arguments, count, values);
}

void CBatchExp::ComputeWide(const double* arguments, int count, double* values)
{
    if (VectorAvailable && CWideVectors::ProcessorHasThem())
        CBatchLanes::Eight()->exp(arguments, count, values);
    else
        ComputeVector(arguments, count, values);
}
