/*
 * Holds the program's five folder paths and writes and reads them as lines of the simulation file.
 * One table of names and member pointers, Folders, drives both directions, so the order written
 * and the order read are the same. The result folder can also be taken from a configuration file's
 * value under the path section and results key.
 */
#include "options/SApplicationDataAndOption.h"

#include "data/CTextStreamReader.h"
#include "data/TextStreamWriter.h"
#include "platform/CIniFile.h"
#include "platform/CNameHash.h"

#include <istream>
#include <ostream>

const std::array<SApplicationDataAndOption::SFolder, 5>& SApplicationDataAndOption::Folders()
{
    using S = SApplicationDataAndOption;
    // The table's order is the order of the lines; another order would read each line into a
    // different folder.
    static const std::array<SFolder, 5> folders{{{"application folder", &S::m_applicationFolder},
                                                 {"configuration folder", &S::m_configurationFolder},
                                                 {"result folder", &S::m_resultFolder},
                                                 {"tabulated folder", &S::m_tabulatedFolder},
                                                 {"help folder", &S::m_helpFolder}}};
    return folders;
}

void SApplicationDataAndOption::ReadResultsPath(const CIniFile& configurationFile)
{
    // When the key is absent, the result folder stays as it was.
    if (const std::optional<std::string> folder = configurationFile.FindValue(m_pathSection, m_resultsPathKey))
        m_resultFolder = *folder;
}

bool SApplicationDataAndOption::ReadsResultsPath(std::string_view section, std::string_view key) const
{
    return CNameHash::SameName(section, m_pathSection) && CNameHash::SameName(key, m_resultsPathKey);
}

// Five folder lines, no header; the section and key names are not stored.
std::ostream& operator<<(std::ostream& os, const SApplicationDataAndOption& record)
{
    for (const SApplicationDataAndOption::SFolder& folder : SApplicationDataAndOption::Folders())
        WriteText(os, record.*folder.member, SApplicationDataAndOption::kMaxFolderLength);
    return os;
}

std::istream& operator>>(std::istream& is, SApplicationDataAndOption& record)
{
    CTextStreamReader reader(is, "Folders");
    // Reads into a copy that is assigned only at the end, so a read that throws part way leaves
    // the record unchanged.
    SApplicationDataAndOption read = record;
    for (const SApplicationDataAndOption::SFolder& folder : SApplicationDataAndOption::Folders())
        read.*folder.member = reader.ReadText(folder.name);
    record = std::move(read);
    return is;
}
