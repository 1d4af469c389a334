#include "platform/CInterruptSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

sighandler_t Disposition(int signal)
{
    struct sigaction current {
    };
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// What a child started with the signal ignored (as a shell starts a command
// with "&" from a script) or at its default does while an object lives. The
// first of a caught signal is only recorded, the second ends the process with
// 128 + its number; an ignored one does nothing at all and stays ignored,
// also once the object is gone, while the other one is still caught. Steps
// that go wrong end the child with 1 to 4.
[[noreturn]] void RaiseInChild(int signal, bool ignored)
{
    const int other = signal == SIGINT ? SIGTERM : SIGINT;
    ::signal(signal, ignored ? SIG_IGN : SIG_DFL);
    ::signal(other, SIG_DFL);
    {
        const CInterruptSignals interrupts;
        std::raise(signal);
        if (interrupts.Received() != (ignored ? 0 : signal))
            ::_exit(1);
        if (ignored && Disposition(signal) != SIG_IGN)
            ::_exit(2);
    }
    if (Disposition(signal) != (ignored ? SIG_IGN : SIG_DFL) || Disposition(other) != SIG_DFL)
        ::_exit(3);
    {
        const CInterruptSignals interrupts;
        std::raise(signal);
        std::raise(signal);
        std::raise(other);
        std::raise(other);
    }
    ::_exit(4);
}

// Each case runs in a child of its own, whose signals the test sets: the
// test holds however the suite itself was started.
TEST(InterruptSignals, ACaughtSignalStopsTheRunAnIgnoredOneStaysIgnored)
{
    // clang-format off
    const struct { int signal; bool ignored; int status; } cases[] = {
        {SIGINT, false, 130}, {SIGTERM, false, 143},
        {SIGINT, true, 143}, {SIGTERM, true, 130},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CInterruptSignals::Name(c.signal)) + (c.ignored ? " ignored" : " at default"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RaiseInChild(c.signal, c.ignored);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGINT), 130);
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGTERM), 143);
}

}  // namespace
