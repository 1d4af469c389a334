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

    WriteText(path, "[OptionResultGeneral]\nDisplayGeneral=0\nSaveFile=\n");
    COptionResultGeneralHandle other;
    EXPECT_FALSE(other.ReadOptionFile(path));
    EXPECT_FALSE(other.GetDisplayGeneral());
    EXPECT_TRUE(other.GetSaveFile());  // an empty value: the default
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
              (Lines{"DisplayTrajectory=1", "NbTrajectory=200", "TrajectoryWhere=3", "Percentage=0",
                     "TrajectorySaveInFile=1"}));
}

TEST(ResultTrajectoryHandle, ReadingWithinLimitsSettersClamp)
{
    ScratchFolder folder;
    const std::string path = folder.File("t.kvc");
    WriteText(path, "[OptionResultTrajectory]\nPercentage=50\nNbTrajectory=7\n"
                    "TrajectoryWhere=0x2\nDisplayTrajectory=2\nTrajectorySaveInFile=2\n");
    COptionResultTrajectoryHandle handle;
    handle.ReadOptionFile(path);
    EXPECT_EQ(handle.GetPercentage(), 50);
    EXPECT_EQ(handle.GetNbTrajectory(), 7);
    EXPECT_EQ(handle.GetTrajectoryWhere(), 2);
    EXPECT_TRUE(handle.GetDisplayTrajectory());
    EXPECT_EQ(handle.GetTrajectorySaveInFile(), 2);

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

}  // namespace
