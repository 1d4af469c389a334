#pragma once

#include <string>

// A named switch: the display name travels with the value through copies;
// the simulation file stores only the value.
struct SOptionBool {
    std::string m_name;
    bool m_value = false;

    void Set(const std::string& name, bool value)
    {
        m_name = name;
        m_value = value;
    }
};
