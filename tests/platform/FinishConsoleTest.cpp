#include "platform/CConsoleRunDisplay.h"
#include "platform/CInterruptSignals.h"
#include "platform/ChildExitStatus.h"
#include "platform/FinishConsole.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Standard error that nobody reads: every write waits for ever.
class CUnreadStream : public std::streambuf
{
protected:
    std::streamsize xsputn(const char*, std::streamsize) override
    {
        for (;;)
            ::pause();
    }
    int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }
};

// The end of a batch whose console cannot write: a signal stops the run
// and the console gets a bounded time, a signal after a complete run ends
// the process at once with the batch's own status; a console that writes is
// waited for. Each runs in a child, ending with 3 where the call returns.
TEST(FinishConsole, ASignalOrAStopEndsTheWaitWithTheBatchsStatus)
{
    // clang-format off
    const struct { const char* name; bool unread; int stoppedBy; int signalledAfter; int status; } cases[] = {
        {"stopped by SIGTERM, standard error unread", true, SIGTERM, 0, 143},
        {"stopped by SIGHUP, standard error unread", true, SIGHUP, 0, 129},
        {"complete, unread, SIGTERM as it waits", true, 0, SIGTERM, 0},
        {"complete, unread, SIGINT as it waits", true, 0, SIGINT, 0},
        {"stopped by SIGINT, standard error read", false, SIGINT, 0, 3},
        {"complete, standard error read", false, 0, 0, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int> status = ChildExitStatus(
            [&c] {
                // Caught whatever the test was started with.
                for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                    ::signal(signal, SIG_DFL);
                CUnreadStream unread;
                std::ostringstream read;
                std::ostream out(&unread);
                const CInterruptSignals interrupts;
                CConsoleRunDisplay console(c.unread ? out : static_cast<std::ostream&>(read));
                console.ShowStatus("End Simulation");
                if (c.stoppedBy != 0)
                    std::raise(c.stoppedBy);
                // Left to itself: the call it waits for may end the process.
                if (c.signalledAfter != 0)
                    std::thread([signal = c.signalledAfter] {
                        std::this_thread::sleep_for(100ms);
                        ::kill(::getpid(), signal);
                    }).detach();
                FinishConsole(console, interrupts,
                              c.stoppedBy != 0 ? CInterruptSignals::ExitStatus(c.stoppedBy) : 0);
                return read.str() == "End Simulation\n" ? 3 : 2;
            },
            60s);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
