#include "platform/CConsoleRunDisplay.h"
#include "platform/CRunProgress.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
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
    CConsoleRunDisplay display(out, false, interval);
    display.Attach(progress);
    const auto start = std::chrono::steady_clock::now();
    // A worker publishing as fast as it can: the display never makes it wait.
    long published = 0;
    while (std::chrono::steady_clock::now() - start < 300ms) {
        progress.Publish(static_cast<int>(published % 1000), 0.3, 0.01);
        ++published;
    }
    const auto busy = std::chrono::steady_clock::now() - start;
    // Nothing changes now: no further lines.
    std::this_thread::sleep_for(150ms);
    display.Detach();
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

}  // namespace
