#include "app/CBatchEndWatch.h"

#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>

CBatchEndWatch::CBatchEndWatch(std::string display, std::function<bool()> answers, std::ostream& errors,
                               std::chrono::milliseconds limit, std::chrono::milliseconds longest,
                               std::chrono::milliseconds teardown)
    : m_display(std::move(display)),
      m_answers(std::move(answers)),
      m_errors(errors),
      m_limit(limit),
      m_longest(longest),
      m_teardown(teardown),
      m_thread([this] { Watch(); })
{
}

CBatchEndWatch::~CBatchEndWatch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_over = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CBatchEndWatch::RunEnded(int status)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_status)
            return;
        m_status = status;
        m_runEnd = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

void CBatchEndWatch::WindowEnded(int status)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_status)
            m_status = status;
        m_windowEnd = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

void CBatchEndWatch::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_over || m_status.has_value(); });
    bool answers = false;
    if (!WindowEnds(lock, answers))
        EndProgram(answers);
    if (m_over)
        return;
    if (!m_changed.wait_until(lock, *m_windowEnd + m_teardown, [this] { return m_over; }))
        EndTeardown();
}

bool CBatchEndWatch::WindowEnds(std::unique_lock<std::mutex>& lock, bool& answers)
{
    using Clock = std::chrono::steady_clock;
    const auto ended = [this] { return m_over || m_windowEnd.has_value(); };
    for (Clock::time_point from = m_runEnd;; from = Clock::now()) {
        if (m_windowEnd || m_changed.wait_until(lock, from + m_limit, ended))
            return true;
        lock.unlock();
        answers = m_answers && m_answers();
        lock.lock();
        if (ended())
            return true;
        // A slow display gives the window the limit again, up to the longest.
        if (!answers || Clock::now() >= m_runEnd + m_longest)
            return false;
    }
}

void CBatchEndWatch::EndProgram(bool answers)
{
    const auto seconds = [](std::chrono::milliseconds time) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count());
    };
    m_errors << "The batch has ended and its results are written, but its window has not ended "
             << (answers ? seconds(m_longest) + " s later, though its display (" + m_display + ") answers"
                         : seconds(m_limit) + " s later and its display (" + m_display + ") does not answer")
             << ". Korvalis ends with the batch's exit status, " << *m_status << "." << std::endl;
    _exit(*m_status);
}

void CBatchEndWatch::EndTeardown()
{
    m_errors << "The batch has ended and its window has closed, but Korvalis has not ended "
             << std::chrono::duration_cast<std::chrono::seconds>(m_teardown).count()
             << " s later: it waits on its display (" << m_display
             << "). Korvalis ends with the batch's exit status, " << *m_status << "." << std::endl;
    _exit(*m_status);
}
