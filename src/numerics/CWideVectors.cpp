#include "numerics/CWideVectors.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ProcessorHasAvx512()
{
#if KORVALIS_WIDE_VECTORS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
#else
    return false;
#endif
}

const bool Processor = ProcessorHasAvx512();
const bool Wide = Processor && !CWideVectors::PlainPathsForced();

}  // namespace

bool CWideVectors::ProcessorHasThem() { return Processor; }

bool CWideVectors::PlainPathsForced()
{
    const char* value = std::getenv("KORVALIS_SCALAR_EXP");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool CWideVectors::Available() { return Wide; }
