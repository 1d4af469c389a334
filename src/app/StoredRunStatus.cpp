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
    return snapshot;
}
