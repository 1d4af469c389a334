#pragma once
// Phase shifts of the radial Dirac equation for an electron in a central
// potential that vanishes beyond a cut-off radius (hartree atomic units).
//
// Partial waves that reach the deep part of the potential are integrated as
// (P, Q) with an adaptive Runge-Kutta step from the nucleus (or from inside
// their centrifugal barrier) to where the potential has fallen below a tenth
// of the kinetic energy and the free wave is past its turning point; there
// the solution is matched to free spherical waves. From that radius on, and
// for every partial wave that meets only the weak outer potential, the phase
// is carried to the cut-off radius by the variable-phase equation
//   d delta / dr = -(V / (c zeta)) [(cos d j_l - sin d y_l)^2 + zeta^2 (cos d j_lb - sin d y_lb)^2],
// zeta = c k / (E + 2 c^2), on one grid shared by all partial waves.
#include <functional>
#include <vector>

struct PhaseShifts {
    double k = 0.0;             // wave number, 1/bohr
    std::vector<double> minus;  // delta for kappa = -(l+1), l = 0..L
    std::vector<double> plus;   // delta for kappa = l, l = 0..L (entry 0 unused, 0)
};

struct PhaseShiftOptions {
    double partialWavesPerK = 10.0;  // L = partialWavesPerK * k + extraPartialWaves
    int extraPartialWaves = 30;
    double stepTimesK = 0.1;  // variable-phase grid step k h
    double relativeTolerance = 1e-10;
    // Direct integration runs out to where |V| < innerPotentialFraction * E.
    double innerPotentialFraction = 0.1;
};

// potential: V(r) in hartree, zero beyond cutoff. kineticEnergy: hartree.
PhaseShifts ComputePhaseShifts(const std::function<double(double)>& potential, double cutoff, double kineticEnergy,
                               const PhaseShiftOptions& options = {});

// Wave number of an electron of kinetic energy E (hartree), relativistic.
double WaveNumber(double kineticEnergy);

constexpr double kSpeedOfLightAu = 137.035999084;
