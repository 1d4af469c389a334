#include "platform/CNameHash.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The example of the paper's appendix (Aumasson and Bernstein, SipHash,
// 2012): key 00 01 ... 0f, message 00 01 ... 0e, SipHash-2-4.
TEST(NameHash, SipHashGivesThePublishedExample)
{
    std::string message;
    for (char c = 0; c < 15; ++c)
        message.push_back(c);
    const CNameHash::SKey key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    const std::uint64_t sipHash24 = CNameHash::SipHash<2, 4>(key, message);
    EXPECT_EQ(sipHash24, 0xa129ca6149be45e5ull);
}

// A name's hash is SipHash-1-3 of its group's 8 bytes and the name in lower
// case: whole words and the bytes after them, letters next to the capitals
// in the code table, bytes past ASCII left as they are.
TEST(NameHash, ANameHashesAsItsGroupAndItsLowerCaseBytes)
{
    const CNameHash::SKey key{0x0123456789abcdefull, 0xfedcba9876543210ull};
    const CNameHash hash(key);
    const struct {
        std::string name;
        std::string lower;
    } cases[] = {
        {"", ""},
        {"Z", "z"},
        {"Region_", "region_"},
        {"NbRegion", "nbregion"},
        {"Region_1000", "region_1000"},
        {"@AZ[`az{ \t\x7f\x80\xC1\xDA\xFF", "@az[`az{ \t\x7f\x80\xC1\xDA\xFF"},
        {std::string("A\0B\0C\0D\0E", 9), std::string("a\0b\0c\0d\0e", 9)},
    };
    for (const auto& c : cases) {
        for (const std::uint32_t group : {0u, 7u, 0xFFFFFFFEu}) {
            std::string message;
            for (int i = 0; i < 8; ++i)
                message.push_back(static_cast<char>((std::uint64_t{group} >> (8 * i)) & 0xFF));
            const std::uint64_t sipHash13 = CNameHash::SipHash<1, 3>(key, message + c.lower);
            EXPECT_EQ(hash(group, c.name), sipHash13) << c.name;
        }
    }
}

// Every byte of a name counts, and its length, whatever the bytes left
// after its whole words: names that differ in one byte or by a zero byte
// at the end hash apart.
TEST(NameHash, EveryByteOfANameCounts)
{
    const CNameHash hash;
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string name(length, 'x');
        EXPECT_NE(hash(3, name), hash(3, name + '\0')) << length;
        for (std::size_t i = 0; i < length; ++i) {
            std::string other = name;
            other[i] = 'y';
            EXPECT_NE(hash(3, name), hash(3, other)) << length << ", byte " << i;
        }
    }
}

TEST(NameHash, NamesMatchRegardlessOfTheCaseOfAsciiLetters)
{
    // clang-format off
    const struct { const char* a; const char* b; bool same; } cases[] = {
        {"OptionSimulation", "optionSIMULATION", true}, {"", "", true}, {"Region_1", "Region_10", false},
        {"@[", "`{", false}, {"\xC3\xA9", "\xC3\x89", false}, {"a", "a ", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CNameHash::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Each object draws its own key: what one hash gives tells nothing of
// another's.
TEST(NameHash, EachObjectHashesUnderAKeyOfItsOwn)
{
    const CNameHash first;
    const CNameHash second;
    EXPECT_NE(first(0, "OptionSimulation"), second(0, "OptionSimulation"));
    EXPECT_EQ(first(0, "OptionSimulation"), first(0, "optionsimulation"));
}

}  // namespace
