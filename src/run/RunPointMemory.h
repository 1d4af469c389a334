#pragma once

struct SOption;

// The bytes one run point of configuration i holds once it has run, from
// its options, with its branch of the window's result tree: the general
// results and the X-ray set-up (about 40 kB); each electron distribution it
// computes, from its channel counts (five numbers a channel, an x-y grid
// n x n values and errors); the X-ray record when it computes X-rays, from
// its regions, elements, energy windows, depth bins and spectrum channels
// (every line of every element counted); the trajectories it keeps for the
// trajectory window, about
// 9 kB each at 15 keV (the trajectory of a silicon run, 24 bytes a point),
// in proportion to the highest energy of its series above that. An
// estimate, meant to tell a run that fits in memory from one that cannot:
// the distributions are counted exactly, the X-rays and trajectories from
// above.
double EstimateRunPointBytes(const SOption& options, int i);
