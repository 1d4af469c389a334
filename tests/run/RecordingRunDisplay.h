/*
 * Records each call the worker makes on a run display, both in a list per kind of call and in one
 * combined log, all under one mutex so that a test thread can read while the worker writes. Attach
 * and Detach set and clear the progress that ShowProgress snapshots. The getters return copies, so
 * a test never holds a reference into vectors the worker is still growing. A hook set by OnStatus
 * runs after the lock is released.
 */
#pragma once

#include "platform/CRunDisplay.h"
#include "platform/CRunProgress.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A run display that keeps what the worker told it, in order, and lets a
// test act on a status text (on the worker thread, as the worker waits).
class RecordingRunDisplay : public CRunDisplay
{
public:
    // The arguments of one ShowRun call.
    struct Run {
        std::string label;
        int run;
        int runCount;
    };

    void Attach(const CRunProgress& progress) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Not owned: the snapshot in ShowProgress is read through it only between Attach and
        // Detach.
        m_progress = &progress;
    }
    void Detach() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = nullptr;
    }
    void ShowStatus(const std::string& status) override
    {
        // The hook is copied under the lock and called after it is released, so the hook may call
        // back into this display without deadlocking on the non-recursive mutex.
        std::function<void(const std::string&)> onStatus;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_statuses.push_back(status);
            m_log.push_back(status);
            onStatus = m_onStatus;
        }
        if (onStatus)
            onStatus(status);
    }
    void ShowRun(const std::string& label, int run, int runCount) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runs.push_back({label, run, runCount});
        m_log.push_back("Run " + label);
    }
    void ShowProgress() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A draw while detached is still logged as "Progress" but adds no snapshot, so
        // ProgressLines can be shorter than the count of "Progress" entries.
        if (m_progress != nullptr)
            m_progressLines.push_back(m_progress->Snapshot());
        m_log.push_back("Progress");
    }
    void ShowError(const std::string& message, const std::string& caption) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(caption + ": " + message);
        m_log.push_back(caption + ": " + message);
    }

    // A new hook takes effect from the next ShowStatus; a call that has already copied the old
    // hook still runs it.
    void OnStatus(std::function<void(const std::string&)> onStatus)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_onStatus = std::move(onStatus);
    }

    std::vector<std::string> Statuses() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    std::vector<Run> Runs() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_runs;
    }
    // Every status, run label ("Run <label>"), progress draw ("Progress")
    // and error ("<caption>: <message>") in the order told.
    std::vector<std::string> Log() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }
    std::vector<std::string> Errors() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }
    std::vector<SRunProgressSnapshot> ProgressLines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progressLines;
    }
    bool IsAttached() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress != nullptr;
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    const CRunProgress* m_progress = nullptr;
    std::function<void(const std::string&)> m_onStatus;
    std::vector<std::string> m_statuses;
    std::vector<Run> m_runs;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_log;
    std::vector<SRunProgressSnapshot> m_progressLines;
};
