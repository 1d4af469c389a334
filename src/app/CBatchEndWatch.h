#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iosfwd>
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
// asked whether it answers a new connection. Where it does not (or cannot be
// asked), the watch says so on the error stream, naming the display, and ends
// the process with the batch's exit status, as the window would have. A
// display that answers, however slowly, gives the window the limit again, up
// to Longest after the run's end: past that the window is taken to wait on
// an answer that its display will never give.
class CBatchEndWatch
{
public:
    // Far beyond what a window takes to end after a run (its tree marked
    // whole after a long batch), on a display that answers at once.
    static constexpr std::chrono::milliseconds Limit{10000};
    // Many times what a window takes to end on a display across a slow link
    // (some 3 s at a round trip of 200 ms).
    static constexpr std::chrono::milliseconds Longest{120000};

    // display: as DisplayOfPlatform names it ("DISPLAY=:0"); answers: whether
    // it answers now, within a bound of its own, false where it cannot be
    // asked.
    CBatchEndWatch(std::string display, std::function<bool()> answers, std::ostream& errors,
                   std::chrono::milliseconds limit = Limit, std::chrono::milliseconds longest = Longest);
    // Stops watching: the window ended the program.
    ~CBatchEndWatch();

    CBatchEndWatch(const CBatchEndWatch&) = delete;
    CBatchEndWatch& operator=(const CBatchEndWatch&) = delete;

    // On any thread, once the run has ended (its last result file written):
    // the exit status the batch ends with. The limit runs from here.
    void RunEnded(int status);

private:
    void Watch();
    // Waits, the lock held, until the window has had its time; true when it
    // ended in that time. answers: what the display said when last asked.
    bool WindowEnds(std::unique_lock<std::mutex>& lock, bool& answers);
    [[noreturn]] void EndProgram(bool answers);

    const std::string m_display;
    const std::function<bool()> m_answers;
    std::ostream& m_errors;
    const std::chrono::milliseconds m_limit;
    const std::chrono::milliseconds m_longest;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<int> m_status;
    std::chrono::steady_clock::time_point m_runEnd;
    bool m_over = false;
    std::thread m_thread;
};
