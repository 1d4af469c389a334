#include "electron/CubicSpline.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace
{
constexpr double kNaturalThreshold = 0.99e30;
constexpr std::size_t kStackRows = 64;

// Bracketing interval of X by bisection: x[lo] <= X < x[hi] inside the grid.
void Bracket(std::span<const double> x, double X, std::size_t& lo, std::size_t& hi)
{
    lo = 0;
    hi = x.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (hi + lo) >> 1;
        if (x[mid] > X)
            hi = mid;
        else
            lo = mid;
    }
}

void SecondDerivativesWithScratch(std::span<const double> x, std::span<const double> y,
                                  double firstSlope, double lastSlope, std::span<double> y2,
                                  double* u)
{
    const std::size_t n = x.size();
    if (firstSlope > kNaturalThreshold) {
        y2[0] = u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - firstSlope);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0;
    double un = 0.0;
    if (!(lastSlope > kNaturalThreshold)) {
        qn = 0.5;
        un = (3.0 / (x[n - 1] - x[n - 2])) *
             (lastSlope - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    for (std::size_t k = n - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

void CheckSizes(std::size_t gridSize, std::size_t valueSize)
{
    if (gridSize < 2 || valueSize != gridSize)
        throw std::invalid_argument("cubic spline: a grid of at least two points and one value per point");
}
} // namespace

void ComputeSplineSecondDerivatives(std::span<const double> x, std::span<const double> y,
                                    double firstSlope, double lastSlope,
                                    std::span<double> secondDerivatives)
{
    CheckSizes(x.size(), y.size());
    CheckSizes(x.size(), secondDerivatives.size());
    std::vector<double> scratch(x.size() - 1);
    SecondDerivativesWithScratch(x, y, firstSlope, lastSlope, secondDerivatives, scratch.data());
}

double EvaluateCubicSpline(std::span<const double> x, std::span<const double> y,
                           std::span<const double> y2, double X)
{
    std::size_t lo = 0;
    std::size_t hi = 0;
    Bracket(x, X, lo, hi);
    const double h = x[hi] - x[lo];
    const double a = (x[hi] - X) / h;
    const double b = (X - x[lo]) / h;
    return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
}

void ComputeRowSplineSecondDerivatives(std::span<const double> firstGrid,
                                       std::span<const double> secondGrid,
                                       const std::vector<std::vector<double>>& rows,
                                       std::vector<std::vector<double>>& secondDerivatives)
{
    if (rows.size() != firstGrid.size())
        throw std::invalid_argument("cubic spline: one row per point of the first grid");
    secondDerivatives.assign(rows.size(), std::vector<double>(secondGrid.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        ComputeSplineSecondDerivatives(secondGrid, rows[i], kNaturalSplineEnd, kNaturalSplineEnd,
                                       secondDerivatives[i]);
}

double EvaluateBicubicSpline(std::span<const double> firstGrid,
                             std::span<const double> secondGrid,
                             const std::vector<std::vector<double>>& rows,
                             const std::vector<std::vector<double>>& rowSecondDerivatives,
                             double u, double v)
{
    const std::size_t n = firstGrid.size();
    CheckSizes(n, rows.size());
    CheckSizes(n, rowSecondDerivatives.size());

    std::array<double, 3 * kStackRows> stack;
    std::vector<double> heap;
    double* scratch = stack.data();
    if (n > kStackRows) {
        heap.resize(3 * n);
        scratch = heap.data();
    }
    double* values = scratch;
    double* y2 = scratch + n;
    double* work = scratch + 2 * n;

    // Every row spline shares the second grid, so the bracket and the
    // weights are the same for all rows.
    std::size_t lo = 0;
    std::size_t hi = 0;
    Bracket(secondGrid, v, lo, hi);
    const double h = secondGrid[hi] - secondGrid[lo];
    const double a = (secondGrid[hi] - v) / h;
    const double b = (v - secondGrid[lo]) / h;
    const double cubicA = a * a * a - a;
    const double cubicB = b * b * b - b;
    const double hh = h * h;
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<double>& y = rows[i];
        const std::vector<double>& d = rowSecondDerivatives[i];
        values[i] = a * y[lo] + b * y[hi] + (cubicA * d[lo] + cubicB * d[hi]) * hh / 6.0;
    }
    SecondDerivativesWithScratch(firstGrid, std::span<const double>(values, n), kNaturalSplineEnd,
                                 kNaturalSplineEnd, std::span<double>(y2, n), work);
    return EvaluateCubicSpline(firstGrid, std::span<const double>(values, n),
                               std::span<const double>(y2, n), u);
}
