/*
 * Drives the text stream operators of SDistribution1D, SDistribution2D and SStat through string
 * streams. The tests cover the line layout each type writes, round trips into records that already
 * hold other data, the memory a read leaves behind, copy assignment, and the CFileFormatError
 * thrown on damaged input. Make1D and Make2D fill every channel with distinct values, so a
 * misplaced or swapped list shows up in the comparisons. A failed read must leave the target
 * record unchanged, and consecutive records must read back from one stream.
 */
#include "data/CFileFormatError.h"
#include "data/SDistribution1D.h"
#include "data/SDistribution2D.h"
#include "data/SStat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

template <typename Record>
std::string Write(const Record& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

// Reading into a caller-supplied record lets a test prefill it and see that the read replaces the
// old contents rather than merging with them.
template <typename Record>
Record Read(const std::string& text, Record into = Record())
{
    std::istringstream is(text);
    is >> into;
    return into;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

SDistribution1D Make1D(int count)
{
    SDistribution1D d;
    d.m_count = count;
    d.m_min = 0;
    d.m_max = 100;
    // Spreads 0..100 over count - 1 steps: count 4 gives 33.33..., and count 0 or 1 gives 0, so
    // nothing divides by zero.
    d.m_width = count > 1 ? 100.0 / (count - 1) : 0;
    d.m_halfWidth = d.m_width / 2;
    d.m_total = 5;
    d.m_extent = 7;
    for (int i = 0; i < count; ++i) {
        d.m_position.push_back(i + 0.5);
        d.m_value.push_back(10 * i);
        d.m_error.push_back(0.25 * i);
        d.m_cumulative.push_back(100 + i);
        d.m_cumulativeError.push_back(-i);
    }
    return d;
}

SDistribution2D Make2D(int count)
{
    SDistribution2D d;
    d.m_count = count;
    d.m_width = 2;
    d.m_halfWidth = 1;
    d.m_min = -4;
    d.m_max = 4;
    d.m_total = 12;
    for (int i = 0; i < count; ++i) {
        d.m_position.push_back(100 + i);
        d.m_value.emplace_back();
        d.m_error.emplace_back();
        for (int j = 0; j < count; ++j) {
            // Cell (i, j) holds 10i + j and its error holds the negative, so rows and columns can
            // be told apart: cell (1, 0) is 10 with error -10.
            d.m_value[i].push_back(10 * i + j);
            d.m_error[i].push_back(-(10 * i + j));
        }
    }
    return d;
}

TEST(DistributionStream, LineCounts)
{
    const std::vector<std::string> empty1D = Lines(Write(SDistribution1D()));
    // With no channels only the seven scalars remain, all 0; each channel adds five lines, so
    // Make1D(3) writes 7 + 15 = 22.
    EXPECT_EQ(empty1D, (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Lines(Write(SDistribution2D())).size(), 6u);
    EXPECT_EQ(Lines(Write(SStat())).size(), 5u);
    EXPECT_EQ(Lines(Write(Make1D(3))).size(), 22u);

    // Row position before the values and errors of its row.
    const std::vector<std::string> grid = Lines(Write(Make2D(2)));
    // Six scalars come first. Row 0 follows: position 100, then value and error for each cell, 0 0
    // and 1 -1. Row 1 gives 101, 10 -10, 11 -11.
    EXPECT_EQ(grid, (std::vector<std::string>{"2", "2", "1", "-4", "4", "12", "100", "0", "0", "1", "-1", "101",
                                              "10", "-10", "11", "-11"}));

    const std::string text = Write(Make1D(2));
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(DistributionStream, TotalIsWrittenBeforeExtent)
{
    const std::vector<std::string> lines = Lines(Write(Make1D(1)));
    EXPECT_EQ(lines[5], "5");
    EXPECT_EQ(lines[6], "7");
    // In this hand-written input the sixth line lands in m_total and the seventh in m_extent, and
    // writing the result puts total back on the sixth line.
    const SDistribution1D read = Read<SDistribution1D>("0\n1\n0.5\n0\n1\n5\n7\n");
    EXPECT_EQ(read.m_total, 5);
    EXPECT_EQ(read.m_extent, 7);
    EXPECT_EQ(Lines(Write(read))[5], "5");
}

TEST(DistributionStream, RoundTrips)
{
    const SDistribution1D d1 = Make1D(4);
    // The target starts with 9 channels; after the read, only the 4 written ones remain in every
    // list.
    const SDistribution1D r1 = Read<SDistribution1D>(Write(d1), Make1D(9));
    EXPECT_EQ(r1.m_count, 4);
    EXPECT_EQ(r1.m_position, d1.m_position);
    EXPECT_EQ(r1.m_value, d1.m_value);
    EXPECT_EQ(r1.m_error, d1.m_error);
    EXPECT_EQ(r1.m_cumulative, d1.m_cumulative);
    EXPECT_EQ(r1.m_cumulativeError, d1.m_cumulativeError);
    // The stream keeps six significant digits, so 100/3 comes back as 33.3333. The same rounding
    // gives 1.23457 and 98765.4 below, while -1e-12 and 2.5e300 come back exactly.
    EXPECT_DOUBLE_EQ(r1.m_width, 33.3333);

    const SDistribution2D d2 = Make2D(3);
    const SDistribution2D r2 = Read<SDistribution2D>(Write(d2), Make2D(5));
    EXPECT_EQ(r2.m_count, 3);
    EXPECT_EQ(r2.m_position, d2.m_position);
    EXPECT_EQ(r2.m_value, d2.m_value);
    EXPECT_EQ(r2.m_error, d2.m_error);

    // An empty grid read over a 2x2 one leaves no rows behind.
    const SDistribution2D none = Read<SDistribution2D>(Write(SDistribution2D()), Make2D(2));
    EXPECT_EQ(none.m_count, 0);
    EXPECT_TRUE(none.m_value.empty());

    SStat s;
    s.m_count = 3;
    s.m_sum = 1.23456789;
    s.m_sumSquares = 98765.4321;
    s.m_max = -1e-12;
    s.m_min = 2.5e300;
    const SStat rs = Read<SStat>(Write(s));
    EXPECT_EQ(rs.m_count, 3);
    EXPECT_EQ(rs.m_sum, 1.23457);
    EXPECT_EQ(rs.m_sumSquares, 98765.4);
    EXPECT_EQ(rs.m_max, -1e-12);
    EXPECT_EQ(rs.m_min, 2.5e300);
}

// A distribution read holds no more memory than the one written: every list
// and every row of the grid just as long as its channels.
TEST(DistributionStream, ReadListsHoldNoSpareRoom)
{
    // Capacity must equal the channel count exactly, so a read may not leave spare room from
    // growing its lists step by step.
    const SDistribution1D r1 = Read<SDistribution1D>(Write(Make1D(200)));
    for (const std::vector<double>* list :
         {&r1.m_position, &r1.m_value, &r1.m_error, &r1.m_cumulative, &r1.m_cumulativeError})
        EXPECT_EQ(list->capacity(), 200u);
    const SDistribution2D r2 = Read<SDistribution2D>(Write(Make2D(50)));
    EXPECT_EQ(r2.m_position.capacity(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(r2.m_value[i].capacity(), 50u) << i;
        EXPECT_EQ(r2.m_error[i].capacity(), 50u) << i;
    }
}

// Assignment from a smaller record and then a larger one must resize all five lists each time, and
// for the grid every inner row as well.
TEST(DistributionStream, AssignmentResizesEveryList)
{
    const SDistribution1D small = Make1D(100);
    const SDistribution1D large = Make1D(200);
    SDistribution1D d = large;
    d = small;
    for (const auto* list : {&d.m_position, &d.m_value, &d.m_error, &d.m_cumulative, &d.m_cumulativeError})
        EXPECT_EQ(list->size(), 100u);
    d = large;
    for (const auto* list : {&d.m_position, &d.m_value, &d.m_error, &d.m_cumulative, &d.m_cumulativeError})
        EXPECT_EQ(list->size(), 200u);

    SDistribution2D g = Make2D(4);
    g = Make2D(2);
    ASSERT_EQ(g.m_value.size(), 2u);
    EXPECT_EQ(g.m_value[1].size(), 2u);
    EXPECT_EQ(g.m_error[1][1], -11);
}

TEST(DistributionStream, DamagedDataLeavesTheRecord)
{
    struct Case {
        std::string text;
        long line;
        const char* detail;
    };
    const std::string full = Write(Make1D(3));
    // Each case gives the text, the line CFileFormatError must report, and a word its message must
    // contain.
    const Case cases[] = {
        {"-1\n0\n0\n0\n0\n0\n0\n", 1, "channel count"},
        {"4294967295\n0\n0\n0\n0\n0\n0\n", 1, "channel count"},
        // A huge count in a file that ends early costs no memory before the
        // end is found.
        {"40000000\n0\n0\n0\n0\n0\n0\n1\n", 9, "ends"},
        {full.substr(0, full.size() - 4), 21, "cumulative error"},
        {"3\n0\n0\n0\n0\nfive\n0\n", 6, "total"},
    };
    for (const Case& c : cases) {
        SDistribution1D d = Make1D(2);
        std::istringstream is(c.text);
        try {
            is >> d;
            ADD_FAILURE() << c.text;
        } catch (const CFileFormatError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
        }
        // Whether or not the read threw, d must still write exactly like the Make1D(2) it started
        // as.
        EXPECT_EQ(Write(d), Write(Make1D(2)));
    }

    SDistribution2D g = Make2D(2);
    const std::string grid = Write(Make2D(3));
    // Half a 3x3 grid must throw and leave g as its 2x2 start.
    std::istringstream is(grid.substr(0, grid.size() / 2));
    EXPECT_THROW(is >> g, CFileFormatError);
    EXPECT_EQ(Write(g), Write(Make2D(2)));
    // A count of 50000 rows with nothing after the scalars must throw rather than read on.
    std::istringstream huge("50000\n0\n0\n0\n0\n0\n");
    EXPECT_THROW(huge >> g, CFileFormatError);

    SStat s;
    s.m_count = 9;
    std::istringstream cut("1\n2\n3\n");
    EXPECT_THROW(cut >> s, CFileFormatError);
    // Three of the five SStat lines are not enough, and m_count keeps its 9.
    EXPECT_EQ(s.m_count, 9);
}

TEST(DistributionStream, RecordsFollowOneAnotherOnOneStream)
{
    std::stringstream ss;
    SStat s;
    s.m_count = 2;
    // Each read must stop at the end of its own record so that the next one starts in the right
    // place; a g.m_error[1][0] of -10 shows the grid arrived intact after the first two records.
    ss << s << Make1D(2) << Make2D(2) << s;
    SStat s1, s2;
    SDistribution1D d;
    SDistribution2D g;
    ss >> s1 >> d >> g >> s2;
    EXPECT_EQ(s1.m_count, 2);
    EXPECT_EQ(d.m_count, 2);
    EXPECT_EQ(g.m_error[1][0], -10);
    EXPECT_EQ(s2.m_count, 2);
}

}  // namespace
