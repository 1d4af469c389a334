#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes a picture as a baseline JPEG of three colour components at the given
// quality through libjpeg. `rgb` holds `height` rows from top to bottom of
// `width` pixels, three bytes (red, green, blue) each. Throws
// std::invalid_argument for a size that does not match the bytes and
// std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality);

// EncodeJpeg at quality 90 written to the file; a file that cannot be created
// or written throws CFileWriteError naming it.
void WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
