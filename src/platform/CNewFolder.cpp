#include "platform/CNewFolder.h"

#include "platform/COpenTemporaryFiles.h"
#include "platform/CTemporaryFile.h"
#include "platform/FolderNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

CFileDescriptor OpenFolder(int parent, const char* name)
{
    return CFileDescriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Whether the folder open is the one that name in parent leads to.
bool Named(int parent, const char* name, const CFileDescriptor& folder)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(folder.Get(), &opened) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Whether the folder open was removed meanwhile (its links are gone).
bool Removed(const CFileDescriptor& folder)
{
    struct stat status = {};
    return ::fstat(folder.Get(), &status) == 0 && status.st_nlink == 0;
}

}  // namespace

CNewFolder::~CNewFolder() { Release(); }

CNewFolder::CNewFolder(CNewFolder&& other) noexcept
    : m_parent(std::move(other.m_parent)),
      m_folder(std::move(other.m_folder)),
      m_name(std::move(other.m_name)),
      m_content(other.m_content),
      m_listed(std::exchange(other.m_listed, -1))
{
}

CNewFolder& CNewFolder::operator=(CNewFolder&& other) noexcept
{
    if (this != &other) {
        Release();
        m_parent = std::move(other.m_parent);
        m_folder = std::move(other.m_folder);
        m_name = std::move(other.m_name);
        m_content = other.m_content;
        m_listed = std::exchange(other.m_listed, -1);
    }
    return *this;
}

int CNewFolder::Make(int parent, const std::string& name, int mode, const char* content)
{
    Release();
    CFileDescriptor held(::fcntl(parent, F_DUPFD_CLOEXEC, 0));
    int listed = -1;
    if (const int error =
            COpenTemporaryFiles::MakeFolder(held.Get(), name.c_str(), static_cast<mode_t>(mode), listed, content);
        error != 0)
        return error;
    m_parent = std::move(held);
    m_name = name;
    m_content = content;
    m_listed = listed;
    // A sweeper that took it for a killed run's (it was empty and not yet
    // locked) holds it or removed it: the name is no longer this process's.
    // Removed, its name leads nowhere, or the folder opened is gone: no
    // other process gives that name. A folder that may not be read, or a
    // file system without locks, keeps it unlocked.
    CFileDescriptor folder = OpenFolder(parent, name.c_str());
    bool taken = false;
    if (!folder.IsOpen())
        taken = errno == ENOENT;
    else if (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0)
        taken = errno == EWOULDBLOCK;
    else
        taken = Removed(folder);
    if (taken) {
        Release();
        return EEXIST;
    }
    m_folder = std::move(folder);
    return 0;
}

void CNewFolder::Complete()
{
    COpenTemporaryFiles::Leave(std::exchange(m_listed, -1));
    m_parent = CFileDescriptor();
}

int CNewFolder::CompleteAs(const std::string& name)
{
    if (!m_parent.IsOpen())
        return -1;
    if (const int error = COpenTemporaryFiles::RenameFolder(m_parent.Get(), m_name.c_str(), name.c_str());
        error != 0)
        return error;
    m_name = name;
    Complete();
    return 0;
}

void CNewFolder::Release()
{
    // Let go before it was whole (a write in it failed, or the process is
    // ending): removed with its content where it holds nothing else, before
    // it leaves the list, so that a handler that reads the list after never
    // meets it there.
    if (m_parent.IsOpen() && m_folder.IsOpen() && Named(m_parent.Get(), m_name.c_str(), m_folder)) {
        if (m_content != nullptr && FolderHoldsOnly(m_folder.Get(), m_content))
            ::unlinkat(m_folder.Get(), m_content, 0);
        ::unlinkat(m_parent.Get(), m_name.c_str(), AT_REMOVEDIR);
    }
    Complete();
    m_folder = CFileDescriptor();
}

bool CNewFolder::RemoveIfLeftEmpty(int parent, const std::string& name, const char* content)
{
    const CFileDescriptor folder = OpenFolder(parent, name.c_str());
    if (!folder.IsOpen() || ::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // The name still leads to the folder locked: rmdir takes it only empty.
    if (!Named(parent, name.c_str(), folder))
        return false;
    CTemporaryFile::RemoveLeftovers(folder.Get());
    if (content != nullptr && FolderHoldsOnly(folder.Get(), content))
        ::unlinkat(folder.Get(), content, 0);
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}
