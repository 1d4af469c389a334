/*
 * Undoes the rounding of a file's fixed digit count: a value past a limit that prints like that
 * limit is moved onto it, and KeptAtDigits gives what a written value reads back as.
 */
#include "options/ReadAsLimit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool SameText(double a, double b, int digits)
{
    char x[64];
    char y[64];
    std::snprintf(x, sizeof x, "%.*g", digits, a);
    std::snprintf(y, sizeof y, "%.*g", digits, b);
    return std::strcmp(x, y) == 0;
}

}  // namespace

double ReadAsLimit(double value, double minimum, double maximum, int digits)
{
    if (value < minimum && SameText(value, minimum, digits))
        return minimum;
    if (value > maximum && SameText(value, maximum, digits))
        return maximum;
    return value;
}

double KeptAtDigits(double value, int digits)
{
    if (!std::isfinite(value) || digits < 1)
        return value;
    char text[64];
    // Scientific form with digits - 1 decimals keeps exactly digits significant figures: 2 pi at 6
    // digits is written 6.28319e+00.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double kept = value;
    std::from_chars(text, written.ptr, kept);
    return kept;
}
