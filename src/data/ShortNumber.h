#pragma once

#include <string>

// value as messages and warnings show it: at most 6 significant digits in
// the form of printf's "%.6g" ("0.5", "-2e+10", "1.23457e-05"), with a '.'
// whatever the locale the program runs in.
std::string ShortNumber(double value);
