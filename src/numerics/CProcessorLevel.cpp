#include "numerics/CProcessorLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

using ELevel = CProcessorLevel::ELevel;

// What the processor and its system run, as far as the batch math asks.
ELevel ProcessorLevel()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return ELevel::None;
    return __builtin_cpu_supports("avx512f") ? ELevel::Avx512 : ELevel::Avx2;
#else
    return ELevel::None;
#endif
}

// The cap of the environment; a value that names none is told once, here.
ELevel EnvironmentCap()
{
    const char* value = std::getenv("KORVALIS_CPU_CAP");
    const std::optional<ELevel> cap = CProcessorLevel::CapOf(value);
    if (cap)
        return *cap;
    std::fprintf(stderr, "korvalis: KORVALIS_CPU_CAP=%s is none of avx512, avx2 and none; not capped\n", value);
    return ELevel::Avx512;
}

}  // namespace

std::optional<ELevel> CProcessorLevel::CapOf(const char* value)
{
    if (value == nullptr || value[0] == '\0' || strcasecmp(value, "avx512") == 0)
        return ELevel::Avx512;
    if (strcasecmp(value, "avx2") == 0)
        return ELevel::Avx2;
    if (strcasecmp(value, "none") == 0)
        return ELevel::None;
    return std::nullopt;
}

// Settled on first use, so that no other file's start-up depends on the order
// in which the files' constants are made.
ELevel CProcessorLevel::Level()
{
    static const ELevel level = std::min(ProcessorLevel(), EnvironmentCap());
    return level;
}
