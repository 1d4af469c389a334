#pragma once

#include "run/CTrajectoryPointBound.h"

struct SOption;

// The bytes one run point holds.
struct SRunPointBytes {
    // To the end of the batch: its results and its branch of the window's
    // result tree.
    double m_kept = 0.0;
    // The most it holds at once while it runs, what it keeps included.
    double m_peak = 0.0;
    // What it keeps beside the trajectories it keeps for the trajectory
    // window: the part of m_kept that where its electrons leave the specimen
    // changes nothing of. Its kept trajectories count in m_kept at the most
    // points the physics lets a trajectory take; in a thin film, with a
    // tilted beam or in a field that sends electrons back out they take far
    // fewer.
    double m_keptBesideTrajectories = 0.0;
};

// The memory of the run points of configuration i of options, each at its
// own incident energy (its beam position changes nothing that is laid out),
// from the values its run takes: an upper bound of what a run point keeps
// and of what it holds while it runs, meant to tell a batch that fits in
// memory from one that cannot. It is what sizes every run point of a batch.
//
// What a run point keeps: the general results and its branch of the result
// tree (some 40 kB); each electron distribution it lays out, from its
// channel counts made even (five numbers a channel of a profile, an x-y grid
// n x n values and errors; the energy loss's six quantities, four without
// the electric field); its X-ray record, laid out with or without X-rays
// (the spectrum of the channels its energy gives, the energy windows, depth
// bins, regions and elements, every line of every element), with the
// intensities when it computes X-rays; the trajectories it keeps for the
// trajectory window, each at the most points a trajectory takes at its
// energy (CTrajectoryPointBound), 24 bytes a point.
//
// What it holds beside while it runs: the handles' own records, which the
// results are copied from at its end (the energy loss's six quantities and
// its channel sums, 53 bytes a cell of its grid), the trajectories kept for
// the window or written to the trajectory files only (those files are
// written from them at the end), the walk's arrays of MaxPoints points and,
// with X-rays, its X-ray arrays (two of MaxPoints x the windows doubles for
// the continuum, MaxPoints doubles for each shell and line of the elements
// of the first region below the energy), the X-ray generation's scratch
// and the X-ray handle's per-electron scratch and sums (six of depth bins x
// windows doubles a region for the continuum, twelve curves of depth bins
// an element for the lines), and the physics tables a run point reads.
// Result tables go to their files a block at a time (CResultTextFile) and
// take no more.
//
// Never throws, never overflows: both are finite numbers for any options,
// at most SaturatedBytes (options whose counts or energies no run could lay
// out reach it).
class CRunPointMemory
{
public:
    // Lays out the trajectory bound of the configuration once.
    CRunPointMemory(const SOption& options, int i);

    SRunPointBytes Estimate(double incidentEnergy_eV) const;

private:
    const SOption& m_options;
    int m_i;
    CTrajectoryPointBound m_points;
};

// What no estimate goes beyond: far above any memory, and small enough that
// the estimates of a million run points add up to a finite number.
inline constexpr double SaturatedBytes = 1e300;
