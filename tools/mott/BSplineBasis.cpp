/*
 * Sets up a B-spline basis on a breakpoint grid, with the two end splines removed, and precomputes
 * what is needed to work at Gauss-Legendre points. For each point it stores the radius, the
 * weight, and the values and derivatives of the order splines that can be nonzero there. The
 * constructor builds the knots, places the points interval by interval, evaluates the splines at
 * each point through SplineValues, and builds the per-interval integration matrix that
 * CumulativeIntegral and TailIntegral apply. Points are stored one interval after another, so
 * point q lies in interval q / pointsPerInterval.
 */
#include "BSplineBasis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Newton iteration on P_n starts from cos(pi (i + 0.75) / (n + 0.5)), which lies near the i-th
// largest root. Storing each root at n-1-i therefore gives the nodes in ascending order.
void GaussLegendre(int n, std::vector<double>& nodes, std::vector<double>& weights)
{
    nodes.assign(n, 0.0);
    weights.assign(n, 0.0);
    const double pi = 3.14159265358979323846;
    // P_n(x) and its derivative by the three-term recurrence.
    auto legendre = [n](double x, double& derivative) {
        double p0 = 1.0, p1 = x;
        for (int k = 2; k <= n; ++k) {
            const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
            p0 = p1;
            p1 = p2;
        }
        // Uses the identity (x^2 - 1) P_n' = n (x P_n - P_{n-1}); after the loop p0 holds P_{n-1}.
        // For n = 1 the loop does not run, and this gives (x^2 - 1) / (x^2 - 1) = 1 = P_1'.
        derivative = n * (x * p1 - p0) / (x * x - 1.0);
        return p1;
    };
    for (int i = 0; i < n; ++i) {
        double x = std::cos(pi * (i + 0.75) / (n + 0.5));
        double dp = 0.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            const double dx = legendre(x, dp) / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        // Evaluates the derivative again at the converged node, so the weight 2 / ((1 - x^2)
        // P_n'^2) uses the node that is actually stored.
        legendre(x, dp);
        nodes[n - 1 - i] = x;
        weights[n - 1 - i] = 2.0 / ((1.0 - x * x) * dp * dp);
    }
}

// The quotient expm1(h N) / expm1(h) rises with h, so bisection over [1e-12, 5] with 200 halvings
// finds the h at which it equals rMax / firstStep. Example: N = 2 and ratio 3 give e^h + 1 = 3, so
// h = ln 2 and r0 = rMax / 3. The breakpoints are then 0, rMax / 3 and rMax, and the first step is
// rMax / 3.
std::vector<double> BSplineBasis::ExponentialBreakpoints(double firstStep, double rMax, int intervals)
{
    // Solve r0 (exp(h) - 1) = firstStep and r0 (exp(h N) - 1) = rMax for h.
    const double ratio = rMax / firstStep;
    auto f = [&](double h) { return std::expm1(h * intervals) / std::expm1(h) - ratio; };
    double lo = 1e-12, hi = 5.0;
    if (f(lo) > 0.0)
        lo = 1e-12;  // ratio below N: nearly uniform
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (f(mid) > 0.0)
            hi = mid;
        else
            lo = mid;
    }
    const double h = 0.5 * (lo + hi);
    const double r0 = rMax / std::expm1(h * intervals);
    std::vector<double> points(intervals + 1);
    for (int i = 0; i <= intervals; ++i)
        points[i] = r0 * std::expm1(h * i);
    // Sets the last point to exactly rMax, so rounding in expm1 cannot move it.
    points[intervals] = rMax;
    return points;
}

