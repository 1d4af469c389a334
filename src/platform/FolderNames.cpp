#include "platform/FolderNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

std::vector<std::string> FolderNames(int folder)
{
    std::vector<std::string> names;
    // A descriptor of its own to read: closedir closes it.
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return names;
    DIR* directory = ::fdopendir(descriptor);
    if (directory == nullptr) {
        ::close(descriptor);
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}
