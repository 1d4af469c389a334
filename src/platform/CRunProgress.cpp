#include "platform/CRunProgress.h"

#include <algorithm>

void CRunProgress::Start(int runCount) { Start(runCount, CMonotonicClock::Now()); }

void CRunProgress::Start(int runCount, CMonotonicClock::TimePoint startTime)
{
    m_startTicks.store(startTime.time_since_epoch().count(), std::memory_order_relaxed);
    m_pausedMs.store(0, std::memory_order_relaxed);
    m_pauseTicks.store(-1, std::memory_order_relaxed);
    m_run.store(0, std::memory_order_relaxed);
    m_runCount.store(runCount, std::memory_order_relaxed);
    m_progress.store(0, std::memory_order_relaxed);
    m_eta.store(0.0, std::memory_order_relaxed);
    m_sigma.store(0.0, std::memory_order_relaxed);
    m_transmitted.store(0.0, std::memory_order_relaxed);
    m_transmittedSigma.store(0.0, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::SetRun(int run)
{
    m_run.store(run, std::memory_order_relaxed);
    m_progress.store(0, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::Publish(int progressThousandths, double eta, double sigma, double transmitted,
                           double transmittedSigma)
{
    m_progress.store(progressThousandths, std::memory_order_relaxed);
    m_eta.store(eta, std::memory_order_relaxed);
    m_sigma.store(sigma, std::memory_order_relaxed);
    m_transmitted.store(transmitted, std::memory_order_relaxed);
    m_transmittedSigma.store(transmittedSigma, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::Pause() { Pause(CMonotonicClock::Now()); }

void CRunProgress::Pause(CMonotonicClock::TimePoint now)
{
    if (m_pauseTicks.load(std::memory_order_relaxed) < 0)
        m_pauseTicks.store(now.time_since_epoch().count(), std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::Resume() { Resume(CMonotonicClock::Now()); }

void CRunProgress::Resume(CMonotonicClock::TimePoint now)
{
    const std::int64_t pause = m_pauseTicks.load(std::memory_order_relaxed);
    if (pause < 0)
        return;
    const CMonotonicClock::TimePoint from{CMonotonicClock::TimePoint::duration(pause)};
    m_pausedMs.fetch_add(CMonotonicClock::MillisecondsBetween(from, now), std::memory_order_relaxed);
    m_pauseTicks.store(-1, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

SRunProgressSnapshot CRunProgress::Snapshot() const { return Snapshot(CMonotonicClock::Now()); }

SRunProgressSnapshot CRunProgress::Snapshot(CMonotonicClock::TimePoint now) const
{
    // The fields are read one by one: a snapshot taken while the worker
    // publishes may mix two neighbouring electrons, which a display cannot tell.
    m_version.load(std::memory_order_acquire);
    SRunProgressSnapshot snapshot;
    snapshot.m_run = m_run.load(std::memory_order_relaxed);
    snapshot.m_runCount = m_runCount.load(std::memory_order_relaxed);
    snapshot.m_progress = m_progress.load(std::memory_order_relaxed);
    snapshot.m_eta = m_eta.load(std::memory_order_relaxed);
    snapshot.m_sigma = m_sigma.load(std::memory_order_relaxed);
    snapshot.m_transmitted = m_transmitted.load(std::memory_order_relaxed);
    snapshot.m_transmittedSigma = m_transmittedSigma.load(std::memory_order_relaxed);
    const CMonotonicClock::TimePoint start{
        CMonotonicClock::TimePoint::duration(m_startTicks.load(std::memory_order_relaxed))};
    // While paused, the clock stands at the start of the pause.
    const std::int64_t pause = m_pauseTicks.load(std::memory_order_relaxed);
    const CMonotonicClock::TimePoint end =
        pause < 0 ? now : std::min(now, CMonotonicClock::TimePoint{CMonotonicClock::TimePoint::duration(pause)});
    snapshot.m_elapsedMs = std::max<std::int64_t>(0, CMonotonicClock::MillisecondsBetween(start, end)
                                                         - m_pausedMs.load(std::memory_order_relaxed));
    return snapshot;
}

std::uint64_t CRunProgress::Version() const { return m_version.load(std::memory_order_acquire); }
