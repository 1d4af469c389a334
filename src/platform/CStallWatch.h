#pragma once

#include "platform/CPollThread.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Watches one thread of the process for a wait without end: where the
// thread has not run at all for a given time (no time on a processor, never
// put on one: blocked in one call, such as a read from a connection that no
// longer answers), onStall runs once, on the watch's own thread. A thread
// that works, or that waits in many short waits (each answer across a slow
// link), runs again and again and is never taken as stalled, however long it
// takes in all. The system's scheduler says how much a thread ran
// (ThreadActivity); where it does not, the watch does nothing.
//
// The time counts only while the thread had the chance to run: a look of
// the watch that comes late (the watch itself held up on a busy machine, or
// the whole machine paused) counts for at most two intervals, and a thread
// that waits for a processor, ready to run, is not stalled.
//
// The destructor ends the watch and waits for an onStall under way: onStall
// must not end the object.
class CStallWatch
{
public:
    static constexpr std::chrono::milliseconds Interval{250};

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // threadId: as CurrentThreadId gives it on the thread watched. now: the
    // clock the watch reads (the steady clock where none is given).
    CStallWatch(int threadId, std::chrono::milliseconds limit, std::function<void()> onStall,
                std::chrono::milliseconds interval = Interval, Clock now = {});

    CStallWatch(const CStallWatch&) = delete;
    CStallWatch& operator=(const CStallWatch&) = delete;

    // The system's id of the calling thread.
    static int CurrentThreadId();
    // A count that grows whenever the thread of this process runs: its time
    // on a processor and the times it was put on one, as the scheduler
    // counts them; none where the system does not say.
    static std::optional<std::uint64_t> ThreadActivity(int threadId);
    // Whether the thread of this process is ready to run (running, or
    // waiting for a processor), as the system tells its state.
    static bool IsReadyToRun(int threadId);

private:
    // Whether to go on watching: the thread ran since the limit began, or
    // the system does not say.
    bool Poll();

    const int m_threadId;
    const std::chrono::milliseconds m_limit;
    const std::chrono::milliseconds m_interval;
    const std::function<void()> m_onStall;
    const Clock m_now;
    // What the thread had run when last seen to run; the time counted since
    // then, and when the watch last looked.
    std::optional<std::uint64_t> m_seen;
    std::chrono::steady_clock::duration m_quiet{};
    std::chrono::steady_clock::time_point m_lastLook;
    // Last: it calls Poll until it ends.
    CPollThread m_thread;
};
