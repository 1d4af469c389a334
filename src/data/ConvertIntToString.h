#pragma once

#include <string>

// n in decimal: a leading '-' when negative, no leading zeros, no grouping,
// whatever the locale.
std::string ConvertIntToString(int n);
