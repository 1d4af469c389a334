#pragma once

#include <cstdint>

// The largest counts the X-ray set-up of a run point lays out: spectrum
// channels (SpectrumChannelCount), energy windows (NbWindow, once lowered to
// the channel count) and depth bins (NbFilm, before it is made even).
inline constexpr double MaxSpectrumChannels = 50000000.0;
inline constexpr std::int32_t MaxEnergyWindows = 10000;
inline constexpr std::int32_t MaxDepthBins = 100000;
