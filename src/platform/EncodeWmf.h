#pragma once

#include "platform/CMetafile.h"

#include <cstdint>
#include <vector>

// The picture as a placeable Windows metafile: the 22-byte placeable header
// (key 0x9AC6CDD7, bounds 0, 0, width, height at 96 units per inch, checksum),
// the standard header, the records, and the end record. Coordinates beyond
// the 16-bit range are clamped to it; texts are written in Latin-1, other
// characters as '?'; a polyline of more than 32767 points is written in parts
// and a polygon keeps its first 32767 points.
std::vector<std::uint8_t> EncodeWmf(const CMetafile& metafile);
