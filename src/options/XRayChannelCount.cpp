#include "options/XRayChannelCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

double SpectrumChannelWidth_eV(std::int8_t typeeVChannel)
{
    switch (typeeVChannel) {
    case 1: return 5.0;
    case 3: return 20.0;
    case 4: return 40.0;
    default: return 10.0;
    }
}

double SpectrumChannelCount(double incidentEnergy_eV, std::int8_t typeeVChannel)
{
    // Multiplied by the inverse width as the run always has, so that counts
    // at a channel boundary stay what they were.
    double factor = 0.1;
    switch (typeeVChannel) {
    case 1: factor = 0.2; break;
    case 3: factor = 0.05; break;
    case 4: factor = 0.025; break;
    default: break;
    }
    const double count = std::trunc(incidentEnergy_eV * factor);
    return count > 0.0 ? count : 0.0;
}

std::int32_t StoredChannelCount(double highestEnergy_eV, std::int8_t typeeVChannel)
{
    const double most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(SpectrumChannelCount(highestEnergy_eV, typeeVChannel), most));
}
