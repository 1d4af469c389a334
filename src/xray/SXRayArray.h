#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An axis of equal bins: energy windows, depth bins or detector channels.
// Centre holds Minimum + Step / 2 + i Step for i = 0 .. NbBin - 1; producers keep
// NbBin equal to its length.
struct SXRayArray {
    std::int32_t NbBin = 0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Step = 0.0;
    std::vector<double> Centre;
};

// Centre i of the axis, as the axis lays it out (the X-ray floor is built
// without contracted multiply-adds: the same bits wherever it is computed).
inline double AxisCentre(const SXRayArray& axis, std::size_t i)
{
    return axis.Minimum + 0.5 * axis.Step + static_cast<double>(i) * axis.Step;
}
