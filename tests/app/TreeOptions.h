#pragma once

#include "options/SOption.h"
#include "run/CSimulationSession.h"

#include <string>
#include <utility>
#include <vector>

// count configurations named a, b, c ..., each one energy of energy_eV, no
// scan, nothing switched on, a first region of the given elements
// (atomic number, symbol).
inline SOption TreeOptions(int count, double energy_eV = 20000.0,
                           const std::vector<std::pair<int, std::string>>& elements = {{29, "Cu"}})
{
    CSimulationSession session;
    session.ResizeOption(count);
    SOption o = session.Options();
    for (int c = 0; c < count; ++c) {
        o.m_general[c].SetFileName(std::string(1, static_cast<char>('a' + c)), false);
        SOptionSimulation& s = o.m_simulation[c];
        s.StartEnergy = energy_eV;
        s.StepEnergy = 1000.0;
        s.NbStepEnergy = 1;
        s.NbStepPosXInit = s.NbStepPosYInit = 1;
        s.StepPosXInit = s.StepPosYInit = 1.0;
        SRegion region;
        for (const auto& [z, symbol] : elements) {
            SElement e;
            e.Z = z;
            e.Symbol = symbol;
            region.Element.push_back(e);
        }
        region.NbElement = static_cast<int>(region.Element.size());
        o.m_specimen[c].Region = {region};
        o.m_specimen[c].NbRegion = 1;
    }
    return o;
}
