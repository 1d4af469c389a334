#pragma once

// Helpers shared by the electron tests: captured warnings, scratch folders
// and the fixture tables.

#include "electron/CWarningSink.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Folder whose "ECSMott" subfolder holds the fixture tables of copper and
// gold, written by tools/mottfixture from the relativistic screened
// Rutherford formulas.
inline std::string FixtureTabulatedFolder()
{
    return std::string(KORVALIS_TEST_DATA_DIR) + "/electron/";
}

// Collects the warnings sent while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings()
    {
        m_previous = CWarningSink::SetWarningHandler(
            [this](const std::string& message) { m_messages.push_back(message); });
    }
    ~CapturedWarnings() { CWarningSink::SetWarningHandler(m_previous); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    CWarningSink::Handler m_previous;
    std::vector<std::string> m_messages;
};

// A fresh folder below the system's temporary folder, removed with the object.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::random_device device;
        m_path = std::filesystem::temp_directory_path() /
                 ("korvalis-electron-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(m_path / "ECSMott");
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return m_path.string() + "/"; }
    std::filesystem::path Mott(const std::string& name) const { return m_path / "ECSMott" / name; }

private:
    std::filesystem::path m_path;
};

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
