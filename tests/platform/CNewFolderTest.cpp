#include "platform/CFileDescriptor.h"
#include "platform/CNewFolder.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// A folder let go before what makes it whole is in it (its write failed, or
// failed because the process is ending) goes while it holds nothing: no
// folder is left empty behind a run point whose snapshot was never written.
// One that holds a file, or was completed, stays; and so does a folder that
// has taken the name meanwhile.
TEST(NewFolder, OneLetGoBeforeItIsWholeGoesWhileEmpty)
{
    TemporaryFolder folder("korvalis_new_folder");
    const CFileDescriptor base(::open(folder.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    {
        CNewFolder empty, holding, whole, moved, replaced;
        ASSERT_EQ(empty.Make(base.Get(), "run_001", 0777), 0);
        ASSERT_EQ(holding.Make(base.Get(), "run_002", 0777), 0);
        ASSERT_EQ(whole.Make(base.Get(), "run_003", 0777), 0);
        ASSERT_EQ(moved.Make(base.Get(), "run_004", 0777), 0);
        ASSERT_EQ(replaced.Make(base.Get(), "run_005", 0777), 0);
        std::ofstream(folder.Path() / "run_002" / "Warnings.txt") << "x";
        whole.Complete();
        // Held by another object, it is still let go once, at that one's end.
        CNewFolder taker(std::move(moved));
        fs::rename(folder.Path() / "run_005", folder.Path() / "aside");
        fs::create_directory(folder.Path() / "run_005");
        // The next Make lets go of the folder before.
        ASSERT_EQ(empty.Make(base.Get(), "run_006", 0777), 0);
        EXPECT_FALSE(fs::exists(folder.Path() / "run_001"));
        EXPECT_TRUE(fs::is_directory(folder.Path() / "run_004"));
    }
    for (const char* gone : {"run_004", "run_006"})
        EXPECT_FALSE(fs::exists(folder.Path() / gone)) << gone;
    for (const char* kept : {"run_002", "run_003", "run_005", "aside"})
        EXPECT_TRUE(fs::is_directory(folder.Path() / kept)) << kept;
}

// A folder made to hold one file (a run point's folder and its option
// snapshot) goes with that file where it is let go before it is whole, and
// stays as it is where it holds another. Given its name, it is never
// renamed over anything that stands there; once named, it is whole and
// stays.
TEST(NewFolder, OneMadeForItsFileGoesWithItOrTakesAFreeName)
{
    TemporaryFolder folder("korvalis_new_folder");
    const fs::path& root = folder.Path();
    const CFileDescriptor base(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const auto put = [&root](const char* file) { std::ofstream(root / file) << "x"; };
    fs::create_directory(root / "taken_folder");
    put("taken_file");
    fs::create_directory_symlink(root / "taken_folder", root / "taken_link");
    {
        CNewFolder snapshotOnly, withMore, named;
        ASSERT_EQ(snapshotOnly.Make(base.Get(), "staged_1", 0777, "Option.kvc"), 0);
        ASSERT_EQ(withMore.Make(base.Get(), "staged_2", 0777, "Option.kvc"), 0);
        ASSERT_EQ(named.Make(base.Get(), "staged_3", 0777, "Option.kvc"), 0);
        for (const char* file :
             {"staged_1/Option.kvc", "staged_2/Option.kvc", "staged_2/notes.txt", "staged_3/Option.kvc"})
            put(file);
        for (const char* taken : {"taken_folder", "taken_file", "taken_link"})
            EXPECT_EQ(named.CompleteAs(taken), EEXIST) << taken;
        ASSERT_EQ(named.CompleteAs("run_001"), 0);
        EXPECT_EQ(named.CompleteAs("run_002"), -1);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(entry.path().lexically_relative(root).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"run_001", "run_001/Option.kvc", "staged_2", "staged_2/Option.kvc",
                                               "staged_2/notes.txt", "taken_file", "taken_folder", "taken_link"}));
}
