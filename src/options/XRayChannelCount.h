#pragma once

#include "options/XRayLayoutBounds.h"

#include <cstdint>

// The channel width of the spectrum, eV, for the detector's TypeeVChannel:
// 1 5 eV, 2 10 eV, 3 20 eV, 4 40 eV, another code 10 eV.
double SpectrumChannelWidth_eV(std::int8_t typeeVChannel);

// The channels of the X-ray spectrum at an incident energy, the run's
// NbChannel: the energy divided by the channel width, truncated; 0 for an
// energy that is not a positive number. Counted in floating point, so that
// no energy overflows it (an infinite energy gives infinite channels);
// above MaxSpectrumChannels the spectrum cannot be laid out.
double SpectrumChannelCount(double incidentEnergy_eV, std::int8_t typeeVChannel);

// The NbChannel a configuration stores, for information only: the run
// derives the count of each run point, and no dialog lets the user set it.
// The count at the highest energy of the configuration's series
// (SpectrumChannelCount), held within the range of NbChannel; the X-ray
// dialog and the configuration file's writer store it.
std::int32_t StoredChannelCount(double highestEnergy_eV, std::int8_t typeeVChannel);
