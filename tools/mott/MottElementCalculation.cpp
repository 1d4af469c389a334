#include "MottElementCalculation.h"

#include "DiracPhaseShifts.h"
#include "ElasticDistribution.h"
#include "HartreeFockAtom.h"
#include "ScatteringPotential.h"

#include "data/ElementData.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

MottElementTable ComputeMottElement(int z, const std::vector<int>& energyIndices, MottElementReport* report)
{
    if (z < 1 || z > 94)
        throw std::out_of_range("ComputeMottElement: atomic number " + std::to_string(z) + " outside 1..94");
    const auto start = std::chrono::steady_clock::now();
    // The atomic mass stands in for the nuclear mass number (nuclear radius).
    HartreeFockAtom atom(z, elementtables::ElementAtomicMass[z - 1], GroundStateConfiguration(z));
    atom.Solve();
    const auto afterAtom = std::chrono::steady_clock::now();
    ScatteringPotential potential = ScatteringPotential::FromAtom(atom, z);

    std::vector<int> indices = energyIndices;
    if (indices.empty())
        for (int i = 0; i < kMottEnergyCount; ++i)
            indices.push_back(i);
    const auto randomNumbers = MottRandomNumbers();
    const std::vector<double> fractions(randomNumbers.begin(), randomNumbers.end());
    const double degrees = 180.0 / 3.14159265358979323846;

    MottElementTable table;
    double worst = 0.0;
    for (int i : indices) {
        const double e = MottEnergies().at(i) / kHartreeInEv;
        potential.SetEnergy(e);
        const PhaseShifts phases =
            ComputePhaseShifts([&](double r) { return potential(r); }, potential.CutoffRadius(), e);
        const ElasticDistribution d = ComputeDistribution(phases);
        worst = std::max(worst, std::fabs(d.totalFromIntegral / d.totalFromPhases - 1.0));
        table.totals[i] = d.totalFromPhases * kBohrSquaredInAngstrom2;
        const std::vector<double> angles = InverseCumulative(d, fractions);
        for (int j = 0; j < kMottRandomCount; ++j)
            table.angles[i][j] = static_cast<float>(angles[j] * degrees);
        table.angles[i][kMottRandomCount - 1] = 180.0f;
    }
    if (report) {
        report->hartreeFockIterations = atom.Iterations();
        report->hartreeFockSeconds = std::chrono::duration<double>(afterAtom - start).count();
        report->totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report->worstIntegralMismatch = worst;
    }
    return table;
}
