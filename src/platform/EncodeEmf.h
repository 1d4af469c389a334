#pragma once

#include "platform/CMetafile.h"

#include <cstdint>
#include <vector>

// The picture as an enhanced metafile: the header record (signature " EMF",
// bounds in pixels, frame in hundredths of a millimetre at 96 pixels per
// inch, byte, record and handle counts), the records, and the end record.
// Texts are written in UTF-16 with their character advances.
std::vector<std::uint8_t> EncodeEmf(const CMetafile& metafile);
