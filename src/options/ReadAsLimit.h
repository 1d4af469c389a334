#pragma once

// A number read back from a file that wrote it with a given count of
// significant digits (15 in a configuration file, 6 in a simulation file):
// the writing may have carried a value within its limits past one of them
// (2 pi written as 6.28319 lies above 2 pi). Such a value is read as the
// limit: value is returned as minimum or maximum when it has the same text
// as that limit at the digits written, unchanged otherwise.
double ReadAsLimit(double value, double minimum, double maximum, int digits);

// Significant digits of the two kinds of file.
inline constexpr int kConfigurationFileDigits = 15;
inline constexpr int kSimulationFileDigits = 6;

// The number a file that writes `digits` significant digits reads back for
// value (value itself when it is not finite).
double KeptAtDigits(double value, int digits);
