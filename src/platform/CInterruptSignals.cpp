#include "platform/CInterruptSignals.h"

#include "platform/COpenTemporaryFiles.h"
#include "platform/WriteWithoutWaiting.h"

#include <atomic>
#include <pthread.h>
#include <unistd.h>

namespace {

// Where the process stands for its handlers.
enum EPhase : int {
    // A signal ends the process at once: nothing has run.
    BeforeRun,
    // A signal is recorded for the run.
    Running,
    // A handler ends the process before the run.
    EndingBeforeRun,
    // A second signal's handler ends the process at once.
    Ending,
};

std::atomic<int> g_phase{Running};
std::atomic<int> g_received{0};
// The run's own status once it has ended, -1 until then, and whether the
// first signal stopped it.
std::atomic<int> g_endStatus{-1};
std::atomic<bool> g_stoppedTheRun{false};
// The process whose handlers these are: a child forked from it has its own.
std::atomic<pid_t> g_owner{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");

constexpr char BeforeRunCaption[] = "Interrupted: ";
constexpr char BeforeRunTail[] =
    " received before any run point had started: Korvalis ends without running the batch.";

// The line of a signal before the run, written at once where standard error
// takes it without waiting, and left out where it does not: the process
// must end now.
void TellBeforeRun(int signal)
{
    WriteWithoutWaiting({BeforeRunCaption, CInterruptSignals::Name(signal), BeforeRunTail, "\n"});
}

// A child forked from the process (a probe of the display, which redirects
// its output) ends as the signal's default action would end it.
void EndChild(int signal)
{
    ::signal(signal, SIG_DFL);
    // Held while its handler runs: let go, it ends the child at once.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    ::raise(signal);
    ::_exit(CInterruptSignals::ExitStatus(signal));
}

extern "C" void OnInterruptSignal(int signal)
{
    if (::getpid() != g_owner.load())
        EndChild(signal);
    int phase = BeforeRun;
    if (g_phase.compare_exchange_strong(phase, EndingBeforeRun)) {
        // A start that failed told its status: the signal ends the process
        // with it, the failure said.
        const int failed = g_endStatus.load();
        // The start-up's own files (default.kvc) may be under way.
        COpenTemporaryFiles::RemoveAll();
        if (failed >= 0)
            ::_exit(failed);
        TellBeforeRun(signal);
        ::_exit(CInterruptSignals::ExitStatus(signal));
    }
    // Another thread's handler is ending the process.
    if (phase == EndingBeforeRun || phase == Ending)
        return;
    int none = 0;
    if (g_received.compare_exchange_strong(none, signal) || signal == SIGHUP)
        return;
    // The status is settled here: the run's own where it has ended, the
    // signal's otherwise. What the ending cancels on other threads (a folder
    // or a file under way, ECANCELED) changes it no more.
    const int ended = g_endStatus.load();
    phase = Running;
    if (!g_phase.compare_exchange_strong(phase, Ending))
        return;
    COpenTemporaryFiles::RemoveAll();
    ::_exit(ended >= 0 ? ended : CInterruptSignals::ExitStatus(signal));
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

CInterruptSignals::CInterruptSignals(EScope scope) : m_scope(scope)
{
    g_received.store(0);
    g_endStatus.store(-1);
    g_stoppedTheRun.store(false);
    g_phase.store(scope == EScope::Program ? BeforeRun : Running);
    g_owner.store(::getpid());
    CatchUnlessIgnored(SIGINT, m_previousInterrupt);
    CatchUnlessIgnored(SIGTERM, m_previousTerminate);
    CatchUnlessIgnored(SIGHUP, m_previousHangUp);
}

CInterruptSignals::~CInterruptSignals()
{
    if (m_scope == EScope::Program)
        return;
    ::sigaction(SIGINT, &m_previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &m_previousTerminate, nullptr);
    ::sigaction(SIGHUP, &m_previousHangUp, nullptr);
    g_received.store(0);
    g_endStatus.store(-1);
    g_stoppedTheRun.store(false);
}

void CInterruptSignals::RunStarts()
{
    int phase = BeforeRun;
    if (g_phase.compare_exchange_strong(phase, Running) || phase == Running)
        return;
    for (;;)
        ::pause();
}

void CInterruptSignals::RunEnded(int status, bool stopped)
{
    g_stoppedTheRun.store(stopped);
    g_endStatus.store(status);
}

int CInterruptSignals::Received() const { return g_received.load(); }

bool CInterruptSignals::EndingAtOnce()
{
    const int phase = g_phase.load();
    return phase == Ending || phase == EndingBeforeRun;
}

void CInterruptSignals::WaitWhileEnding()
{
    // The handler ends the process within COpenTemporaryFiles'
    // CreationWait; it may run on this very thread only where it has
    // returned, having ended nothing.
    while (EndingAtOnce())
        ::pause();
}

void CInterruptSignals::EndProcess(int status)
{
    WaitWhileEnding();
    ::_exit(status);
}

bool CInterruptSignals::StoppedTheRun() const { return g_stoppedTheRun.load(); }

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

std::string CInterruptSignals::BeforeRunNotice(int signal) { return std::string(Name(signal)) + BeforeRunTail; }
