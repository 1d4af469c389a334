#pragma once
// Radial B-spline basis on [0, rMax] with Gauss-Legendre quadrature on every
// knot interval. The first and the last B-spline are dropped, so every basis
// function vanishes at r = 0 and at r = rMax (the radial function P(r) = r R(r)
// of a bound orbital).
#include <cstddef>
#include <vector>

class BSplineBasis
{
public:
    // order: spline order (degree + 1); breakpoints: strictly increasing,
    // starting at 0; pointsPerInterval: Gauss points per knot interval.
    BSplineBasis(int order, std::vector<double> breakpoints, int pointsPerInterval);

    // Breakpoints r_i = r0 (exp(h i) - 1), i = 0..intervals, with the first
    // interval firstStep wide and the last breakpoint rMax.
    static std::vector<double> ExponentialBreakpoints(double firstStep, double rMax, int intervals);

    int Size() const { return m_size; }  // number of basis functions
    int Order() const { return m_order; }
    int PointCount() const { return static_cast<int>(m_r.size()); }
    int PointsPerInterval() const { return m_pointsPerInterval; }
    int IntervalCount() const { return static_cast<int>(m_breakpoints.size()) - 1; }

    const std::vector<double>& Points() const { return m_r; }
    const std::vector<double>& Weights() const { return m_w; }

    // Basis functions nonzero at quadrature point q: indices First(q) ..
    // First(q) + Order() - 1 (indices outside 0..Size()-1 are dropped ones and
    // have zero value here), values and first derivatives.
    int First(int q) const { return m_first[q / m_pointsPerInterval]; }
    const double* Values(int q) const { return &m_values[static_cast<std::size_t>(q) * m_order]; }
    const double* Derivatives(int q) const { return &m_derivatives[static_cast<std::size_t>(q) * m_order]; }

    // Quadrature points where basis function i is nonzero: [begin, end).
    int SupportBegin(int i) const;
    int SupportEnd(int i) const;

    // Value at the quadrature points of the expansion sum_i c_i B_i.
    std::vector<double> Expand(const std::vector<double>& coefficients) const;
    // Value at an arbitrary r (0 outside [0, rMax]).
    double Evaluate(const std::vector<double>& coefficients, double r) const;

    // Cumulative integral from 0 to every quadrature point of a function given
    // at the quadrature points, exact for polynomials of degree below the
    // number of points per interval on each interval. Only points in
    // [begin, end) are integrated; the result there is written to out.
    void CumulativeIntegral(const double* f, int begin, int end, double* out) const;
    // The integral from every quadrature point up to the end of [begin, end),
    // accumulated from the top so that a large integrand near the origin does
    // not spoil the values further out.
    void TailIntegral(const double* f, int begin, int end, double* out) const;

private:
    void SplineValues(int interval, double r, double* values, double* derivatives) const;

    int m_order;
    int m_pointsPerInterval;
    int m_size;
    std::vector<double> m_breakpoints;
    std::vector<double> m_knots;
    std::vector<double> m_r, m_w;
    std::vector<int> m_first;  // per interval: first basis index (after dropping)
    std::vector<double> m_values, m_derivatives;
    std::vector<double> m_cumulative;  // per-interval integration matrix on [-1, 1]
};

// Gauss-Legendre nodes and weights on [-1, 1].
void GaussLegendre(int n, std::vector<double>& nodes, std::vector<double>& weights);
