#include "platform/FolderNames.h"

#include "platform/CFileDescriptor.h"

#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

// Hands each name of the folder, "." and ".." aside, to take until it
// returns false. A descriptor of its own to read, read in blocks straight
// from the system: a folder of a few names (a run point's) costs no
// allocation of the C library's directory stream.
template <typename Take>
bool ReadNames(int folder, Take&& take)
{
    const CFileDescriptor directory(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen())
        return false;
    alignas(dirent64) char block[8192];
    for (;;) {
        const ssize_t read = ::getdents64(directory.Get(), block, sizeof block);
        if (read <= 0)
            return read == 0;
        for (ssize_t offset = 0; offset < read;) {
            dirent64 entry;
            std::memcpy(&entry, block + offset, offsetof(dirent64, d_name));
            const std::string_view name(block + offset + offsetof(dirent64, d_name));
            if (name != "." && name != ".." && !take(name))
                return true;
            offset += entry.d_reclen;
        }
    }
}

}  // namespace

std::vector<std::string> FolderNames(int folder)
{
    std::vector<std::string> names;
    ReadNames(folder, [&names](std::string_view name) {
        names.emplace_back(name);
        return true;
    });
    return names;
}

bool FolderHoldsOnly(int folder, std::string_view name)
{
    bool other = false;
    const bool read = ReadNames(folder, [&other, name](std::string_view held) {
        other = held != name;
        return !other;
    });
    return read && !other;
}
