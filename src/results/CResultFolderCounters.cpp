#include "results/CResultFolderCounters.h"

int CResultFolderCounters::LastMade(const std::string& base, const std::string& name) const
{
    const auto found = m_lastMade.find(base + name);
    return found == m_lastMade.end() ? 0 : found->second;
}

void CResultFolderCounters::Made(const std::string& base, const std::string& name, int counter)
{
    m_lastMade[base + name] = counter;
}
