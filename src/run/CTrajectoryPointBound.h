#pragma once

#include <vector>

struct SOption;

// The points one trajectory of a configuration takes at most, at each
// incident energy of its series, from the run's own physics: the walk
// records a point per elastic collision, and its electron loses energy
// continuously over its path until it falls below the minimum electron
// energy. On average the collisions from the incident energy E0 down to
// that minimum are
//
//   N(E0) = integral from E_min to E0 of dE / (|dE/ds|(E) lambda(E)),
//
// the path the energy loss leaves (Joy-Luo) over the elastic mean free path
// of the cross sections the configuration chooses (its Mott tables, read
// from its tabulated folder, or the screened Rutherford models), both of
// the composition of the first region as the run takes it (RunSpecimen).
// Backscattered and transmitted electrons stop earlier. The number of
// collisions in one path spreads as a Poisson count does: at most
// N + 4 sqrt(N) + 8 points (the entry, the last step and the exit point
// beside), and k trajectories N + 4 sqrt(N / k) + 8 points each on
// average, never more than MaxPoints, the walk's cap.
//
// Every trajectory counts at MaxPoints where the physics gives no such
// bound: the electric field, which changes the energies; a minimum energy
// above which the energy loss vanishes or turns into a gain (Joy-Luo below
// a few eV, reached with a minimum energy of 0), or where no elastic cross
// section is above 0; a Mott table the configuration's folder cannot give;
// an energy that is not a finite number.
class CTrajectoryPointBound
{
public:
    // The integral is laid out once, at 64 energies a decade from the
    // minimum energy to the highest energy of configuration i's series.
    CTrajectoryPointBound(const SOption& options, int i);

    // N(E0) as above, taken at the first tabulated energy at or above E0
    // (N grows with E0): 0 at or below the minimum energy, infinite where
    // the walk has no bound.
    double Collisions(double incidentEnergy_eV) const;
    // The points one trajectory takes at most at E0, and each of count
    // trajectories on average: from 8 to MaxPoints.
    double Points(double incidentEnergy_eV, double count = 1.0) const;

private:
    bool m_capped = false;
    double m_lowest_eV = 0.0;
    // The tabulated energies and N at each of them.
    std::vector<double> m_energy_eV;
    std::vector<double> m_collisions;
};
