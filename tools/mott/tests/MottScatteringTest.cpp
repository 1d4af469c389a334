/*
 * Covers the partial-wave scattering chain end to end. Riccati-Bessel values are checked against
 * closed forms and the Wronskian. Screened Coulomb potentials then go through ComputePhaseShifts,
 * ComputeDistribution and InverseCumulative, and the results are checked in three ways: against
 * the relativistic Born formula, for monotone cumulative distributions, and for agreement between
 * runs that change the numerical options. Each test passes the potential as a lambda together with
 * its cutoff radius and a kinetic energy in hartree, converted from eV by dividing by
 * 27.211386245988.
 */
#include "DiracPhaseShifts.h"
#include "ElasticDistribution.h"
#include "RiccatiBessel.h"
#include "ScatteringPotential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(MottScattering, RiccatiBesselFunctionsMatchClosedFormsAndWronskian)
{
    std::vector<double> j, y;
    for (double x : {0.05, 0.7, 3.0, 25.0}) {
        RiccatiBessel(x, 2, j, y);
        const double s = std::sin(x), c = std::cos(x);
        EXPECT_NEAR(j[0], s, 1e-14);
        // j1 behaves like x^2/3 for small x (about 8.3e-4 at x = 0.05), so a purely relative
        // tolerance would be too tight; the extra 1e-15 gives an absolute floor.
        EXPECT_NEAR(j[1], s / x - c, 1e-12 * std::max(1.0, std::fabs(j[1])) + 1e-15);
        EXPECT_NEAR(j[2], (3.0 / (x * x) - 1.0) * s - 3.0 * c / x, 1e-10 * std::max(1.0, std::fabs(j[2])));
        EXPECT_NEAR(y[1], -c / x - s, 1e-12 * std::max(1.0, std::fabs(y[1])));
    }
    // Deep in the barrier: j_l y_(l-1) - j_(l-1) y_l = 1 must hold for every l.
    for (double x : {0.5, 5.0, 40.0}) {
        RiccatiBessel(x, 80, j, y);
        for (int l = 1; l <= 80; ++l)
            EXPECT_NEAR(j[l] * y[l - 1] - j[l - 1] * y[l], 1.0, 1e-9) << "x = " << x << ", l = " << l;
        // With l = 80 and x no larger than 40, j_80 is very small but must still come out
        // positive, not zero or negative.
        EXPECT_GT(j[80], 0.0);
    }
}

// For a weak screened Coulomb potential -Z exp(-r/a)/r at high energy the
// partial-wave cross section approaches the relativistic first Born result
// (screened Rutherford with the Mott factor):
//   dsigma/dOmega = (2 gamma Z / (q^2 + 1/a^2))^2 (1 - beta^2 sin^2(theta/2)).
TEST(MottScattering, WeakScreenedCoulombApproachesScreenedRutherford)
{
    const double z = 1.0, a = 1.0;
    const double e = 30000.0 / 27.211386245988;  // 30 keV
    const double c = kSpeedOfLightAu;
    ScatteringPotential potential = ScatteringPotential::ScreenedCoulomb(z, a, 60.0);
    const PhaseShifts phases =
        ComputePhaseShifts([&](double r) { return potential(r); }, potential.CutoffRadius(), e);
    const ElasticDistribution d = ComputeDistribution(phases);

    // gamma = 1 + E/c^2 is the Lorentz factor for kinetic energy E in atomic units. Here E is
    // about 1102.5 hartree and c^2 about 18779, so gamma is about 1.0587 and beta^2 about 0.108.
    const double k = phases.k, gamma = 1.0 + e / (c * c), beta2 = 1.0 - 1.0 / (gamma * gamma);
    auto born = [&](double theta) {
        const double s = std::sin(0.5 * theta);
        const double q2 = 4.0 * k * k * s * s;
        const double f = 2.0 * gamma * z / (q2 + 1.0 / (a * a));
        return f * f * (1.0 - beta2 * s * s);
    };
    // Born total and cumulative on the same angle grid.
    const std::vector<double>& t = d.angles;
    std::vector<double> cum(t.size());
    // Below the first grid angle, sin theta is about theta and born is treated as constant, so the
    // integral of 2 pi born theta dtheta becomes pi born(t0) t0^2.
    cum[0] = kPi * born(t[0]) * t[0] * t[0];
    // Trapezoid rule on 2 pi born sin theta: the factor pi times the sum of the two end values
    // equals 2 pi times their mean.
    for (size_t i = 1; i < t.size(); ++i)
        cum[i] = cum[i - 1]
                 + kPi * (born(t[i - 1]) * std::sin(t[i - 1]) + born(t[i]) * std::sin(t[i])) * (t[i] - t[i - 1]);
    EXPECT_NEAR(d.totalFromPhases / cum.back(), 1.0, 0.01);
    EXPECT_NEAR(d.totalFromIntegral / d.totalFromPhases, 1.0, 1e-4);
    for (double theta : {0.001, 0.01, 0.05, 0.3, 1.5})
        EXPECT_NEAR(DifferentialCrossSection(phases, theta) / born(theta), 1.0, 0.02) << "theta = " << theta;

    // The copy keeps d's angle grid but takes the normalised Born cumulative, so InverseCumulative
    // returns Born quantiles that can be compared point by point.
    ElasticDistribution reference = d;
    for (size_t i = 0; i < t.size(); ++i)
        reference.cumulative[i] = cum[i] / cum.back();
    const std::vector<double> fractions{0.01, 0.1, 0.5, 0.9, 0.99};
    const std::vector<double> got = InverseCumulative(d, fractions);
    const std::vector<double> want = InverseCumulative(reference, fractions);
    for (size_t i = 0; i < fractions.size(); ++i)
        EXPECT_NEAR(got[i] / want[i], 1.0, 0.02) << "R = " << fractions[i];
}

