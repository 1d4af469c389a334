#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that calls poll every interval, from one interval after
// the start, until poll returns false or the object ends. The destructor ends
// the thread and waits for a call under way: poll must not end the object.
class CPollThread
{
public:
    CPollThread(std::chrono::milliseconds interval, std::function<bool()> poll);
    ~CPollThread();

    CPollThread(const CPollThread&) = delete;
    CPollThread& operator=(const CPollThread&) = delete;

private:
    void Run();

    const std::chrono::milliseconds m_interval;
    const std::function<bool()> m_poll;
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_ended = false;
    std::thread m_thread;
};
