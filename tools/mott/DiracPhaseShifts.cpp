/*
 * Computes relativistic scattering phase shifts for a potential v(r) cut off at a given radius,
 * for both kappa values of each l up to lMax. ComputePhaseShifts chooses k and lMax, finds an
 * inner radius inside which the potential is strong, and lays a shared grid from that radius to
 * the cut-off. StartWaves gives each wave a start index and a phase: either phase 0 at its own
 * start radius, or a phase from direct adaptive integration of the Dirac equation matched to
 * Riccati-Bessel functions. CarryVariablePhase then advances all the active phases together along
 * the grid. The final phases are filed by the sign of kappa.
 */
#include "DiracPhaseShifts.h"

#include "RiccatiBessel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double c = kSpeedOfLightAu;

// l is the order of the large component and lb the order of the small one: l+1 when kappa < 0 and
// l-1 when kappa > 0. sign sets the sign of the small free component.
struct Wave {
    int kappa;
    int l, lb;
    double sign;    // sign of kappa
    int start = 0;  // grid index where the variable phase starts
    double delta = 0.0;
};

// Adaptive Cash-Karp Runge-Kutta for the radial Dirac equation from r0 to r1.
void IntegrateDirac(const std::function<double(double)>& v, double e, int kappa, double r0, double r1, double& p,
                    double& q, double tolerance)
{
    // P and Q are the large and small radial components. The energy excludes the rest energy,
    // which is why 2c^2 appears in the coefficient of Q.
    auto rhs = [&](double r, double P, double Q, double& dP, double& dQ) {
        const double pot = v(r);
        dP = -kappa * P / r + (e - pot + 2.0 * c * c) / c * Q;
        dQ = kappa * Q / r - (e - pot) / c * P;
    };
    double r = r0;
    // The first step is 1% of r0, so r0 must be positive; the 1/r terms need that too.
    double h = 0.01 * r0;
    static const double a2 = 0.2, a3 = 0.3, a4 = 0.6, a5 = 1.0, a6 = 0.875;
    static const double b21 = 0.2, b31 = 3.0 / 40, b32 = 9.0 / 40, b41 = 0.3, b42 = -0.9, b43 = 1.2;
    static const double b51 = -11.0 / 54, b52 = 2.5, b53 = -70.0 / 27, b54 = 35.0 / 27;
    static const double b61 = 1631.0 / 55296, b62 = 175.0 / 512, b63 = 575.0 / 13824, b64 = 44275.0 / 110592,
                        b65 = 253.0 / 4096;
    static const double c1 = 37.0 / 378, c3 = 250.0 / 621, c4 = 125.0 / 594, c6 = 512.0 / 1771;
    // c holds the fifth-order weights, and d holds their differences from the embedded fourth
    // order. Together they give the error estimate of a step.
    static const double d1 = c1 - 2825.0 / 27648, d3 = c3 - 18575.0 / 48384, d4 = c4 - 13525.0 / 55296,
                        d5 = -277.0 / 14336, d6 = c6 - 0.25;
    int steps = 0;
    while (r < r1) {
        if (++steps > 10000000)
            throw std::runtime_error("IntegrateDirac: too many steps");
        if (r + h > r1)
            h = r1 - r;
        double k1p, k1q, k2p, k2q, k3p, k3q, k4p, k4q, k5p, k5q, k6p, k6q;
        rhs(r, p, q, k1p, k1q);
        rhs(r + a2 * h, p + h * b21 * k1p, q + h * b21 * k1q, k2p, k2q);
        rhs(r + a3 * h, p + h * (b31 * k1p + b32 * k2p), q + h * (b31 * k1q + b32 * k2q), k3p, k3q);
        rhs(r + a4 * h, p + h * (b41 * k1p + b42 * k2p + b43 * k3p), q + h * (b41 * k1q + b42 * k2q + b43 * k3q),
            k4p, k4q);
        rhs(r + a5 * h, p + h * (b51 * k1p + b52 * k2p + b53 * k3p + b54 * k4p),
            q + h * (b51 * k1q + b52 * k2q + b53 * k3q + b54 * k4q), k5p, k5q);
        rhs(r + a6 * h, p + h * (b61 * k1p + b62 * k2p + b63 * k3p + b64 * k4p + b65 * k5p),
            q + h * (b61 * k1q + b62 * k2q + b63 * k3q + b64 * k4q + b65 * k5q), k6p, k6q);
        const double np = p + h * (c1 * k1p + c3 * k3p + c4 * k4p + c6 * k6p);
        const double nq = q + h * (c1 * k1q + c3 * k3q + c4 * k4q + c6 * k6q);
        const double ep = h * (d1 * k1p + d3 * k3p + d4 * k4p + d5 * k5p + d6 * k6p);
        const double eq = h * (d1 * k1q + d3 * k3q + d4 * k4q + d5 * k5q + d6 * k6q);
        // The error is taken relative to the current size plus the one-step change. The 1e-300
        // keeps the division defined when everything is zero.
        const double scale = std::fabs(p) + std::fabs(q) + std::fabs(h * k1p) + std::fabs(h * k1q) + 1e-300;
        const double err = (std::fabs(ep) + std::fabs(eq)) / (scale * tolerance);
        if (err <= 1.0) {
            r += h;
            p = np;
            q = nq;
            const double size = std::fabs(p) + std::fabs(q);
            // Dividing by a positive size leaves P/Q unchanged. The matching in StartDeepWave uses
            // atan2(-b, a), which is unchanged by a common positive factor, so this rescaling does
            // not alter the phase.
            if (size > 1e100) {
                p /= size;
                q /= size;
            }
            // At err = 1.89e-4, 0.9 err^-0.2 is about 5.0, so below that threshold the growth is
            // capped at a factor of 5.
            h *= (err > 1.89e-4) ? 0.9 * std::pow(err, -0.2) : 5.0;
        } else {
            // A rejected step shrinks by at least a factor of 10 and is retried from the same r.
            h *= std::max(0.1, 0.9 * std::pow(err, -0.25));
        }
    }
}

