#pragma once

#include "options/SOptionBool.h"
#include "options/SOptionDouble.h"

#include <cstdint>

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
