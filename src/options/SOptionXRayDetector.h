#pragma once

#include <cstdint>
#include <iosfwd>

// The energy-dispersive X-ray detector. Lengths in nm, time in s, solid
// angle in sr.
struct SOptionXRayDetector {
    std::int32_t NbChannel = 0;
    std::int8_t TypeeVChannel = 2;  // 1: 5 eV, 2: 10 eV, 3: 20 eV, 4: 40 eV
    std::int8_t TypeWindow = 2;     // 1 beryllium, 2 none, 3 user table
    std::int8_t TypeCrystal = 2;    // 1 germanium, 2 silicon
    double DistanceDetector = 0.0;
    double Time = 0.0;
    double WindowThickness = 0.0;
    double CrystalThickness = 0.0;
    double CrystalRadius = 0.0;
    double CarbonThickness = 0.0;
    double DeadLayerThickness = 0.0;
    double GoldThickness = 0.0;
    double Reserved = 0.0;  // kept through copies and the simulation file
    bool UserDefineSolidAngle = false;
    double SolidAngle = 0.0;
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionXRayDetector& record);
std::istream& operator>>(std::istream& is, SOptionXRayDetector& record);
