#include "data/TextStreamWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Copies of a text written in blocks: as many as asked, whole, across the
// edge of a block, and for a text larger than a block.
TEST(WriteRepeated, WritesEveryCopyWhole)
{
    struct Case {
        std::string text;
        std::size_t count;
    };
    const std::string large(5000, 'x');
    // clang-format off
    const Case cases[] = {
        {"0\n", 0}, {"0\n", 1}, {"0\n", 2048}, {"0\n", 2049}, {"0\n", 10000},
        {"0\n0\n0\n0\n\n", 455}, {"0\n0\n0\n0\n\n", 456}, {"0\n0\n0\n0\n\n", 1373},
        {large + "\n", 3}, {"", 7},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " characters, " + std::to_string(c.count) + " times");
        std::string expected;
        for (std::size_t i = 0; i < c.count; ++i)
            expected += c.text;
        std::ostringstream os;
        os << "before\n";
        WriteRepeated(os, c.text, c.count);
        EXPECT_EQ(os.str(), "before\n" + expected);
    }
}
