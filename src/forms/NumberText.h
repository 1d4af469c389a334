#pragma once

#include <string>

// A number in the general form the result tree and the window captions show:
// up to 15 significant digits, no trailing zeros, exponent form only for
// very large or small values, with the user's decimal separator.
std::string GeneralNumberText(double value, char decimalSeparator = '.');
