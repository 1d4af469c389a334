#include "options/AgreesWithDerived.h"

#include <algorithm>
#include <cmath>

bool AgreesWithDerived(double stored, double derived, double absolute)
{
    if (!std::isfinite(stored) || !std::isfinite(derived))
        return false;
    return std::abs(stored - derived)
           <= kDerivedRelativeTolerance * std::max(std::abs(stored), std::abs(derived)) + absolute;
}
