#include "OptionFileSupport.h"

#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultSpecialHandle.h"
#include "options/COptionResultTrajectoryHandle.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(ResultGeneralHandle, DefaultsWrittenInOrderAndReadBack)
{
    ScratchFolder folder;
    const std::string path = folder.File("a.kvc");
    COptionResultGeneralHandle handle;
    EXPECT_FALSE(handle.ResetToDefault());
    EXPECT_FALSE(handle.WriteOptionFile(path));
    EXPECT_EQ(SectionLines(path, "OptionResultGeneral"), (Lines{"DisplayGeneral=1", "SaveFile=1"}));

    WriteText(path, "[OptionResultGeneral]\nDisplayGeneral=0\nSaveFile=abc\n");
    COptionResultGeneralHandle other;
    EXPECT_FALSE(other.ReadOptionFile(path));
    EXPECT_FALSE(other.GetDisplayGeneral());
    EXPECT_TRUE(other.GetSaveFile()); // not a number: the default
}

TEST(ResultSpecialHandle, WritesNothingAndCreatesNoFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("special.kvc");
    COptionResultSpecialHandle handle;
    SOptionResultSpecial record;
    EXPECT_FALSE(handle.ResetToDefault());
    EXPECT_FALSE(handle.SetOption(record));
    EXPECT_FALSE(handle.GetOption(record));
    EXPECT_FALSE(handle.WriteOptionFile(path));
    EXPECT_FALSE(handle.ReadOptionFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ResultTrajectoryHandle, MissingSectionGivesDefaults)
{
    ScratchFolder folder;
    const std::string path = folder.File("t.kvc");
    WriteText(path, "[Other]\nNbTrajectory=5\n");
    COptionResultTrajectoryHandle handle;
    EXPECT_FALSE(handle.ReadOptionFile(path));
    EXPECT_TRUE(handle.GetDisplayTrajectory());
    EXPECT_EQ(handle.GetNbTrajectory(), 200);
    EXPECT_EQ(handle.GetTrajectoryWhere(), 3);
    EXPECT_EQ(handle.GetPercentage(), 0);
    EXPECT_EQ(handle.GetTrajectorySaveInFile(), 1);

    handle.ResetToDefault();
    handle.WriteOptionFile(path);
    EXPECT_EQ(SectionLines(path, "OptionResultTrajectory"),
              (Lines{"DisplayTrajectory=1", "NbTrajectory=200", "TrajectoryWhere=3",
                     "Percentage=0", "TrajectorySaveInFile=1"}));
}

TEST(ResultTrajectoryHandle, ReadingKeepsValuesBeyondLimitsSettersClamp)
{
    ScratchFolder folder;
    const std::string path = folder.File("t.kvc");
    WriteText(path, "[OptionResultTrajectory]\nPercentage=500\nNbTrajectory=0\n"
                    "TrajectoryWhere=0x10\nDisplayTrajectory=2\nTrajectorySaveInFile=258\n");
    COptionResultTrajectoryHandle handle;
    handle.ReadOptionFile(path);
    EXPECT_EQ(handle.GetPercentage(), 500);
    EXPECT_EQ(handle.GetNbTrajectory(), 0);
    EXPECT_EQ(handle.GetTrajectoryWhere(), 16);
    EXPECT_TRUE(handle.GetDisplayTrajectory());
    EXPECT_EQ(handle.GetTrajectorySaveInFile(), 2); // low 8 bits of 258

    handle.SetPercentage(500);
    EXPECT_EQ(handle.GetPercentage(), 100);
    handle.SetNbTrajectory(0);
    EXPECT_EQ(handle.GetNbTrajectory(), 1);
    handle.SetTrajectoryWhere(-1);
    EXPECT_EQ(handle.GetTrajectoryWhere(), 0);
    handle.SetTrajectoryWhere(9);
    EXPECT_EQ(handle.GetTrajectoryWhere(), 3);
    handle.SetTrajectorySaveInFile(5);
    EXPECT_EQ(handle.GetTrajectorySaveInFile(), 2);
}

} // namespace
