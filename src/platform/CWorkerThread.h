#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread with cooperative stop and pause.
//
// The body runs on its own std::thread. Stop and pause are requests: the body
// looks at them where it is safe to do so, between two units of work, by
// calling WaitWhileSuspended (which holds while a pause is requested) and
// IsStopRequested. A stop request also releases a paused body, so a paused
// run can be ended without resuming it first.
class CWorkerThread
{
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    // Asks the body to stop, releases it when paused and waits for it.
    ~CWorkerThread();

    // Starts the body on a new thread; onFinished, when given, runs on the
    // worker thread right after the body has returned (also when the body
    // threw: the exception is swallowed there, the body is expected to handle
    // its own). Calling Start on a thread that was already started does nothing
    // and returns false.
    bool Start(std::function<void()> body, std::function<void()> onFinished = {});

    void RequestStop();
    bool IsStopRequested() const;

    void Suspend();
    void Resume();
    bool IsSuspended() const;

    // Called by the body between two units of work: returns at once unless a
    // pause is requested; otherwise blocks until Resume or RequestStop.
    void WaitWhileSuspended();

    // Waits until the body has returned (no-op when never started or already
    // joined). Must not be called from the worker thread itself.
    void Join();

    bool IsFinished() const;

private:
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_suspended{false};
    std::atomic<bool> m_finished{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
};
