#pragma once

#include "platform/CInterruptWatch.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The end of a command-line batch, kept where its display stops answering.
// The window's thread draws on the display and waits for its answers; where
// the display stops answering (its server stopped, a forwarded display whose
// link froze, a session suspended), it waits without end, while the worker
// goes on and writes every result. So once the run has ended, the window has
// a bounded time (Limit) to end the program; where it has not, the display is
// asked whether it answers (the window's thread has not waited on it all that
// time, and it answers a new connection: see RunProgram). Where it does not
// (or cannot be asked), the watch says so on the error stream, naming the
// display, and ends the process with the batch's exit status, as the window
// would have. A
// display that answers, however slowly, gives the window the limit again, up
// to Longest after the run's end: past that the window is taken to wait on
// an answer that its display will never give.
//
// Once the window has ended, the program's own teardown (the application
// object's, which waits on Qt's connection to the display) has Teardown to
// end the process; where it has not, the watch says so and ends the process
// with the batch's status. The object must therefore outlive the
// application object.
//
// A SIGINT, SIGTERM or SIGHUP that comes once the run has ended, while the
// window has its time or during the teardown, has no run left to stop: the
// watch, which asks for one every SignalInterval, says that the batch had
// completed and ends the process at once with the batch's own status. Every
// result file was written, so that status is the true one; 128 + the signal
// would tell a script that the batch was cut short, and have it run again
// for nothing.
class CBatchEndWatch
{
public:
    // Far beyond what a window takes to end after a run (its tree marked
    // whole after a long batch), on a display that answers at once.
    static constexpr std::chrono::milliseconds Limit{10000};
    // Many times what a window takes to end on a display across a slow link
    // (some 3 s at a round trip of 200 ms).
    static constexpr std::chrono::milliseconds Longest{120000};
    // Far beyond what the teardown takes once the window has ended (a few
    // milliseconds, some 0.3 s across a slow link).
    static constexpr std::chrono::milliseconds Teardown{5000};
    // As often as a signal is looked for while the run goes.
    static constexpr std::chrono::milliseconds SignalInterval = CInterruptWatch::Interval;

    // display: as DisplayOfPlatform names it ("DISPLAY=:0"); answers: whether
    // it answers now, within a bound of its own, false where it cannot be
    // asked; say: writes a line of the watch, returning once it is out or
    // after a bound of its own; signal: the interrupting signal that came
    // (CInterruptSignals::Received), 0 while none did, none where signals
    // are not watched.
    CBatchEndWatch(std::string display, std::function<bool()> answers, std::function<void(const std::string&)> say,
                   std::function<int()> signal = {}, std::chrono::milliseconds limit = Limit,
                   std::chrono::milliseconds longest = Longest, std::chrono::milliseconds teardown = Teardown);
    // Stops watching: the window ended the program.
    ~CBatchEndWatch();

    CBatchEndWatch(const CBatchEndWatch&) = delete;
    CBatchEndWatch& operator=(const CBatchEndWatch&) = delete;

    // On any thread, once the run has ended (its last result file written):
    // the exit status the batch ends with, and whether a signal stopped the
    // run (that signal is then not acted on again; status is the stop's,
    // 128 + the signal, or 1 where the run lost files). The limit runs from
    // here.
    void RunEnded(int status, bool stoppedBySignal);
    // On the main thread, once the window has ended with the batch's exit
    // status: the teardown's time runs from here.
    void WindowEnded(int status);

private:
    using Clock = std::chrono::steady_clock;

    void Watch();
    // Waits, the lock held, until the window has had its time; true when it
    // ended in that time. answers: what the display said when last asked.
    bool WindowEnds(std::unique_lock<std::mutex>& lock, bool& answers);
    // Waits, the lock held, until ended or the deadline; false at the
    // deadline. A signal that comes meanwhile ends the program.
    bool WaitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point deadline,
                   const std::function<bool()>& ended);
    [[noreturn]] void EndProgram(bool answers);
    [[noreturn]] void EndTeardown();
    [[noreturn]] void EndForSignal(int signal);

    const std::string m_display;
    const std::function<bool()> m_answers;
    const std::function<void(const std::string&)> m_say;
    const std::function<int()> m_signal;
    const std::chrono::milliseconds m_limit;
    const std::chrono::milliseconds m_longest;
    const std::chrono::milliseconds m_teardown;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<int> m_status;
    bool m_stoppedBySignal = false;
    std::chrono::steady_clock::time_point m_runEnd;
    std::optional<std::chrono::steady_clock::time_point> m_windowEnd;
    bool m_over = false;
    std::thread m_thread;
};
