#pragma once

#include "xray/SXRayIndice.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of one element placed in the spectrum. The four window arrays hold
// Last - First + 1 entries once the line is broadened and are empty before.
struct SXRaySpectrumLine {
    std::int32_t Z = 0;
    std::string Symbol;
    std::string Name;
    double AtomicDensity = 0.0;
    SXRayIndice Indice;
    double Energy = 0.0;     // eV
    std::string LineName;    // "Ka1", "Ka2", "Kb1", "Kb2", "La", "Lb1", "Lb2", "Lg" or "Ma"
    double Intensity = 0.0;  // photons
    // Sums over the line's window of the broadened line, of the continuum
    // and of both: numbers of photons, whatever the channel width.
    double PeakArea = 0.0;
    double BackgroundArea = 0.0;
    double TotalArea = 0.0;
    double PeakToBackground = 0.0;
    double HalfWidth = 0.0;  // three standard deviations of the line's Gaussian, eV
    std::vector<double> WindowEnergy;
    std::vector<double> WindowTotal;
    std::vector<double> WindowBackground;
    std::vector<double> WindowCharacteristic;
};
