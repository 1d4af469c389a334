#pragma once

#include <cstdint>

// The bytes of memory this computer has, 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();
