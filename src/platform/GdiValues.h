#pragma once

#include "platform/CMetafile.h"

#include <cstdint>

// Values both metafile kinds store the same way.

constexpr std::uint16_t GdiTransparentBackground = 1;  // background mode: text cells not filled
constexpr std::uint16_t GdiBaselineAlignment = 24;     // text placed by its baseline, left end
constexpr std::uint32_t GdiSourceCopy = 0x00CC0020;    // raster operation: copy the bitmap

// A colour as the metafiles store it: 0x00BBGGRR from 0x00RRGGBB.
inline std::uint32_t GdiColourRef(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The pen style codes: solid 0, dash 1, dot 2, none 5.
inline std::uint16_t GdiPenStyle(CMetafile::EPenStyle style)
{
    switch (style) {
    case CMetafile::EPenStyle::Dash: return 1;
    case CMetafile::EPenStyle::Dot: return 2;
    case CMetafile::EPenStyle::None: return 5;
    case CMetafile::EPenStyle::Solid: break;
    }
    return 0;
}
