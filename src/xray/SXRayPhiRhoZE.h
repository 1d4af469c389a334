#pragma once

#include "xray/SXRayIntensityE.h"

#include <array>
#include <vector>

// A depth distribution (phi-rho-z curve): one entry per depth bin of the owning
// record's depth axis, the intensity of the bin over the film value of its
// record family. The four leading records stay zero; they travel with the rest.
struct SXRayPhiRhoZE {
    std::array<SXRayIntensityE, 4> Leading{};
    std::vector<SXRayIntensityE> Curve;
};
