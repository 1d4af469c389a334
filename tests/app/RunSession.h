#pragma once

#include "options/ConfigurationFile.h"
#include "run/CSimulationSession.h"
#include "support/SilentRunDisplay.h"

#include <QDir>
#include <QTemporaryDir>
#include <string>

// A session that has run the sample copper configuration (20 keV, few
// electrons, every electron distribution, no result files) in a folder of
// its own.
inline void RunCopper(CSimulationSession& session, const QTemporaryDir& folder, int nbElectron = 300)
{
    SApplicationDataAndOption& folders = session.Application().m_applicationDataAndOption;
    folders.m_applicationFolder = folder.path().toStdString() + "/";
    folders.m_resultFolder = folders.m_applicationFolder;
    folders.m_tabulatedFolder = std::string(KORVALIS_EXAMPLES_DIR) + "/../Tabulated/";
    session.ResizeOption(1);
    ReadConfigurationFile(std::string(KORVALIS_EXAMPLES_DIR) + "/cu_20keV.kvc", session.Options(), 0, folders);
    session.Options().m_simulation[0].NbElectron = nbElectron;
    session.Options().m_resultGeneral[0].SaveFile = false;
    session.Options().m_general[0].SetFileName("cu_20keV", false);
    CSilentRunDisplay display;
    session.StartSimulation(display);
    session.WaitForSimulation();
}
