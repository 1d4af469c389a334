#pragma once

#include "options/SElement.h"
#include "options/SOptionSpecimen.h"
#include "options/SRegion.h"

#include <string>
#include <vector>

// The composition and density a run uses, derived in one place from what the
// user sets: the elements (Z, weight fractions, element densities, atomic
// masses) and, when UserDefinedDensity is on, each region's MeanDensity.
//
//  - The weight fractions are normalised: divided by their sum when it is
//    not 1 (and above 0).
//  - The density is the user's MeanDensity when UserDefinedDensity is on,
//    else the mixture density of the normalised fractions, 1 / sum(w / rho),
//    unrounded.
//  - Every other composition value of a region is derived from those two:
//    the atomic fractions (the element editor's conversion), the atomic
//    densities rho x w x N_A / A (an element of atomic mass 0 keeps its
//    stored one), the totals, the mean Z and the mean atomic mass (the
//    arithmetic below, with its roundings).
// The walk (mean free path, energy loss, the partner of a collision), the
// X-ray generation and absorption and the electron ranges all read the
// specimen RunSpecimen gives, so they see one composition and one density.
// The element and specimen dialogs store atomic densities by the same rule,
// and the consistency check compares what a file stores with it.

// The arithmetic of a list of elements, which the run, the element and
// specimen dialogs (through the specimen handle) and the checks share:
//  - the conversions between weight and atomic fractions, in place, as the
//    element editor makes them: each rounds the fractions it reads and the
//    atomic masses to 5 decimals first; the atomic fractions divide by the
//    unrounded sum of w / A (an element of atomic mass 0 gets 0);
//  - the totals of the fractions, 5 decimals;
//  - the mixture density 1 / sum(w / rho) (elements of density 0 left out,
//    0 when none is left), unrounded or to 4 decimals; the mean Z (sum of
//    Z w) and the mean atomic mass (sum of w A), 4 decimals; each of the
//    normalised weight fractions when they do not add up to 1.
void ConvertToWeightFractions(std::vector<SElement>& elements);
void ConvertToAtomicFractions(std::vector<SElement>& elements);
double TotalWeightFractionOf(const std::vector<SElement>& elements);
double TotalAtomicFractionOf(const std::vector<SElement>& elements);
double MixtureDensityUnroundedOf(const std::vector<SElement>& elements);
double MixtureDensityOf(const std::vector<SElement>& elements);
double MeanZOf(const std::vector<SElement>& elements);
double MeanAtomicMassOf(const std::vector<SElement>& elements);

// The elements a run takes from a region (its first NbElement entries) with
// their weight fractions normalised; nothing else changed.
std::vector<SElement> NormalisedElements(const SRegion& region);
// The sum of the weight fractions of those elements, as stored.
double StoredWeightFractionSum(const SRegion& region);
// The density the run gives the region, g/cm3.
double RunDensity(const SRegion& region, bool userDefinedDensity);
// The region as the run uses it: its first NbElement elements, normalised,
// with every derived value recomputed by the rule above.
SRegion RunRegion(const SRegion& region, bool userDefinedDensity);
// The specimen as the run uses it: its first NbRegion regions, each through
// RunRegion, and its top as the walk takes it (TakeTopAsWalked: a top
// within the rounding below 0 is 0).
SOptionSpecimen RunSpecimen(const SOptionSpecimen& specimen);

// What the run cannot take of a region, first found first: weight fractions
// that add up to a number that is not finite; a region without matter
// (weights adding up to 0, or a density of 0: the electrons would cross it
// without a collision and it would absorb no X-ray); or a derived value
// that is not a finite number (the density, an atomic density, the mean
// atomic mass). key names the key in the region's section ("MeanDensity",
// "WeightFraction_1", "Density_2", "AtomicDensity_1", "AtomicMass_1"),
// problem says why.
struct SRunCompositionFault {
    std::string key;
    std::string problem;
    // No matter: only a region the walk uses (region 1) may not be so; the
    // other faults make numbers no region may hold (the X-ray set-up
    // derives values of every region).
    bool noMatter = false;

    explicit operator bool() const { return !key.empty(); }
};
SRunCompositionFault FindRunCompositionFault(const SRegion& region, bool userDefinedDensity);

// The first region of a specimen (of its NbRegion) that a run cannot start
// on: region 1 with any fault, another region with a fault other than
// holding no matter. region counts from 0; -1 when there is none.
struct SUnusableRegion {
    int region = -1;
    SRunCompositionFault fault;

    explicit operator bool() const { return region >= 0; }
};
SUnusableRegion FindUnusableRegion(const SOptionSpecimen& specimen);
