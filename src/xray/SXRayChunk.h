#pragma once

#include "xray/CXRayCrossSection.h"

#include <cstddef>
#include <vector>

// The scratch of CXRay's generation, which it fills a chunk of Steps steps
// at a time: what it computes for many steps at once before it walks them
// one by one. Sized once per run point (Allocate); nothing in it outlives
// the chunk, or for the per-point arrays, the trajectory.
struct SXRayChunk {
    static constexpr int Steps = 64;
    static constexpr std::size_t Shells = 3;  // K, L, M, as XRayShellArrays

    // The exps of the chunk in one batch: five per (step, element) pair of
    // the continuum (those of pair p from 5 p on), then one per element and
    // line of each step for the absorption of the lines; their arguments
    // and values.
    std::vector<double> argument, power;
    // The factors of the continuum's cross section of each pair.
    std::vector<CXRayCrossSection::SBremsstrahlungFactors> factors;
    // Per step of the chunk, its first pair and its first line slot.
    std::vector<int> stepFirstPair, stepFirstSlot;
    // The ionisations of every shell of the elements of every region, those
    // of region r from elementStart[r] on (Ionisations).
    std::vector<std::size_t> elementStart;
    std::vector<double> ionisation;
    // Per point of the trajectory (MaxPoints): the cosine of the emission
    // angle of the step ending there, the angle, and the cosine and sine of
    // the angle.
    std::vector<double> stepCosine, stepAngle, stepCosTheta, stepSinTheta;
    // Per window, for one step: the sum over the elements, one element's
    // cross section, the exponent of the absorption factor and its exp.
    std::vector<double> windowSum, windowCrossSection, windowExponent, windowPower;

    // Room for regions with the given numbers of elements, a trajectory of
    // points points, windows windows and lines lines per element.
    void Allocate(const std::vector<std::size_t>& elementsOfRegions, int points, int windows, int lines);

    // The ionisations of the chunk's steps of a region, element and shell;
    // step i at (i - 1) % Steps, its place in its chunk.
    double* Ionisations(std::size_t region, std::size_t element, std::size_t shell)
    {
        return ionisation.data() + ((elementStart[region] + element) * Shells + shell) * Steps;
    }
};
