#include "platform/WhyNotARegularFile.h"
#include "support/LinkChain.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// What keeps a path from being read as a file, told without opening it.
TEST(WhyNotARegularFile, NamesWhatThePathIs)
{
    TemporaryFolder folder("korvalis_regular_file");
    const fs::path& root = folder.Path();
    std::ofstream(root / "plain.kvs") << "x";
    fs::create_symlink(root / "plain.kvs", root / "link.kvs");
    fs::create_directory(root / "folder.kvs");
    ASSERT_EQ(::mkfifo((root / "fifo.kvs").c_str(), 0600), 0);
    fs::create_symlink(root / "loop.kvs", root / "loop.kvs");
    // As many links as the system follows in one path, and one more.
    LinkChain(root, "forty_", 40, "plain.kvs");
    LinkChain(root, "fortyone_", 41, "plain.kvs");

    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"plain.kvs", ""},
        {"link.kvs", ""},
        {"missing.kvs", "there is no such file"},
        {"folder.kvs", "it is a folder"},
        {"fifo.kvs", "it is not a plain file (a FIFO, a device or a socket)"},
        {"loop.kvs", "Too many levels of symbolic links"},
        {"forty_1", ""},
        {"fortyone_1", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhyNotARegularFile((root / c.name).string()), c.reason) << c.name;
}

}  // namespace
