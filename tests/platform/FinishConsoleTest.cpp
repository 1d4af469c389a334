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

// Standard error that takes its first text only after a while (a reader
// slower than the polls of a signal), then every text at once.
class CSlowStream : public std::streambuf
{
public:
    explicit CSlowStream(std::ostream& out) : m_out(out) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (m_first) {
            m_first = false;
            std::this_thread::sleep_for(500ms);
        }
        m_out.write(text, count);
        return count;
    }
    int_type overflow(int_type c) override
    {
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::ostream& m_out;
    bool m_first = true;
};

// The end of a batch whose console cannot write: a signal stops the run
// and the console gets a bounded time, also where the run lost files and
// ends with 1, a signal after a complete run ends the process at once with
// the batch's own status; a console that writes is waited for, and after a
// stop a slow one has the stop's time whatever the status. Each runs in a
// child, ending with 3 where the call returns.
TEST(FinishConsole, ASignalOrAStopEndsTheWaitWithTheBatchsStatus)
{
    enum EStream { Read, Slow, Unread };
    // clang-format off
    const struct { const char* name; EStream stream; int stoppedBy; int signalledAfter; int batch; int status; }
    cases[] = {
        {"stopped by SIGTERM, standard error unread", Unread, SIGTERM, 0, 143, 143},
        {"stopped by SIGHUP, standard error unread", Unread, SIGHUP, 0, 129, 129},
        {"stopped by SIGTERM, files lost, unread", Unread, SIGTERM, 0, 1, 1},
        {"complete, unread, SIGTERM as it waits", Unread, 0, SIGTERM, 0, 0},
        {"complete, unread, SIGINT as it waits", Unread, 0, SIGINT, 0, 0},
        {"stopped by SIGINT, standard error read", Read, SIGINT, 0, 130, 3},
        {"stopped by SIGTERM, files lost, standard error slow", Slow, SIGTERM, 0, 1, 3},
        {"complete, standard error read", Read, 0, 0, 0, 3},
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
                CSlowStream slow(read);
                std::ostream out(c.stream == Unread ? static_cast<std::streambuf*>(&unread) : &slow);
                CInterruptSignals interrupts;
                CConsoleRunDisplay console(c.stream == Read ? static_cast<std::ostream&>(read) : out);
                console.ShowStatus("End Simulation");
                if (c.stoppedBy != 0)
                    std::raise(c.stoppedBy);
                interrupts.RunEnded(c.batch, c.stoppedBy != 0);
                // Left to itself: the call it waits for may end the process.
                if (c.signalledAfter != 0)
                    std::thread([signal = c.signalledAfter] {
                        std::this_thread::sleep_for(100ms);
                        ::kill(::getpid(), signal);
                    }).detach();
                FinishConsole(console, interrupts, c.batch);
                return read.str() == "End Simulation\n" ? 3 : 2;
            },
            60s);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
