#pragma once

#include "xray/SXRaySpectrumLine.h"
#include "xray/SXRaySpectrumTypeDetector.h"

#include <array>
#include <vector>

// The spectra of the generated or the emitted X-rays: five states (0 as
// produced, 1 through the detector efficiency, 2 state 0 broadened, 3 state 1
// broadened, 4 state 3 per electron, steradian and eV) and the lines placed in
// them, with and without the efficiency (always the same length).
struct SXRaySpectrumTypePhoton {
    std::array<SXRaySpectrumTypeDetector, 5> State{};
    std::vector<SXRaySpectrumLine> Line;
    std::vector<SXRaySpectrumLine> LineNoEfficiency;
};
