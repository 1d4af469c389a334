#pragma once

#include "xray/SXRayIntensityGE.h"

#include <array>
#include <vector>

// A depth distribution (phi-rho-z curve): one entry per depth bin of the owning
// record's depth axis, the intensity of the bin over the film value of its
// record family. The four leading records stay zero; they travel with the rest.
struct SXRayPhiRhoZGE {
    std::array<SXRayIntensityGE, 4> Leading{};
    std::vector<SXRayIntensityGE> Curve;
};
