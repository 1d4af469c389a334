/*
 * Settles at start-up whether the AVX-512F loops may run, and reads KORVALIS_SCALAR_EXP so whole
 * runs can keep the narrow width.
 */
#include "numerics/CWideVectors.h"

#include "numerics/CProcessorLevel.h"

#include <cstdlib>
#include <cstring>

namespace {

const bool Processor = KORVALIS_WIDE_VECTORS && CProcessorLevel::AtLeast(CProcessorLevel::ELevel::Avx512);
const bool Wide = Processor && !CWideVectors::PlainPathsForced();

}  // namespace

bool CWideVectors::ProcessorHasThem() { return Processor; }

bool CWideVectors::PlainPathsForced()
{
    const char* value = std::getenv("KORVALIS_SCALAR_EXP");
    // Unset, empty or "0" leaves the wide paths; any other value, such as "1", forces the plain
    // ones.
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool CWideVectors::Available() { return Wide; }
