#include "platform/CProgramVersion.h"

#ifndef KORVALIS_VERSION
#define KORVALIS_VERSION ""
#endif

namespace {

enum Key {
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    LegalTradeMarks,
    OriginalFileName,
    ProductName,
    ProductVersion,
    Comments,
};

}  // namespace

CProgramVersion::CProgramVersion()
    : m_keys{"CompanyName",  "FileDescription",  "FileVersion",      "InternalName",
             "LegalCopyright", "LegalTradeMarks", "OriginalFileName", "ProductName",
             "ProductVersion", "Comments"}
{
    ReadVersionInfo();
}

void CProgramVersion::ReadVersionInfo()
{
    m_values[FileDescription] = "Monte Carlo simulation of electron trajectories and X-rays in solids";
    m_values[FileVersion] = KORVALIS_VERSION;
    m_values[InternalName] = "korvalis";
    m_values[LegalCopyright] = "GNU General Public License, version 3 or later";
    m_values[OriginalFileName] = "korvalis";
    m_values[ProductName] = "Korvalis";
    m_values[ProductVersion] = KORVALIS_VERSION;
}

std::string CProgramVersion::GetFileDescription() const { return m_values[FileDescription]; }
std::string CProgramVersion::GetFileVersion() const { return m_values[FileVersion]; }
std::string CProgramVersion::GetLegalCopyright() const { return m_values[LegalCopyright]; }
std::string CProgramVersion::GetProductName() const { return m_values[ProductName]; }
std::string CProgramVersion::GetComments() const { return m_values[Comments]; }

std::string CProgramVersion::GetValue(const std::string& key) const
{
    for (int i = 0; i < KeyCount; ++i)
        if (m_keys[i] == key)
            return m_values[i];
    return "";
}
