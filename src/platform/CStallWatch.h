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
// The destructor ends the watch and waits for an onStall under way: onStall
// must not end the object.
class CStallWatch
{
public:
    static constexpr std::chrono::milliseconds Interval{250};

    // threadId: as CurrentThreadId gives it on the thread watched.
    CStallWatch(int threadId, std::chrono::milliseconds limit, std::function<void()> onStall,
                std::chrono::milliseconds interval = Interval);

    CStallWatch(const CStallWatch&) = delete;
    CStallWatch& operator=(const CStallWatch&) = delete;

    // The system's id of the calling thread.
    static int CurrentThreadId();
    // A count that grows whenever the thread of this process runs: its time
    // on a processor and the times it was put on one, as the scheduler
    // counts them; none where the system does not say.
    static std::optional<std::uint64_t> ThreadActivity(int threadId);

private:
    // Whether to go on watching: the thread ran since the limit began, or
    // the system does not say.
    bool Poll();

    const int m_threadId;
    const std::chrono::milliseconds m_limit;
    const std::function<void()> m_onStall;
    // What the thread had run when last seen to run, and when.
    std::optional<std::uint64_t> m_seen;
    std::chrono::steady_clock::time_point m_since;
    // Last: it calls Poll until it ends.
    CPollThread m_thread;
};
