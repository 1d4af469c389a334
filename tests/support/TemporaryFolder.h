#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// An empty folder of the running test's own below the system's temporary
// folder (named after the test and the process, so suites run side by side
// from several build trees never share one), removed with everything in it
// at the end of the test.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path()
                 / (prefix + "_" + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path with a trailing "/", as result folders are written.
    std::string Folder() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};
