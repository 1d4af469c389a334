#pragma once

#include "electron/SResultInteractionVolume.h"
#include "results/SResultAbsE.h"
#include "results/SResultBSE.h"
#include "results/SResultELoss.h"
#include "results/SResultGeneral.h"

#include <cstdint>
#include <vector>

// The results of every run point of the last run: entry r of each list
// belongs to run point r, and every list holds m_count entries once sized
// for a run.
struct SResult
{
    std::int32_t m_count = 0;
    std::vector<SResultGeneral> m_resultGeneral;
    std::vector<SResultInteractionVolume> m_resultInteractionVolume;
    std::vector<SResultBSE> m_resultBSE;
    std::vector<SResultAbsE> m_resultAbsE;
    std::vector<SResultELoss> m_resultELoss;
};