TEST(MottScattering, CumulativeDistributionIsMonotoneAndEndsAtPi)
{
    // Copper-like charge with a short screening length at 500 eV gives a strongly non-Born case
    // for the shape checks.
    ScatteringPotential potential = ScatteringPotential::ScreenedCoulomb(29.0, 0.3, 60.0);
    const double e = 500.0 / 27.211386245988;
    const PhaseShifts phases =
        ComputePhaseShifts([&](double r) { return potential(r); }, potential.CutoffRadius(), e);
    const ElasticDistribution d = ComputeDistribution(phases);
    EXPECT_NEAR(d.totalFromIntegral / d.totalFromPhases, 1.0, 1e-4);
    for (size_t i = 1; i < d.cumulative.size(); ++i)
        ASSERT_GE(d.cumulative[i], d.cumulative[i - 1]);
    std::vector<double> fractions;
    for (int i = 1; i <= 100; ++i)
        fractions.push_back(0.01 * i);
    const std::vector<double> angles = InverseCumulative(d, fractions);
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_GE(angles[i], angles[i - 1]);
    EXPECT_GT(angles.front(), 0.0);
    // The last fraction must map exactly onto pi, not merely close to it.
    EXPECT_DOUBLE_EQ(angles.back(), kPi);
}

TEST(MottScattering, MorePartialWavesFinerStepsAndAnotherIntegrationRouteAgree)
{
    ScatteringPotential potential = ScatteringPotential::ScreenedCoulomb(79.0, 0.15, 60.0);
    const double e = 10000.0 / 27.211386245988;
    auto v = [&](double r) { return potential(r); };
    const ElasticDistribution base = ComputeDistribution(ComputePhaseShifts(v, potential.CutoffRadius(), e));
    // Roughly doubles the partial waves and refines the radial step; the totals and quantiles must
    // stay within 1e-5 and 1e-4.
    PhaseShiftOptions fine;
    fine.partialWavesPerK = 14.0;
    fine.stepTimesK = 0.05;
    const ElasticDistribution refined =
        ComputeDistribution(ComputePhaseShifts(v, potential.CutoffRadius(), e, fine));
    EXPECT_NEAR(base.totalFromPhases / refined.totalFromPhases, 1.0, 1e-5);
    // Direct (P, Q) integration out to where |V| < 1e-6 E instead of E / 10:
    // the variable-phase part then covers only the far tail.
    PhaseShiftOptions direct;
    // Moves the point where the variable-phase method takes over much farther out, so the two
    // integration methods are cross-checked on the same potential.
    direct.innerPotentialFraction = 1e-6;
    const ElasticDistribution other =
        ComputeDistribution(ComputePhaseShifts(v, potential.CutoffRadius(), e, direct));
    EXPECT_NEAR(base.totalFromPhases / other.totalFromPhases, 1.0, 1e-5);
    const std::vector<double> fractions{0.009, 0.5, 0.99};
    const auto a = InverseCumulative(base, fractions), b = InverseCumulative(refined, fractions);
    const auto c = InverseCumulative(other, fractions);
    for (size_t i = 0; i < fractions.size(); ++i) {
        EXPECT_NEAR(a[i] / b[i], 1.0, 1e-4) << "R = " << fractions[i];
        EXPECT_NEAR(a[i] / c[i], 1.0, 1e-4) << "R = " << fractions[i];
    }
}
