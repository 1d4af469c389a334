/*
 * Sets SIGPIPE's action to ignore, with no signals blocked meanwhile.
 */
#include "platform/IgnoreBrokenPipeSignal.h"

#include <csignal>

void IgnoreBrokenPipeSignal()
{
    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}
