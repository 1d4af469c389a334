#include "platform/CPollThread.h"

#include <utility>

CPollThread::CPollThread(std::chrono::milliseconds interval, std::function<bool()> poll)
    : m_interval(interval), m_poll(std::move(poll)), m_thread([this] { Run(); })
{
}

CPollThread::~CPollThread()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_over.notify_all();
    m_thread.join();
}

void CPollThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_over.wait_for(lock, m_interval, [this] { return m_ended; }))
        if (!m_poll())
            return;
}
