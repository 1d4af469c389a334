/*
 * Computes the Kanaya-Okayama range in single precision, and returns 1 nm when the float
 * denominator is exactly zero.
 */
#include "options/DistributionRange.h"

#include <cmath>

double DistributionRange_nm(const SRegion& region, double energy_eV)
{
    const float d = static_cast<float>(std::pow(region.MeanZ, 0.89) * region.MeanDensity);
    if (d == 0.0f)
        return 1.0;
    const double energy_keV = energy_eV * 0.001;
    return static_cast<float>(27.6 * region.MeanAtomicMass * std::pow(energy_keV, 1.67) / d);
}
