#pragma once

#include <span>
#include <vector>

// Cubic splines after Press, Teukolsky, Vetterling and Flannery, "Numerical
// Recipes in C", 2nd ed. (1992), section 3.3 (spline, splint) and 3.6 (splie2,
// splin2). Grids ascend strictly.

// End slopes above this value make that end of the spline natural (second
// derivative 0); callers pass kNaturalSplineEnd.
inline constexpr double kNaturalSplineEnd = 1e30;

// Second derivatives of the spline through (x, y) with the given first
// derivatives at both ends; secondDerivatives is sized by the caller like y.
void ComputeSplineSecondDerivatives(std::span<const double> x, std::span<const double> y, double firstSlope,
                                    double lastSlope, std::span<double> secondDerivatives);

// Value at X of the spline through (x, y) with second derivatives y2; outside
// the grid the first or last piece is extended.
double EvaluateCubicSpline(std::span<const double> x, std::span<const double> y, std::span<const double> y2,
                           double X);

// Natural splines along the second grid, one per row (one row per point of
// the first grid): the set-up of EvaluateBicubicSpline.
void ComputeRowSplineSecondDerivatives(std::span<const double> firstGrid, std::span<const double> secondGrid,
                                       const std::vector<std::vector<double>>& rows,
                                       std::vector<std::vector<double>>& secondDerivatives);

// Value at (u, v): each row spline is evaluated at v, then a natural spline
// through those values along the first grid is evaluated at u. Allocates
// nothing for up to 64 rows.
double EvaluateBicubicSpline(std::span<const double> firstGrid, std::span<const double> secondGrid,
                             const std::vector<std::vector<double>>& rows,
                             const std::vector<std::vector<double>>& rowSecondDerivatives, double u, double v);
