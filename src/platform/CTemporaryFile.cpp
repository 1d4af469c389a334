#include "platform/CTemporaryFile.h"

#include "platform/COpenTemporaryFiles.h"
#include "platform/FolderNames.h"
#include "platform/WalkPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view Mark = ".korvalis-";
constexpr std::string_view Ending = ".tmp";
constexpr std::size_t RandomLength = 8;
// Room left in a name of at most 255 bytes for the mark, the process id,
// the random letters and the ending.
constexpr std::size_t LongestBase = 255 - 40;
constexpr int Attempts = 100;

std::string SystemReason(int error) { return std::strerror(error); }

// The target's name cut to LongestBase bytes, not inside a UTF-8 character.
std::string ShortenedBase(std::string base)
{
    if (base.size() <= LongestBase)
        return base;
    std::size_t end = LongestBase;
    while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80)
        --end;
    base.resize(end);
    return base;
}

std::string RandomLetters()
{
    static constexpr char Letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(Letters)) - 2);
    std::string letters(RandomLength, '0');
    for (char& c : letters)
        c = Letters[pick(generator)];
    return letters;
}

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Opened, locked and still standing under its name: a sweeper of leftovers
// that took the file between its creation and the lock has removed it (or is
// about to), and the writer must draw another name.
bool LockFreshFile(int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 && status.st_nlink > 0;
}

// Removes the leftover of that name in the open folder when it is a plain
// file, no writer holds it locked and the name still leads to the file that
// was locked. Every step goes from the folder's descriptor, never through a
// link.
bool RemoveWhenUnlocked(int folder, const char* name)
{
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool removed = false;
    struct stat opened = {};
    struct stat named = {};
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino)
        removed = ::unlinkat(folder, name, 0) == 0;
    ::close(descriptor);
    return removed;
}

// Writes the open folder to the disk, so that a rename in it outlasts a
// power failure; false with the reason when the disk fails it. A folder
// that cannot be synced (a file system without it, no permission to read
// the folder) keeps the rename as its journal does: nothing is lost by going
// on.
bool SyncFolder(int folder, CTemporaryFile::FolderSync sync, std::string& reason)
{
    const CFileDescriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable.IsOpen())
        return true;
    if ((sync != nullptr ? sync : ::fsync)(readable.Get()) == 0 || errno == EINVAL)
        return true;
    reason = "the file was replaced, but its folder could not be written to the disk (" + SystemReason(errno)
             + "): a power failure may undo the save";
    return false;
}

}  // namespace

CTemporaryFile::CTemporaryFile(CFileDescriptor folder, std::string target, int permissions)
    : CTemporaryFile(folder.Get(), std::move(target), permissions)
{
    m_ownFolder = std::move(folder);
}

CTemporaryFile::CTemporaryFile(int heldFolder, std::string target, int permissions)
    : m_folder(heldFolder), m_target(std::move(target)), m_permissions(permissions)
{
}

CTemporaryFile::~CTemporaryFile()
{
    if (m_descriptor >= 0 && !m_committed)
        ::unlinkat(m_folder, m_name.c_str(), 0);
    // Listed until it is gone: a process ended at once in between still
    // removes it.
    COpenTemporaryFiles::Leave(m_listed);
    Close();
}

void CTemporaryFile::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

bool CTemporaryFile::Create(std::string& reason)
{
    const std::string stem = ShortenedBase(m_target) + std::string(Mark) + std::to_string(::getpid()) + "-";
    // No more open than the file it replaces, from the first byte on (the
    // umask may take bits away; Commit gives them back).
    const mode_t mode = m_permissions >= 0 ? static_cast<mode_t>(m_permissions) : 0666;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = stem + RandomLetters() + std::string(Ending);
        // Listed before it exists: a process ended at once removes it at
        // whatever moment it ends.
        const int listed = COpenTemporaryFiles::Add(m_folder, name.c_str());
        const int descriptor = COpenTemporaryFiles::Create(
            m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        const int error = errno;
        if (descriptor >= 0 && LockFreshFile(descriptor)) {
            m_name = name;
            m_descriptor = descriptor;
            m_listed = listed;
            return true;
        }
        COpenTemporaryFiles::Leave(listed);
        if (descriptor >= 0)
            ::close(descriptor);
        else if (error != EEXIST) {
            reason = SystemReason(error);
            return false;
        }
    }
    reason = "no free name for a temporary file beside it";
    return false;
}

bool CTemporaryFile::Commit(bool syncToDisk, std::string& reason, FolderSync syncFolder)
{
    if (m_descriptor < 0) {
        reason = "the temporary file was not created";
        return false;
    }
    if ((m_permissions >= 0 && ::fchmod(m_descriptor, static_cast<mode_t>(m_permissions)) != 0)
        || (syncToDisk && ::fsync(m_descriptor) != 0)
        || ::renameat(m_folder, m_name.c_str(), m_folder, m_target.c_str()) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    m_committed = true;
    COpenTemporaryFiles::Leave(std::exchange(m_listed, -1));
    if (syncToDisk) {
        Close();
        return SyncFolder(m_folder, syncFolder, reason);
    }
    // A file system that writes out on close (a network one) reports there
    // what the fsync of a synced file would have reported before the rename.
    const int closed = ::close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0) {
        reason = SystemReason(errno);
        return false;
    }
    return true;
}

bool CTemporaryFile::IsTemporaryName(std::string_view name)
{
    if (!name.ends_with(Ending))
        return false;
    name.remove_suffix(Ending.size());
    if (name.size() < RandomLength + 1)
        return false;
    for (char c : name.substr(name.size() - RandomLength))
        if (!IsLetterOrDigit(c))
            return false;
    name.remove_suffix(RandomLength);
    if (!name.ends_with('-'))
        return false;
    name.remove_suffix(1);
    std::size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
        ++digits;
    name.remove_suffix(digits);
    return digits > 0 && name.size() > Mark.size() && name.ends_with(Mark);
}

int CTemporaryFile::RemoveLeftovers(const std::string& folder)
{
    // A folder that is itself a link is not cleaned: what it leads to is
    // another folder's.
    SWalkedPath walked;
    std::string reason;
    if (!WalkToFolder(folder, EMissingFolders::Refuse, walked, reason) || walked.folderIsLink)
        return 0;
    return RemoveLeftovers(walked.folder.Get());
}

int CTemporaryFile::RemoveLeftovers(int folder)
{
    int removed = 0;
    for (const std::string& name : FolderNames(folder))
        if (IsTemporaryName(name) && RemoveWhenUnlocked(folder, name.c_str()))
            ++removed;
    return removed;
}
