#pragma once

#include "options/SOption.h"

#include <fstream>
#include <string>

// Writes to path a simulation file of the first configuration of options
// turned into a map of 1000 x 1000 beam positions 1 nm apart, scanned or only
// stepped, which holds no results: a few kB that declare a million run
// points.
inline void WriteDeclaredMap(SOption options, const std::string& path, bool scanned = true)
{
    SOptionSimulation& s = options.m_simulation[0];
    s.MultiPosXInit = s.MultiPosYInit = scanned;
    s.StartPosXInit = s.StartPosYInit = 0.0;
    s.StepPosXInit = s.StepPosYInit = 1.0;
    s.EndPosXInit = s.EndPosYInit = 999.0;
    s.NbStepPosXInit = s.NbStepPosYInit = 1000;
    std::ofstream(path, std::ios::binary) << options << "\n0\n\n";
}

// Writes to path a simulation file of the first configuration of options
// turned into a series of a million energies 0.1 keV apart from its own, at
// one beam position, which holds no results.
inline void WriteDeclaredEnergies(SOption options, const std::string& path)
{
    SOptionSimulation& s = options.m_simulation[0];
    s.MultiEnergy = true;
    s.StepEnergy = 100.0;
    s.NbStepEnergy = 1000000;
    s.EndEnergy = s.StartEnergy + (s.NbStepEnergy - 1) * s.StepEnergy;
    s.MultiPosXInit = s.MultiPosYInit = false;
    s.NbStepPosXInit = s.NbStepPosYInit = 1;
    std::ofstream(path, std::ios::binary) << options << "\n0\n\n";
}
