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
    // A run point's folder, held until its option snapshot is in it.
    std::string Create(const std::string& base, const std::string& name)
    {
        CNewFolder held;
        const std::string folder =
            CResultFolder::CreateNumbered(base, name, GetParam() ? &m_counters : nullptr, &held);
        std::ofstream(folder + "Option.kvc") << "[OptionSimulation]\n";
        return folder;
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

// A run killed between the making of a run point's folder and its option
// snapshot (SIGKILL, a power failure) left it empty, or with a temporary
// file alone: the next run of that name removes it and takes its counter
// again. A folder that a run still going holds (CNewFolder, until its
// snapshot is in it) is left to it, and so is one that holds a file.
TEST_P(ResultFolderCounting, TheNextRunTakesAgainAFolderAKilledRunLeftEmpty)
{
    const auto made = [this](const char* folder, const char* file) {
        fs::create_directories(m_root / folder);
        if (file != nullptr)
            std::ofstream(m_root / folder / file) << "x";
    };
    MakeRunPointFolder(m_root / "cu_001");
    made("cu_002", nullptr);
    EXPECT_EQ(Create(m_base, "cu_"), m_base + "cu_002/");
    MakeRunPointFolder(m_root / "steel_001");
    made("steel_002", "Option.kvc.korvalis-4242-k3x9q0za.tmp");
    EXPECT_EQ(Create(m_base, "steel_"), m_base + "steel_002/");
    EXPECT_FALSE(fs::exists(m_root / "steel_002" / "Option.kvc.korvalis-4242-k3x9q0za.tmp"));

    made("gold_001", "Warnings.txt");
    EXPECT_EQ(Create(m_base, "gold_"), m_base + "gold_002/");
    const CFileDescriptor base(::open(m_base.c_str(), O_PATH | O_DIRECTORY));
    CNewFolder held;
    ASSERT_EQ(held.Make(base.Get(), "brass_001", 0777), 0);
    EXPECT_EQ(Create(m_base, "brass_"), m_base + "brass_002/");
    EXPECT_TRUE(fs::is_directory(m_root / "brass_001"));
}

// Batches side by side, one of them killed: the folder it left empty may
// stand anywhere below the others' last one, or above a gap in the
// counters. Every such folder goes at the next run's first listing, and
// its counter is taken again where the counting reaches it; one held by a
// run going, or holding a file, stays.
TEST_P(ResultFolderCounting, EveryFolderAKilledRunLeftEmptyGoesWhateverItsCounter)
{
    for (const int j : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12})
        MakeRunPointFolder(m_root / ("map_0" + std::to_string(100 + j).substr(1)));
    for (const char* empty : {"map_010", "map_013", "map_015"})
        fs::create_directory(m_root / empty);
    std::ofstream(m_root / "map_013" / "GenResult.txt.korvalis-4242-k3x9q0za.tmp") << "half";
    std::ofstream(m_root / "map_015" / "Warnings.txt") << "x";
    const CFileDescriptor base(::open(m_base.c_str(), O_PATH | O_DIRECTORY));
    CNewFolder live;
    ASSERT_EQ(live.Make(base.Get(), "map_014", 0777), 0);

    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_005/");
    EXPECT_FALSE(fs::exists(m_root / "map_010"));
    EXPECT_FALSE(fs::exists(m_root / "map_013"));
    for (const char* kept : {"map_014", "map_015"})
        EXPECT_TRUE(fs::is_directory(m_root / kept)) << kept;
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_010/");
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_013/");
    EXPECT_EQ(Create(m_base, "map_"), m_base + "map_016/");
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
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "cu_"), m_base + "cu_002/");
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
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "case_"), m_base + "case_002/");

    const fs::path killed = m_root / "cu_001";
    fs::create_directories(killed);
    fs::create_symlink(stray, killed / "Link.txt.korvalis-4242-k3x9q0za.tmp");
    fs::create_directory_symlink(elsewhere, killed / "Folder.korvalis-4242-k3x9q0za.tmp");
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "cu_"), m_base + "cu_002/");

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
            CResultFolder::CreateNumbered(r.base.string() + "/", "case_");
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
    EXPECT_EQ(CResultFolder::CreateNumbered(mine.string() + "/out/", "case_"), mine.string() + "/out/case_001/");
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
            for (int i = 0; i < Each; ++i) {
                CNewFolder held;
                taken[t].push_back(
                    CResultFolder::CreateNumbered(m_base, "cu_", t % 2 == 0 ? &counters : nullptr, &held));
                std::ofstream(taken[t].back() + "Option.kvc") << "x";
            }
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
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "steel_"), m_base + "steel_1000/");
    MakeRunPointFolder(m_root / "steel_1000");
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "steel_"), m_base + "steel_1001/");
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
        CResultFolder::CreateNumbered(base, "steel_");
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
        CResultFolder::CreateNumbered(m_base, name);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can not create a result folder: " + m_base + name + "001 (" + std::strerror(ENAMETOOLONG) + ").");
    }
    EXPECT_TRUE(fs::is_empty(m_root));
}

}  // namespace
