#include "options/RangeText.h"

#include "platform/CIniFile.h"

#include <cmath>

namespace {

// The largest double in the largest unit of a file (cm: 1e-7 of the
// record's nm) is some 1.8e301; no bound of a key comes near.
constexpr double NoBound = 1e300;
// The least double above 0 in the largest unit is some 2.2e-311.
constexpr double AboveZero = 1e-300;

std::string Number(double value) { return CIniFile::FormatFloat(value); }

bool NoLowest(double minimum) { return minimum <= -NoBound; }
bool NoHighest(double maximum) { return maximum >= NoBound; }
bool JustAboveZero(double minimum) { return minimum > 0.0 && minimum < AboveZero; }

}  // namespace

std::string RangeTaken(double minimum, double maximum)
{
    if (NoLowest(minimum))
        return NoHighest(maximum) ? "any finite value" : Number(maximum) + " or less";
    if (!NoHighest(maximum))
        return Number(minimum) + " to " + Number(maximum);
    return JustAboveZero(minimum) ? "any value above 0" : Number(minimum) + " or more";
}

std::string OutsideRange(double value, double minimum, double maximum, const std::string& outside,
                         const char* giveBelow)
{
    const bool lowest = !NoLowest(minimum);
    const bool highest = !NoHighest(maximum);
    if (!std::isfinite(value))
        return "is not a finite number";
    if (lowest && highest)
        return outside + " " + Number(minimum) + " to " + Number(maximum);
    if (value < minimum && lowest && giveBelow != nullptr)
        return (JustAboveZero(minimum) ? "is not above 0" : "is below " + Number(minimum)) + ": give " + giveBelow;
    if (value < minimum && lowest)
        return JustAboveZero(minimum)
                   ? "is not above 0: give a value above 0"
                   : "is below " + Number(minimum) + ": give a value of " + Number(minimum) + " or more";
    if (value > maximum && highest)
        return "is above " + Number(maximum) + ": give a value of " + Number(maximum) + " or less";
    // Past a bound that is the largest double: what the key can hold.
    return value > maximum ? "is above " + Number(maximum) + ", the largest this key can hold"
                           : "is below " + Number(minimum) + ", the lowest this key can hold";
}
