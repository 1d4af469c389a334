#pragma once

#include "platform/CPollThread.h"

#include <chrono>
#include <functional>

// Acts on an interrupting signal (CInterruptSignals) on a thread of its own,
// whatever the program's other threads are doing: a window's thread that
// waits on its display holds no stop back. The watch asks poll every
// interval and calls onSignal once, on its thread, with the first answer
// other than 0. The destructor ends the watch and waits for a call under way.
class CInterruptWatch
{
public:
    static constexpr std::chrono::milliseconds Interval{20};

    CInterruptWatch(std::function<int()> poll, std::function<void(int)> onSignal,
                    std::chrono::milliseconds interval = Interval);

private:
    // Whether to go on: no signal yet.
    bool Poll();

    const std::function<int()> m_poll;
    const std::function<void(int)> m_onSignal;
    // Last: it calls Poll until it ends.
    CPollThread m_thread;
};
