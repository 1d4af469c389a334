#include "platform/CWorkerThread.h"

CWorkerThread::~CWorkerThread()
{
    RequestStop();
    Join();
}

bool CWorkerThread::Start(std::function<void()> body, std::function<void()> onFinished)
{
    if (m_thread.joinable() || m_finished.load())
        return false;
    m_thread = std::thread([this, body = std::move(body), onFinished = std::move(onFinished)]() {
        try {
            if (body)
                body();
        } catch (...) {
        }
        m_finished.store(true);
        if (onFinished) {
            try {
                onFinished();
            } catch (...) {
            }
        }
    });
    return true;
}

void CWorkerThread::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested.store(true);
    }
    m_wake.notify_all();
}

bool CWorkerThread::IsStopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }

void CWorkerThread::Suspend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_suspended.store(true);
}

void CWorkerThread::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_suspended.store(false);
    }
    m_wake.notify_all();
}

bool CWorkerThread::IsSuspended() const { return m_suspended.load(); }

void CWorkerThread::WaitWhileSuspended()
{
    // The common case costs one relaxed load.
    if (!m_suspended.load(std::memory_order_relaxed))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this]() { return !m_suspended.load() || m_stopRequested.load(); });
}

void CWorkerThread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool CWorkerThread::IsFinished() const { return m_finished.load(); }
