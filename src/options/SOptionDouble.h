#pragma once

#include <iosfwd>
#include <string>

// A named real option: the display name travels with the value through
// copies; the simulation file stores only the value.
struct SOptionDouble {
    std::string m_name;
    double m_value = 0.0;
};

// Text form in the simulation file (also printed in the general result
// file): the value and one empty line; the name is not stored and the
// reader keeps it. The reader throws CFileFormatError on a damaged file and
// then leaves the value unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionDouble& record);
std::istream& operator>>(std::istream& is, SOptionDouble& record);
