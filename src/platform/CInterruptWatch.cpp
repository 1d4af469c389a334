#include "platform/CInterruptWatch.h"

#include <utility>

CInterruptWatch::CInterruptWatch(std::function<int()> poll, std::function<void(int)> onSignal,
                                 std::chrono::milliseconds interval)
    : m_poll(std::move(poll)), m_onSignal(std::move(onSignal)), m_interval(interval), m_thread([this] { Watch(); })
{
}

CInterruptWatch::~CInterruptWatch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_over.notify_all();
    m_thread.join();
}

void CInterruptWatch::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_over.wait_for(lock, m_interval, [this] { return m_ended; })) {
        if (const int signal = m_poll(); signal != 0) {
            m_onSignal(signal);
            return;
        }
    }
}
