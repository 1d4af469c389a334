#include "platform/COpenTemporaryFiles.h"

#include "platform/CTemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

enum EState : int { Free, Filling, Listed };

struct SEntry {
    std::atomic<int> state{Free};
    int folder = -1;
    char name[COpenTemporaryFiles::NameSize] = {};
};

SEntry g_entries[COpenTemporaryFiles::Capacity];
// Creations under way, and whether the process is ending (no new one then).
std::atomic<int> g_creating{0};
std::atomic<bool> g_ending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

long MillisecondsSince(const timespec& start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

}  // namespace

int COpenTemporaryFiles::Add(int folder, const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length >= NameSize)
        return -1;
    for (int place = 0; place < Capacity; ++place) {
        SEntry& entry = g_entries[place];
        int free = Free;
        if (!entry.state.compare_exchange_strong(free, Filling, std::memory_order_acquire))
            continue;
        entry.folder = folder;
        std::memcpy(entry.name, name, length + 1);
        entry.state.store(Listed, std::memory_order_release);
        return place;
    }
    return -1;
}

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
    for (SEntry& entry : g_entries) {
        if (entry.state.load(std::memory_order_acquire) != Listed)
            continue;
        // Another thread may be taking the entry over as it is read here: a
        // name read in the middle of that is no temporary file's, or one of
        // this process's.
        char name[NameSize];
        std::memcpy(name, entry.name, NameSize);
        name[NameSize - 1] = '\0';
        if (CTemporaryFile::IsTemporaryName(std::string_view(name, ::strnlen(name, NameSize))))
            ::unlinkat(entry.folder, name, 0);
    }
}
