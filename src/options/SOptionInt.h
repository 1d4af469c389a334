#pragma once

#include <cstdint>
#include <iosfwd>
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

// Text form in the simulation file: the value and one empty line; the name
// is not stored and the reader keeps it. The reader throws
// CFileFormatError on a damaged file and then leaves the value unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionInt& record);
std::istream& operator>>(std::istream& is, SOptionInt& record);
