/*
 * Converts an SMetafileBitmap into the device-independent bitmap layout. It first checks depth,
 * size, pixel count and palette, and sets headerSize. It then writes the 40-byte information
 * header and the palette as blue, green, red, zero entries. Last come the rows, bottom first, with
 * 24-bit pixels reordered and each row zero-padded to four bytes.
 */
#include "platform/SMetafileBitmap.h"

#include "platform/CLittleEndianBuffer.h"

#include <stdexcept>

std::vector<std::uint8_t> DeviceIndependentBitmap(const SMetafileBitmap& bitmap, std::uint32_t& headerSize)
{
    const int depth = bitmap.bitsPerPixel;
    if (depth != 8 && depth != 24)
        throw std::invalid_argument("metafile bitmap: 8 or 24 bits per pixel");
    if (bitmap.width <= 0 || bitmap.height <= 0)
        throw std::invalid_argument("metafile bitmap: empty picture");
    const std::size_t bytesPerPixel = depth / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * bytesPerPixel;
    // This check keeps every row pointer computed below within pixels.
    if (bitmap.pixels.size() != rowBytes * static_cast<std::size_t>(bitmap.height))
        throw std::invalid_argument("metafile bitmap: pixel count does not match the size");
    if (depth == 8 && (bitmap.palette.empty() || bitmap.palette.size() > 256))
        throw std::invalid_argument("metafile bitmap: 8 bits need 1 to 256 palette entries");

    // Width 5 at 24 bits gives rowBytes 15 and paddedRow 16, so one pad byte.
    const std::size_t paddedRow = (rowBytes + 3) / 4 * 4;
    const std::uint32_t colours = depth == 8 ? static_cast<std::uint32_t>(bitmap.palette.size()) : 0;
    // For example, 16 palette entries give 40 + 64 = 104.
    headerSize = 40 + 4 * colours;

    CLittleEndianBuffer out;
    out.U32(40);
    out.I32(bitmap.width);
    out.I32(bitmap.height);  // positive: rows bottom up
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(depth));
    out.U32(0);  // no compression
    // The image-size field: padded rows times height.
    out.U32(static_cast<std::uint32_t>(paddedRow * bitmap.height));
    out.I32(3780);  // 96 pixels per inch in pixels per metre
    out.I32(3780);
    // Colours used; 0 for 24 bits, where no table follows.
    out.U32(colours);
    out.U32(0);
    for (std::uint32_t rgb : bitmap.palette) {
        out.U8(rgb & 0xFF);
        out.U8((rgb >> 8) & 0xFF);
        out.U8((rgb >> 16) & 0xFF);
        out.U8(0);
    }
    for (int row = bitmap.height - 1; row >= 0; --row) {
        const std::uint8_t* p = bitmap.pixels.data() + rowBytes * row;
        if (depth == 8) {
            for (int x = 0; x < bitmap.width; ++x) {
                // Each index is checked against the palette; a throw here discards the partly
                // written buffer.
                if (p[x] >= bitmap.palette.size())
                    throw std::invalid_argument("metafile bitmap: pixel outside the palette");
                out.U8(p[x]);
            }
        } else {
            for (int x = 0; x < bitmap.width; ++x, p += 3) {
                // The input holds red, green, blue; the output writes blue first.
                out.U8(p[2]);
                out.U8(p[1]);
                out.U8(p[0]);
            }
        }
        for (std::size_t pad = rowBytes; pad < paddedRow; ++pad)
            out.U8(0);
    }
    return out.Take();
}
