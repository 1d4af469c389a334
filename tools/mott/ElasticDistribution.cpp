#include "ElasticDistribution.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Coefficients {
    std::vector<std::complex<double>> a, b;  // f = sum a_l P_l, g = sum b_l P_l^1
};

Coefficients AmplitudeCoefficients(const PhaseShifts& p)
{
    // (exp(2 i d) - 1) / (2 i) = exp(i d) sin d, free of cancellation.
    const int lMax = static_cast<int>(p.minus.size()) - 1;
    Coefficients c;
    c.a.resize(lMax + 1);
    c.b.resize(lMax + 1);
    for (int l = 0; l <= lMax; ++l) {
        const double dm = p.minus[l], dp = (l >= 1) ? p.plus[l] : 0.0;
        const std::complex<double> em = std::polar(std::sin(dm), dm);
        const std::complex<double> ep = std::polar(std::sin(dp), dp);
        c.a[l] = ((l + 1.0) * em + static_cast<double>(l) * ep) / p.k;
        c.b[l] = (ep - em) / p.k;
    }
    return c;
}

double Evaluate(const Coefficients& c, double theta)
{
    const double x = std::cos(theta), s = std::sin(theta);
    const int lMax = static_cast<int>(c.a.size()) - 1;
    double pPrev = 1.0, p = x;  // P_0, P_1
    double qPrev = 0.0, q = s;  // P_0^1, P_1^1
    std::complex<double> f = c.a[0], g = 0.0;
    for (int l = 1; l <= lMax; ++l) {
        f += c.a[l] * p;
        g += c.b[l] * q;
        const double pNext = ((2.0 * l + 1.0) * x * p - l * pPrev) / (l + 1.0);
        const double qNext = ((2.0 * l + 1.0) * x * q - (l + 1.0) * qPrev) / l;
        pPrev = p;
        p = pNext;
        qPrev = q;
        q = qNext;
    }
    return std::norm(f) + std::norm(g);
}
}  // namespace

std::vector<double> ScatteringAngleGrid()
{
    std::vector<double> t;
    const double logStep = 0.01, evenStep = 5e-4;
    double theta = 1e-6;
    while (theta * std::expm1(logStep) < evenStep) {
        t.push_back(theta);
        theta *= std::exp(logStep);
    }
    for (; theta < kPi; theta += evenStep)
        t.push_back(theta);
    t.push_back(kPi);
    return t;
}

double DifferentialCrossSection(const PhaseShifts& phases, double theta)
{
    return Evaluate(AmplitudeCoefficients(phases), theta);
}

ElasticDistribution ComputeDistribution(const PhaseShifts& phases)
{
    ElasticDistribution d;
    const Coefficients c = AmplitudeCoefficients(phases);
    for (size_t l = 0; l < phases.minus.size(); ++l) {
        const double sm = std::sin(phases.minus[l]), sp = (l >= 1) ? std::sin(phases.plus[l]) : 0.0;
        d.totalFromPhases += (l + 1.0) * sm * sm + l * sp * sp;
    }
    d.totalFromPhases *= 4.0 * kPi / (phases.k * phases.k);

    d.angles = ScatteringAngleGrid();
    const size_t n = d.angles.size();
    d.differential.resize(n);
    for (size_t i = 0; i < n; ++i)
        d.differential[i] = Evaluate(c, d.angles[i]);
    // 2 pi integral of dsigma sin(theta) dtheta; below the first angle the
    // cross section is flat.
    std::vector<double> cum(n);
    cum[0] = kPi * d.differential[0] * d.angles[0] * d.angles[0];
    for (size_t i = 1; i < n; ++i) {
        const double f0 = d.differential[i - 1] * std::sin(d.angles[i - 1]);
        const double f1 = d.differential[i] * std::sin(d.angles[i]);
        cum[i] = cum[i - 1] + kPi * (f0 + f1) * (d.angles[i] - d.angles[i - 1]);
    }
    d.totalFromIntegral = cum.back();
    d.cumulative.resize(n);
    for (size_t i = 0; i < n; ++i)
        d.cumulative[i] = cum[i] / cum.back();
    return d;
}

std::vector<double> InverseCumulative(const ElasticDistribution& d, const std::vector<double>& fractions)
{
    std::vector<double> out;
    out.reserve(fractions.size());
    const auto& F = d.cumulative;
    for (double r : fractions) {
        if (r >= 1.0) {
            out.push_back(kPi);
            continue;
        }
        const size_t i = std::lower_bound(F.begin(), F.end(), r) - F.begin();
        if (i == 0) {
            out.push_back(d.angles[0] * std::sqrt(r / F[0]));
            continue;
        }
        const double t = (r - F[i - 1]) / (F[i] - F[i - 1]);
        out.push_back(d.angles[i - 1] + t * (d.angles[i] - d.angles[i - 1]));
    }
    return out;
}
