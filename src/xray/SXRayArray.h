#pragma once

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
