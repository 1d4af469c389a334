#pragma once

#include <cstdint>
#include <string>

// What a progress display shows at one moment: the run counter, the progress
// of the current run point, the running backscatter coefficient and
// transmitted fraction with their standard errors and the elapsed time of the
// batch. The texts are those of the status bars; the console writes them on
// one line, without the transmitted fraction.
struct SRunProgressSnapshot {
    int m_run = 0;                 // current run point, counted from 1 (0 before the first)
    int m_runCount = 0;            // run points of the batch
    int m_progress = 0;            // progress of the current run point in thousandths
    double m_eta = 0.0;            // backscatter coefficient
    double m_sigma = 0.0;          // its standard error
    std::int64_t m_elapsedMs = 0;  // since the batch started
    // Fraction of the electrons transmitted through the specimen's bottom and
    // its standard error.
    double m_transmitted = 0.0;
    double m_transmittedSigma = 0.0;

    std::string CounterText() const;      // "1/3"
    std::string ProgressText() const;     // "Progress: 99.9%"
    std::string BackscatterText() const;  // "n : 0.3091200 ± 0.0046200"
    std::string TransmittedText() const;  // "T : 0.9970000 ± 0.0012231"
    std::string ElapsedText() const;      // "Elapsed Time: 0:2:5"
    // "Time Remaining: 0:1:10"; "Time Remaining: under 1 s" while the batch
    // is not done but less than a second remains; "Time Remaining: -" while
    // there is no estimate yet.
    std::string RemainingText() const;
    // The texts above but the transmitted fraction, in that order, two
    // spaces apart.
    std::string Line() const;

    // Fraction of the batch done (0 to 1): the run points before the current
    // one and the progress of the current one, over the run-point count.
    double BatchFractionDone() const;
    // An estimate of the remaining time needs part of the batch done and at
    // least one whole second elapsed; a finished batch has nothing remaining.
    // Before that the estimate would read 0 however long the batch is.
    bool HasRemainingEstimate() const;
    // Estimated remaining time of the batch in milliseconds: the elapsed time
    // times the fraction still to do over the fraction done; 0 when nothing
    // or everything is done.
    std::int64_t RemainingMilliseconds() const;
};
