#include "platform/PrintableText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Control characters a terminal would obey come out as their escapes;
// letters of any script stay; bytes that are not UTF-8 are shown by value.
TEST(PrintableText, ControlCharactersOfNamesAreEscaped)
{
    using namespace std::string_literals;
    // clang-format off
    const struct { std::string name; const char* shown; } cases[] = {
        {"\x1b]0;pwned\a\x1b[2Jx.kvc",  "\\x1b]0;pwned\\a\\x1b[2Jx.kvc"},
        {"a\tb\nc\rd\x7f" "e\x01",      "a\\tb\\nc\\rd\\x7fe\\x01"},
        {"nul\0x"s,                     "nul\\x00x"},
        {"\xc2\x9b" "31m",              "\\u009b31m"},
        {"lone \x9b and \xc3",          "lone \\x9b and \\xc3"},
        {"\xc0\xaf overlong",           "\\xc0\\xaf overlong"},
        {"Cu \xc2\xb5m \xe2\x80\x94 \xf0\x9f\x94\xac \xce\xb7.kvc",
                                        "Cu \xc2\xb5m \xe2\x80\x94 \xf0\x9f\x94\xac \xce\xb7.kvc"},
        {"a\\x1b stays",                "a\\x1b stays"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(PrintableName(c.name), c.shown);
    // A whole message keeps its lines.
    EXPECT_EQ(PrintableText("one \x1b[2J\ntwo\r\n"), "one \\x1b[2J\ntwo\\r\n");
}

}  // namespace
