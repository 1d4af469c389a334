#include "run/MottTableEnergyCheck.h"

#include "electron/CElectronCrossSection.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionTable.h"
#include "options/SOption.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"
#include "run/TThreadSimulation.h"

#include <algorithm>
#include <vector>

namespace {

using X = CElectronCrossSection;

// The energy steps first to first + count - 1 of a series.
struct SSteps {
    int first = 0;
    int count = 0;
};

// The steps of the energy series whose incident energy lies above the
// tables. The energies of a series rise or fall with the step (or all stand
// alike), so those above form one run of neighbours, found by halving.
SSteps StepsAboveTables(const SOptionSimulation& s)
{
    const int n = std::max<int>(s.NbStepEnergy, 1);
    const auto above = [&s](int j) {
        return TThreadSimulation::RunPointEnergy_eV(s, j) > X::kHighestTabulatedEnergy_eV;
    };
    const bool firstAbove = above(0);
    // Step low answers as step 0 does; every step from high on answers otherwise.
    int low = 0, high = n;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (above(middle) == firstAbove ? low : high) = middle;
    }
    return firstAbove ? SSteps{0, high} : SSteps{high, n - high};
}

std::string KeV(double energy_eV) { return CIniFile::FormatFloat(energy_eV * 0.001) + " keV"; }

// "the incident energy 35 keV", "3 incident energies from 35 to 45 keV".
std::string DescribeEnergies(const SOptionSimulation& s, const SSteps& steps)
{
    const double a = TThreadSimulation::RunPointEnergy_eV(s, steps.first);
    if (steps.count == 1)
        return "the incident energy " + KeV(a);
    const double b = TThreadSimulation::RunPointEnergy_eV(s, steps.first + steps.count - 1);
    return std::to_string(steps.count) + " incident energies from " + CIniFile::FormatFloat(std::min(a, b) * 0.001)
           + " to " + KeV(std::max(a, b));
}

// "TypeTotalCrossSection = 4 and TypePartialCrossSection = 0": the keys of
// the Mott codes.
std::string MottKeys(const SOptionPhysicsModel& physics)
{
    std::vector<std::string> keys;
    if (X::IsMott(physics.TypeTotalCrossSection))
        keys.push_back("TypeTotalCrossSection = " + std::to_string(physics.TypeTotalCrossSection));
    if (X::IsMott(physics.TypePartialCrossSection))
        keys.push_back("TypePartialCrossSection = " + std::to_string(physics.TypePartialCrossSection));
    return keys.size() == 2 ? keys[0] + " and " + keys[1] : keys.empty() ? std::string() : keys[0];
}

}  // namespace

void CheckEnergiesAboveMottTables(const SOption& options, int i, const std::string& source, CWarningSink& warnings)
{
    const auto c = static_cast<std::size_t>(i);
    const std::string keys = MottKeys(options.m_physicsModel.at(c));
    const SOptionSimulation& simulation = options.m_simulation.at(c);
    const SSteps steps = StepsAboveTables(simulation);
    if (keys.empty() || steps.count == 0)
        return;
    const std::string tablesEnd = KeV(X::kHighestTabulatedEnergy_eV);
    warnings.Add(source + ": section [" + COptionPhysicsModelHandle::Table().Section() + "], " + keys
                 + ": the tabulated Mott cross sections end at " + tablesEnd + ", and the run has "
                 + DescribeEnergies(simulation, steps) + " above them. Above " + tablesEnd
                 + " the run uses the relativistic screened Rutherford cross sections of code 8 in their place:"
                   " each electron of these run points scatters by code 8 until it has slowed to "
                 + tablesEnd + " and by the Mott tables below, a mix that backscatters more from gold and copper"
                 + " than either model alone. Set incident energies of at most " + tablesEnd
                 + ", or code 8, to silence this.");
}
