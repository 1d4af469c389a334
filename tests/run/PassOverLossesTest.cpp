#include "run/CPassOverLosses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the run points passed over after a stop lost is told once: a run
// point without its folder counts there whatever files it lost besides, one
// with its folder and files lost counts apart, and the first failure says
// why; nothing where nothing was lost.
TEST(PassOverLosses, TellsTheRunPointsWithoutFolderAndWithFilesLostOnce)
{
    struct SEnded {
        bool withoutFolder;
        bool filesLost;
    };
    // clang-format off
    const struct { std::vector<SEnded> ended; std::string told; } cases[] = {
        {{{false, false}, {false, false}}, ""},
        {{{true, true}, {true, false}, {false, false}},
         "After the stop, 2 of the 3 run points passed over got no folder; the first failure: first"},
        {{{true, true}, {false, true}, {false, false}},
         "After the stop, 1 of the 3 run points passed over got no folder and 1 more lost files; the first "
         "failure: first"},
        {{{false, false}, {false, true}},
         "After the stop, 1 of the 2 run points passed over lost files; the first failure: first"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CPassOverLosses losses;
        int without = 0;
        for (const SEnded& ended : c.ended) {
            if (ended.withoutFolder || ended.filesLost) {
                losses.Hold("first");
                losses.Hold("second");
            }
            losses.RunPointEnded(ended.withoutFolder, ended.filesLost);
            without += ended.withoutFolder;
        }
        EXPECT_EQ(losses.Summary(), c.told);
        EXPECT_EQ(losses.WithoutFolder(), without);
    }
}

}  // namespace
