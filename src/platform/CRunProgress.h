#pragma once

#include "platform/CMonotonicClock.h"
#include "platform/SRunProgressSnapshot.h"

#include <atomic>
#include <cstdint>

// The progress of a batch as the worker publishes it: plain atomics that the
// worker writes after every electron without waiting for anybody, and that a
// display reads whenever it redraws (at most twice a second).
class CRunProgress
{
public:
    // A new batch of runCount run points starts now: run 0, progress 0,
    // fractions and errors 0, elapsed time counted from here.
    void Start(int runCount);
    void Start(int runCount, CMonotonicClock::TimePoint startTime);

    // The run point counted from 1 that starts now; its progress restarts at 0.
    void SetRun(int run);

    // The run is held from now, or goes on from now: the time in between is
    // not part of the elapsed time. A second Pause or a Resume without a
    // Pause changes nothing.
    void Pause();
    void Pause(CMonotonicClock::TimePoint now);
    void Resume();
    void Resume(CMonotonicClock::TimePoint now);

    // The progress of the current run point in thousandths, the running
    // backscatter coefficient and the fraction transmitted through the
    // specimen's bottom, each with its standard error.
    void Publish(int progressThousandths, double eta, double sigma, double transmitted = 0.0,
                 double transmittedSigma = 0.0);

    SRunProgressSnapshot Snapshot() const;
    SRunProgressSnapshot Snapshot(CMonotonicClock::TimePoint now) const;

    // Grows with every change; a display that saw the same value has nothing new to draw.
    std::uint64_t Version() const;

private:
    std::atomic<int> m_run{0};
    std::atomic<int> m_runCount{0};
    std::atomic<int> m_progress{0};
    std::atomic<double> m_eta{0.0};
    std::atomic<double> m_sigma{0.0};
    std::atomic<double> m_transmitted{0.0};
    std::atomic<double> m_transmittedSigma{0.0};
    std::atomic<std::int64_t> m_startTicks{0};
    // Called from one thread (the one that pauses and resumes).
    std::atomic<std::int64_t> m_pausedMs{0};     // of the pauses that ended
    std::atomic<std::int64_t> m_pauseTicks{-1};  // start of the pause under way, or -1
    std::atomic<std::uint64_t> m_version{0};
};
