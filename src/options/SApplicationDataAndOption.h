#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

class CIniFile;

// The folder set of the application, and the names of the optional
// configuration-file section and key that override the result folder.
// Every folder ends with the path separator '/'.
struct SApplicationDataAndOption {
    std::string m_applicationFolder;
    std::string m_configurationFolder;
    std::string m_resultFolder;
    std::string m_tabulatedFolder;
    std::string m_helpFolder;
    std::string m_pathSection = "Path";
    std::string m_resultsPathKey = "ResultsPath";

    // Empties the five folders; the section and key names stay. Returns true.
    bool ClearPaths()
    {
        m_applicationFolder.clear();
        m_configurationFolder.clear();
        m_resultFolder.clear();
        m_tabulatedFolder.clear();
        m_helpFolder.clear();
        return true;
    }

    // The five folders in the order the simulation file holds them, each
    // with its name ("result folder").
    struct SFolder {
        const char* name;
        std::string SApplicationDataAndOption::*member;
    };
    static const std::array<SFolder, 5>& Folders();
    // The longest folder the simulation file holds, in characters (bytes).
    static constexpr std::size_t kMaxFolderLength = 259;
    // Whether the simulation file holds the folder: one that is empty, or
    // longer than kMaxFolderLength (written as an empty line), reads back
    // as none, and a simulation file read takes the program's in its place.
    static bool FileHolds(const std::string& folder) { return !folder.empty() && folder.size() <= kMaxFolderLength; }

    // Overrides m_resultFolder with the value of key m_resultsPathKey in
    // section m_pathSection of the configuration file, exactly as written
    // there, when both exist; a missing section or key leaves it unchanged.
    void ReadResultsPath(const CIniFile& configurationFile);
    // Whether key of section is the one ReadResultsPath reads (names in any
    // letter case, as the configuration file's are).
    bool ReadsResultsPath(std::string_view section, std::string_view key) const;
};

// Text form in the simulation file: the five folders, one per line, no
// header (a folder of 260 characters or more is written empty); the section
// and key names are not stored and the reader keeps them. A line read empty
// leaves its folder empty (ReadSimulationFile takes the program's folder in
// its place). The reader throws CFileFormatError on a truncated file and
// then leaves the record unchanged.
std::ostream& operator<<(std::ostream& os, const SApplicationDataAndOption& record);
std::istream& operator>>(std::istream& is, SApplicationDataAndOption& record);
