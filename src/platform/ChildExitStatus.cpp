#include "platform/ChildExitStatus.h"

#include "platform/CMonotonicClock.h"
#include "platform/CSignalsAtDefault.h"

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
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

// Reaps the child, waiting for it.
std::optional<int> Reap(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    return ExitStatusOf(status);
}

// Waits for the child until limit: it holds the write end of ended, whose
// read end reads its end (the pipe closes as the child's process ends) at
// once, without looking again and again. Then kills it where it has not
// ended. Reaps it in every case.
std::optional<int> WaitWithin(pid_t child, int ended, std::chrono::milliseconds limit)
{
    const CMonotonicClock::TimePoint start = CMonotonicClock::Now();
    for (;;) {
        const long long left = limit.count() - CMonotonicClock::MillisecondsBetween(start, CMonotonicClock::Now());
        if (left <= 0)
            break;
        pollfd end{ended, POLLIN, 0};
        const int ready = poll(&end, 1, static_cast<int>(std::min<long long>(left, 60000)));
        if (ready > 0)
            return Reap(child);
        if (ready < 0 && errno != EINTR)
            break;
    }
    kill(child, SIGKILL);
    Reap(child);
    return std::nullopt;
}

}  // namespace

std::optional<int> ChildExitStatus(const std::function<int()>& body, std::chrono::milliseconds limit)
{
    // An ignored SIGCHLD would have the system reap the child and lose its
    // exit status.
    const CSignalsAtDefault childSignalAtDefault{SIGCHLD};
    int ended[2];
    if (pipe2(ended, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(ended[0]);
        RunChild(body, parent);
    }
    close(ended[1]);
    const std::optional<int> status = child < 0 ? std::nullopt : WaitWithin(child, ended[0], limit);
    close(ended[0]);
    return status;
}
