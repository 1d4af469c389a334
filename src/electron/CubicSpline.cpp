#include "electron/CubicSpline.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace {
constexpr double kNaturalThreshold = 0.99e30;
constexpr std::size_t kStackRows = 64;

// Where X lies on the grid: the bracketing interval found by bisection
// (x[lo] <= X < x[hi] inside the grid, the first or last interval outside)
// and the weights of the spline formula.
struct SplinePosition {
    std::size_t lo = 0;
    std::size_t hi = 0;
    double a = 0.0, b = 0.0;            // (x[hi] - X) / h and (X - x[lo]) / h
    double cubicA = 0.0, cubicB = 0.0;  // a^3 - a and b^3 - b
    double hh = 0.0;                    // h^2
};

SplinePosition Locate(std::span<const double> x, double X)
{
    SplinePosition p;
    p.hi = x.size() - 1;
    while (p.hi - p.lo > 1) {
        const std::size_t mid = (p.hi + p.lo) >> 1;
        if (x[mid] > X)
            p.hi = mid;
        else
            p.lo = mid;
    }
    const double h = x[p.hi] - x[p.lo];
    p.a = (x[p.hi] - X) / h;
    p.b = (X - x[p.lo]) / h;
    p.cubicA = p.a * p.a * p.a - p.a;
    p.cubicB = p.b * p.b * p.b - p.b;
    p.hh = h * h;
    return p;
}

double Evaluate(const SplinePosition& p, const double* y, const double* y2)
{
    return p.a * y[p.lo] + p.b * y[p.hi] + (p.cubicA * y2[p.lo] + p.cubicB * y2[p.hi]) * p.hh / 6.0;
}

void SecondDerivativesWithScratch(std::span<const double> x, std::span<const double> y, double firstSlope,
                                  double lastSlope, std::span<double> y2, double* u)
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
        un = (3.0 / (x[n - 1] - x[n - 2])) * (lastSlope - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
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
}  // namespace

void ComputeSplineSecondDerivatives(std::span<const double> x, std::span<const double> y, double firstSlope,
                                    double lastSlope, std::span<double> secondDerivatives)
{
    CheckSizes(x.size(), y.size());
    CheckSizes(x.size(), secondDerivatives.size());
    std::vector<double> scratch(x.size() - 1);
    SecondDerivativesWithScratch(x, y, firstSlope, lastSlope, secondDerivatives, scratch.data());
}

double EvaluateCubicSpline(std::span<const double> x, std::span<const double> y, std::span<const double> y2,
                           double X)
{
    return Evaluate(Locate(x, X), y.data(), y2.data());
}

void ComputeRowSplineSecondDerivatives(std::span<const double> firstGrid, std::span<const double> secondGrid,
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

double EvaluateBicubicSpline(std::span<const double> firstGrid, std::span<const double> secondGrid,
                             const std::vector<std::vector<double>>& rows,
                             const std::vector<std::vector<double>>& rowSecondDerivatives, double u, double v)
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

    // Every row spline shares the second grid, so the position of v is the
    // same for all rows.
    const SplinePosition position = Locate(secondGrid, v);
    for (std::size_t i = 0; i < n; ++i)
        values[i] = Evaluate(position, rows[i].data(), rowSecondDerivatives[i].data());
    SecondDerivativesWithScratch(firstGrid, std::span<const double>(values, n), kNaturalSplineEnd, kNaturalSplineEnd,
                                 std::span<double>(y2, n), work);
    return EvaluateCubicSpline(firstGrid, std::span<const double>(values, n), std::span<const double>(y2, n), u);
}
