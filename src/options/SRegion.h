#pragma once

#include "options/SElement.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// One region of the specimen: its box (nm), its composition and its
// elements. NbElement equals the number of entries of Element and is 0 or
// more.
struct SRegion {
    double hXMinRegion = 0.0;
    double hXMaxRegion = 0.0;
    double hYMinRegion = 0.0;
    double hYMaxRegion = 0.0;
    double hZMinRegion = 0.0;
    double hZMaxRegion = 0.0;
    double Reserved1 = 0.0;  // kept through copies and the simulation file
    double Reserved2 = 0.0;
    std::string Label;
    std::int32_t Indice = 0;
    std::int32_t NbElement = 0;
    double TotalWeightFraction = 0.0;
    double TotalAtomicFraction = 0.0;
    double TotalDensity = 0.0;  // g/cm3
    double MeanDensity = 0.0;   // g/cm3
    double MeanZ = 0.0;
    double MeanAtomicMass = 0.0;  // g/mol
    std::vector<SElement> Element;
};

// The longest label, in bytes, that a simulation file holds.
inline constexpr std::size_t MaxRegionLabelLength = 255;

// Text form in the simulation file, without header: the region's values (a
// label of 256 characters or more written empty), then each element after a
// label line "Element_" and its number from 1.
// The count written is that of the elements written. The reader throws
// CFileFormatError on a damaged or truncated file, an element count above
// 1000 or a wrong label, and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SRegion& record);
std::istream& operator>>(std::istream& is, SRegion& record);
