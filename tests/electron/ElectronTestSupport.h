#pragma once

// Helpers shared by the electron tests: captured warnings, scratch folders
// and the fixture tables.

#include "platform/CWarningSink.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Folder whose "ECSMott" subfolder holds the fixture tables of copper and
// gold, written by tools/mottfixture from the relativistic screened
// Rutherford formulas.
inline std::string FixtureTabulatedFolder() { return std::string(KORVALIS_TEST_DATA_DIR) + "/electron/"; }

// Collects the warnings sent while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings()
    {
        m_previous =
            CWarningSink::SetWarningHandler([this](const std::string& message) { m_messages.push_back(message); });
    }
    ~CapturedWarnings() { CWarningSink::SetWarningHandler(m_previous); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    CWarningSink::Handler m_previous;
    std::vector<std::string> m_messages;
};

// A tabulated-data folder with an empty "ECSMott" folder, inside the
// running test's temporary folder.
class ScratchFolder
{
public:
    ScratchFolder() { std::filesystem::create_directories(m_folder.Path() / "ECSMott"); }

    std::string Path() const { return m_folder.Folder(); }
    std::filesystem::path Mott(const std::string& name) const { return m_folder.Path() / "ECSMott" / name; }

private:
    TemporaryFolder m_folder{"korvalis_electron"};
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
