#include "platform/IgnoreWriteSignals.h"

#include <csignal>
#include <initializer_list>

// Sets the action of SIGXFSZ and SIGPIPE to ignore, one sigaction call each, with an empty mask.
void IgnoreWriteSignals()
{
    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : {SIGXFSZ, SIGPIPE})
        ::sigaction(signal, &ignore, nullptr);
}
