/*
 * Reopens each closed standard descriptor, from 0 to 2, on /dev/null, or on the root folder where
 * that fails.
 */
#include "platform/OpenClosedStandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void OpenClosedStandardStreams()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        // Only F_GETFD failing with EBADF counts as closed; any other answer leaves the descriptor
        // as it is.
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest descriptor free: this one, those below it being open.
        int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0)
            opened = ::open("/", O_RDONLY | O_DIRECTORY);
        // If open returned another number, dup2 moves it onto the descriptor and the spare is
        // closed.
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}
