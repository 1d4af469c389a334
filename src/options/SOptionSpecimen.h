#pragma once

#include "options/SRegion.h"

#include <cstdint>
#include <vector>

// The specimen box (nm; z points up, out of the specimen, the surface is
// hZMaxSpecimen) and its regions. NbRegion equals the number of entries of
// Region and is 0 or more.
struct SOptionSpecimen {
    std::int8_t TypeSpecimen = 0;
    double hXMinSpecimen = 0.0;
    double hXMaxSpecimen = 0.0;
    double hYMinSpecimen = 0.0;
    double hYMaxSpecimen = 0.0;
    double hZMinSpecimen = 0.0;
    double hZMaxSpecimen = 0.0;
    std::int32_t NbRegion = 0;
    bool UserDefinedDensity = false;
    std::vector<SRegion> Region;
};
