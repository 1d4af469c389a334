#pragma once

#include <array>
#include <string>
#include <vector>

// The program's own version information: ten named texts. There is no version
// resource in the executable on this platform; the values are fixed when the
// program is built, the version itself coming from the build (KORVALIS_VERSION,
// three dotted numbers): FileVersion in four dotted numbers ("0.1.0.0"),
// ProductVersion in two ("0.1"). The general result file's "Version:" line
// writes FileVersion.
class CProgramVersion
{
public:
    static constexpr int KeyCount = 10;

    CProgramVersion();

    std::string GetFileDescription() const;
    std::string GetFileVersion() const;
    std::string GetLegalCopyright() const;
    std::string GetProductName() const;
    std::string GetComments() const;
    // The lines the About box lists under the legal notice.
    std::vector<std::string> GetAuthors() const;

    // The keys in their order: "CompanyName", "FileDescription", "FileVersion",
    // "InternalName", "LegalCopyright", "LegalTradeMarks", "OriginalFileName",
    // "ProductName", "ProductVersion", "Comments"; an unknown key gives "".
    std::string GetValue(const std::string& key) const;

private:
    void ReadVersionInfo();

    std::array<std::string, KeyCount> m_keys;
    std::array<std::string, KeyCount> m_values;
};
