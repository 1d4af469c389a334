#include "platform/COpenTemporaryFiles.h"

#include "platform/FolderNames.h"
#include "platform/RenameFolderNoReplace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

enum EState : int { Free, Filling, Listed };

// An entry's folder and name are written by the thread that took it and read
// by a handler that may interrupt any thread, at any moment: every field is
// an atomic, so that no read is ever a data race, and the version tells a
// reader whether what it copied is one whole name. It is odd while the name
// is being written and even otherwise; a copy taken between two equal, even
// readings is the name of one Add. Stores are release and loads acquire,
// which order the version's readings around the copy without a fence; on
// x86 both are plain moves.
struct SEntry {
    std::atomic<int> state{Free};
    std::atomic<unsigned> version{0};
    std::atomic<int> folder{-1};
    // 0 for a file, AT_REMOVEDIR for a folder: how unlinkat removes it.
    std::atomic<int> removal{0};
    // A folder's one file, removed before it: a name of static storage, or null.
    std::atomic<const char*> content{nullptr};
    std::atomic<char> name[COpenTemporaryFiles::NameSize] = {};
};

SEntry g_entries[COpenTemporaryFiles::Capacity];
// Creations under way, and whether the process is ending (no new one then).
std::atomic<int> g_creating{0};
std::atomic<bool> g_ending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free
                  && std::atomic<unsigned>::is_always_lock_free && std::atomic<char>::is_always_lock_free
                  && std::atomic<const char*>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

long MillisecondsSince(const timespec& start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Only the thread that took the entry (Free to Filling) writes it.
void Write(SEntry& entry, int folder, const char* name, std::size_t length, int removal, const char* content)
{
    const unsigned version = entry.version.load(std::memory_order_relaxed);
    entry.version.store(version + 1, std::memory_order_relaxed);
    entry.folder.store(folder, std::memory_order_release);
    entry.removal.store(removal, std::memory_order_release);
    entry.content.store(content, std::memory_order_release);
    for (std::size_t i = 0; i <= length; ++i)
        entry.name[i].store(name[i], std::memory_order_release);
    entry.version.store(version + 2, std::memory_order_release);
}

// Copies the entry's folder and name; false where they are being written
// or were written again meanwhile. The entry was then taken over after its
// file was gone, and the new name's file cannot be created any more (Create
// refuses once the process is ending).
bool Read(const SEntry& entry, int& folder, int& removal, const char*& content,
          char (&name)[COpenTemporaryFiles::NameSize])
{
    const unsigned before = entry.version.load(std::memory_order_acquire);
    if (before % 2 != 0)
        return false;
    folder = entry.folder.load(std::memory_order_acquire);
    removal = entry.removal.load(std::memory_order_acquire);
    content = entry.content.load(std::memory_order_acquire);
    int i = 0;
    while (i < COpenTemporaryFiles::NameSize - 1
           && (name[i] = entry.name[i].load(std::memory_order_acquire)) != '\0')
        ++i;
    name[i] = '\0';
    return entry.version.load(std::memory_order_acquire) == before;
}

int List(int folder, const char* name, int removal, const char* content = nullptr)
{
    const std::size_t length = std::strlen(name);
    if (length >= COpenTemporaryFiles::NameSize)
        return -1;
    for (int place = 0; place < COpenTemporaryFiles::Capacity; ++place) {
        SEntry& entry = g_entries[place];
        int free = Free;
        if (!entry.state.compare_exchange_strong(free, Filling, std::memory_order_acquire))
            continue;
        Write(entry, folder, name, length, removal, content);
        entry.state.store(Listed, std::memory_order_release);
        return place;
    }
    return -1;
}

// Removes the file content from the folder name of folder where it holds
// nothing else (no allocation: in a handler).
void RemoveContent(int folder, const char* name, const char* content)
{
    const int listed = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (listed < 0)
        return;
    if (FolderHoldsOnly(listed, content))
        ::unlinkat(listed, content, 0);
    ::close(listed);
}

}  // namespace

int COpenTemporaryFiles::Add(int folder, const char* name) { return List(folder, name, 0); }

int COpenTemporaryFiles::Create(int folder, const char* name, int flags, mode_t mode)
{
    // Counted before the end is looked for, and the end set before the count
    // is: either this creation sees the end, or RemoveAll waits for it.
    g_creating.fetch_add(1);
    if (g_ending.load()) {
        g_creating.fetch_sub(1);
        errno = ECANCELED;
        return -1;
    }
    const int descriptor = ::openat(folder, name, flags, mode);
    const int error = errno;
    g_creating.fetch_sub(1);
    errno = error;
    return descriptor;
}

int COpenTemporaryFiles::MakeFolder(int folder, const char* name, mode_t mode, int& place, const char* content)
{
    // Listed before it is made, as a file is, so that a handler that
    // interrupts this thread once the folder is made meets it on the list;
    // made as a creation: RemoveAll waits for one under way on another
    // thread. A name that was taken is left at once.
    g_creating.fetch_add(1);
    if (g_ending.load()) {
        g_creating.fetch_sub(1);
        place = -1;
        return ECANCELED;
    }
    place = List(folder, name, AT_REMOVEDIR, content);
    const int error = ::mkdirat(folder, name, mode) == 0 ? 0 : errno;
    if (error != 0)
        Leave(std::exchange(place, -1));
    g_creating.fetch_sub(1);
    return error;
}

int COpenTemporaryFiles::RenameFolder(int folder, const char* from, const char* to)
{
    // As a creation: RemoveAll waits for it, and then finds the folder under
    // its new name (no longer its to remove) or under its old one.
    g_creating.fetch_add(1);
    if (g_ending.load()) {
        g_creating.fetch_sub(1);
        return ECANCELED;
    }
    const int error = RenameFolderNoReplace(folder, from, to);
    g_creating.fetch_sub(1);
    return error;
}

void COpenTemporaryFiles::Leave(int place)
{
    if (place >= 0 && place < Capacity)
        g_entries[place].state.store(Free, std::memory_order_release);
}

void COpenTemporaryFiles::RemoveAll()
{
    g_ending.store(true);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (g_creating.load() > 0 && MillisecondsSince(start) < CreationWaitMilliseconds) {
    }
    // The files first: a folder listed may hold one of them. A folder that
    // holds anything else is not removed (rmdir refuses it).
    for (const int removal : {0, AT_REMOVEDIR}) {
        for (const SEntry& entry : g_entries) {
            int folder = -1;
            int listedRemoval = 0;
            const char* content = nullptr;
            char name[NameSize];
            if (entry.state.load(std::memory_order_acquire) != Listed
                || !Read(entry, folder, listedRemoval, content, name) || listedRemoval != removal)
                continue;
            if (content != nullptr)
                RemoveContent(folder, name, content);
            ::unlinkat(folder, name, removal);
        }
    }
}
