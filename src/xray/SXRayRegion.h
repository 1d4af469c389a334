#pragma once

#include "xray/SXRayBremsstrahlung.h"
#include "xray/SXRayCharacteristic.h"

// The X-ray results of one specimen region.
struct SXRayRegion {
    SXRayBremsstrahlung Bremsstrahlung;
    SXRayCharacteristic Characteristic;
};
