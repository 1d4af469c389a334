#include "platform/CLittleEndianBuffer.h"

#include <bit>

void CLittleEndianBuffer::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
