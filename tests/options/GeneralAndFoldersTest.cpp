/*
 * Tests how the general option handle derives a configuration's name from its file name, and
 * checks that reading and writing a configuration file round-trips it unchanged. Also checks that
 * constructing the application data handle fills the folder paths under the current folder and
 * creates those folders. Finally checks when a ResultsPath key replaces the result folder.
 */
#include "OptionFileSupport.h"

#include "options/CApplicationDataAndOptionHandle.h"
#include "options/COptionGeneralHandle.h"
#include "options/SApplicationDataAndOption.h"
#include "platform/CIniFile.h"
#include "support/CurrentFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A name drops only the last ".kvc"; "default" counts as the default name only in lower case, and
// a file without that extension gives an empty name.
TEST(GeneralHandle, NameFromTheFileName)
{
    const struct {
        const char* file;
        const char* name;
        bool isDefault;
    } cases[] = {
        // clang-format off
        {"default.kvc", "default", true},   {"Default.kvc", "Default", false},
        {"my.sample.kvc", "my.sample", false}, {"sample", "", false},
        {".kvc", "", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        COptionGeneralHandle h;
        h.SetFileName(c.file);
        OptionsGeneral record;
        h.GetOption(record);
        EXPECT_EQ(record.GetFileName(), c.name) << c.file;
        EXPECT_EQ(record.IsDefaultFileName(), c.isDefault) << c.file;
    }
    // After ResetToDefault the name is empty, yet the record still counts as the default name.
    COptionGeneralHandle h;
    h.ResetToDefault();
    OptionsGeneral record;
    h.GetOption(record);
    EXPECT_EQ(record.GetFileName(), "");
    EXPECT_TRUE(record.IsDefaultFileName());
}

TEST(GeneralHandle, FileOperationsLeaveTheFileAlone)
{
    ScratchFolder folder;
    const std::string path = folder.File("g.kvc");
    const std::string text = "[OptionGeneral]\r\nFileName=kept\r\n";
    WriteText(path, text);
    COptionGeneralHandle h;
    h.ReadOptionFile(path);
    // The read and the write back must keep the text byte for byte, CRLF endings included.
    h.WriteOptionFile(path);
    EXPECT_EQ(ReadText(path), text);
}

TEST(ApplicationFolders, CreatedBelowTheCurrentFolder)
{
    ScratchFolder folder;
    fs::create_directories(folder.Path() / "Result" / "old");
    // The expected paths are canonical and end in "/", since the handle's paths are compared
    // against them as strings.
    const std::string base = fs::canonical(folder.Path()).string() + "/";
    SApplicationDataAndOption record;
    record.m_pathSection = "Path";
    {
        // The handle is built inside this scope so the current folder is restored before the
        // checks.
        CurrentFolder here(folder.Path());
        CApplicationDataAndOptionHandle handle(record);
    }
    EXPECT_EQ(record.m_applicationFolder, base);
    EXPECT_EQ(record.m_configurationFolder, base + "Configuration/");
    EXPECT_EQ(record.m_resultFolder, base + "Result/");
    EXPECT_EQ(record.m_tabulatedFolder, base + "Tabulated/");
    EXPECT_EQ(record.m_helpFolder, base + "Help/");
    EXPECT_EQ(record.m_resultsPathKey, "ResultsPath");
    for (const char* name : {"Configuration", "Result", "Tabulated", "Help"})
        EXPECT_TRUE(fs::is_directory(folder.Path() / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Result" / "old"));  // left as it was
}

TEST(ApplicationFolders, FolderThatCannotBeCreatedStillGetsItsPath)
{
    ScratchFolder folder;
    // A plain file named Help blocks that folder from being created.
    WriteText(folder.File("Help"), "a file where the folder should be");
    SApplicationDataAndOption record;
    {
        CurrentFolder here(folder.Path());
        CApplicationDataAndOptionHandle handle(record);
    }
    EXPECT_EQ(record.m_helpFolder, fs::canonical(folder.Path()).string() + "/Help/");
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "Help"));
}

TEST(ResultsPath, OverridesTheResultFolderOnlyWhenTheKeyExists)
{
    ScratchFolder folder;
    const std::string path = folder.File("c.kvc");
    SApplicationDataAndOption record;
    record.m_resultFolder = "/app/Result/";
    WriteText(path, "[Path]\nOther=1\n");
    record.ReadResultsPath(CIniFile(path));
    EXPECT_EQ(record.m_resultFolder, "/app/Result/");
    // The section and key match in any letter case, and the spaces around "=" are dropped.
    WriteText(path, "[path]\nresultspath = /data/runs\n");
    record.ReadResultsPath(CIniFile(path));
    EXPECT_EQ(record.m_resultFolder, "/data/runs");
    // A file that does not exist leaves the folder as it was.
    record.ReadResultsPath(CIniFile(folder.File("missing.kvc")));
    EXPECT_EQ(record.m_resultFolder, "/data/runs");
}

}  // namespace
