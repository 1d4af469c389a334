#pragma once

#include <iosfwd>

// The record of the special results: it holds no option; every
// configuration has one so that the record lists stay parallel.
struct SOptionResultSpecial {
};

// Text form in the simulation file. The reader throws CFileFormatError on a
// damaged or truncated file and then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SOptionResultSpecial& record);
std::istream& operator>>(std::istream& is, SOptionResultSpecial& record);
