#include "platform/CInterruptSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InterruptSignals, TheFirstSignalIsRecordedTheSecondEndsTheProcess)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        {
            const CInterruptSignals interrupts;
            EXPECT_EQ(interrupts.Received(), 0);
            std::raise(signal);
            EXPECT_EQ(interrupts.Received(), signal);
        }
        // A child raises it twice: the second ends it at once with 128 + n.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const CInterruptSignals interrupts;
            std::raise(signal);
            std::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), CInterruptSignals::ExitStatus(signal));
    }
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGINT), 130);
    EXPECT_EQ(CInterruptSignals::ExitStatus(SIGTERM), 143);

    // Once the object is gone the previous handlers are back.
    struct sigaction current {
    };
    ::sigaction(SIGINT, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
