/*
 * Writes parts to standard error in one writev, only when poll finds it writable at once.
 */
#include "platform/WriteWithoutWaiting.h"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

void WriteWithoutWaiting(std::initializer_list<std::string_view> parts)
{
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    // A zero timeout makes poll return at once instead of waiting.
    if (::poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0)
        return;
    constexpr int MaxParts = 8;
    iovec vectors[MaxParts];
    int count = 0;
    // Parts past the eighth are dropped.
    for (const std::string_view part : parts)
        if (count < MaxParts)
            vectors[count++] = {const_cast<char*>(part.data()), part.size()};
    (void)!::writev(STDERR_FILENO, vectors, count);
}
