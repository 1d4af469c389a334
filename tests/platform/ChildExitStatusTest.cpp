#include "platform/ChildExitStatus.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct SChildCase {
    const char* what;
    std::function<int()> body;
    std::chrono::milliseconds limit;
    std::optional<int> status;
};

// The status the body returns; none for a child that dies of a signal or is
// still running at the limit. Every child is reaped, also where the caller
// ignores SIGCHLD (a program started so by its parent), and the caller's
// SIGCHLD action is left as it was.
TEST(ChildExitStatus, TheBodysStatusOrNoneAndNoChildLeft)
{
    // The limits of the children that end are far beyond any wait on a busy
    // machine; the one that never ends is killed at its limit, whatever it is.
    const std::vector<SChildCase> cases{
        {"returns 0", [] { return 0; }, 600s, 0},
        {"returns 3", [] { return 3; }, 600s, 3},
        {"throws", []() -> int { throw std::runtime_error("lost"); }, 600s, 127},
        {"aborts", []() -> int { std::abort(); }, 600s, std::nullopt},
        {"never ends",
         []() -> int {
             for (;;)
                 pause();
         },
         50ms, std::nullopt},
    };
    for (const auto childSignal : {SIG_DFL, SIG_IGN}) {
        std::signal(SIGCHLD, childSignal);
        for (const SChildCase& child : cases) {
            SCOPED_TRACE(std::string(child.what) + (childSignal == SIG_IGN ? ", SIGCHLD ignored" : ""));
            EXPECT_EQ(ChildExitStatus(child.body, child.limit), child.status);
            errno = 0;
            EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
            EXPECT_EQ(errno, ECHILD);
            struct sigaction now {
            };
            sigaction(SIGCHLD, nullptr, &now);
            EXPECT_EQ(now.sa_handler, childSignal);
        }
    }
    std::signal(SIGCHLD, SIG_DFL);
}

}  // namespace
