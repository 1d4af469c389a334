#include "run/CRunPointShortfalls.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The run points of a cause are named by stretches, the first four of them
// and how many more, so that the line stays short whatever the batch.
TEST(RunPointShortfalls, EachCauseNamesItsRunPointsByStretches)
{
    using E = EShortfall;
    const struct {
        std::vector<std::pair<int, int>> added;  // run points of NotRun, first to last
        const char* said;
    } cases[] = {
        {{{3, 3}}, "run point 3 of 1000 did not run to the end"},
        {{{1, 1}, {2, 2}}, "run points 1 and 2 of 1000 did not run to the end"},
        {{{1, 1}, {2, 2}, {3, 3}, {7, 7}, {9, 12}},
         "run points 1 to 3, 7 and 9 to 12 of 1000 did not run to the end"},
        // The memory stop after a failed run point: one stretch.
        {{{4, 4}, {4, 1000}}, "run points 4 to 1000 of 1000 did not run to the end"},
        {{{1, 1}, {3, 3}, {5, 5}, {7, 7}, {9, 9}, {11, 20}},
         "run points 1, 3, 5, 7 and 11 more of 1000 did not run to the end"},
    };
    for (const auto& c : cases) {
        CRunPointShortfalls shortfalls;
        for (const auto& [first, last] : c.added)
            shortfalls.Add(E::NotRun, first, last);
        EXPECT_EQ(shortfalls.Describe(1000), c.said);
    }

    CRunPointShortfalls several;
    EXPECT_TRUE(several.Empty());
    EXPECT_EQ(several.Describe(5), "");
    several.Add(E::FilesLost, 5);
    several.Add(E::UnnamedElement, 1);
    several.Add(E::UnnamedElement, 2);
    EXPECT_TRUE(several.Holds(E::UnnamedElement));
    EXPECT_FALSE(several.Holds(E::TableMissed));
    EXPECT_EQ(several.Describe(5),
              "run points 1 and 2 of 5 ran an element as oxygen for want of a Z, symbol or name "
              "that names it; run point 5 of 5 could not write every result file");
}
