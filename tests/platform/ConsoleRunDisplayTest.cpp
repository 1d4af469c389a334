#include "platform/CConsoleRunDisplay.h"
#include "platform/CRunProgress.h"

#include "support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>

namespace {

using namespace std::chrono_literals;

int CountOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++count;
    return count;
}

TEST(CConsoleRunDisplay, TextsOnLinesOfTheirOwnAndProgressOnRequest)
{
    std::ostringstream out;
    CRunProgress progress;
    {
        CConsoleRunDisplay display(out, false, 10s);
        progress.Start(3);
        display.Attach(progress);
        display.ShowStatus("Init Thread");
        display.ShowRun("default - E (eV): 20000 X (nm): 0 Y (nm): 0", 1, 3);
        progress.SetRun(1);
        progress.Publish(1000, 0.30912, 0.00462);
        display.ShowProgress();
        display.ShowError("Can not write the result file: /x/GenResult.txt", "Error");
        display.Detach();
    }
    const std::string text = out.str();
    EXPECT_NE(text.find("Init Thread\n"), std::string::npos);
    EXPECT_NE(text.find("default - E (eV): 20000 X (nm): 0 Y (nm): 0\n"), std::string::npos);
    EXPECT_NE(text.find("1/3  Progress: 100.0%  n : 0.3091200 \u00B1 0.0046200  Elapsed Time: 0:0:"),
              std::string::npos);
    EXPECT_NE(text.find("Error: Can not write the result file: /x/GenResult.txt\n"), std::string::npos);
    // The ticker interval was not reached: the only progress line is the requested one.
    EXPECT_EQ(CountOccurrences(text, "Progress: "), 1);
}

// A name in a text may hold control characters (a configuration named with
// an escape sequence): the terminal is shown their escapes, and a message
// of several lines still gives each its caption.
TEST(CConsoleRunDisplay, ControlCharactersReachTheTerminalEscaped)
{
    std::ostringstream out;
    {
        CConsoleRunDisplay display(out);
        display.ShowRun("\x1b]0;pwned\a - E (eV): 20000 X (nm): 0 Y (nm): 0", 1, 1);
        display.ShowError("Can not read \x1b[2Jx.kvc\nsecond line\r", "Error");
    }
    EXPECT_EQ(out.str(), "\\x1b]0;pwned\\a - E (eV): 20000 X (nm): 0 Y (nm): 0\n"
                         "Error: Can not read \\x1b[2Jx.kvc\n"
                         "Error: second line\\r\n");
}

TEST(CConsoleRunDisplay, TickerDrawsAtMostOncePerIntervalAndOnlyChanges)
{
    std::ostringstream out;
    CRunProgress progress;
    progress.Start(1);
    const auto interval = 50ms;
    long published = 0;
    std::chrono::steady_clock::duration busy{};
    {
        CConsoleRunDisplay display(out, false, interval);
        display.Attach(progress);
        const auto start = std::chrono::steady_clock::now();
        // A worker publishing as fast as it can: the display never makes it wait.
        while (std::chrono::steady_clock::now() - start < 300ms) {
            progress.Publish(static_cast<int>(published % 1000), 0.3, 0.01);
            ++published;
        }
        busy = std::chrono::steady_clock::now() - start;
        // Nothing changes now: no further lines.
        std::this_thread::sleep_for(150ms);
        display.Detach();
    }
    const int lines = CountOccurrences(out.str(), "Progress: ");
    EXPECT_GT(published, 1000);
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, static_cast<int>(busy / interval) + 2);
}

TEST(CConsoleRunDisplay, OnATerminalProgressLinesOverwriteEachOther)
{
    std::ostringstream out;
    CRunProgress progress;
    progress.Start(2);
    {
        CConsoleRunDisplay display(out, true, 10s);
        display.Attach(progress);
        progress.SetRun(1);
        progress.Publish(500, 0.1, 0.01);
        display.ShowProgress();
        progress.Publish(1000, 0.1, 0.01);
        display.ShowProgress();
        display.ShowStatus("End Simulation");
        display.Detach();
    }
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("\r1/2  Progress: 50.0%", 0), 0u);
    EXPECT_NE(text.find("\r1/2  Progress: 100.0%"), std::string::npos);
    // The status text starts on a fresh line after the progress line.
    EXPECT_NE(text.find("\nEnd Simulation\n"), std::string::npos);
    EXPECT_EQ(CountOccurrences(text, "\n"), 2);
}

