#include "app/StoredRunStatus.h"

#include "run/SResult.h"

#include <algorithm>

std::optional<SRunProgressSnapshot> StoredRunStatus(const SResult& results)
{
    const int count = std::min(results.m_count, static_cast<int>(results.m_resultBSE.size()));
    int shown = count - 1;
    while (shown >= 0 && results.m_resultBSE[static_cast<std::size_t>(shown)].m_nbElectron < 1)
        --shown;
    if (shown < 0)
        return std::nullopt;
    const SResultBSE& bse = results.m_resultBSE[static_cast<std::size_t>(shown)];
    SRunProgressSnapshot snapshot;
    snapshot.m_run = shown + 1;
    snapshot.m_runCount = results.m_count;
    snapshot.m_eta = bse.m_coefficient;
    snapshot.m_sigma = bse.m_coefficientError;
    // The absorbed-electron record keeps the transmitted fraction when its
    // distributions were computed.
    const std::size_t kept = static_cast<std::size_t>(shown);
    snapshot.m_transmittedKnown = kept < results.m_resultAbsE.size() && results.m_resultAbsE[kept].m_nbElectron >= 1;
    if (snapshot.m_transmittedKnown) {
        snapshot.m_transmitted = results.m_resultAbsE[kept].m_transmitted;
        snapshot.m_transmittedSigma = results.m_resultAbsE[kept].m_transmittedError;
    }
    return snapshot;
}