// Inner radius: beyond it |V| stays below the given fraction of E.
double InnerRadius(const std::function<double(double)>& v, double cutoff, double e, double fraction)
{
    double rInner = cutoff;
    const int n = 4000;
    const double lo = std::log(1e-7), hi = std::log(cutoff);
    // Samples 4001 log-spaced radii from the cut-off down to 1e-7. At the outermost sample where
    // |V| exceeds fraction * e, it returns the next sample outward. If the cut-off sample itself
    // exceeds, min(i+1, n) returns the cut-off.
    for (int i = n; i >= 0; --i) {
        const double r = std::exp(lo + (hi - lo) * i / n);
        if (std::fabs(v(r)) > fraction * e) {
            rInner = std::exp(lo + (hi - lo) * std::min(i + 1, n) / n);
            break;
        }
        // The scan reached 1e-7 without any sample exceeding the bound.
        if (i == 0)
            rInner = 1e-7;
    }
    return rInner;
}

// Shared grid from rInner to the cut-off: step min(stepTimesK / k, 0.02 r).
std::vector<double> SharedGrid(double rInner, double cutoff, double stepTimesK, double k)
{
    std::vector<double> grid{rInner};
    while (grid.back() < cutoff) {
        const double r = grid.back();
        // Near the inner radius the step is 2% of r, a logarithmic spacing; further out it is a
        // fixed stepTimesK / k. Example: stepTimesK = 0.1 and k = 2 give steps of 0.05 once r >=
        // 2.5. The last point is clamped to the cut-off.
        const double h = std::min(stepTimesK / k, 0.02 * r);
        grid.push_back(std::min(cutoff, r + h));
    }
    return grid;
}

// Both spin orientations of every partial wave up to lMax.
std::vector<Wave> PartialWaves(int lMax)
{
    std::vector<Wave> waves;
    for (int l = 0; l <= lMax; ++l) {
        // kappa = -(l+1) with lb = l+1, and kappa = l with lb = l-1. l = 0 has only kappa = -1.
        waves.push_back({-(l + 1), l, l + 1, -1.0});
        if (l >= 1)
            waves.push_back({l, l, l - 1, 1.0});
    }
    return waves;
}

// What the partial waves of one energy share.
struct Scattering {
    // v is held by reference, so a Scattering must not outlive the function it refers to.
    const std::function<double(double)>& v;
    double e;
    double k;
    // zeta = c k / (e + 2c^2) is the ratio between the small and large amplitudes of a free wave.
    double zeta;
    std::vector<double> grid;  // variable-phase grid from the inner radius to the cut-off
};

