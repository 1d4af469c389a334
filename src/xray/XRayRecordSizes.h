#pragma once

#include "xray/SXRayArray.h"
#include "xray/SXRayCharacteristic.h"
#include "xray/SXRayElement.h"

#include <algorithm>
#include <cstddef>

// Sizes and parts of the X-ray result records as far as their counts and
// their lists agree, for the handle's computing and its files.

// The shells in order: K, L, M.
inline constexpr const char* ShellLetters[] = {"K", "L", "M"};

inline double ShellFilm(const SXRayElement& e, int shell)
{
    return shell == 0 ? e.FilmK : shell == 1 ? e.FilmL : e.FilmM;
}

inline std::size_t ElementCountOf(const SXRayCharacteristic& c)
{
    return std::min<std::size_t>(c.NbElement, c.Element.size());
}

// Centres and count of an axis as far as both agree.
inline std::size_t BinCount(const SXRayArray& axis)
{
    return std::min(static_cast<std::size_t>(std::max(axis.NbBin, 0)), axis.Centre.size());
}
