/*
 * Checks the unit and prefix catalogues, the version and node-key records, and integer-to-text
 * conversion against fixed expectations. Each test reads global tables or builds small values and
 * compares them; only the conversion test changes process state, installing a global locale and
 * restoring the previous one at its end.
 */
#include "data/ConvertIntToString.h"
#include "data/SNodeData.h"
#include "data/SPrefixes.h"
#include "data/SUnits.h"
#include "data/SVersion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <locale>
#include <string>

namespace {

TEST(UnitCatalogue, TablesAndFactors)
{
    EXPECT_EQ(std::size(Units), 65u);
    EXPECT_EQ(std::size(Prefixes), 26u);
    EXPECT_EQ(Units[0].m_name, "meter");
    EXPECT_EQ(Units[40].m_name, "katal");
    // Entries 0 through 40, meter to katal, must each carry a factor of exactly 1; the streamed
    // name points to a failing entry.
    for (int i = 0; i <= 40; ++i)
        EXPECT_EQ(Units[i].m_factor, 1.0) << Units[i].m_name;
    EXPECT_EQ(Units[29].m_symbol, "O");
    EXPECT_EQ(Units[49].m_name, "neper");
    EXPECT_EQ(Units[49].m_factor, 1.0);
    EXPECT_EQ(Units[50].m_name, "bel");
    EXPECT_DOUBLE_EQ(Units[50].m_factor, std::log(10.0) / 2);
    EXPECT_DOUBLE_EQ(Units[44].m_factor, 0.017453292519943295);
    EXPECT_DOUBLE_EQ(Units[55].m_factor, 0.5144444444444445);
    EXPECT_EQ(Units[59].m_factor, 1e-10);
    EXPECT_EQ(Units[64].m_name, "rem");

    EXPECT_EQ(Prefixes[7].m_symbol, "k");
    EXPECT_DOUBLE_EQ(Prefixes[7].m_inverseFactor, 0.001);
    EXPECT_EQ(Prefixes[20].m_factor, 1024.0);
    EXPECT_EQ(Prefixes[20].m_inverseFactor, 1.0 / 1024);
    EXPECT_EQ(Prefixes[25].m_name, "exbi");
    EXPECT_EQ(Prefixes[25].m_factor, 1152921504606846976.0);
    // The inverse must equal 1.0 / factor bit for bit; 1024 and the exbi factor are powers of two,
    // so their reciprocals are exact as well.
    for (const SPrefixes& p : Prefixes)
        EXPECT_EQ(p.m_inverseFactor, 1.0 / p.m_factor) << p.m_name;

    // A zero factor yields an inverse of 1 instead of a division by zero.
    const SPrefixes zero("none", "-", 0.0);
    EXPECT_EQ(zero.m_inverseFactor, 1.0);
}

TEST(SmallRecords, VersionAndNodeKey)
{
    const SVersion none;
    EXPECT_EQ(none.Major + none.Minor + none.Release + none.Build, 0);
    const SVersion v(1, 1, 0, 7);
    SVersion copy = v;
    EXPECT_EQ(copy.Minor, 1);
    EXPECT_EQ(copy.Build, 7);

    SNodeData first;
    EXPECT_EQ(first, SNodeData());
    SNodeData other = first;
    other.RunIndex = 1;
    // Equality covers RunIndex and ElementIndex, so nodes that differ only there are distinct
    // keys.
    EXPECT_FALSE(other == first);
    SNodeData element = first;
    element.NodeType = 23;
    SNodeData element2 = element;
    element2.ElementIndex = 1;
    EXPECT_FALSE(element == element2);
    element2.ElementIndex = 0;
    EXPECT_EQ(element, element2);
}

// A locale that groups thousands.
struct GroupingNumpunct : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ConvertIntToString, PlainDecimal)
{
    // The global locale groups thousands with '.' every three digits; ConvertIntToString must
    // ignore it and give plain digits, 1234567 and not 1.234.567. EXPECT does not abort, so the
    // restore at the end still runs after a failed check.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupingNumpunct));
    EXPECT_EQ(ConvertIntToString(0), "0");
    EXPECT_EQ(ConvertIntToString(12), "12");
    EXPECT_EQ(ConvertIntToString(-7), "-7");
    EXPECT_EQ(ConvertIntToString(1234567), "1234567");
    // INT_MIN has no positive int counterpart, so this case checks that the text does not come
    // from negating the value.
    EXPECT_EQ(ConvertIntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(ConvertIntToString(INT_MAX), "2147483647");
    std::locale::global(previous);
}

}  // namespace
