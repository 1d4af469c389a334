/*
 * Forwards each call of the worker's run display to an optional echo and, as a signal, to the
 * window, and keeps a pointer to the worker's progress record behind a mutex so the window's
 * thread can copy it when it asks. Attach stores the record and drops any final snapshot left over
 * from an earlier run. Detach copies the record's last state into m_final before letting go of the
 * pointer, then asks for one redraw so that TakeSnapshot hands that final state out.
 */
#include "app/CWindowRunDisplay.h"

#include "platform/CRunProgress.h"

CWindowRunDisplay::CWindowRunDisplay(QObject* parent) : QObject(parent) {}

void CWindowRunDisplay::SetEcho(CRunDisplay* echo) { m_echo = echo; }

void CWindowRunDisplay::Attach(const CRunProgress& progress)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = &progress;
        m_drawnAny = false;
        m_final.reset();
    }
    if (m_echo != nullptr)
        m_echo->Attach(progress);
}

void CWindowRunDisplay::Detach()
{
    bool detached = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_progress != nullptr) {
            // Copied under the lock and before the pointer is cleared, because the record may be
            // freed as soon as Detach returns.
            m_final = m_progress->Snapshot();
            m_progress = nullptr;
            detached = true;
        }
    }
    if (m_echo != nullptr)
        m_echo->Detach();
    if (detached)
        emit ProgressRequested();
}

void CWindowRunDisplay::ShowStatus(const std::string& status)
{
    if (m_echo != nullptr)
        m_echo->ShowStatus(status);
    emit StatusShown(QString::fromStdString(status));
}

void CWindowRunDisplay::ShowRun(const std::string& label, int run, int runCount)
{
    if (m_echo != nullptr)
        m_echo->ShowRun(label, run, runCount);
    emit RunShown(QString::fromStdString(label), run, runCount);
}

void CWindowRunDisplay::ShowProgress()
{
    if (m_echo != nullptr)
        m_echo->ShowProgress();
    emit ProgressRequested();
}

void CWindowRunDisplay::ShowError(const std::string& message, const std::string& caption)
{
    if (m_echo != nullptr) {
        m_echo->ShowError(message, caption);
        return;
    }
    emit ErrorShown(QString::fromStdString(message), QString::fromStdString(caption));
}

std::optional<SRunProgressSnapshot> CWindowRunDisplay::TakeSnapshot(bool force)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_progress != nullptr) {
        const std::uint64_t version = m_progress->Version();
        // m_drawnAny makes the first take after Attach return a snapshot even when the new
        // record's version equals the m_drawnVersion left from the last run.
        if (!force && m_drawnAny && version == m_drawnVersion)
            return std::nullopt;
        m_drawnVersion = version;
        m_drawnAny = true;
        return m_progress->Snapshot();
    }
    std::optional<SRunProgressSnapshot> last = m_final;
    // An unforced take hands the final snapshot out once, while a forced one keeps it for later
    // takes.
    if (!force)
        m_final.reset();
    return last;
}
