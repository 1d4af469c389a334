#pragma once

#include <vector>

// One spectrum: per channel the continuum, the lines and their sum, and the
// sums over the channels times the channel width.
struct SXRaySpectrumTypeDetector {
    double TotalSum = 0.0;
    double BackgroundSum = 0.0;
    double CharacteristicSum = 0.0;
    std::vector<double> Total;
    std::vector<double> Background;
    std::vector<double> Characteristic;
};
