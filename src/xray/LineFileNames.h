#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// One atomic number of a specimen as the names of its X-ray line files hold
// it: "XSLineEmi_wAbsD_<part>_Ka1.txt".
struct SLineFileElement {
    int Z = 0;
    std::size_t first = 0;  // the index of its first element among those given
    std::string symbol;     // that element's symbol
    std::string base;       // the symbol as a file name may hold it
    std::string part;       // what the files' names hold
};

// The longest base, in bytes: a file name holds at most 255.
inline constexpr std::size_t MaxLineFileSymbolBytes = 100;

// The parts of the X-ray line file names of the elements given, (Z, symbol)
// in the specimen's order of regions and elements: one entry per Z, in the
// order of its first element, whose symbol it takes, as the X-ray results
// take the elements of every region (CResultXRayHandle). The names depend
// on these alone, not on the lines an energy excites.
//  - base: the symbol made safe for a file name (CResultFolder::SafeFileName:
//    no path separator, so that no symbol leads out of the result folder),
//    at most MaxLineFileSymbolBytes of it, cut between UTF-8 characters.
//  - part: the base; where the bases of several atomic numbers are one
//    text, letters of either case taken alike (as a file system that
//    ignores case takes them), the one whose symbol is its own in the
//    element table keeps it and each other one gets its Z after it ("O-Z14",
//    "Z14" for an empty symbol); a part that is still another's, letter case
//    aside, gets "-2", "-3", ... after it.
// No two parts are one text, letter case aside.
std::vector<SLineFileElement> LineFileElements(const std::vector<std::pair<int, std::string>>& elements);

// The text every file system takes alike for two names of either case.
std::string FoldedFileName(const std::string& name);
