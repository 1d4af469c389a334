#pragma once

#include <iosfwd>
#include <string>

// A named real option: the display name travels with the value through
// copies; the simulation file stores only the value.
struct SOptionDouble {
    std::string m_name;
    double m_value = 0.0;
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionDouble& record);
std::istream& operator>>(std::istream& is, SOptionDouble& record);
