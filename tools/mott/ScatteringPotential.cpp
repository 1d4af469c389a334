#include "ScatteringPotential.h"

#include "HartreeFockAtom.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFirstRadius = 1e-7;  // bohr, inside every nucleus
constexpr int kPoints = 6001;
// |r V(r)| below this (hartree bohr) counts as no potential: the tail of the
// density is trimmed there so that it does not push the matching radius out.
constexpr double kTailLevel = 1e-9;

// Cumulative integral of f over u on a uniform grid with step h, fourth
// order inside (cubic through four neighbours), trapezoid-corrected ends.
std::vector<double> Cumulative(const std::vector<double>& f, double h)
{
    const size_t n = f.size();
    std::vector<double> c(n, 0.0);
    for (size_t i = 1; i < n; ++i) {
        double piece;
        if (i >= 2 && i + 1 < n)
            piece = h / 24.0 * (-f[i - 2] + 13.0 * f[i - 1] + 13.0 * f[i] - f[i + 1]);
        else
            piece = 0.5 * h * (f[i - 1] + f[i]);
        c[i] = c[i - 1] + piece;
    }
    return c;
}
}  // namespace

ScatteringPotential::ScatteringPotential(const std::function<double(double)>& radialDensity, double electrons,
                                         const std::function<double(double)>& nuclearPotential, double rMax)
{
    m_logFirst = std::log(kFirstRadius);
    m_logStep = (std::log(rMax) - m_logFirst) / (kPoints - 1);
    m_r.resize(kPoints);
    std::vector<double> d(kPoints), dr(kPoints), dOverR(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        m_r[i] = std::exp(m_logFirst + m_logStep * i);
        d[i] = radialDensity(m_r[i]);
    }
    // Integrals over u = ln r: dr = r du.
    for (int i = 0; i < kPoints; ++i) {
        dr[i] = d[i] * m_r[i];
        dOverR[i] = d[i];
    }
    std::vector<double> inner = Cumulative(dr, m_logStep);
    const double scale = (inner.back() > 0.0) ? electrons / inner.back() : 0.0;
    std::vector<double> outerCum = Cumulative(dOverR, m_logStep);
    m_rStatic.resize(kPoints);
    m_density.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double outer = outerCum.back() - outerCum[i];
        const double electronic = scale * (inner[i] + m_r[i] * outer);  // r V_el
        m_rStatic[i] = m_r[i] * nuclearPotential(m_r[i]) + electronic;
        m_density[i] = scale * d[i] / (4.0 * kPi * m_r[i] * m_r[i]);
    }
    SetEnergy(-1.0);
}

ScatteringPotential ScatteringPotential::FromAtom(const HartreeFockAtom& atom, int z)
{
    double electrons = 0.0;
    for (const auto& s : atom.Shells())
        electrons += s.occupation;
    return ScatteringPotential([&](double r) { return atom.RadialDensity(r); }, electrons,
                               [&](double r) { return atom.NuclearPotential(r); }, atom.MaxRadius());
}

ScatteringPotential ScatteringPotential::ScreenedCoulomb(double z, double a, double rMax)
{
    ScatteringPotential p;
    p.m_logFirst = std::log(kFirstRadius);
    p.m_logStep = (std::log(rMax) - p.m_logFirst) / (kPoints - 1);
    p.m_r.resize(kPoints);
    p.m_rStatic.resize(kPoints);
    p.m_density.assign(kPoints, 0.0);
    for (int i = 0; i < kPoints; ++i) {
        p.m_r[i] = std::exp(p.m_logFirst + p.m_logStep * i);
        p.m_rStatic[i] = -z * std::exp(-p.m_r[i] / a);
    }
    p.SetEnergy(-1.0);
    return p;
}

void ScatteringPotential::SetEnergy(double e)
{
    m_rTotal.resize(m_r.size());
    for (size_t i = 0; i < m_r.size(); ++i) {
        double v = m_rStatic[i] / m_r[i];
        if (e >= 0.0) {
            // Furness and McCarthy, J. Phys. B 6 (1973) 2280:
            // V_ex = (E - V)/2 - sqrt((E - V)^2 + 4 pi rho) / 2 (hartree units).
            const double t = e - v;
            const double root = std::sqrt(t * t + 4.0 * kPi * m_density[i]);
            // Written without cancellation: (t - root)/2 = -2 pi rho / (t + root).
            v += -2.0 * kPi * m_density[i] / (t + root);
        }
        m_rTotal[i] = m_r[i] * v;
    }
    FindCutoff();
}

void ScatteringPotential::FindCutoff()
{
    int last = static_cast<int>(m_r.size()) - 1;
    while (last > 0 && std::fabs(m_rTotal[last]) < kTailLevel)
        --last;
    m_cutoff = m_r[std::min<int>(last + 1, static_cast<int>(m_r.size()) - 1)];
}

double ScatteringPotential::Interpolate(const std::vector<double>& values, double r) const
{
    const double x = (std::log(r) - m_logFirst) / m_logStep;
    if (x <= 0.0)
        return values[0] * r / m_r[0];  // r V with V constant inside the first point
    int i = static_cast<int>(x);
    const int n = static_cast<int>(values.size());
    if (i >= n - 1)
        return values[n - 1];
    // Four-point Lagrange interpolation in u = ln r.
    int i0 = std::min(std::max(i - 1, 0), n - 4);
    const double t = x - i0;
    const double f0 = values[i0], f1 = values[i0 + 1], f2 = values[i0 + 2], f3 = values[i0 + 3];
    return f0 * (t - 1) * (t - 2) * (t - 3) / -6.0 + f1 * t * (t - 2) * (t - 3) / 2.0
           + f2 * t * (t - 1) * (t - 3) / -2.0 + f3 * t * (t - 1) * (t - 2) / 6.0;
}

double ScatteringPotential::operator()(double r) const
{
    if (r >= m_cutoff)
        return 0.0;
    return Interpolate(m_rTotal, r) / r;
}

double ScatteringPotential::StaticPotential(double r) const { return Interpolate(m_rStatic, r) / r; }

double ScatteringPotential::Density(double r) const
{
    const double x = (std::log(r) - m_logFirst) / m_logStep;
    if (x <= 0.0)
        return m_density[0];
    if (x >= m_density.size() - 1.0)
        return 0.0;
    const int i = static_cast<int>(x);
    const double t = x - i;
    return (1.0 - t) * m_density[i] + t * m_density[i + 1];
}
