#pragma once

// Maximum number of points of one electron trajectory: sizes the
// per-trajectory arrays and bounds the walk (points 0 to MaxPoints - 1).
inline constexpr int MaxPoints = 4000;
