#include "platform/WriteWholeFile.h"

#include "platform/CDescriptorStreamBuffer.h"
#include "platform/CTemporaryFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <locale>
#include <ostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The file a write of a path replaces, and the permission bits it keeps.
struct STarget {
    std::string path;
    int permissions = -1;  // -1: a new file
};

// As many links as the system follows in one path.
constexpr int LinksFollowedAtMost = 40;

std::string SystemReason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string OwnerName(uid_t uid)
{
    std::vector<char> buffer(4096);
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return "the user " + std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
    return "uid " + std::to_string(uid);
}

// The rule of the system's protected links: in a folder where everyone may
// create files and only their owners remove them (sticky and writable by
// all, as /tmp), a link is followed only by its owner or when it belongs to
// the folder's owner; any other may have been planted there to redirect a
// write.
bool MayFollow(const std::string& link, const struct stat& linkStatus, std::string& reason)
{
    struct stat folder = {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid)
        return true;
    reason = "the symbolic link " + link + " belongs to " + OwnerName(linkStatus.st_uid)
             + ", another user, in a folder where everyone may create files (sticky): it is not followed";
    return false;
}

// What the link at path holds, as a path from the current folder.
std::string ReadLink(const std::string& path, off_t size)
{
    std::string target(static_cast<std::size_t>(size > 0 ? size : PATH_MAX) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return target.empty() || target.front() == '/' ? target : FolderOf(path) + "/" + target;
}

// The file that the link at path leads to, followed link by link, each
// under MayFollow; false with the reason when it leads to none or through a
// link that is not followed. The folders on the way are left to the system,
// which follows their links by its own rule.
bool FollowLink(const std::string& path, std::string& followed, std::string& reason)
{
    followed = path;
    for (int link = 0; link < LinksFollowedAtMost; ++link) {
        struct stat status = {};
        if (::lstat(followed.c_str(), &status) != 0) {
            reason = "it is a symbolic link that leads to no file (" + SystemReason(errno) + ")";
            return false;
        }
        if (!S_ISLNK(status.st_mode))
            return true;
        if (!MayFollow(followed, status, reason))
            return false;
        followed = ReadLink(followed, status.st_size);
    }
    reason = "it is a symbolic link that leads to no file (" + SystemReason(ELOOP) + ")";
    return false;
}

bool ResolveTarget(const std::string& path, STarget& target, std::string& reason)
{
    target.path = path;
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return true;  // a new file; its folder is checked by the creation
        reason = SystemReason(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)
        && (!FollowLink(path, target.path, reason) || ::stat(target.path.c_str(), &status) != 0)) {
        if (reason.empty())
            reason = SystemReason(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode))
        reason = "it is a folder";
    else if (!S_ISREG(status.st_mode))
        reason = "it is not a plain file (a FIFO, a device or a socket)";
    else if (::access(target.path.c_str(), W_OK) != 0)
        reason = SystemReason(errno);
    else
        target.permissions = static_cast<int>(status.st_mode & 0777);
    return target.permissions >= 0;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& reason,
                    EFileKind kind)
{
    reason.clear();
    STarget target;
    if (!ResolveTarget(path, target, reason))
        return false;
    CTemporaryFile::RemoveLeftovers(FolderOf(target.path));
    CTemporaryFile temporary(target.path, target.permissions);
    if (!temporary.Create(reason))
        return false;
    CDescriptorStreamBuffer buffer(temporary.Descriptor());
    std::ostream os(&buffer);
    os.imbue(std::locale::classic());
    write(os);
    os.flush();
    if (buffer.Error() != 0 || !os) {
        reason = buffer.Error() != 0 ? SystemReason(buffer.Error()) : "the content could not be formed";
        return false;
    }
    return temporary.Commit(kind == EFileKind::Document, reason);
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason, EFileKind kind)
{
    return WriteWholeFile(
        path,
        [content](std::ostream& os) { os.write(content.data(), static_cast<std::streamsize>(content.size())); },
        reason, kind);
}
