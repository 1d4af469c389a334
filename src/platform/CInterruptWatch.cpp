#include "platform/CInterruptWatch.h"

#include <utility>

CInterruptWatch::CInterruptWatch(std::function<int()> poll, std::function<void(int)> onSignal,
                                 std::chrono::milliseconds interval)
    : m_poll(std::move(poll)), m_onSignal(std::move(onSignal)), m_thread(interval, [this] { return Poll(); })
{
}

bool CInterruptWatch::Poll()
{
    const int signal = m_poll();
    if (signal != 0)
        m_onSignal(signal);
    return signal == 0;
}
