/*
 * Counts the run points passed over after a stop and what each lost, keeps only the first failure
 * message, and turns the counts into one summary line.
 */
#include "run/CPassOverLosses.h"

void CPassOverLosses::Hold(const std::string& message)
{
    if (m_first.empty())
        m_first = message;
}

void CPassOverLosses::RunPointEnded(bool withoutFolder, bool filesLost)
{
    // Every ended run point counts as passed over. One without a folder is counted only there,
    // even if it also lost files, so the two loss counts never overlap.
    ++m_passedOver;
    if (withoutFolder)
        ++m_withoutFolder;
    else if (filesLost)
        ++m_filesLost;
}

std::string CPassOverLosses::Summary() const
{
    if (m_withoutFolder == 0 && m_filesLost == 0)
        return {};
    const std::string of = " of the " + std::to_string(m_passedOver) + " run points passed over ";
    std::string lost;
    if (m_withoutFolder == 0)
        lost = std::to_string(m_filesLost) + of + "lost files";
    else
        lost = std::to_string(m_withoutFolder) + of + "got no folder"
               + (m_filesLost == 0 ? std::string() : " and " + std::to_string(m_filesLost) + " more lost files");
    return "After the stop, " + lost + "; the first failure: " + m_first;
}
