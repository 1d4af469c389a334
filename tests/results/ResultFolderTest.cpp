#include "platform/CFileDescriptor.h"
#include "platform/CNewFolder.h"
#include "results/CResultFolder.h"
#include "results/CResultFolderCounters.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ResultFolderFixture : public ::testing::Test
{
protected:
    // A run point's folder as a run leaves it: with its option snapshot.
    static void MakeRunPointFolder(const fs::path& folder)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "Option.kvc") << "[OptionSimulation]\n";
    }

    // A run point's folder as a run makes it: staged, its option snapshot
    // written in it through the folder held, then given its counted name.
    static std::string MakeWhole(const std::string& base, const std::string& name,
                                 CResultFolderCounters* counters = nullptr)
    {
        CNewFolder held;
        const std::string staged = CResultFolder::CreateStaged(base, name, held, counters);
        EXPECT_TRUE(CResultFolder::IsStagingName(fs::path(staged).parent_path().filename().string())) << staged;
        WriteSnapshot(held);
        return CResultFolder::PlaceNumbered(base, name, held, counters);
    }

    static void WriteSnapshot(const CNewFolder& held)
    {
        const CFileDescriptor file(::openat(held.Folder(), "Option.kvc", O_WRONLY | O_CREAT | O_EXCL, 0666));
        ASSERT_TRUE(file.IsOpen());
        ASSERT_EQ(::write(file.Get(), "[OptionSimulation]\n", 19), 19);
    }

    // The names the folder holds, sorted.
    std::vector<std::string> Names(const fs::path& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? m_root : folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder m_temporary{"korvalis_folder"};
    const fs::path& m_root = m_temporary.Path();
    const std::string m_base = m_temporary.Folder();
};

TEST(CResultFolder, DefaultNamesFromElementsEnergyAndElectrons)
{
    struct Case {
        std::vector<std::string> symbols;
        double energy;
        int electrons;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {{"cc"}, 20000, 1000, "cc_20keV_1ke_"},
        {{"hh", "oo"}, 5000, 20000, "hhoo_5keV_20ke_"},
        {{"cu"}, 500, 250, "cu_0500eV_250e_"},
        {{"cu"}, 999.9, 999, "cu_0999eV_999e_"},
        {{"cu"}, 1999, 999999, "cu_1keV_999ke_"},
        {{"cu"}, 1000, 1000000, "cu_1keV_1Me_"},
        {{"cu"}, 20000, 2500000, "cu_20keV_2Me_"},
        {{}, 20000, 1000, "_20keV_1ke_"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CResultFolder::DefaultName(c.symbols, c.energy, c.electrons), c.name);
}

TEST(CResultFolder, ConfigurationNamesCannotLeaveTheResultFolder)
{
    EXPECT_EQ(CResultFolder::ConfigurationName("steel"), "steel_");
    EXPECT_EQ(CResultFolder::ConfigurationName("my.run"), "my.run_");
    EXPECT_EQ(CResultFolder::ConfigurationName("../../etc/x"), ".._.._etc_x_");
    EXPECT_EQ(CResultFolder::ConfigurationName("a\\b:c*d?e\"f<g>h|i"), "a_b_c_d_e_f_g_h_i_");
    EXPECT_EQ(CResultFolder::ConfigurationName(std::string("tab\there\nnl")), "tab_here_nl_");
    EXPECT_EQ(CResultFolder::ConfigurationName(""), "_");
}

TEST(CResultFolder, RelativeBaseBecomesAbsoluteWithSeparator)
{
    const std::string base = CResultFolder::BaseFolder("Result");
    EXPECT_EQ(base, (fs::current_path() / "Result").string() + "/");
    EXPECT_EQ(CResultFolder::BaseFolder("/tmp/x/"), "/tmp/x/");
    EXPECT_EQ(CResultFolder::BaseFolder("/tmp/x"), "/tmp/x/");
    EXPECT_EQ(CResultFolder::BaseFolder(""), fs::current_path().string() + "/");
}

// Each run point's folder takes the first free counter, whether or not the
// run keeps the counters it made (which spares it listing the base folder
// again).
class ResultFolderCounting : public ResultFolderFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // A run point's folder, made as a run makes it.
    std::string Create(const std::string& base, const std::string& name)
    {
        return MakeWhole(base, name, GetParam() ? &m_counters : nullptr);
    }

    CResultFolderCounters m_counters;
};

