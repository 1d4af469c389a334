#include "results/CResultFolder.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ResultFolderFixture : public ::testing::Test
{
protected:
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

TEST_F(ResultFolderFixture, CounterSkipsExistingFoldersAndPlainFiles)
{
    fs::create_directories(m_root / "cc_20keV_1ke_001");
    fs::create_directories(m_root / "cc_20keV_1ke_003");
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_002/");
    EXPECT_TRUE(fs::is_directory(m_root / "cc_20keV_1ke_002"));
    // A plain file of a candidate's name is passed over.
    std::ofstream(m_root / "cc_20keV_1ke_004").put('x');
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "cc_20keV_1ke_"), m_base + "cc_20keV_1ke_005/");
    // Missing parents are created.
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base + "deep/er/", "steel_"), m_base + "deep/er/steel_001/");
    EXPECT_TRUE(fs::is_directory(m_root / "deep" / "er" / "steel_001"));
}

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

TEST_F(ResultFolderFixture, PastNineHundredNinetyNineTheCounterGoesOn)
{
    for (int j = 1; j <= 999; ++j) {
        char name[32];
        std::snprintf(name, sizeof name, "steel_%03d", j);
        fs::create_directory(m_root / name);
    }
    EXPECT_EQ(CResultFolder::CreateNumbered(m_base, "steel_"), m_base + "steel_1000/");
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

}  // namespace
