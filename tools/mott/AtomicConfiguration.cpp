/*
 * Builds ground-state shell lists for neutral atoms from a table of text configurations. Parse
 * reads whitespace-separated tokens into a std::map keyed by (n, l). A bracketed noble-gas core
 * token makes Parse recurse into that core's own table entry, so every configuration unfolds down
 * to "1s2". GroundStateConfiguration runs Parse and then copies the map in key order, which sorts
 * shells by n and then by l. ConfigurationText turns such a list back into one line of text.
 */
#include "AtomicConfiguration.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Ground-state configurations as listed in the NIST Atomic Spectra Database
// (ground levels of the neutral atoms; A. Kramida, Yu. Ralchenko, J. Reader
// and NIST ASD Team), written as a noble-gas core and the valence shells.
// clang-format off
const char* const kValence[95] = {
    "",
    "1s1", "1s2",
    "[He] 2s1", "[He] 2s2", "[He] 2s2 2p1", "[He] 2s2 2p2", "[He] 2s2 2p3", "[He] 2s2 2p4", "[He] 2s2 2p5", "[He] 2s2 2p6",
    "[Ne] 3s1", "[Ne] 3s2", "[Ne] 3s2 3p1", "[Ne] 3s2 3p2", "[Ne] 3s2 3p3", "[Ne] 3s2 3p4", "[Ne] 3s2 3p5", "[Ne] 3s2 3p6",
    "[Ar] 4s1", "[Ar] 4s2",
    "[Ar] 3d1 4s2", "[Ar] 3d2 4s2", "[Ar] 3d3 4s2", "[Ar] 3d5 4s1", "[Ar] 3d5 4s2",
    "[Ar] 3d6 4s2", "[Ar] 3d7 4s2", "[Ar] 3d8 4s2", "[Ar] 3d10 4s1", "[Ar] 3d10 4s2",
    "[Ar] 3d10 4s2 4p1", "[Ar] 3d10 4s2 4p2", "[Ar] 3d10 4s2 4p3", "[Ar] 3d10 4s2 4p4", "[Ar] 3d10 4s2 4p5", "[Ar] 3d10 4s2 4p6",
    "[Kr] 5s1", "[Kr] 5s2",
    "[Kr] 4d1 5s2", "[Kr] 4d2 5s2", "[Kr] 4d4 5s1", "[Kr] 4d5 5s1", "[Kr] 4d5 5s2",
    "[Kr] 4d7 5s1", "[Kr] 4d8 5s1", "[Kr] 4d10", "[Kr] 4d10 5s1", "[Kr] 4d10 5s2",
    "[Kr] 4d10 5s2 5p1", "[Kr] 4d10 5s2 5p2", "[Kr] 4d10 5s2 5p3", "[Kr] 4d10 5s2 5p4", "[Kr] 4d10 5s2 5p5", "[Kr] 4d10 5s2 5p6",
    "[Xe] 6s1", "[Xe] 6s2",
    "[Xe] 5d1 6s2", "[Xe] 4f1 5d1 6s2", "[Xe] 4f3 6s2", "[Xe] 4f4 6s2", "[Xe] 4f5 6s2", "[Xe] 4f6 6s2", "[Xe] 4f7 6s2",
    "[Xe] 4f7 5d1 6s2", "[Xe] 4f9 6s2", "[Xe] 4f10 6s2", "[Xe] 4f11 6s2", "[Xe] 4f12 6s2", "[Xe] 4f13 6s2", "[Xe] 4f14 6s2",
    "[Xe] 4f14 5d1 6s2", "[Xe] 4f14 5d2 6s2", "[Xe] 4f14 5d3 6s2", "[Xe] 4f14 5d4 6s2", "[Xe] 4f14 5d5 6s2",
    "[Xe] 4f14 5d6 6s2", "[Xe] 4f14 5d7 6s2", "[Xe] 4f14 5d9 6s1", "[Xe] 4f14 5d10 6s1", "[Xe] 4f14 5d10 6s2",
    "[Xe] 4f14 5d10 6s2 6p1", "[Xe] 4f14 5d10 6s2 6p2", "[Xe] 4f14 5d10 6s2 6p3", "[Xe] 4f14 5d10 6s2 6p4",
    "[Xe] 4f14 5d10 6s2 6p5", "[Xe] 4f14 5d10 6s2 6p6",
    "[Rn] 7s1", "[Rn] 7s2",
    "[Rn] 6d1 7s2", "[Rn] 6d2 7s2", "[Rn] 5f2 6d1 7s2", "[Rn] 5f3 6d1 7s2", "[Rn] 5f4 6d1 7s2", "[Rn] 5f6 7s2",
};
// clang-format on

int LetterToL(char c)
{
    // Only the letters s, p, d and f appear in the table; any other letter, for example 'g',
    // throws.
    switch (c) {
    case 's': return 0;
    case 'p': return 1;
    case 'd': return 2;
    case 'f': return 3;
    default: throw std::invalid_argument("bad shell letter");
    }
}

void Parse(const std::string& text, std::map<std::pair<int, int>, double>& shells)
{
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // A token such as "[Ar]" is a core. Stripping the brackets gives "Ar", which is Z = 18,
        // and kValence[18] = "[Ne] 3s2 3p6" is parsed recursively, so [Ne] unfolds in turn. The
        // core is read before the tokens that follow it.
        if (token.front() == '[') {
            const std::string core = token.substr(1, token.size() - 2);
            const int coreZ = core == "He"   ? 2
                              : core == "Ne" ? 10
                              : core == "Ar" ? 18
                              : core == "Kr" ? 36
                              : core == "Xe" ? 54
                              : core == "Rn" ? 86
                                             : -1;
            if (coreZ < 0)
                throw std::invalid_argument("bad core");
            Parse(kValence[coreZ], shells);
            continue;
        }
        // A token such as "3d10" gives n = 3 from the first character (one digit only, so n is at
        // most 9), l = 2 from the letter and occupation 10.0 from the rest. The map assignment
        // replaces any earlier value, so a repeated (n, l) keeps the last occupation read.
        const int n = token[0] - '0';
        const int l = LetterToL(token[1]);
        const double q = std::stod(token.substr(2));
        shells[{n, l}] = q;
    }
}

}  // namespace

std::vector<AtomicShell> GroundStateConfiguration(int z)
{
    // Index 0 of the 95-entry table is an empty entry, so this check keeps z on real entries.
    if (z < 1 || z > 94)
        throw std::out_of_range("GroundStateConfiguration: Z outside 1..94");
    std::map<std::pair<int, int>, double> shells;
    Parse(kValence[z], shells);
    std::vector<AtomicShell> out;
    // std::pair ordering makes the map yield shells by n and then by l. Iron comes out as 1s2 2s2
    // 2p6 3s2 3p6 3d6 4s2, with 3d before 4s.
    for (const auto& [key, q] : shells)
        out.push_back({key.first, key.second, q});
    return out;
}

std::string ConfigurationText(const std::vector<AtomicShell>& shells)
{
    std::ostringstream out;
    for (const auto& s : shells)
        out << s.n << "spdf"[s.l] << s.occupation << ' ';
    std::string text = out.str();
    // Drops the trailing space. An empty shell list gives an empty string.
    if (!text.empty())
        text.pop_back();
    return text;
}