// The knots are order copies of 0, each interior breakpoint once, and order copies of rMax.
// Example: order 4 with 3 intervals gives 0,0,0,0,b1,b2,b3,b3,b3,b3, which is 6 full splines, and
// Size() is 4 after the two ends are dropped.
BSplineBasis::BSplineBasis(int order, std::vector<double> breakpoints, int pointsPerInterval)
    : m_order(order), m_pointsPerInterval(pointsPerInterval), m_breakpoints(std::move(breakpoints))
{
    const int intervals = IntervalCount();
    if (order < 2 || intervals < 1 || m_breakpoints.front() != 0.0)
        throw std::invalid_argument("BSplineBasis: bad order or breakpoints");
    m_knots.assign(order, 0.0);
    for (int i = 1; i < intervals; ++i)
        m_knots.push_back(m_breakpoints[i]);
    for (int i = 0; i < order; ++i)
        m_knots.push_back(m_breakpoints.back());
    const int full = intervals + order - 1;
    m_size = full - 2;

    std::vector<double> xi, wi;
    GaussLegendre(pointsPerInterval, xi, wi);
    m_first.resize(intervals);
    m_values.resize(static_cast<size_t>(intervals) * pointsPerInterval * order);
    m_derivatives.resize(m_values.size());
    for (int j = 0; j < intervals; ++j) {
        const double a = m_breakpoints[j], b = m_breakpoints[j + 1];
        const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
        // In interval j the nonzero full splines are j .. j+order-1. Dropping full index 0 shifts
        // basis indices down by one, so the first basis index is j-1, which is -1 in interval 0.
        m_first[j] = j - 1;
        for (int g = 0; g < pointsPerInterval; ++g) {
            // Maps node xi from [-1, 1] onto [a, b] and scales the weight by the half-width.
            const double r = mid + half * xi[g];
            m_r.push_back(r);
            m_w.push_back(half * wi[g]);
            const size_t q = m_r.size() - 1;
            SplineValues(j, r, &m_values[q * order], &m_derivatives[q * order]);
        }
    }

    // Integration matrix: S[j][m] = integral from -1 to xi_j of the Lagrange
    // polynomial of node m, through the Legendre expansion of that polynomial.
    const int n = pointsPerInterval;
    m_cumulative.assign(static_cast<size_t>(n) * n, 0.0);
    auto legendre = [](int degree, double x, std::vector<double>& p) {
        p.assign(degree + 2, 0.0);
        p[0] = 1.0;
        if (degree + 1 >= 1)
            p[1] = x;
        for (int k = 1; k <= degree; ++k)
            p[k + 1] = ((2.0 * k + 1.0) * x * p[k] - k * p[k - 1]) / (k + 1.0);
    };
    std::vector<double> pm, pj;
    for (int m = 0; m < n; ++m) {
        legendre(n, xi[m], pm);
        for (int j = 0; j < n; ++j) {
            legendre(n, xi[j], pj);
            double sum = 0.0;
            for (int k = 0; k < n; ++k) {
                // The P_k coefficient of the Lagrange polynomial of node m is w_m P_k(x_m)
                // (2k+1)/2. This comes from Gauss quadrature, which is exact here because the
                // product has degree at most 2n-2.
                const double c = wi[m] * pm[k] * (2.0 * k + 1.0) / 2.0;
                // For k >= 1, the integral of P_k from -1 to x is (P_{k+1}(x) - P_{k-1}(x)) /
                // (2k+1); for k = 0 it is x + 1. The lambda fills orders up to n + 1, so p[k+1]
                // exists.
                const double integral = (k == 0) ? (xi[j] + 1.0) : (pj[k + 1] - pj[k - 1]) / (2.0 * k + 1.0);
                sum += c * integral;
            }
            m_cumulative[static_cast<size_t>(j) * n + m] = sum;
        }
    }
}

// With order-1 leading zero knots, m_knots[mu] equals m_breakpoints[interval], so the span
// [m_knots[mu], m_knots[mu+1]) is this interval.
void BSplineBasis::SplineValues(int interval, double r, double* values, double* derivatives) const
{
    // Cox-de Boor recursion in the knot span mu = interval + order - 1.
    const int k = m_order;
    const int mu = interval + k - 1;
    std::vector<double> left(k + 1), right(k + 1), b(k + 1, 0.0);
    b[0] = 1.0;
    auto raise = [&](int d) {  // from order d to order d + 1
        left[d] = r - m_knots[mu + 1 - d];
        right[d] = m_knots[mu + d] - r;
        double saved = 0.0;
        for (int s = 0; s < d; ++s) {
            const double temp = b[s] / (right[s + 1] + left[d - s]);
            b[s] = saved + right[s + 1] * temp;
            saved = left[d - s] * temp;
        }
        b[d] = saved;
    };
    // The raising stops at order k-1 so the derivative can be built from lower-order values:
    // B'_{i,k} = (k-1) [B_{i,k-1} / (t_{i+k-1} - t_i) - B_{i+1,k-1} / (t_{i+k} - t_{i+1})]. A zero
    // denominator from repeated knots drops that term.
    for (int d = 1; d < k - 1; ++d)
        raise(d);
    // b[0..k-2]: order k-1 splines with full indices mu-k+2 .. mu.
    for (int s = 0; s < k; ++s) {
        const int i = mu - k + 1 + s;  // full index of the order-k spline
        double value = 0.0;
        if (s >= 1) {
            const double den = m_knots[i + k - 1] - m_knots[i];
            if (den > 0.0)
                value += b[s - 1] / den;
        }
        if (s <= k - 2) {
            const double den = m_knots[i + k] - m_knots[i + 1];
            if (den > 0.0)
                value -= b[s] / den;
        }
        derivatives[s] = (k - 1) * value;
    }
    // This last raise turns b into the k order-k values.
    raise(k - 1);
    for (int s = 0; s < k; ++s)
        values[s] = b[s];
    // Dropped splines: full index 0 and full index (last).
    const int full = IntervalCount() + k - 1;
    // Zeroing the slots of full index 0 and the last full index keeps the k slots aligned with
    // First(q), whose out-of-range indices, -1 or Size(), name exactly these splines.
    for (int s = 0; s < k; ++s) {
        const int i = mu - k + 1 + s;
        if (i == 0 || i == full - 1)
            values[s] = derivatives[s] = 0.0;
    }
}

