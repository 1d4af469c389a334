#include "FermiNucleus.h"

#include <cmath>

namespace {
constexpr double kFermiPerBohr = 52917.721;
}

FermiNucleus::FermiNucleus(int z, double massNumber) : m_z(z)
{
    // Root-mean-square radius R = 0.836 A^(1/3) + 0.570 fm and skin thickness
    // t = 2.3 fm (a = t / (4 ln 3)), after W. R. Johnson and G. Soff, At. Data
    // Nucl. Data Tables 33 (1985) 405; R^2 = 3/5 c^2 + 7/5 pi^2 a^2.
    const double pi = 3.14159265358979323846;
    const double rms = 0.836 * std::cbrt(massNumber) + 0.570;
    double a = 2.3 / (4.0 * std::log(3.0));
    double c2 = 5.0 / 3.0 * (rms * rms - 1.4 * pi * pi * a * a);
    if (c2 < 0.1 * rms * rms) {  // light nuclei: keep the rms radius, thinner skin
        c2 = 0.1 * rms * rms;
        a = std::sqrt((rms * rms - 0.6 * c2) / (1.4 * pi * pi));
    }
    m_c = std::sqrt(c2) / kFermiPerBohr;
    m_a = a / kFermiPerBohr;

    // Charge inside r and the outer integral on a fine logarithmic grid.
    m_rOut = m_c + 40.0 * m_a;
    const double rFirst = 1e-4 * m_c;
    const int n = 4001;
    m_logFirst = std::log(rFirst);
    m_logStep = (std::log(m_rOut) - m_logFirst) / (n - 1);
    std::vector<double> r(n), inner(n, 0.0), outer(n, 0.0), rho(n);
    for (int i = 0; i < n; ++i) {
        r[i] = std::exp(m_logFirst + m_logStep * i);
        rho[i] = 1.0 / (1.0 + std::exp((r[i] - m_c) / m_a));
    }
    // Trapezoid in ln r of 4 pi r^3 rho and 4 pi r^2 rho (fine grid).
    inner[0] = 4.0 * pi * rho[0] * r[0] * r[0] * r[0] / 3.0;
    for (int i = 1; i < n; ++i) {
        const double f0 = rho[i - 1] * r[i - 1] * r[i - 1] * r[i - 1];
        const double f1 = rho[i] * r[i] * r[i] * r[i];
        inner[i] = inner[i - 1] + 4.0 * pi * 0.5 * (f0 + f1) * m_logStep;
    }
    for (int i = n - 2; i >= 0; --i) {
        const double f0 = rho[i] * r[i] * r[i];
        const double f1 = rho[i + 1] * r[i + 1] * r[i + 1];
        outer[i] = outer[i + 1] + 4.0 * pi * 0.5 * (f0 + f1) * m_logStep;
    }
    const double norm = z / inner[n - 1];
    m_rV.resize(n);
    for (int i = 0; i < n; ++i)
        m_rV[i] = -norm * (inner[i] + r[i] * outer[i]);
}

double FermiNucleus::Potential(double r) const
{
    if (r >= m_rOut)
        return -m_z / r;
    const double x = (std::log(r) - m_logFirst) / m_logStep;
    if (x <= 0.0)
        return m_rV[0] / std::exp(m_logFirst);  // uniform core: V nearly constant
    const int i = static_cast<int>(x);
    const double t = x - i;
    return ((1.0 - t) * m_rV[i] + t * m_rV[i + 1]) / r;
}
