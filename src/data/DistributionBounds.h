#pragma once

#include <cstdint>

// The most channels an electron distribution lays out: a profile (depth,
// radial, lateral, energy, angular) holds at most MaxProfileChannels, an x-y
// grid at most MaxGridChannelsPerAxis per axis (its square still fits an
// int32). The counts are the option's counts made even. The simulation file's
// readers take back no more.
inline constexpr std::int32_t MaxProfileChannels = 50000000;
inline constexpr std::int32_t MaxGridChannelsPerAxis = 46340;
