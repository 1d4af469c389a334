#include "data/RoundDecimal.h"

#include <cmath>

double RoundDecimal(double value, int decimals)
{
    double t = value * std::pow(10.0, decimals + 1);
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
