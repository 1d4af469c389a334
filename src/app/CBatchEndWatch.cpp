#include "app/CBatchEndWatch.h"

#include "platform/CInterruptSignals.h"

#include <algorithm>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

std::string Seconds(std::chrono::milliseconds time)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}

}  // namespace

CBatchEndWatch::CBatchEndWatch(std::string display, std::function<bool()> answers,
                               std::function<void(const std::string&)> say, std::function<int()> signal,
                               std::chrono::milliseconds limit, std::chrono::milliseconds longest,
                               std::chrono::milliseconds teardown)
    : m_display(std::move(display)),
      m_answers(std::move(answers)),
      m_say(std::move(say)),
      m_signal(std::move(signal)),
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

void CBatchEndWatch::RunEnded(int status, bool stoppedBySignal)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_status)
            return;
        m_status = status;
        m_stoppedBySignal = stoppedBySignal;
        m_runEnd = Clock::now();
    }
    m_changed.notify_all();
}

void CBatchEndWatch::WindowEnded(int status)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_status)
            m_status = status;
        m_windowEnd = Clock::now();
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
    if (!WaitUntil(lock, *m_windowEnd + m_teardown, [this] { return m_over; }))
        EndTeardown();
}

bool CBatchEndWatch::WindowEnds(std::unique_lock<std::mutex>& lock, bool& answers)
{
    const auto ended = [this] { return m_over || m_windowEnd.has_value(); };
    for (Clock::time_point from = m_runEnd;; from = Clock::now()) {
        if (m_windowEnd || WaitUntil(lock, from + m_limit, ended))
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

bool CBatchEndWatch::WaitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point deadline,
                               const std::function<bool()>& ended)
{
    for (;;) {
        const Clock::time_point next = m_signal ? std::min(deadline, Clock::now() + SignalInterval) : deadline;
        if (m_changed.wait_until(lock, next, ended))
            return true;
        // A signal that stopped the run gave the batch its status, and is
        // not acted on again.
        if (const int signal = m_signal ? m_signal() : 0; signal != 0 && !m_stoppedBySignal)
            EndForSignal(signal);
        if (Clock::now() >= deadline)
            return false;
    }
}

void CBatchEndWatch::EndProgram(bool answers)
{
    m_say("The batch has ended and its results are written, but its window has not ended "
          + (answers ? Seconds(m_longest) + " s later, though its display (" + m_display + ") answers"
                     : Seconds(m_limit) + " s later and its display (" + m_display + ") does not answer")
          + ". Korvalis ends with the batch's exit status, " + std::to_string(*m_status) + ".");
    CInterruptSignals::EndProcess(*m_status);
}

void CBatchEndWatch::EndTeardown()
{
    m_say("The batch has ended and its window has closed, but Korvalis has not ended " + Seconds(m_teardown)
          + " s later: it waits on its display (" + m_display + "). Korvalis ends with the batch's exit status, "
          + std::to_string(*m_status) + ".");
    CInterruptSignals::EndProcess(*m_status);
}

void CBatchEndWatch::EndForSignal(int signal)
{
    m_say(std::string(CInterruptSignals::Name(signal))
          + " received after the batch had completed and its results were written: Korvalis ends now, without "
            "waiting on its display ("
          + m_display + "), with the batch's exit status, " + std::to_string(*m_status) + ".");
    CInterruptSignals::EndProcess(*m_status);
}
