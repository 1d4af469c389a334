#include "xray/LineFileNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using Elements = std::vector<std::pair<int, std::string>>;

std::vector<std::string> Parts(const Elements& elements)
{
    std::vector<std::string> parts;
    for (const SLineFileElement& e : LineFileElements(elements))
        parts.push_back(e.part);
    return parts;
}

}  // namespace

// The part of each atomic number's line file names: its symbol where no
// other atomic number's is the same text, letter case aside; else the
// element whose symbol is its own keeps it and the others are told apart by
// their Z. No symbol reaches out of the result folder or past a file name's
// length.
TEST(LineFileNames, EachAtomicNumberNamesFilesOfItsOwn)
{
    const std::string x300(300, 'x');
    std::string e60;
    for (int k = 0; k < 60; ++k)
        e60 += "\xc3\xa9";  // é, two bytes
    const struct {
        const char* name;
        Elements elements;
        std::vector<std::string> parts;
    } cases[] = {
        {"their own symbols", {{14, "Si"}, {8, "O"}}, {"Si", "O"}},
        {"silicon with oxygen's symbol", {{14, "O"}, {8, "O"}}, {"O-Z14", "O"}},
        {"oxygen first", {{8, "O"}, {14, "O"}}, {"O", "O-Z14"}},
        {"labels alike but for case", {{14, "Qz"}, {8, "QZ"}}, {"Qz-Z14", "QZ-Z8"}},
        {"a label that is cobalt's symbol in capitals", {{6, "CO"}, {27, "Co"}}, {"CO-Z6", "Co"}},
        {"empty symbols", {{14, ""}, {8, ""}}, {"Z14", "Z8"}},
        {"one empty symbol", {{14, ""}, {8, "O"}}, {"", "O"}},
        {"paths", {{14, "../x"}, {8, "a/b"}, {29, "a_b"}, {13, "/"}}, {".._x", "a_b-Z8", "a_b-Z29", "_"}},
        {"one Z twice", {{14, "Si"}, {14, "Qz"}, {8, "Si"}}, {"Si", "Si-Z8"}},
        {"a label that is another's part", {{14, "O"}, {8, "O"}, {20, "O-Z14"}}, {"O-Z14", "O", "O-Z14-2"}},
        {"labels longer than a file name",
         {{14, x300}, {8, x300 + "y"}},
         {std::string(100, 'x') + "-Z14", std::string(100, 'x') + "-Z8"}},
        {"a cut between characters", {{14, "a" + e60}}, {"a" + e60.substr(0, 98)}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> parts = Parts(c.elements);
        EXPECT_EQ(parts, c.parts) << c.name;
        std::set<std::string> folded;
        for (const std::string& part : parts) {
            EXPECT_TRUE(folded.insert(FoldedFileName(part)).second) << c.name << ": " << part;
            EXPECT_EQ(part.find('/'), std::string::npos) << c.name;
            EXPECT_LE(part.size(), MaxLineFileSymbolBytes + 10) << c.name;
        }
    }
    // Each entry names its first element among those given.
    const std::vector<SLineFileElement> twice = LineFileElements({{14, "Si"}, {14, "Qz"}, {8, "O"}});
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[1].first, 2u);
    EXPECT_EQ(twice[0].symbol, "Si");
}
