/*
 * Weights each K or L line of an element against its shell's main line, which is fixed at 100,
 * using piecewise fits in Z and ln Z, and returns the line's weight over the shell's sum. Outside
 * the fitted Z ranges a weight is 0, so light elements keep fewer lines.
 */
#include "xray/CXRayFractionLine.h"

#include <cmath>

// Example for Z = 26: wKa2 = 51.08, wKb1 = 1.86 ln 26 + 14.74 = 20.80 and wKb2 = 0, so the sum is
// 171.88 and Ka1 gets 0.582, Ka2 0.297 and Kb1 0.121.
double CXRayFractionLine::ComputeKLineFraction(int Z, std::uint8_t lineCode) const
{
    const double L = std::log(static_cast<double>(Z));
    const double z = static_cast<double>(Z);
    const double wKa1 = 100.0;
    const double wKa2 = Z >= 10 ? 0.04127 * z + 49.72 + 0.000175 * static_cast<double>(Z * Z)
                                      + 9.512e-6 * static_cast<double>(Z * Z * Z)
                                : 0.0;
    double wKb1 = 0.0;
    if (Z >= 12 && Z <= 20) {
        wKb1 = 38935.1 * L - 25904.2 - 21916.9 * L * L + 5471.9 * L * L * L - 510.76 * L * L * L * L;
    } else if (Z >= 21 && Z <= 29) {
        wKb1 = 1.86 * L + 14.74;
    } else if (Z >= 30) {
        wKb1 = 13.15 * L - 23.13;
    }
    double wKb2 = 0.0;
    if (Z >= 31 && Z <= 39) {
        wKb2 = 15.68 * L - 53.85;
    } else if (Z >= 40 && Z <= 47) {
        wKb2 = 6.2 * L - 19.1;
    } else if (Z >= 48 && Z <= 56) {
        wKb2 = 16.87 * L - 60.3;
    } else if (Z >= 57 && Z <= 70) {
        wKb2 = 3.41 * L - 5.98;
    } else if (Z >= 71) {
        wKb2 = 11.23 * L - 39.22;
    }
    const double sum = wKa1 + wKa2 + wKb1 + wKb2;
    // A zero sum returns 0 instead of dividing by zero.
    if (sum == 0.0) {
        return 0.0;
    }
    switch (lineCode) {
    case LineCodeKa1: return 100.0 / sum;
    case LineCodeKa2: return wKa2 / sum;
    case LineCodeKb1: return wKb1 / sum;
    case LineCodeKb2: return wKb2 / sum;
    default: return 0.0;
    }
}

// Below Z = 26 only La has a weight, so its fraction is 1. Above Z = 59 the weights are 100, 53,
// 24 and 10, a sum of 187, which gives La 0.535.
double CXRayFractionLine::ComputeLLineFraction(int Z, std::uint8_t lineCode) const
{
    const double L = std::log(static_cast<double>(Z));
    const double wLa = 100.0;
    double wLb1 = 0.0;
    if (Z >= 26 && Z <= 37) {
        wLb1 = 126.6 * L - 407.4;
    } else if (Z > 37) {
        wLb1 = 53.0;
    }
    double wLb2 = 0.0;
    double wLg = 0.0;
    if (Z >= 40 && Z <= 59) {
        wLb2 = 61.75 * L - 227.8;
        wLg = 23.2 * L - 85.0;
    } else if (Z > 59) {
        wLb2 = 24.0;
        wLg = 10.0;
    }
    const double sum = wLa + wLb1 + wLb2 + wLg;
    if (sum == 0.0) {
        return 0.0;
    }
    switch (lineCode) {
    case LineCodeLa: return 100.0 / sum;
    case LineCodeLb1: return wLb1 / sum;
    case LineCodeLb2: return wLb2 / sum;
    case LineCodeLg: return wLg / sum;
    default: return 0.0;
    }
}

// The M shell has Ma alone, so its share is 1 and neither argument is read.
double CXRayFractionLine::ComputeMLineFraction(int /*Z*/, std::uint8_t /*lineCode*/) const { return 1.0; }
