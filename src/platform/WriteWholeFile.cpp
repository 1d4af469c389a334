#include "platform/WriteWholeFile.h"

#include "platform/CDescriptorStreamBuffer.h"
#include "platform/CTemporaryFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a write of a path replaces, and the permission bits it keeps.
struct STarget {
    std::string path;
    int permissions = -1;  // -1: a new file
};

std::string SystemReason(int error) { return std::strerror(error); }

// The file that the link at path leads to; false with the reason when it
// leads to none.
bool FollowLink(const std::string& path, std::string& followed, std::string& reason)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        reason = "it is a symbolic link that leads to no file (" + SystemReason(errno) + ")";
        return false;
    }
    followed = resolved.get();
    return true;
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

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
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
