#include "options/SApplicationDataAndOption.h"

#include "platform/CIniFile.h"

bool SApplicationDataAndOption::ReadResultsPath(const std::string& configurationFilePath)
{
    CIniFile ini(configurationFilePath);
    if (ini.SectionExists(m_pathSection) && ini.ValueExists(m_pathSection, m_resultsPathKey))
        m_resultFolder = ini.ReadString(m_pathSection, m_resultsPathKey, m_resultFolder);
    ini.UpdateFile();
    return false;
}
