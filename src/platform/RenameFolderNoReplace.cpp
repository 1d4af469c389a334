#include "platform/RenameFolderNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// to taken by an empty folder of our own first, then replaced by from.
int RenameOverOwnFolder(int folder, const char* from, const char* to)
{
    if (::mkdirat(folder, to, 0700) != 0)
        return errno;
    if (::renameat(folder, from, folder, to) == 0)
        return 0;
    const int error = errno;
    // Something came into it meanwhile (ENOTEMPTY): the name is another's.
    ::unlinkat(folder, to, AT_REMOVEDIR);
    return error == ENOTEMPTY || error == EEXIST ? EEXIST : error;
}

}  // namespace

int RenameFolderNoReplace(int folder, const char* from, const char* to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    return RenameOverOwnFolder(folder, from, to);
}
