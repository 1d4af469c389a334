#pragma once

#include "options/SRegion.h"

#include <cstdint>
#include <iosfwd>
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

// The bottom of a bulk specimen (nm), the default of hZMinSpecimen: 20 m
// below the surface, where no electron arrives.
inline constexpr double BulkSpecimenBottom_nm = -2e10;

// A film: a specimen whose bottom lies above that of a bulk one, so that
// electrons may leave through it (transmitted electrons).
inline bool IsFilm(const SOptionSpecimen& specimen) { return specimen.hZMinSpecimen > BulkSpecimenBottom_nm; }

// Text form in the simulation file: "[Specimen]", the specimen's values
// (UserDefinedDensity before NbRegion), then each region after a label line
// "Region_" and its number from 1. The count written is that of the regions
// written. The reader throws CFileFormatError on a damaged or truncated
// file, a region count above 10000 or a wrong label, and then leaves the
// record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionSpecimen& record);
std::istream& operator>>(std::istream& is, SOptionSpecimen& record);
