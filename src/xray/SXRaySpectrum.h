#pragma once

#include "xray/SXRayArray.h"
#include "xray/SXRaySpectrumTypePhoton.h"

// The spectra of a run point on the detector channels.
struct SXRaySpectrum {
    SXRayArray Axis;
    SXRaySpectrumTypePhoton Generated;
    SXRaySpectrumTypePhoton Emitted;
};
