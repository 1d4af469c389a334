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

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionBool& record);
std::istream& operator>>(std::istream& is, SOptionBool& record);
