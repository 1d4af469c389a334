#include "platform/WriteWholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the folder holds, by name.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WriteWholeFileTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder{"korvalis_whole_file"};
    const std::string m_path = (m_folder.Path() / "result.txt").string();
};

TEST_F(WriteWholeFileTest, WritesTheFileAndLeavesNoTemporary)
{
    // A temporary left by an attempt that was killed is reused, not added to.
    std::ofstream(TemporaryPathOf(m_path)) << "left over";
    std::string reason;
    ASSERT_TRUE(WriteWholeFile(m_path, "first\n", reason)) << reason;
    ASSERT_TRUE(WriteWholeFile(
        m_path, [](std::ostream& out) { out << 1.5 << '\n'; }, reason))
        << reason;
    EXPECT_EQ(ReadText(m_path), "1.5\n");
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});
}

// A write that fails half way (here a file-size limit, as a full disk does)
// leaves no file, truncated or empty, and an old file as it was.
TEST_F(WriteWholeFileTest, AFailedWriteLeavesNothingOrTheOldFile)
{
    const std::string big(100000, 'x');
    std::string reason;
    {
        const CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(WriteWholeFile(m_path, big, reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(Names(m_folder.Path()).empty());

        ASSERT_TRUE(WriteWholeFile(m_path, "old\n", reason)) << reason;
        EXPECT_FALSE(WriteWholeFile(m_path, big, reason));
    }
    EXPECT_EQ(ReadText(m_path), "old\n");
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});

    // A folder that does not exist: nothing to create the file in.
    EXPECT_FALSE(WriteWholeFile((m_folder.Path() / "missing" / "x.txt").string(), "x", reason));
    EXPECT_FALSE(reason.empty());

    // A writer that throws leaves no temporary either.
    EXPECT_THROW(WriteWholeFile(
                     m_path,
                     [](std::ostream& out) {
                         out << "half";
                         throw std::runtime_error("stop");
                     },
                     reason),
                 std::runtime_error);
    EXPECT_EQ(Names(m_folder.Path()), std::vector<std::string>{"result.txt"});
    EXPECT_EQ(ReadText(m_path), "old\n");
}

}  // namespace
