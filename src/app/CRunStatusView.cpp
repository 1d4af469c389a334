/*
 * Keeps the main window's status rows and progress bar in step with a run's events, each called by
 * whoever drives the run. Three flags and the worker's latest status decide what the upper row's
 * first cell reads. ShowStatus checks them in a fixed order: stopping first, then paused, then the
 * worker's status. So a status or pause that arrives late never hides a stop. Started clears the
 * flags for a new run, and Opened clears the cells for a newly opened file.
 */
#include "app/CRunStatusView.h"

#include "app/CStatusRow.h"
#include "platform/SRunProgressSnapshot.h"

#include <QProgressBar>

namespace {

const QString Cleared = QStringLiteral("Time Remaining: -");

}  // namespace

CRunStatusView::CRunStatusView(CStatusRow& upper, CStatusRow& lower, QProgressBar& progressBar)
    : m_upper(upper), m_lower(lower), m_progressBar(progressBar)
{
}

void CRunStatusView::Started()
{
    m_paused = m_stopping = m_ended = false;
    m_workerStatus.clear();
}

void CRunStatusView::ShowStatus()
{
    if (m_stopping)
        m_upper.SetText(0, m_ended ? QStringLiteral("Stopped") : QStringLiteral("Stopping"));
    else if (m_paused)
        m_upper.SetText(0, QStringLiteral("Paused"));
    else
        m_upper.SetText(0, m_workerStatus);
}

void CRunStatusView::WorkerStatus(const QString& status)
{
    m_workerStatus = status;
    ShowStatus();
}

void CRunStatusView::RunLabel(const QString& label)
{
    if (!m_stopping)
        m_upper.SetText(1, label);
}

void CRunStatusView::Progress(const SRunProgressSnapshot& snapshot)
{
    // After the stop, later snapshots are dropped so the rows keep what they showed when the run
    // was cut.
    if (m_stopping)
        return;
    m_lower.SetText(0, QString::fromStdString(snapshot.CounterText()));
    m_lower.SetText(1, QString::fromStdString(snapshot.ProgressText()));
    m_progressBar.setValue(snapshot.m_progress);
    m_lower.SetText(3, QString::fromStdString(snapshot.ElapsedText()));
    m_lower.SetText(4, QString::fromStdString(snapshot.RemainingText()));
    m_lower.SetText(5, QString::fromStdString(snapshot.BackscatterText()));
    m_lower.SetText(6, QString::fromStdString(snapshot.TransmittedText()));
}

void CRunStatusView::Paused(bool paused)
{
    m_paused = paused;
    ShowStatus();
}

void CRunStatusView::Stopping(const std::optional<SRunProgressSnapshot>& last)
{
    if (m_stopping)
        return;
    // Shown before m_stopping is set, because Progress ignores every snapshot from then on.
    if (last)
        Progress(*last);
    m_stopping = true;
    m_lower.SetText(4, Cleared);
    ShowStatus();
}

void CRunStatusView::Ended(const std::optional<SRunProgressSnapshot>& last, bool stopped)
{
    // With stopped, Stopping has already shown last, and the Progress call below returns early.
    // Without stopped, last is shown here as the final progress.
    if (stopped)
        Stopping(last);
    if (last)
        Progress(*last);
    m_ended = true;
    m_paused = false;
    if (!m_stopping)
        m_workerStatus = QStringLiteral("End Simulation");
    ShowStatus();
}

void CRunStatusView::Opened(const std::optional<SStoredRunStatus>& stored)
{
    m_upper.SetText(0, QString::fromLatin1(StatusReadyText));
    for (const int panel : {0, 1, 3, 4, 5, 6})
        m_lower.SetText(panel, QString());
    m_progressBar.setValue(0);
    if (!stored)
        return;
    m_lower.SetText(0, QString::fromStdString(stored->m_counter));
    m_lower.SetText(5, QString::fromStdString(stored->m_backscatter));
    m_lower.SetText(6, QString::fromStdString(stored->m_transmitted));
}
