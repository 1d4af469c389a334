#pragma once

#include "xray/SXRayArray.h"
#include "xray/SXRayIntensityGE.h"
#include "xray/SXRayIntensityGED.h"
#include "xray/SXRayPhiRhoZGE.h"

#include <vector>

// The continuum of one region, or summed over the specimen.
struct SXRayBremsstrahlung {
    SXRayIntensityGED Total;               // over all energy windows
    SXRayArray EnergyAxis;                 // the energy windows
    std::vector<SXRayIntensityGE> Window;  // one per energy window
    std::vector<double> Film;              // one per window: one isolated depth bin at the incident energy
    SXRayArray DepthAxis;                  // depth bins (nm, negative below the surface)
    std::vector<SXRayPhiRhoZGE> PhiRhoZ;   // one per window, one curve entry per depth bin
};
