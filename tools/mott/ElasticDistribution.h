#pragma once
// Elastic differential cross section dsigma/dOmega = |f|^2 + |g|^2 from
// Dirac phase shifts, the total cross section, and the polar angles at
// which the cumulative angular distribution reaches given fractions.
#include "DiracPhaseShifts.h"

#include <vector>

struct ElasticDistribution {
    double totalFromPhases = 0.0;      // bohr^2, (4 pi / k^2) sum [(l+1) sin^2 d- + l sin^2 d+]
    double totalFromIntegral = 0.0;    // bohr^2, 2 pi integral of dsigma/dOmega
    std::vector<double> angles;        // rad, the grid
    std::vector<double> differential;  // bohr^2 / sr on the grid
    std::vector<double> cumulative;    // fraction of the integral up to each angle
};

// Angle grid: logarithmic from 1e-6 rad through the forward peak, then even.
std::vector<double> ScatteringAngleGrid();

ElasticDistribution ComputeDistribution(const PhaseShifts& phases);

// Differential cross section at one angle (bohr^2 / sr).
double DifferentialCrossSection(const PhaseShifts& phases, double theta);

// Angles (rad) at which the cumulative distribution reaches each fraction
// (fractions ascending in (0, 1]; 1 gives pi).
std::vector<double> InverseCumulative(const ElasticDistribution& d, const std::vector<double>& fractions);
