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

// What the name in the open folder holds: nothing (a new file, created in
// the folder by the temporary's rename), or a plain file that the user may
// write, whose permission bits go to permissions. A link that a walk
// followed to that name leads to no file where nothing stands there; a link
// met here is refused (linkFollowed false: nothing follows it).
bool ResolveName(int folder, const char* name, bool linkFollowed, int& permissions, std::string& reason)
{
    struct stat status = {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            reason = SystemReason(errno);
        else if (linkFollowed)
            reason = "it is a symbolic link that leads to no file (" + SystemReason(ENOENT) + ")";
        return reason.empty();
    }
    if (S_ISDIR(status.st_mode))
        reason = "it is a folder";
    else if (S_ISLNK(status.st_mode))
        reason = "it is a symbolic link";
    else if (!S_ISREG(status.st_mode))
        reason = "it is not a plain file (a FIFO, a device or a socket)";
    else if (::faccessat(folder, name, W_OK, 0) != 0)
        reason = SystemReason(errno);
    else
        permissions = static_cast<int>(status.st_mode & 0777);
    return permissions >= 0;
}

// What the name the path reaches holds, as ResolveName tells it.
bool ResolveTarget(const std::string& path, STarget& target, std::string& reason)
{
    if (!WalkPath(path, ELastName::Follow, target.place, reason))
        return false;
    return ResolveName(target.place.folder.Get(), target.place.name.c_str(), target.place.lastNameWasLink,
                       target.permissions, reason);
}

// The content into the temporary file, renamed over its target once whole.
bool WriteBeside(CTemporaryFile& temporary, const std::function<void(std::ostream&)>& write, std::string& reason,
                 EFileKind kind)
{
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

// Writes content as it stands.
std::function<void(std::ostream&)> Content(std::string_view content)
{
    return [content](std::ostream& os) { os.write(content.data(), static_cast<std::streamsize>(content.size())); };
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
    return WriteBeside(temporary, write, reason, kind);
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::string& reason, EFileKind kind)
{
    return WriteWholeFile(path, Content(content), reason, kind);
}

bool WriteWholeFileIn(int folder, const std::string& name, std::string_view content, std::string& reason,
                      EFileKind kind)
{
    reason.clear();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        reason = "it is not a name of a file in its folder";
        return false;
    }
    int permissions = -1;
    if (!ResolveName(folder, name.c_str(), false, permissions, reason))
        return false;
    CTemporaryFile temporary(folder, name, permissions);
    return WriteBeside(temporary, Content(content), reason, kind);
}
