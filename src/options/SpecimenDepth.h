#pragma once

#include "options/SOptionSpecimen.h"

#include <string>

// The specimen's z bounds against the frame of the walk: z points out of the
// specimen and the beam enters at z = 0, so the walk needs the top
// (hZMaxSpecimen) at or above 0 and the bottom (hZMinSpecimen) below 0, and
// so below the top. A top below 0 starts every electron above the specimen,
// which the walk counts backscattered at its first step above the top; a
// bottom at or above 0 ends every walk through the bottom at its first step
// (every electron transmitted). Such a specimen is refused where it enters:
// a configuration file in a batch, the start of a run, the Specimen dialog's
// Ok; these all give the words below. A top above 0 runs, with a warning
// (CheckSpecimenTop).
//
// A top below 0 by no more than TopRounding_nm is the rounding of a top
// summed from layer thicknesses (-2.5e-11, -3.3e-9, -3.6e-6, -2.3e-5 nm: a
// sum kept in single precision over a few micrometres misses 0 by up to
// some 1e-4 nm): the run takes it as 0 (TakeTopAsWalked, inside
// RunSpecimen), so that it runs as a top of 0 to the bit, and a warning says
// so (CheckSpecimenTop). 1e-3 nm is under a hundredth of the distance
// between atoms in a solid (0.2 to 0.3 nm); a top 1 nm down already changes
// the backscatter by a third, and is refused.

// How far below z = 0 a top may lie and still be taken as 0, nm.
inline constexpr double TopRounding_nm = 1e-3;

// Whether a top lies below 0 by no more than TopRounding_nm.
bool TopTakenAsZero(double top);

// The specimen's top as the walk takes it: where hZMaxSpecimen is taken as
// 0 (TopTakenAsZero), it is set to 0, and so is the hZMaxRegion of every
// region whose own top lies within the same rounding below 0, so that the
// boxes the run keeps (a run point's Option.kvc) still agree. Any other
// specimen is left as it is.
void TakeTopAsWalked(SOptionSpecimen& specimen);

// What the walk cannot take of a specimen's z bounds.
struct SSpecimenDepthFault {
    std::string key;      // the key to change: "hZMaxSpecimen", else "hZMinSpecimen"
    std::string problem;  // both bounds with their keys and values, what the walk would do, what to set

    explicit operator bool() const { return !key.empty(); }
};

// A top below 0 beyond the rounding first, then a bottom not below 0 or not
// below the top as written (said as not below the top where it is not).
// Bounds that are not numbers are the file limits' to refuse: none is found
// here.
SSpecimenDepthFault FindSpecimenDepthFault(const SOptionSpecimen& specimen);
