/*
 * Sets the result folder from the configuration file's value under the path section and results
 * key, when the file holds one.
 */
#include "options/SApplicationDataAndOption.h"

#include "platform/CIniFile.h"

bool SApplicationDataAndOption::ReadResultsPath(const std::string& configurationFilePath)
{
    ReadResultsPath(CIniFile(configurationFilePath));
    return false;
}

void SApplicationDataAndOption::ReadResultsPath(const CIniFile& configurationFile)
{
    if (const std::string* folder = configurationFile.FindValue(m_pathSection, m_resultsPathKey))
        m_resultFolder = *folder;
}
