#pragma once

#include <array>
#include <optional>

// Which Graphic menu items a result window of the tag enables: Save Graphic,
// Save Data, Print, Print Setup, Close. Nothing for an unknown tag: the items
// then keep their state.
//
//   tag 1 (trajectories)             1 0 1 1 1
//   tags 2, 3, 4 (charts)            1 1 1 1 1
//   tag 5 (line intensities)         0 1 1 1 1
std::optional<std::array<bool, 5>> GraphicMenuItems(int tag);
