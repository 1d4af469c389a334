#pragma once

#include <vector>

// One spectrum: per channel the continuum, the lines and their sum, and the
// sums over the channels. In states 0 to 3 a channel holds the photons that
// fall into it and a sum is a number of photons; in state 4 a channel holds
// photons per electron, steradian and eV, and a sum photons per electron and
// steradian.
struct SXRaySpectrumTypeDetector {
    double TotalSum = 0.0;
    double BackgroundSum = 0.0;
    double CharacteristicSum = 0.0;
    std::vector<double> Total;
    std::vector<double> Background;
    std::vector<double> Characteristic;
};
