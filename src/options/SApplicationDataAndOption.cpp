#include "options/SApplicationDataAndOption.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "platform/CIniFile.h"

#include <istream>
#include <ostream>

namespace {
constexpr std::size_t kMaxFolderLength = 259;
}

void SApplicationDataAndOption::ReadResultsPath(const CIniFile& configurationFile)
{
    if (const std::optional<std::string> folder = configurationFile.FindValue(m_pathSection, m_resultsPathKey))
        m_resultFolder = *folder;
}

// Five folder lines, no header; the section and key names are not stored.
std::ostream& operator<<(std::ostream& os, const SApplicationDataAndOption& record)
{
    WriteText(os, record.m_applicationFolder, kMaxFolderLength);
    WriteText(os, record.m_configurationFolder, kMaxFolderLength);
    WriteText(os, record.m_resultFolder, kMaxFolderLength);
    WriteText(os, record.m_tabulatedFolder, kMaxFolderLength);
    WriteText(os, record.m_helpFolder, kMaxFolderLength);
    return os;
}

std::istream& operator>>(std::istream& is, SApplicationDataAndOption& record)
{
    CTextStreamReader reader(is, "Folders");
    SApplicationDataAndOption read = record;
    read.m_applicationFolder = reader.ReadText("application folder");
    read.m_configurationFolder = reader.ReadText("configuration folder");
    read.m_resultFolder = reader.ReadText("result folder");
    read.m_tabulatedFolder = reader.ReadText("tabulated folder");
    read.m_helpFolder = reader.ReadText("help folder");
    record = std::move(read);
    return is;
}
