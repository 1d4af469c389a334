#pragma once

#include <iosfwd>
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

// Text form in the simulation file: the value (0 or 1) and one empty line;
// the name is not stored and the reader keeps it. The reader throws
// CFileFormatError on a damaged file and then leaves the value unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionBool& record);
std::istream& operator>>(std::istream& is, SOptionBool& record);
