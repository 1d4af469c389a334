#include "platform/ChildExitStatus.h"

#include "platform/CMonotonicClock.h"
#include "platform/CSignalsAtDefault.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's side: quiet, no core file, gone with its parent.
[[noreturn]] void RunChild(const std::function<int()>& body, pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    int status = 127;
    try {
        status = body();
    } catch (...) {
    }
    _exit(status);
}

std::optional<int> ExitStatusOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return std::nullopt;
}

// Waits for the child, looking every few milliseconds, until limit; then
// kills it. Reaps it in every case.
std::optional<int> WaitWithin(pid_t child, std::chrono::milliseconds limit)
{
    const CMonotonicClock::TimePoint start = CMonotonicClock::Now();
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return ExitStatusOf(status);
        if (ended < 0 && errno != EINTR)
            return std::nullopt;
        if (CMonotonicClock::MillisecondsBetween(start, CMonotonicClock::Now()) >= limit.count())
            break;
        const timespec pause{0, 5'000'000};
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ChildExitStatus(const std::function<int()>& body, std::chrono::milliseconds limit)
{
    // An ignored SIGCHLD would have the system reap the child and lose its
    // exit status.
    const CSignalsAtDefault childSignalAtDefault{SIGCHLD};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        RunChild(body, parent);
    return WaitWithin(child, limit);
}
