#pragma once

#include "options/SRegion.h"

// The electron range a run point lays its distributions out on: the
// Kanaya-Okayama range (Kanaya and Okayama, J. Phys. D 5 (1972) 43),
// 27.6 A E^1.67 / (Z^0.89 rho) nm with E in keV, of the region the walk
// uses, from its density, mean Z and mean atomic mass as the run derives
// them (RunRegion), at the run point's energy. Computed and kept in single
// precision, as the result files hold it: 1 nm where Z^0.89 rho is 0 there,
// and infinite where the range is beyond single precision.
double DistributionRange_nm(const SRegion& region, double energy_eV);
