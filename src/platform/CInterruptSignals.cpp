#include "platform/CInterruptSignals.h"

#include "platform/COpenTemporaryFiles.h"

#include <atomic>
#include <unistd.h>

namespace {

std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");

extern "C" void OnInterruptSignal(int signal)
{
    int none = 0;
    if (g_received.compare_exchange_strong(none, signal) || signal == SIGHUP)
        return;
    COpenTemporaryFiles::RemoveAll();
    ::_exit(CInterruptSignals::ExitStatus(signal));
}

// Catches the signal unless the process was started with it ignored: a
// command started with "&" from a script, say, which leaves the terminal's
// Ctrl+C to the script's foreground command. previous: the action before.
void CatchUnlessIgnored(int signal, struct sigaction& previous)
{
    ::sigaction(signal, nullptr, &previous);
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {
    };
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

CInterruptSignals::CInterruptSignals()
{
    g_received.store(0);
    CatchUnlessIgnored(SIGINT, m_previousInterrupt);
    CatchUnlessIgnored(SIGTERM, m_previousTerminate);
    CatchUnlessIgnored(SIGHUP, m_previousHangUp);
}

CInterruptSignals::~CInterruptSignals()
{
    ::sigaction(SIGINT, &m_previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &m_previousTerminate, nullptr);
    ::sigaction(SIGHUP, &m_previousHangUp, nullptr);
    g_received.store(0);
}

int CInterruptSignals::Received() const { return g_received.load(); }

const char* CInterruptSignals::Name(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

std::string CInterruptSignals::StoppingNotice(int signal)
{
    return std::string(Name(signal)) + " received: stopping the run at the end of the electron under way.";
}
