#pragma once

#include <string>

// A named real option: the display name travels with the value through
// copies; the simulation file stores only the value.
struct SOptionDouble {
    std::string m_name;
    double m_value = 0.0;
};
