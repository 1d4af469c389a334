#pragma once

#include <iosfwd>

// General result switches.
struct SOptionResultGeneral {
    bool DisplayGeneral = false;
    // Each run point writes its result text files and its option snapshot
    // "Option.kvc" into its result folder.
    bool SaveFile = false;
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionResultGeneral& record);
std::istream& operator>>(std::istream& is, SOptionResultGeneral& record);