// Basis i is full spline i+1, which is nonzero on intervals i+2-order .. i+1, clamped to the grid.
// Example: order 4 and i = 0 give intervals 0..1, which is points [0, 2 * pointsPerInterval).
int BSplineBasis::SupportBegin(int i) const
{
    // Full index i + 1 is nonzero on intervals i + 1 - (order - 1) .. i + 1.
    const int first = std::max(0, i + 2 - m_order);
    return first * m_pointsPerInterval;
}

int BSplineBasis::SupportEnd(int i) const
{
    const int last = std::min(IntervalCount() - 1, i + 1);
    return (last + 1) * m_pointsPerInterval;
}

std::vector<double> BSplineBasis::Expand(const std::vector<double>& c) const
{
    std::vector<double> out(m_r.size(), 0.0);
    for (size_t q = 0; q < m_r.size(); ++q) {
        // Slot indices equal to -1 or Size() belong to dropped splines, which are zero here.
        // Skipping them also keeps c from being read out of range; c needs Size() entries.
        const int first = First(static_cast<int>(q));
        const double* v = Values(static_cast<int>(q));
        double sum = 0.0;
        for (int s = 0; s < m_order; ++s) {
            const int i = first + s;
            if (i >= 0 && i < m_size)
                sum += c[i] * v[s];
        }
        out[q] = sum;
    }
    return out;
}

double BSplineBasis::Evaluate(const std::vector<double>& c, double r) const
{
    // The basis vanishes at 0 and at rMax, so these radii and everything outside give 0.
    if (r <= 0.0 || r >= m_breakpoints.back())
        return 0.0;
    // upper_bound minus one gives the j with breakpoints[j] <= r < breakpoints[j+1]. Because r
    // lies strictly inside (0, rMax), j stays in 0..IntervalCount()-1.
    const int j =
        static_cast<int>(std::upper_bound(m_breakpoints.begin(), m_breakpoints.end(), r) - m_breakpoints.begin())
        - 1;
    std::vector<double> v(m_order), d(m_order);
    SplineValues(j, r, v.data(), d.data());
    double sum = 0.0;
    for (int s = 0; s < m_order; ++s) {
        const int i = j - 1 + s;
        if (i >= 0 && i < m_size)
            sum += c[i] * v[s];
    }
    return sum;
}

void BSplineBasis::CumulativeIntegral(const double* f, int begin, int end, double* out) const
{
    const int n = m_pointsPerInterval;
    double running = 0.0;
    // The loop walks whole intervals of n points, and start / n takes begin as the first point of
    // an interval. running starts at zero, so the results are integrals from the left end of
    // begin's interval.
    for (int start = begin; start < end; start += n) {
        const int interval = start / n;
        const double half = 0.5 * (m_breakpoints[interval + 1] - m_breakpoints[interval]);
        double total = 0.0;
        for (int j = 0; j < n; ++j) {
            const double* row = &m_cumulative[static_cast<size_t>(j) * n];
            double sum = 0.0;
            for (int m = 0; m < n; ++m)
                sum += row[m] * f[start + m];
            out[start + j] = running + half * sum;
        }
        // m_w already carries the half-width, so this adds the full Gauss integral of the interval
        // before the next interval starts.
        for (int m = 0; m < n; ++m)
            total += m_w[start + m] * f[start + m];
        running += total;
    }
}

void BSplineBasis::TailIntegral(const double* f, int begin, int end, double* out) const
{
    const int n = m_pointsPerInterval;
    double running = 0.0;
    // Walks intervals from the top down. A point's value is the sum of the integrals of the
    // intervals above it plus its own interval's total minus the part from the interval's left end
    // to the point.
    for (int start = end - n; start >= begin; start -= n) {
        const int interval = start / n;
        const double half = 0.5 * (m_breakpoints[interval + 1] - m_breakpoints[interval]);
        double total = 0.0;
        for (int m = 0; m < n; ++m)
            total += m_w[start + m] * f[start + m];
        for (int j = 0; j < n; ++j) {
            const double* row = &m_cumulative[static_cast<std::size_t>(j) * n];
            double sum = 0.0;
            for (int m = 0; m < n; ++m)
                sum += row[m] * f[start + m];
            out[start + j] = running + (total - half * sum);
        }
        running += total;
    }
}