constexpr double NuclearRadius = 1e-7;  // bohr: the regular solution starts there

// (P, Q) at r0, where the direct integration of a wave starts: the regular
// solution at the nucleus (v0: V there), else the free wave inside its barrier.
void DiracStart(const Wave& w, const Scattering& s, double rStart, double v0, double& r0, double& p, double& q,
                std::vector<double>& jb, std::vector<double>& yb)
{
    const double e = s.e;
    // Near the nucleus P = 1 with Q/P at leading order: -(E - V0) r / (c (2l+3)) for kappa < 0 and
    // (2l+1) c / ((E - V0 + 2c^2) r) for kappa > 0. Otherwise the start uses the free wave, with
    // Q/P = sign zeta j_lb / j_l.
    if (rStart <= NuclearRadius) {
        r0 = NuclearRadius;
        p = 1.0;
        if (w.kappa < 0)
            q = -(e - v0) / (c * (2 * w.l + 3)) * r0;
        else
            q = (2 * w.l + 1) * c / ((e - v0 + 2.0 * c * c) * r0);
    } else {
        r0 = rStart;
        RiccatiBessel(s.k * r0, w.l + 1, jb, yb);
        p = 1.0;
        q = w.sign * s.zeta * jb[w.lb] / jb[w.l];
    }
}

// Integrates a wave that reaches inside the inner radius directly to the grid
// point past its turning point and matches it to free waves there: its phase
// and the grid index where its variable phase starts.
void StartDeepWave(Wave& w, const Scattering& s, double rStart, double v0, double tolerance, std::vector<double>& jb,
                   std::vector<double>& yb)
{
    const std::vector<double>& grid = s.grid;
    const int nGrid = static_cast<int>(grid.size());
    // sqrt(l(l+1)) / k is where the free centrifugal barrier turns. Matching at the first grid
    // point at or beyond it (clamped to the last point) places the match where the wave is already
    // oscillating.
    const double rSwitch = std::max(grid.front(), std::sqrt(w.l * (w.l + 1.0)) / s.k);
    int index = static_cast<int>(std::lower_bound(grid.begin(), grid.end(), rSwitch) - grid.begin());
    index = std::min(index, nGrid - 1);
    const double rMatch = grid[index];
    double p, q, r0;
    DiracStart(w, s, rStart, v0, r0, p, q, jb, yb);
    IntegrateDirac(s.v, s.e, w.kappa, r0, rMatch, p, q, tolerance);
    RiccatiBessel(s.k * rMatch, w.l + 1, jb, yb);
    const double zeta = s.zeta;
    const double pr = jb[w.l], qr = w.sign * zeta * jb[w.lb];
    const double pi = yb[w.l], qi = w.sign * zeta * yb[w.lb];
    // Writes (p, q) as a times the regular free pair plus b times the irregular one and solves
    // with Cramer's rule, where wr is the determinant. atan2 keeps the quadrant of delta.
    const double wr = pr * qi - pi * qr;
    const double a = (qi * p - pi * q) / wr;
    const double b = (pr * q - qr * p) / wr;
    w.delta = std::atan2(-b, a);
    w.start = index;
}

// Phase and variable-phase start of every wave: waves that start in the weak
// outer potential begin there with phase 0, the others are integrated directly.
void StartWaves(std::vector<Wave>& waves, const Scattering& s, double tolerance)
{
    const double rInner = s.grid.front();
    const double v0 = s.v(NuclearRadius);
    std::vector<double> jb, yb;
    for (Wave& w : waves) {
        // The start radius is BarrierStart(l, 1e-16) / k. If that radius is at or beyond the inner
        // radius, the wave joins the grid at the first point at or past it with phase 0.
        const double rStart = BarrierStart(w.l, 1e-16) / s.k;
        if (rStart >= rInner) {
            w.start = static_cast<int>(std::lower_bound(s.grid.begin(), s.grid.end(), rStart) - s.grid.begin());
            w.delta = 0.0;
            continue;
        }
        StartDeepWave(w, s, rStart, v0, tolerance, jb, yb);
    }
}

