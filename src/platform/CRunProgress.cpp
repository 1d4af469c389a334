#include "platform/CRunProgress.h"

void CRunProgress::Start(int runCount) { Start(runCount, CMonotonicClock::Now()); }

void CRunProgress::Start(int runCount, CMonotonicClock::TimePoint startTime)
{
    m_startTicks.store(startTime.time_since_epoch().count(), std::memory_order_relaxed);
    m_run.store(0, std::memory_order_relaxed);
    m_runCount.store(runCount, std::memory_order_relaxed);
    m_progress.store(0, std::memory_order_relaxed);
    m_eta.store(0.0, std::memory_order_relaxed);
    m_sigma.store(0.0, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::SetRun(int run)
{
    m_run.store(run, std::memory_order_relaxed);
    m_progress.store(0, std::memory_order_relaxed);
    m_version.fetch_add(1, std::memory_order_release);
}

void CRunProgress::Publish(int progressThousandths, double eta, double sigma)
{
    m_progress.store(progressThousandths, std::memory_order_relaxed);
    m_eta.store(eta, std::memory_order_relaxed);
    m_sigma.store(sigma, std::memory_order_relaxed);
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
    const CMonotonicClock::TimePoint start{
        CMonotonicClock::TimePoint::duration(m_startTicks.load(std::memory_order_relaxed))};
    snapshot.m_elapsedMs = CMonotonicClock::MillisecondsBetween(start, now);
    return snapshot;
}

std::uint64_t CRunProgress::Version() const { return m_version.load(std::memory_order_acquire); }
