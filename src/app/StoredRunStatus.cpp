/*
 * Builds the status row's texts for results read from a simulation file. StoredRunStatus walks
 * back from the last run point to the last one whose records show electrons. It then formats that
 * point's counter, backscatter coefficient and transmitted fraction through an
 * SRunProgressSnapshot, so they read as at the end of a live run. At guards each list separately,
 * because any list may hold fewer entries than m_count.
 */
#include "app/StoredRunStatus.h"

#include "platform/SRunProgressSnapshot.h"
#include "run/SResult.h"

#include <cstddef>
#include <vector>

namespace {

// Entry r of a stored list, when the list holds it.
template <typename Record>
const Record* At(const std::vector<Record>& list, int r)
{
    // Callers pass r of 0 or more; an r at or past the list's end gives null.
    return r < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(r)] : nullptr;
}

bool CountsElectrons(const SResultBSE* bse) { return bse != nullptr && bse->m_nbElectron >= 1; }

bool RanElectrons(const SResult& results, int r)
{
    const SResultAbsE* absorbed = At(results.m_resultAbsE, r);
    const SResultELoss* energyLoss = At(results.m_resultELoss, r);
    const SResultInteractionVolume* trajectories = At(results.m_resultInteractionVolume, r);
    return CountsElectrons(At(results.m_resultBSE, r)) || (absorbed != nullptr && absorbed->m_nbElectron >= 1)
           || (energyLoss != nullptr && energyLoss->m_nbElectron >= 1)
           || (trajectories != nullptr && trajectories->m_nbTrajectory >= 1);
}

}  // namespace

std::optional<SStoredRunStatus> StoredRunStatus(const SResult& results)
{
    // With m_count 3 and only index 1 showing electrons, index 2 fails, shown stops at 1, and the
    // counter reads "2/3".
    int shown = results.m_count - 1;
    while (shown >= 0 && !RanElectrons(results, shown))
        --shown;
    if (shown < 0)
        return std::nullopt;
    SRunProgressSnapshot snapshot;
    snapshot.m_run = shown + 1;
    snapshot.m_runCount = results.m_count;
    // Each value starts as its dash and is replaced only where its own record counts electrons.
    SStoredRunStatus status{snapshot.CounterText(), "n : -", "T : -"};
    if (const SResultBSE* bse = At(results.m_resultBSE, shown); CountsElectrons(bse)) {
        snapshot.m_eta = bse->m_coefficient;
        snapshot.m_sigma = bse->m_coefficientError;
        status.m_backscatter = snapshot.BackscatterText();
    }
    // The absorbed-electron record keeps the transmitted fraction when its
    // distributions were computed.
    if (const SResultAbsE* absorbed = At(results.m_resultAbsE, shown); absorbed && absorbed->m_nbElectron >= 1) {
        snapshot.m_transmitted = absorbed->m_transmitted;
        snapshot.m_transmittedSigma = absorbed->m_transmittedError;
        status.m_transmitted = snapshot.TransmittedText();
    }
    return status;
}
