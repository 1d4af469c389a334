#include "platform/WalkPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the system follows in one path (its MAXSYMLINKS).
constexpr int LinksFollowedAtMost = 40;
// A folder opened as a place: no read permission needed, only search, as
// the system's own walk needs.
constexpr int PlaceFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string SystemReason(int error) { return std::strerror(error); }

std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Pushes the names of path onto pending, a stack whose next name is last:
// so the first name of path goes on top. A path that ends with "/" names a
// folder, which "." stands for at its end.
void PushNames(const std::string& path, std::vector<std::string>& pending)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty() || path.back() == '/')
        names.push_back(".");
    pending.insert(pending.end(), names.rbegin(), names.rend());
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

// The rule of the system's protected links, for the link shown as link in
// the open folder.
bool MayFollow(int folder, const std::string& link, const struct stat& linkStatus, std::string& reason)
{
    struct stat folderStatus = {};
    if (::fstat(folder, &folderStatus) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    const bool shared = (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & S_IWOTH) != 0;
    if (!shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folderStatus.st_uid)
        return true;
    reason = "the symbolic link " + link + " belongs to " + OwnerName(linkStatus.st_uid)
             + ", another user, in a folder where everyone may create files (sticky): it is not followed";
    return false;
}

// What the link of that name in the open folder holds; 0, or the system's
// error number.
int ReadLinkAt(int folder, const std::string& name, std::string& target)
{
    target.assign(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        return errno;
    if (static_cast<std::size_t>(length) >= target.size())
        return ENAMETOOLONG;
    target.resize(static_cast<std::size_t>(length));
    return target.empty() ? ENOENT : 0;
}

// One walk: the names still to take, the folder reached, and how many
// links were followed.
class CWalk
{
public:
    CWalk(ELastName lastName, EMissingFolders missing, SWalkedPath& walked)
        : m_lastName(lastName), m_missing(missing), m_walked(walked)
    {
    }

    bool Run(const std::string& path, std::string& reason)
    {
        if (path.empty())
            return Fail(ENOENT, reason);
        // No longer than the system takes a path: what is written can be
        // opened by its path afterwards.
        if (path.size() >= PATH_MAX)
            return Fail(ENAMETOOLONG, reason);
        if (!OpenStart(path.front() == '/' ? "/" : ".", reason))
            return false;
        PushNames(path, m_pending);
        while (!m_pending.empty())
            if (!Step(reason))
                return false;
        return true;
    }

private:
    bool Fail(int error, std::string& reason) const
    {
        reason = SystemReason(error);
        if (m_walked.lastNameWasLink)
            reason = "it is a symbolic link that leads to no file (" + reason + ")";
        return false;
    }

    bool OpenStart(const char* start, std::string& reason)
    {
        m_walked.folder = CFileDescriptor(::open(start, PlaceFlags));
        if (!m_walked.folder.IsOpen())
            return Fail(errno, reason);
        m_walked.shownFolder.assign(start[0] == '/' ? 1 : 0, '/');  // "/" or ""
        m_walked.folderIsLink = false;
        return true;
    }

    bool Step(std::string& reason)
    {
        const std::string name = std::move(m_pending.back());
        m_pending.pop_back();
        const bool last = m_pending.empty();
        // A folder on the way, most names are: opened as one without
        // following a link, it needs no look first. Anything else (a link, a
        // missing folder) takes the way below.
        if (!last) {
            CFileDescriptor next(::openat(m_walked.folder.Get(), name.c_str(), PlaceFlags | O_NOFOLLOW));
            if (next.IsOpen())
                return Enter(std::move(next), name);
        }
        struct stat status = {};
        if (const int error = StatusOf(name, last, status); error != 0) {
            if (!last || error != ENOENT)
                return Fail(error, reason);
        } else if (S_ISLNK(status.st_mode) && (!last || m_lastName == ELastName::Follow)) {
            return FollowLink(name, status, last, reason);
        } else if (!last) {
            return EnterFolder(name, reason);
        }
        m_walked.name = name;
        return true;
    }

    // What the name in the folder reached is (a link itself, not what it
    // leads to): 0, or the system's error. A folder missing on the way is
    // made first when the walk makes them, unless the name is one of a link
    // followed: nothing is made where a link that leads nowhere points.
    int StatusOf(const std::string& name, bool last, struct stat& status) const
    {
        const int folder = m_walked.folder.Get();
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return 0;
        if (errno != ENOENT || last || m_missing != EMissingFolders::Make || !m_linkEnds.empty())
            return errno;
        // Made by another process meanwhile, it is looked at as any name is.
        if (::mkdirat(folder, name.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    }

    // The link's own names take its place; where they end, the link ends.
    bool FollowLink(const std::string& name, const struct stat& status, bool last, std::string& reason)
    {
        m_walked.lastNameWasLink = m_walked.lastNameWasLink || last;
        if (++m_links > LinksFollowedAtMost)
            return Fail(ELOOP, reason);
        if (!MayFollow(m_walked.folder.Get(), Joined(m_walked.shownFolder, name), status, reason))
            return false;
        std::string target;
        if (const int error = ReadLinkAt(m_walked.folder.Get(), name, target); error != 0)
            return Fail(error, reason);
        m_linkEnds.push_back(m_pending.size());
        if (target.front() == '/' && !OpenStart("/", reason))
            return false;
        PushNames(target, m_pending);
        return true;
    }

    // A folder opened from the one reached, never through a link: one
    // swapped for a link since it was looked at fails as no folder.
    bool EnterFolder(const std::string& name, std::string& reason)
    {
        CFileDescriptor next(::openat(m_walked.folder.Get(), name.c_str(), PlaceFlags | O_NOFOLLOW));
        if (!next.IsOpen())
            return Fail(errno, reason);
        return Enter(std::move(next), name);
    }

    bool Enter(CFileDescriptor next, const std::string& name)
    {
        m_walked.folder = std::move(next);
        m_walked.shownFolder = Joined(m_walked.shownFolder, name);
        m_walked.folderIsLink = !m_linkEnds.empty() && m_linkEnds.back() == m_pending.size();
        while (!m_linkEnds.empty() && m_linkEnds.back() >= m_pending.size())
            m_linkEnds.pop_back();
        return true;
    }

    const ELastName m_lastName;
    const EMissingFolders m_missing;
    SWalkedPath& m_walked;
    // The names still to take, the next one last.
    std::vector<std::string> m_pending;
    // For each link followed and not yet passed, how many names remain once
    // its own are taken.
    std::vector<std::size_t> m_linkEnds;
    int m_links = 0;
};

}  // namespace

bool WalkPath(const std::string& path, ELastName lastName, SWalkedPath& walked, std::string& reason)
{
    walked = SWalkedPath{};
    return CWalk(lastName, EMissingFolders::Refuse, walked).Run(path, reason);
}

bool WalkToFolder(const std::string& path, EMissingFolders missing, SWalkedPath& walked, std::string& reason)
{
    // The folder's own name stays in the walk, "." after it the last name:
    // a folder that is itself a link is entered under the rule for links.
    walked = SWalkedPath{};
    return CWalk(ELastName::Keep, missing, walked).Run((path.empty() ? "." : path) + "/.", reason);
}
