#include "platform/COpenTemporaryFiles.h"

#include "platform/CTemporaryFile.h"

#include <atomic>
#include <cstring>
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
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");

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

void COpenTemporaryFiles::Leave(int place)
{
    if (place >= 0 && place < Capacity)
        g_entries[place].state.store(Free, std::memory_order_release);
}

void COpenTemporaryFiles::RemoveAll()
{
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