TEST_P(ResultFolderCounting, CounterSkipsExistingFoldersAndPlainFiles)
{
    MakeRunPointFolder(m_root / "cc_20keV_1ke_001");
    MakeRunPointFolder(m_root / "cc_20keV_1ke_003");
    EXPECT_EQ(Create(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_002/");
    EXPECT_TRUE(fs::is_directory(m_root / "cc_20keV_1ke_002"));
    // A plain file of a candidate's name is passed over.
    std::ofstream(m_root / "cc_20keV_1ke_004").put('x');
    EXPECT_EQ(Create(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_005/");
    // Names that only look like a candidate's take no counter.
    for (const char* name : {"cc_20keV_1ke_0006", "cc_20keV_1ke_06", "cc_20keV_1ke_006x", "cc_20keV_1ke_-006"})
        fs::create_directories(m_root / name);
    EXPECT_EQ(Create(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_006/");
    // Missing parents are created.
    EXPECT_EQ(Create(m_base + "deep/er/", "steel_"), m_base + "deep/er/steel_001/");
    EXPECT_TRUE(fs::is_directory(m_root / "deep" / "er" / "steel_001"));
    // A name of its own, in a base of its own.
    EXPECT_EQ(Create(m_base + "deep/er/", "cc_20keV_1ke_"), m_base + "deep/er/cc_20keV_1ke_001/");
    EXPECT_EQ(Create(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_007/");
}

// The folder of the counter before a new one is cleaned of what killed
// writers left, where it was present before the run: the run's own one
// holds nothing such.
TEST_P(ResultFolderCounting, TheFolderBeforeAnotherRunsIsCleaned)
{
    const auto killedIn = [this](const char* folder) {
        MakeRunPointFolder(m_root / folder);
        std::ofstream(m_root / folder / "General.txt.korvalis-4242-k3x9q0za.tmp") << "half";
    };
    killedIn("cu_001");
    killedIn("cu_003");
    const auto holdsOnly = [this](const char* folder, std::vector<std::string> names) {
        std::vector<std::string> held;
        for (const auto& entry : fs::directory_iterator(m_root / folder))
            held.push_back(entry.path().filename().string());
        std::sort(held.begin(), held.end());
        return held == names;
    };
    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_002/");
    EXPECT_TRUE(holdsOnly("cu_001", {"Option.kvc"}));
    EXPECT_FALSE(holdsOnly("cu_003", {"Option.kvc"}));
    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_004/");
    EXPECT_TRUE(holdsOnly("cu_003", {"Option.kvc"}));
}

// A run killed before its folder was whole (SIGKILL, a power failure)
// left it under the name it was made with, empty, with its snapshot or
// with a temporary file: the next run removes it, whatever run of the
// program made it. One that a run going holds is left to it, and so is one
// that holds another file, or a link of such a name; a name only like one
// is no folder of the program's.
TEST_P(ResultFolderCounting, TheNextRunRemovesWhatAKilledRunWasMaking)
{
    const auto left = [this](const char* folder, const char* file) {
        fs::create_directories(m_root / folder);
        if (file != nullptr)
            std::ofstream(m_root / folder / file) << "x";
    };
    left(".korvalis-4242-1.new", nullptr);
    left(".korvalis-4242-2.new", "Option.kvc");
    left(".korvalis-77-9.new", "Option.kvc.korvalis-77-k3x9q0za.tmp");
    left(".korvalis-4242-3.new", "notes.txt");
    left(".korvalis-4242.new", nullptr);
    left("korvalis-4242-4.new", nullptr);
    fs::create_directory_symlink(m_root / ".korvalis-4242-3.new", m_root / ".korvalis-4242-5.new");
    const CFileDescriptor base(::open(m_base.c_str(), O_PATH | O_DIRECTORY));
    CNewFolder live;
    ASSERT_EQ(live.Make(base.Get(), ".korvalis-4242-6.new", 0777, "Option.kvc"), 0);

    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_001/");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".korvalis-4242-3.new", ".korvalis-4242-5.new", ".korvalis-4242-6.new",
                                        ".korvalis-4242.new", "cu_001", "korvalis-4242-4.new"}));
    EXPECT_EQ(Names(m_root / ".korvalis-4242-3.new"), std::vector<std::string>{"notes.txt"});
}

// Another program's folders of the name (a copier that makes every folder
// first and fills them a moment later, a shell's working folder, one that
// may not be written or read) are never removed and their counters never
// taken, empty or not: the program knows only its own, and a folder of a
// counted name is its own only with its snapshot in it.
TEST_P(ResultFolderCounting, AnotherProgramsEmptyFoldersStayAndKeepTheirCounters)
{
    for (const int j : {1, 2, 3, 5, 8})
        fs::create_directory(m_root / ("map_00" + std::to_string(j)));
    MakeRunPointFolder(m_root / "map_004");
    ASSERT_EQ(::chmod((m_root / "map_005").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((m_root / "map_008").c_str(), 0), 0);
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_006/");
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_007/");
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_009/");
    for (const int j : {1, 2, 3, 5, 8})
        EXPECT_TRUE(fs::is_directory(m_root / ("map_00" + std::to_string(j)))) << j;
    ::chmod((m_root / "map_008").c_str(), 0700);
    for (const char* made : {"map_006", "map_007", "map_009"})
        EXPECT_EQ(Names(m_root / made), std::vector<std::string>{"Option.kvc"}) << made;
}

// A name taken since the listing is never renamed over, whatever stands
// there: an empty folder, a file, a link.
TEST_P(ResultFolderCounting, ANameTakenSinceTheListingIsPassedOver)
{
    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_001/");
    CNewFolder held;
    CResultFolder::CreateStaged(m_base, "cu_", held, GetParam() ? &m_counters : nullptr);
    WriteSnapshot(held);
    fs::create_directory(m_root / "cu_002");
    std::ofstream(m_root / "cu_003") << "x";
    fs::create_directory_symlink(m_root / "cu_002", m_root / "cu_004");
    EXPECT_EQ(CResultFolder::PlaceNumbered(m_base, "cu_", held, GetParam() ? &m_counters : nullptr),
              m_base + "cu_005/");
    EXPECT_TRUE(fs::is_empty(m_root / "cu_002"));
    EXPECT_EQ(Names(m_root / "cu_005"), std::vector<std::string>{"Option.kvc"});
}

// The base folder moved away or removed during the run: the next folder is
// made where the base's path leads, the base made again, as the first was.
TEST_P(ResultFolderCounting, ABaseMovedOrRemovedDuringTheRunIsReachedAgainByItsPath)
{
    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_001/");
    const fs::path moved = m_root.parent_path() / (m_root.filename().string() + "_moved");
    fs::rename(m_root, moved);
    EXPECT_EQ(Create(m_base, "cu_"), m_base + (GetParam() ? "cu_002/" : "cu_001/"));
    EXPECT_TRUE(fs::exists(m_root / (GetParam() ? "cu_002" : "cu_001") / "Option.kvc"));
    EXPECT_FALSE(fs::exists(moved / "cu_002"));
    fs::remove_all(moved);

    fs::remove_all(m_root);
    const std::string third = Create(m_base, "cu_");
    EXPECT_TRUE(fs::exists(third + "Option.kvc")) << third;
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheRunsCounters, ResultFolderCounting, ::testing::Bool());

// A run killed while it wrote left a temporary file in its folder; the next
// run of that name removes it and nothing else.
TEST_F(ResultFolderFixture, TheNextRunRemovesWhatAKilledRunLeft)
{
    const fs::path killed = m_root / "cu_001";
    fs::create_directories(killed);
    const std::vector<std::string> kept = {"General.txt", "General.txt.tmp", "notes.korvalis-12-abc.tmp",
                                           "notes.tmp"};
    for (const std::string& name : kept)
        std::ofstream(killed / name) << "kept";
    std::ofstream(killed / "General.txt.korvalis-4242-k3x9q0za.tmp") << "half";
    EXPECT_EQ(MakeWhole(m_base, "cu_"), m_base + "cu_002/");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(killed))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, kept);
}

// The cleaning stays inside the results folder: a run folder that is a
// link to another folder is not cleaned, and what stands in a run folder
// under a temporary name but is a link or a folder stays too.
TEST_F(ResultFolderFixture, TheCleaningNeverReachesThroughALink)
{
    const fs::path elsewhere = m_root / "elsewhere";
    fs::create_directories(elsewhere / "inner.korvalis-4242-k3x9q0za.tmp");
    const fs::path stray = elsewhere / "General.txt.korvalis-4242-k3x9q0za.tmp";
    std::ofstream(stray) << "not ours to remove";
    fs::create_directory_symlink(elsewhere, m_root / "case_001");
    EXPECT_EQ(MakeWhole(m_base, "case_"), m_base + "case_002/");

    const fs::path killed = m_root / "cu_001";
    fs::create_directories(killed);
    fs::create_symlink(stray, killed / "Link.txt.korvalis-4242-k3x9q0za.tmp");
    fs::create_directory_symlink(elsewhere, killed / "Folder.korvalis-4242-k3x9q0za.tmp");
    EXPECT_EQ(MakeWhole(m_base, "cu_"), m_base + "cu_002/");

    // clang-format off
    const fs::path left[] = {
        stray, elsewhere / "inner.korvalis-4242-k3x9q0za.tmp",
        killed / "Link.txt.korvalis-4242-k3x9q0za.tmp", killed / "Folder.korvalis-4242-k3x9q0za.tmp",
    };
    // clang-format on
    for (const fs::path& path : left)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
}

// A link that another user planted in a folder where everyone may create
// files (sticky and writable by all, as /tmp) is not followed on the way to
// the result folder, whatever the system's own rule: as the base itself, as
// a folder above it, or reached through the user's own link. Nothing is made
// where it leads, and the error names it. The user's own links are followed
// and the missing folders made where they lead; a link that leads nowhere
// makes nothing.
TEST_F(ResultFolderFixture, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    constexpr uid_t Other = 65534;
    const fs::path docs = m_root / "docs";
    const fs::path shared = m_root / "shared";
    const fs::path own = m_root / "own";
    for (const fs::path& folder : {docs, shared, own})
        fs::create_directory(folder);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const auto link = [](const fs::path& at, const fs::path& to, uid_t owner) {
        fs::create_symlink(to, at);
        return ::lchown(at.c_str(), owner, static_cast<gid_t>(-1)) == 0 ? at : fs::path();
    };
    const fs::path planted = link(shared / "proj", docs, Other);
    if (planted.empty())
        GTEST_SKIP() << "links of another user need a privileged test";
    // clang-format off
    const struct { fs::path base; std::string reason; } refused[] = {
        {planted / "out", "symbolic link " + planted.string() + " belongs to "},
        {planted, "symbolic link " + planted.string() + " belongs to "},
        {link(own / "up", planted, ::geteuid()) / "out", "symbolic link " + planted.string() + " belongs to "},
        {link(own / "nowhere", m_root / "missing" / "deeper", ::geteuid()) / "out", std::strerror(ENOENT)},
    };
    // clang-format on
    for (const auto& r : refused) {
        try {
            MakeWhole(r.base.string() + "/", "case_");
            ADD_FAILURE() << "no error for " << r.base;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(r.base.string() + "/case_001 ("), std::string::npos) << message;
            EXPECT_NE(message.find(r.reason), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(fs::is_empty(docs));
    EXPECT_FALSE(fs::exists(m_root / "missing"));

    const fs::path mine = link(shared / "mine", docs, ::geteuid());
    EXPECT_EQ(MakeWhole(mine.string() + "/out/", "case_"), mine.string() + "/out/case_001/");
    EXPECT_TRUE(fs::is_directory(docs / "out" / "case_001"));
}

// Batches side by side that name their folders alike each take a folder of
// their own: a name that another took since the folder was listed is passed
// over, never shared.
TEST_F(ResultFolderFixture, FoldersMadeSideBySideAreNeverShared)
{
    constexpr int Threads = 4;
    constexpr int Each = 25;
    std::vector<std::vector<std::string>> taken(Threads);
    std::vector<std::thread> threads;
    // Half of them as runs that keep the counters they made. Each folder is
    // held until a file is in it, as a run point's until its option snapshot.
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            CResultFolderCounters counters;
            for (int i = 0; i < Each; ++i)
                taken[t].push_back(MakeWhole(m_base, "cu_", t % 2 == 0 ? &counters : nullptr));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> distinct;
    for (const auto& folders : taken)
        distinct.insert(folders.begin(), folders.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(Threads * Each));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), {}), Threads * Each);
    EXPECT_TRUE(distinct.contains(m_base + "cu_100/"));
}

TEST_F(ResultFolderFixture, PastNineHundredNinetyNineTheCounterGoesOn)
{
    for (int j = 1; j <= 999; ++j) {
        char name[32];
        std::snprintf(name, sizeof name, "steel_%03d", j);
        MakeRunPointFolder(m_root / name);
    }
    EXPECT_EQ(MakeWhole(m_base, "steel_"), m_base + "steel_1000/");
    EXPECT_EQ(MakeWhole(m_base, "steel_"), m_base + "steel_1001/");
    EXPECT_TRUE(fs::is_directory(m_root / "steel_1001"));
    // No folder without a counter was made.
    EXPECT_FALSE(fs::exists(m_root / "steel_"));
}

TEST_F(ResultFolderFixture, AFolderThatCannotBeCreatedIsAnErrorNamingIt)
{
    // Below a plain file no folder can be made.
    std::ofstream(m_root / "plain").put('x');
    const std::string base = m_base + "plain/";
    try {
        CNewFolder held;
        CResultFolder::CreateStaged(base, "steel_", held);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(base + "steel_001 ("), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::file_size(m_root / "plain"), 1u);
}

// A folder that cannot be made for another reason than its name being
// taken (here a name too long for the file system, as a full disk or a
// base that may not be written fails every name) is tried once: the error
// names it and why, and no other name is tried.
TEST_F(ResultFolderFixture, AFolderThatCannotBeMadeIsTriedOnce)
{
    const std::string name(253, 'x');
    try {
        MakeWhole(m_base, name);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can not create a result folder: " + m_base + name + "001 (" + std::strerror(ENAMETOOLONG) + ").");
    }
    EXPECT_TRUE(fs::is_empty(m_root));
}

}  // namespace
