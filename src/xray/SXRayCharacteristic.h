#pragma once

#include "xray/SXRayArray.h"
#include "xray/SXRayElement.h"
#include "xray/SXRayIntensityGED.h"

#include <cstdint>
#include <vector>

// The characteristic lines of one region (one element record per element of
// the region, in its order), or of the specimen (one per distinct atomic
// number). NbElement and the length of Element are copied separately.
struct SXRayCharacteristic {
    SXRayIntensityGED Total;  // stays zero in the run point entries
    SXRayArray DepthAxis;
    std::uint32_t NbElement = 0;
    std::vector<SXRayElement> Element;
};
