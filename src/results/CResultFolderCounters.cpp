/*
 * Each counter and each listing is keyed by base and name joined into one string, so
 * "/work/Result/" + "cu_20keV_" is one entry. HoldBase keeps one open base folder with its device
 * and inode, and HeldBase gives it back only while a fresh stat of the same path still finds that
 * device and inode.
 */
#include "results/CResultFolderCounters.h"

#include <sys/stat.h>
#include <utility>

int CResultFolderCounters::LastMade(const std::string& base, const std::string& name) const
{
    const auto found = m_lastMade.find(base + name);
    return found == m_lastMade.end() ? 0 : found->second;
}

void CResultFolderCounters::Made(const std::string& base, const std::string& name, int counter)
{
    m_lastMade[base + name] = counter;
}

bool CResultFolderCounters::FirstListing(const std::string& base, const std::string& name)
{
    return m_listed.insert(base + name).second;
}

int CResultFolderCounters::HeldBase(const std::string& base) const
{
    struct stat named = {};
    // A different path, a closed descriptor or a failed stat gives -1, and the caller then walks
    // to the base again.
    if (!m_heldBase.IsOpen() || base != m_heldBasePath || ::stat(base.c_str(), &named) != 0)
        return -1;
    return named.st_dev == m_heldDevice && named.st_ino == m_heldInode ? m_heldBase.Get() : -1;
}

int CResultFolderCounters::HoldBase(const std::string& base, CFileDescriptor folder)
{
    // One whose place cannot be told is held for this run point alone.
    struct stat status = {};
    const bool known = folder.IsOpen() && ::fstat(folder.Get(), &status) == 0;
    // An empty path never matches a non-empty base, so a folder that fstat could not place is only
    // used through the descriptor returned here.
    m_heldBasePath = known ? base : std::string();
    m_heldBase = std::move(folder);
    m_heldDevice = status.st_dev;
    m_heldInode = status.st_ino;
    return m_heldBase.Get();
}
