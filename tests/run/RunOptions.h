#pragma once

#include "options/ConfigurationFile.h"
#include "options/SOption.h"
#include "run/SResult.h"
#include "run/CSimulationSession.h"
#include "run/TThreadSimulation.h"

#include <gtest/gtest.h>
#include <string>

// The program's folder set below application (ending in '/'), as it makes
// it, with the tabulated folder given.
inline SApplicationDataAndOption FolderSet(const std::string& application, const std::string& tabulated)
{
    SApplicationDataAndOption folders;
    folders.m_applicationFolder = application;
    folders.m_configurationFolder = application + "Configuration/";
    folders.m_resultFolder = application + "Result/";
    folders.m_tabulatedFolder = tabulated;
    folders.m_helpFolder = application + "Help/";
    return folders;
}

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

// A session of one configuration, the sample `example` (a file of
// examples/) at one energy with `electrons` electrons, reading the tables of
// the source tree; result files, X-rays and the distributions off.
inline SOptionSimulation& LoadExampleAtOneEnergy(CSimulationSession& session, const char* example, double energy_keV,
                                                 int electrons)
{
    session.ResizeOption(1);
    session.Application().m_applicationDataAndOption.m_tabulatedFolder =
        std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    std::string message;
    EXPECT_FALSE(session.ReadConfiguration(std::string(KORVALIS_SOURCE_DIR) + "/examples/" + example, 0, &message))
        << message;
    SOption& o = session.Options();
    SOptionSimulation& s = o.m_simulation[0];
    s.MultiEnergy = false;
    s.IncidentEnergy = s.StartEnergy = energy_keV * 1e3;
    s.NbStepEnergy = 1;
    s.NbElectron = electrons;
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = false;
    o.m_resultGeneral[0].SaveFile = false;
    SOptionResultDistribution& d = o.m_resultDistribution[0];
    d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution = false;
    return s;
}

// Results sized for every run point of the options.
inline SResult SizedResults(const SOption& options)
{
    CSimulationSession session;
    session.Options() = options;
    session.ResizeResult();
    return session.Results();
}
