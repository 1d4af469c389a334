#pragma once

#include <cstdint>
#include <vector>

// A picture to be placed into a metafile: `height` rows from top to bottom,
// each of `width` pixels without padding. With 8 bits per pixel a pixel is an
// index into `palette` (at most 256 entries, 0x00RRGGBB); with 24 bits it is
// three bytes red, green, blue.
struct SMetafileBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> pixels;
};

// The bitmap in the device-independent form both metafile kinds embed: the
// 40-byte information header, the colour table, then the rows from bottom to
// top, blue before red, each padded to four bytes. `headerSize` receives the
// size of the information header and colour table. Throws
// std::invalid_argument when the sizes, depth or pixel count do not agree.
std::vector<std::uint8_t> DeviceIndependentBitmap(const SMetafileBitmap& bitmap, std::uint32_t& headerSize);
