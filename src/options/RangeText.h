#pragma once

#include <string>

// A key's range in the words of a message, in the unit its bounds are given
// in. A bound that is the largest double, in the record's unit or in a
// file's (keV, cm), is no bound: the key takes any value on that side. A
// lower bound above 0 that no written number comes near (the least double
// above 0, in any unit) stands for "above 0".

// What a key takes: "0 to 90", "0 or more", "any value above 0",
// "-5 or less", "any finite value".
std::string RangeTaken(double minimum, double maximum);

// Why value, outside minimum to maximum, is refused, after the value:
// between two bounds, outside followed by the range ("is outside 0 to
// 90", outside being "is outside"); past a single bound, which one and
// what to give ("is below 0: give a value of 0 or more", "is not above 0:
// give a value above 0", "is above 5: give a value of 5 or less"), below a
// lowest bound giveBelow where the key has words of its own for it ("is
// below 0: give a density above 0"); "is not a finite number" of a value
// that is none.
std::string OutsideRange(double value, double minimum, double maximum, const std::string& outside = "is outside",
                         const char* giveBelow = nullptr);
