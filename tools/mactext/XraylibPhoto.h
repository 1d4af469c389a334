#pragma once

// Thin helpers over xraylib (Schoonjans et al., "The xraylib library for X-ray-matter
// interactions. Recent developments", Spectrochim. Acta B 66 (2011) 776) shared by the
// data generators: photoabsorption cross sections and the energies of the absorption
// edges as they appear in those cross sections.

#include <xraylib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

// Photoabsorption mass coefficient (cm2/g) of element Z at energy E (keV);
// negative when xraylib has no value (Z or energy outside its data).
inline double XrlPhoto(int Z, double energy_keV)
{
    xrl_error* error = nullptr;
    const double value = CS_Photo(Z, energy_keV, &error);
    if (error != nullptr) {
        xrl_error_free(error);
        return -1.0;
    }
    return value;
}

// Edge energy (keV) of shell s of element Z; 0 when xraylib has none.
inline double XrlEdge(int Z, int shell)
{
    xrl_error* error = nullptr;
    const double value = EdgeEnergy(Z, shell, &error);
    if (error != nullptr) {
        xrl_error_free(error);
        return 0.0;
    }
    return value;
}

inline std::string XrlLowerSymbol(int Z)
{
    xrl_error* error = nullptr;
    char* symbol = AtomicNumberToSymbol(Z, &error);
    if (error != nullptr) {
        xrl_error_free(error);
        return {};
    }
    std::string text(symbol);
    xrlFree(symbol);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Highest atomic number with photoabsorption data.
inline int XrlLastElementWithData()
{
    int Z = 1;
    while (XrlPhoto(Z + 1, 10.0) > 0.0) {
        ++Z;
    }
    return Z;
}

// One step up of the photoabsorption curve: the cross section rises from
// `below` (at energies up to low_keV) to `above` (from high_keV on).
struct PhotoJump {
    double low_keV;
    double high_keV;
    double below;
    double above;
};

// Every upward step of the photoabsorption curve of Z between from_keV and to_keV.
// A rise between two neighbouring points of a fine logarithmic scan marks a
// candidate; bisection narrows it down to a relative width of 1e-11, and only a
// rise that survives at that width (a discontinuity, not the slow rise that some
// curves show just below an edge) counts as an edge.
inline std::vector<PhotoJump> XrlFindJumps(int Z, double from_keV, double to_keV)
{
    std::vector<PhotoJump> jumps;
    const double ratio = 1.0 + 2e-5;
    double previousEnergy = from_keV;
    double previousValue = XrlPhoto(Z, from_keV);
    for (double energy = from_keV * ratio; energy < to_keV; energy *= ratio) {
        const double value = XrlPhoto(Z, energy);
        if (value > previousValue * (1.0 + 1e-7)) {
            double low = previousEnergy;
            double high = energy;
            double lowValue = previousValue;
            double highValue = value;
            while (high / low - 1.0 > 1e-11) {
                const double middle = 0.5 * (low + high);
                const double middleValue = XrlPhoto(Z, middle);
                // A step lies on the side with the larger change; on a smooth
                // stretch both halves shrink together.
                if (std::fabs(std::log(middleValue / lowValue)) > std::fabs(std::log(highValue / middleValue))) {
                    high = middle;
                    highValue = middleValue;
                } else {
                    low = middle;
                    lowValue = middleValue;
                }
            }
            if (highValue > lowValue * (1.0 + 1e-5)) {
                jumps.push_back({low, high, lowValue, highValue});
            }
        }
        previousEnergy = energy;
        previousValue = value;
    }
    return jumps;
}
