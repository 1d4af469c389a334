#pragma once

#include <cstdint>

// Channels of a line in the spectrum: the channel that holds the line energy,
// and the first and last channel of its window (plus and minus three standard
// deviations; 0 until the line is broadened).
struct SXRayIndice {
    std::int32_t Channel = 0;
    std::int32_t First = 0;
    std::int32_t Last = 0;
};
