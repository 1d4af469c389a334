#pragma once
// Riccati-Bessel functions j^_l(x) = x j_l(x) and y^_l(x) = x y_l(x)
// (asymptotically sin(x - l pi/2) and -cos(x - l pi/2)) for l = 0..lMax.
#include <vector>

void RiccatiBessel(double x, int lMax, std::vector<double>& j, std::vector<double>& y);

// The x below which j^_l(x) is smaller than `level` (roughly; from the
// uniform WKB exponent inside the centrifugal barrier). 0 for l = 0.
double BarrierStart(int l, double level);
