#include "platform/CFileDescriptor.h"
#include "platform/CTemporaryFile.h"
#include "support/TemporaryFolder.h"
#include "support/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

CFileDescriptor OpenFolder(const fs::path& folder)
{
    return CFileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::ptrdiff_t CountOf(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

// The error that the disk gives the folder's sync in the case under test.
int g_syncError = 0;

int FailingSync(int /*descriptor*/)
{
    errno = g_syncError;
    return -1;
}

// A document is renamed into place before its folder is written to the
// disk; when that fails, the save is reported as failed (the file is in
// place, whole, but a power failure may undo it), unless the file system
// cannot sync a folder at all. A result file waits for no sync.
TEST(CTemporaryFile, AFolderSyncThatFailsIsReported)
{
    TemporaryFolder folder("korvalis_temporary_file");
    // clang-format off
    const struct { int error; bool reported; } cases[] = {
        {EIO, true}, {ENOSPC, true}, {EINVAL, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        g_syncError = c.error;
        CTemporaryFile temporary(OpenFolder(folder.Path()), "report.kvs", -1);
        std::string reason;
        ASSERT_TRUE(temporary.Create(reason)) << reason;
        ASSERT_EQ(::write(temporary.Descriptor(), "saved\n", 6), 6);
        EXPECT_EQ(temporary.Commit(true, reason, FailingSync), !c.reported) << reason;
        if (c.reported) {
            EXPECT_NE(reason.find(std::strerror(c.error)), std::string::npos) << reason;
        }
        EXPECT_EQ(ReadText(folder.Path() / "report.kvs"), "saved\n");
        EXPECT_EQ(CountOf(folder.Path()), 1);
        fs::remove(folder.Path() / "report.kvs");
    }
    CTemporaryFile result(OpenFolder(folder.Path()), "Result.txt", -1);
    std::string reason;
    ASSERT_TRUE(result.Create(reason)) << reason;
    EXPECT_TRUE(result.Commit(false, reason, FailingSync)) << reason;
    EXPECT_EQ(CountOf(folder.Path()), 1);
}

// The cleaner removes leftovers of killed writers only in the folder it is
// given. A folder on the way that another user's link in a folder where
// everyone may create files (sticky) stands for is not reached, a folder
// that is itself a link is not cleaned, and a folder held open is the one
// cleaned even when its path is swapped for a link to another folder. The
// user's own links on the way are followed.
TEST(CTemporaryFile, TheCleanerStaysInItsFolder)
{
    TemporaryFolder root("korvalis_temporary_file");
    const fs::path victim = root.Path() / "victim" / "last";
    fs::create_directories(victim);
    const std::string leftovers[] = {"a.kvs.korvalis-4242-k3x9q0za.tmp", "b.kvs.korvalis-4242-k3x9q0zb.tmp",
                                     "c.kvs.korvalis-4242-k3x9q0zc.tmp"};
    for (const std::string& name : leftovers)
        std::ofstream(victim / name) << "the victim's";
    const fs::path shared = root.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_directory_symlink(victim.parent_path(), shared / "up");
    if (::lchown((shared / "up").c_str(), 4242, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "links of another user need a privileged test";
    EXPECT_EQ(CTemporaryFile::RemoveLeftovers((shared / "up" / "last").string()), 0);
    fs::create_directory_symlink(victim, root.Path() / "linked");
    EXPECT_EQ(CTemporaryFile::RemoveLeftovers((root.Path() / "linked").string()), 0);

    const fs::path mine = root.Path() / "mine";
    fs::create_directories(mine / "last");
    std::ofstream(mine / "last" / leftovers[0]) << "mine";
    const CFileDescriptor held = OpenFolder(mine / "last");
    fs::rename(mine, root.Path() / "moved");
    fs::create_directory_symlink(victim.parent_path(), mine);
    EXPECT_EQ(CTemporaryFile::RemoveLeftovers(held.Get()), 1);
    EXPECT_EQ(CountOf(root.Path() / "moved" / "last"), 0);
    for (const std::string& name : leftovers)
        EXPECT_TRUE(fs::exists(victim / name)) << name;

    EXPECT_EQ(CTemporaryFile::RemoveLeftovers((mine / "last").string()), 3);
    EXPECT_EQ(CountOf(victim), 0);
}

}  // namespace
