#pragma once

// Whether a value stored in a configuration agrees with the value derived
// from its sources: they differ by no more than the rounding on their way
// through the program's own files and routines.
//
//  - relative 1e-4: the simulation file keeps 6 significant digits (up to
//    5e-6 of a value), a configuration file 15; a derived value combines a
//    few stored ones, so 1e-4 is about twenty times the rounding of the
//    coarser file and still far below an edit that changes a result;
//  - absolute: one step of the last decimal the program keeps (1e-5 for
//    fractions, 1e-4 for densities, mean Z and mean atomic mass, 1e-3 for
//    the totals of the fractions, which the element editor shows to 3
//    decimals), which each check passes.
// A file the program wrote itself never disagrees beyond that.
//
// A value that is not a finite number agrees with nothing, not even an
// equal infinity: a derivation that overflowed says nothing.
bool AgreesWithDerived(double stored, double derived, double absolute);

// The relative part of the agreement above.
inline constexpr double kDerivedRelativeTolerance = 1e-4;
