#pragma once

#include <cstdint>
#include <string>

// A named integer option: the display name travels with the value through
// copies; the simulation file stores only the value.
struct SOptionInt {
    std::string m_name;
    std::int32_t m_value = 0;

    void Set(const std::string& name, std::int32_t value)
    {
        m_name = name;
        m_value = value;
    }
};