// Variable phase on the shared grid, fourth-order Runge-Kutta; every wave
// joins at its start index.
void CarryVariablePhase(std::vector<Wave>& waves, const Scattering& s)
{
    const std::vector<double>& grid = s.grid;
    const int nGrid = static_cast<int>(grid.size());
    const double k = s.k, zeta = s.zeta;
    // Sorting by start makes the active waves a prefix of the list, so activeCount only moves
    // forward. lActive keeps the largest active l, so the Bessel arrays reach order lb = l+1.
    std::sort(waves.begin(), waves.end(), [](const Wave& a, const Wave& b) { return a.start < b.start; });
    std::vector<double> j0, y0, jm, ym, j1, y1;
    const double factor = 1.0 / (c * zeta);
    size_t activeCount = 0;
    int lActive = 0;
    auto derivative = [&](const Wave& w, double delta, double pot, const std::vector<double>& jj,
                          const std::vector<double>& yy) {
        const double cs = std::cos(delta), sn = std::sin(delta);
        const double big = cs * jj[w.l] - sn * yy[w.l];
        const double small = cs * jj[w.lb] - sn * yy[w.lb];
        // This is the variable-phase equation: d delta/dr = -V/(c zeta) [(cos delta j_l - sin
        // delta y_l)^2 + zeta^2 (cos delta j_lb - sin delta y_lb)^2].
        return -pot * factor * (big * big + zeta * zeta * small * small);
    };
    bool haveStart = false;
    for (int n = 0; n + 1 < nGrid; ++n) {
        while (activeCount < waves.size() && waves[activeCount].start <= n) {
            lActive = std::max(lActive, waves[activeCount].l);
            ++activeCount;
            // A newly joined wave may raise lActive, so the values at r are recomputed to the
            // larger order instead of being reused.
            haveStart = false;
        }
        if (activeCount == 0)
            continue;
        const double r = grid[n], h = grid[n + 1] - r, rm = r + 0.5 * h, r1 = grid[n + 1];
        const double v0n = s.v(r), vm = s.v(rm), v1 = s.v(r1);
        if (!haveStart)
            RiccatiBessel(k * r, lActive + 1, j0, y0);
        RiccatiBessel(k * rm, lActive + 1, jm, ym);
        RiccatiBessel(k * r1, lActive + 1, j1, y1);
        for (size_t i = 0; i < activeCount; ++i) {
            Wave& w = waves[i];
            const double d = w.delta;
            const double k1 = derivative(w, d, v0n, j0, y0);
            const double k2 = derivative(w, d + 0.5 * h * k1, vm, jm, ym);
            const double k3 = derivative(w, d + 0.5 * h * k2, vm, jm, ym);
            const double k4 = derivative(w, d + h * k3, v1, j1, y1);
            w.delta = d + h / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
        }
        // The values at r1 become the next step's values at r, which saves one Bessel evaluation
        // per step.
        std::swap(j0, j1);
        std::swap(y0, y1);
        haveStart = true;
    }
}

}  // namespace

double WaveNumber(double e) { return std::sqrt(e * (e + 2.0 * c * c)) / c; }

PhaseShifts ComputePhaseShifts(const std::function<double(double)>& v, double cutoff, double e,
                               const PhaseShiftOptions& options)
{
    const double k = WaveNumber(e);
    const double zeta = c * k / (e + 2.0 * c * c);
    // Example: 2 partial waves per unit k, k = 3.5 and 5 extra waves give lMax = 7 + 5 = 12.
    const int lMax = static_cast<int>(std::ceil(options.partialWavesPerK * k)) + options.extraPartialWaves;
    const double rInner = InnerRadius(v, cutoff, e, options.innerPotentialFraction);
    const Scattering scattering{v, e, k, zeta, SharedGrid(rInner, cutoff, options.stepTimesK, k)};

    std::vector<Wave> waves = PartialWaves(lMax);
    StartWaves(waves, scattering, options.relativeTolerance);
    CarryVariablePhase(waves, scattering);

    PhaseShifts result;
    result.k = k;
    result.minus.assign(lMax + 1, 0.0);
    result.plus.assign(lMax + 1, 0.0);
    // Each phase is filed at index l by the sign of kappa. plus[0] stays 0 because l = 0 has no
    // positive kappa.
    for (const Wave& w : waves)
        (w.kappa < 0 ? result.minus : result.plus)[w.l] = w.delta;
    return result;
}
