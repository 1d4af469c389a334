#pragma once

#include "app/StoredRunStatus.h"

#include <QString>

#include <optional>

class CStatusRow;
class QProgressBar;
struct SRunProgressSnapshot;

// The upper row's first text before any run and after a file is opened.
inline constexpr char StatusReadyText[] = "Ready";

// What the main window's two status rows say about the run. The upper row
// holds the worker's status and the label of its run point, the lower one
// the counter, progress, elapsed and remaining time, the backscatter
// coefficient and the fraction transmitted through the specimen's bottom.
//
// Paused, the status reads "Paused" until Resume brings back the worker's
// latest status. From Stop on, the rows keep what they showed when the run
// was cut: the status reads "Stopping", then "Stopped" once the worker has
// ended, and Time Remaining is cleared ("-"); the run points the worker
// still sets up and tears down without electrons change nothing. A batch
// that stopped on its own before its end (for want of memory) ends reading
// the same.
class CRunStatusView
{
public:
    CRunStatusView(CStatusRow& upper, CStatusRow& lower, QProgressBar& progressBar);

    // A run starts: running, neither paused nor stopped.
    void Started();
    void WorkerStatus(const QString& status);
    void RunLabel(const QString& label);
    void Progress(const SRunProgressSnapshot& snapshot);
    void Paused(bool paused);
    // last: the progress at the stop, when known.
    void Stopping(const std::optional<SRunProgressSnapshot>& last);
    // The worker has ended; last: its final progress. stopped: the batch
    // stopped before its end without a Stop; the rows read as after one.
    void Ended(const std::optional<SRunProgressSnapshot>& last, bool stopped = false);
    // A file was opened: the status reads "Ready" again, as before any run;
    // the lower row says nothing of an earlier run, and shows the counter,
    // backscatter coefficient and transmitted fraction of stored, when given
    // (the results of a simulation file).
    void Opened(const std::optional<SStoredRunStatus>& stored);

    bool IsStopping() const { return m_stopping; }

private:
    void ShowStatus();

    CStatusRow& m_upper;
    CStatusRow& m_lower;
    QProgressBar& m_progressBar;
    QString m_workerStatus;
    bool m_paused = false;
    bool m_stopping = false;
    bool m_ended = false;
};