// A stream buffer that stands for standard error: it takes text, or holds
// every write until let go (a reader that stopped reading), or fails every
// write (a terminal that has gone).
class CStandardErrorStandIn : public std::streambuf
{
public:
    enum class EState { Takes, Holds, Fails };

    void Set(EState state)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_state = state;
        }
        m_changed.notify_all();
    }
    bool Holding()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    std::string Taken()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_taken;
    }

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_holding = m_state == EState::Holds;
        m_changed.wait(lock, [this] { return m_state != EState::Holds; });
        m_holding = false;
        if (m_state == EState::Fails)
            return 0;
        m_taken.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type c) override
    {
        const char one = traits_type::to_char_type(c);
        return traits_type::eq_int_type(c, traits_type::eof()) || xsputn(&one, 1) == 1 ? traits_type::not_eof(c)
                                                                                       : traits_type::eof();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    EState m_state = EState::Takes;
    bool m_holding = false;
    std::string m_taken;
};

// Standard error that stops taking text (its reader stopped) holds no
// caller: the worker and a signal's stop go on, the lines wait up to the
// limit, and the ones past it are counted in a line of their own once the
// stream takes text again; nothing is lost before it, and the order stays.
TEST(CConsoleRunDisplay, AStreamThatTakesNothingHoldsNoCaller)
{
    CStandardErrorStandIn standIn;
    std::ostream out(&standIn);
    const std::string line(99, 'x');
    const std::size_t fitting = CConsoleRunDisplay::PendingLimit / (line.size() + 1);
    {
        CConsoleRunDisplay display(out, false, 10s);
        standIn.Set(CStandardErrorStandIn::EState::Holds);
        display.ShowStatus("first");
        ASSERT_TRUE(WaitUntil([&] { return standIn.Holding(); }, 60s));
        std::atomic<bool> returned{false};
        std::thread caller([&] {
            for (std::size_t i = 0; i < fitting + 10; ++i)
                display.ShowStatus(line);
            display.ShowError("Stopped by SIGTERM", "Interrupted");
            returned = true;
        });
        const bool callerReturned = WaitUntil([&] { return returned.load(); }, 60s);
        EXPECT_FALSE(display.Flush(0ms));
        standIn.Set(CStandardErrorStandIn::EState::Takes);
        caller.join();
        EXPECT_TRUE(callerReturned);
        EXPECT_TRUE(display.Flush(60s));
    }
    const std::string text = standIn.Taken();
    EXPECT_EQ(text.rfind("first\n" + line + "\n", 0), 0u);
    EXPECT_EQ(static_cast<std::size_t>(CountOccurrences(text, line)), fitting);
    EXPECT_NE(text.find("\n(11 lines left out here: standard error took no text for a while)\n"), std::string::npos)
        << text.substr(text.size() - 200);
}

// One text longer than the limit is left out alone: the stream takes the
// line that counts it, and the lines after it, as soon as it is free.
TEST(CConsoleRunDisplay, ATextPastTheLimitIsLeftOutAlone)
{
    std::ostringstream out;
    {
        CConsoleRunDisplay display(out);
        display.ShowStatus(std::string(CConsoleRunDisplay::PendingLimit + 1, 'x'));
        ASSERT_TRUE(display.Flush(60s));
        display.ShowStatus("End Simulation");
    }
    EXPECT_EQ(out.str(), "(1 lines left out here: standard error took no text for a while)\nEnd Simulation\n");
}

// A write that fails (a terminal that has gone, a reader that ended) loses
// its own text only: the stream is not left bad for the lines after it.
TEST(CConsoleRunDisplay, AFailedWriteLosesOnlyItsOwnText)
{
    CStandardErrorStandIn standIn;
    std::ostream out(&standIn);
    {
        CConsoleRunDisplay display(out);
        standIn.Set(CStandardErrorStandIn::EState::Fails);
        display.ShowStatus("lost");
        ASSERT_TRUE(display.Flush(60s));
        EXPECT_TRUE(out.bad());
        standIn.Set(CStandardErrorStandIn::EState::Takes);
        display.ShowStatus("End Simulation");
    }
    EXPECT_EQ(standIn.Taken(), "End Simulation\n");
}

}  // namespace
