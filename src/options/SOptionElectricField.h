#pragma once

#include "options/SOptionBool.h"
#include "options/SOptionDouble.h"

#include <cstdint>
#include <iosfwd>

// The electric field inside the specimen.
struct SOptionElectricField {
    SOptionBool ComputeElectricField;
    SOptionDouble EFieldEMax;  // V/nm
    SOptionDouble EFieldZMax;  // nm, used when EFieldZMaxType is 0
    std::int8_t EFieldTrajectoryCalculationType = 1;
    // Source of the field depth: 0 EFieldZMax, 1 the Bethe range, 2 the
    // Kanaya-Okayama range.
    std::int8_t EFieldZMaxType = 1;
};

// Text form in the simulation file: "[ElectricField]", the three named
// values (value and empty line each, names not stored: the reader keeps
// them), then the two codes. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionElectricField& record);
std::istream& operator>>(std::istream& is, SOptionElectricField& record);
