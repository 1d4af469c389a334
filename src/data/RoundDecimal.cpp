#include "data/RoundDecimal.h"

#include <cmath>

double RoundDecimal(double value, int decimals)
{
    double t = value * std::pow(10.0, decimals + 1);
    // A value so large that the scaling leaves the range of a double has no
    // decimals to round: it stays as it is, rather than becoming infinite.
    if (std::isinf(t) && std::isfinite(value))
        return value;
    // A value that is not a number takes the negative branch, as does any
    // negative value.
    if (value >= 0.0)
        t = t + 5.0;
    else
        t = t - 5.0;
    t = t / 10.0;
    t = std::trunc(t);
    return t / std::pow(10.0, decimals);
}
