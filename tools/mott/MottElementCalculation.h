#pragma once
// The whole calculation for one element: scalar-relativistic Hartree-Fock
// atom, scattering potential, Dirac phase shifts and the tables at the
// tabulation energies.
#include "MottTableFile.h"

#include <vector>

struct MottElementReport {
    int hartreeFockIterations = 0;
    double hartreeFockSeconds = 0.0;
    double totalSeconds = 0.0;
    double worstIntegralMismatch = 0.0;  // |integral of dsigma / phase-sum total - 1|, worst energy
};

// energyIndices: which of the 26 tabulation energies to compute (all when
// empty); entries not computed stay 0.
MottElementTable ComputeMottElement(int z, const std::vector<int>& energyIndices = {},
                                    MottElementReport* report = nullptr);

// Bohr radius squared in 0.01 nm^2 (CODATA 2018).
constexpr double kBohrSquaredInAngstrom2 = 0.529177210903 * 0.529177210903;
constexpr double kHartreeInEv = 27.211386245988;
