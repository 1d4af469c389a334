#pragma once

#include "options/ConfigurationFile.h"
#include "options/SOption.h"
#include "run/SResult.h"
#include "run/CSimulationSession.h"
#include "run/TThreadSimulation.h"

#include <gtest/gtest.h>
#include <string>

// Options of `count` configurations holding their record defaults.
inline SOption SizedOptions(int count)
{
    CSimulationSession session;
    session.ResizeOption(count);
    return session.Options();
}

// Options of `count` configurations, each the sample copper configuration at
// 20 keV with few electrons, result files off and the folders given.
inline SOption CopperRunOptions(int count, int nbElectron, const SApplicationDataAndOption& folders)
{
    SOption o = SizedOptions(count);
    for (int i = 0; i < count; ++i) {
        const SConfigurationFileStatus status =
            ReadConfigurationFile(std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", o, i, folders);
        EXPECT_FALSE(status.m_error) << status.m_message;
        o.m_simulation[i].NbElectron = nbElectron;
        o.m_resultGeneral[i].SaveFile = false;
    }
    return o;
}

// Results sized for every run point of the options.
inline SResult SizedResults(const SOption& options)
{
    CSimulationSession session;
    session.Options() = options;
    session.ResizeResult();
    return session.Results();
}
