#include "platform/CFileDescriptor.h"
#include "platform/CNewFolder.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <utility>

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
