#pragma once

// Helpers shared by the X-ray tests: scratch folders and the option records
// of a copper run point.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The tabulated data of the program (mass absorption tables).
inline std::string SourceTabulatedFolder()
{
    return std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
}

// A folder of its own for the running test, removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
        : m_root(std::filesystem::temp_directory_path()
                 / ("korvalis_xray_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_root); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_root / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_root / name); }
    // With a trailing separator.
    std::string Folder() const { return m_root.generic_string() + "/"; }
    const std::filesystem::path& Path() const { return m_root; }

private:
    std::filesystem::path m_root;
};
