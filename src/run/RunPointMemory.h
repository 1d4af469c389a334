#pragma once

struct SOption;

// The bytes one run point of configuration i holds once it has run, from
// the values its run takes, with its branch of the window's result tree:
// the general results and the X-ray set-up (some 40 kB); each electron
// distribution it lays out, from its channel counts made even (five numbers
// a channel, an x-y grid n x n values and errors); the X-ray record, laid
// out with or without X-rays (the spectrum axis of the channels the run
// derives at the series' highest energy, the energy windows, depth bins,
// regions and elements), and its intensities when it computes X-rays (every
// line of every element counted); the trajectories it keeps for the
// trajectory window, each counted at the cap of points a trajectory may
// have (MaxPoints, 24 bytes a point), which electrons followed to low
// energies approach. An upper bound of what a run point holds, meant to
// tell a run that fits in memory from one that cannot. Never throws, never
// overflows: it is a finite number for any options, at most SaturatedBytes
// (options whose counts or energies no run could lay out reach it).
double EstimateRunPointBytes(const SOption& options, int i);

// What no estimate goes beyond: far above any memory, and small enough that
// the estimates of a million run points add up to a finite number.
inline constexpr double SaturatedBytes = 1e300;
