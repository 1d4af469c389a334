#include "platform/CProgramVersion.h"

#include <algorithm>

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

// The first `count` dotted numbers of the build's version, missing ones as 0:
// "0.1.0" gives "0.1.0.0" for four and "0.1" for two.
std::string DottedNumbers(const std::string& version, int count)
{
    std::vector<std::string> numbers;
    std::size_t pos = 0;
    while (pos <= version.size() && static_cast<int>(numbers.size()) < count) {
        const std::size_t dot = std::min(version.find('.', pos), version.size());
        numbers.push_back(dot > pos ? version.substr(pos, dot - pos) : "0");
        pos = dot + 1;
    }
    numbers.resize(count, "0");
    std::string out = numbers[0];
    for (int i = 1; i < count; ++i)
        out += "." + numbers[i];
    return out;
}

}  // namespace

// clang-format off
CProgramVersion::CProgramVersion()
    : m_keys{"CompanyName",  "FileDescription",  "FileVersion",      "InternalName",
             "LegalCopyright", "LegalTradeMarks", "OriginalFileName", "ProductName",
             "ProductVersion", "Comments"}
{
    ReadVersionInfo();
}
// clang-format on

void CProgramVersion::ReadVersionInfo()
{
    m_values[CompanyName] = "The Korvalis developers";
    m_values[FileDescription] = "Simulation of the x-ray spectrum";
    m_values[FileVersion] = DottedNumbers(KORVALIS_VERSION, 4);
    m_values[InternalName] = "Korvalis";
    m_values[LegalCopyright] = "Copyright (C) 2026 The Korvalis developers";
    m_values[OriginalFileName] = "Korvalis";
    m_values[ProductName] = "Korvalis";
    m_values[ProductVersion] = DottedNumbers(KORVALIS_VERSION, 2);
    m_values[Comments] = "Korvalis follows electrons of a focused beam through a solid specimen by the Monte Carlo "
                         "method. It gives the statistical distributions of the backscattered and of the trapped "
                         "electrons, of the energy they lose and of the phi-rho-z curves, simulates the complete "
                         "X-ray spectrum, characteristic lines and bremsstrahlung as a detector records them, and "
                         "the charging of insulating specimens.";
}

std::vector<std::string> CProgramVersion::GetAuthors() const
{
    return {"The Korvalis developers", "Electron and X-ray physics team", "Window and dialog team"};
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
