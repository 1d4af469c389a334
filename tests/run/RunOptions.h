#pragma once

#include "options/ConfigurationFile.h"
#include "options/SOption.h"
#include "results/SResult.h"
#include "run/TThreadSimulation.h"

#include <gtest/gtest.h>
#include <string>

// Options of `count` configurations holding their record defaults.
inline SOption SizedOptions(int count)
{
    SOption o;
    o.m_count = count;
    o.m_general.resize(count);
    o.m_simulation.resize(count);
    o.m_specimen.resize(count);
    o.m_xrayDetector.resize(count);
    o.m_advanced.resize(count);
    o.m_physicsModel.resize(count);
    o.m_resultDistribution.resize(count);
    o.m_resultGeneral.resize(count);
    o.m_resultSpecial.resize(count);
    o.m_resultTrajectory.resize(count);
    o.m_electricField.resize(count);
    o.m_applicationData.resize(count);
    return o;
}

// Options of `count` configurations, each the sample copper configuration at
// 20 keV with few electrons, result files off and the folders given.
inline SOption CopperRunOptions(int count, int nbElectron, const SApplicationDataAndOption& folders)
{
    SOption o = SizedOptions(count);
    for (int i = 0; i < count; ++i) {
        const SConfigurationFileStatus status = ReadConfigurationFile(
            std::string(KORVALIS_SOURCE_DIR) + "/examples/cu_20keV.kvc", o, i, folders);
        EXPECT_FALSE(status.m_error) << status.m_message;
        o.m_simulation[i].NbElectron = nbElectron;
        o.m_resultGeneral[i].SaveFile = false;
    }
    return o;
}

// Results sized for every run point of the options.
inline SResult SizedResults(const SOption& options)
{
    SResult r;
    r.m_count = TThreadSimulation::CountRunPoints(options);
    r.m_resultGeneral.resize(r.m_count);
    r.m_resultInteractionVolume.resize(r.m_count);
    r.m_resultBSE.resize(r.m_count);
    r.m_resultAbsE.resize(r.m_count);
    r.m_resultELoss.resize(r.m_count);
    return r;
}
