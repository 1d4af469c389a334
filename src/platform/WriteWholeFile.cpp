#include "platform/WriteWholeFile.h"

#include "platform/CDescriptorStreamBuffer.h"
#include "platform/CTemporaryFile.h"
#include "platform/WalkPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a write of a path replaces: a name in a folder held open, and
// the permission bits it keeps.
struct STarget {
    SWalkedPath place;
    int permissions = -1;  // -1: a new file
};

std::string SystemReason(int error) { return std::strerror(error); }

// What the name reached holds: nothing (a new file, created in the folder
// by the temporary's rename), or a plain file that the user may write.
bool ResolveTarget(const std::string& path, STarget& target, std::string& reason)
{
    if (!WalkPath(path, ELastName::Follow, target.place, reason))
        return false;
    const int folder = target.place.folder.Get();
    const char* name = target.place.name.c_str();
    struct stat status = {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            reason = SystemReason(errno);
        else if (target.place.lastNameWasLink)
            reason = "it is a symbolic link that leads to no file (" + SystemReason(ENOENT) + ")";
        return reason.empty();
    }
    if (S_ISDIR(status.st_mode))
        reason = "it is a folder";
    else if (!S_ISREG(status.st_mode))
        reason = "it is not a plain file (a FIFO, a device or a socket)";
    else if (::faccessat(folder, name, W_OK, 0) != 0)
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
    if (!target.place.folderIsLink)
        CTemporaryFile::RemoveLeftovers(target.place.folder.Get());
    CTemporaryFile temporary(std::move(target.place.folder), target.place.name, target.permissions);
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
