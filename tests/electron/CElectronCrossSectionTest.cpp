/*
 * Tests CElectronCrossSection, which is built from a total code, an angle code and a folder of
 * Mott tables. Its ComputeTotalCrossSection and ComputePolarAngle pass each call to one of the
 * per-model routines, which are public and called directly here. The tests check which routine
 * each pair of codes selects, the ratio of the relativistic to the plain Rutherford total, an
 * absolute value for copper, the Rutherford values at the edges, and that the Rutherford angle
 * inverts its screened distribution. An empty folder is passed where only the Rutherford routines
 * are called.
 */
#include "electron/CElectronCrossSection.h"

#include "ElectronTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

TEST(CElectronCrossSectionTest, ModelCodesSelectTheRoutines)
{
    // Warnings gathered while this object lives are checked at the end, so building every pair of
    // codes from the fixture tables must raise none.
    CapturedWarnings warnings;
    struct Case {
        int total, partial;
        // Pointers to member functions name the routine each pair of codes should reach; the call
        // is made on the reference object.
        double (CElectronCrossSection::*expectedTotal)(double, int);
        double (CElectronCrossSection::*expectedAngle)(double, int, double);
    };
    using X = CElectronCrossSection;
    // Total and angle codes are chosen independently: code 0 and code 3 both select log-log Mott
    // for either kind, and codes outside the listed ones (5, -1, -3, 9) fall back to plain
    // Rutherford for both.
    const Case cases[] = {
        {8, 8, &X::ComputeTotalRutherfordRelativistic, &X::ComputePolarAngleRutherfordRelativistic},
        {1, 1, &X::ComputeTotalRutherford, &X::ComputePolarAngleRutherford},
        {2, 4, &X::ComputeTotalMottLinear, &X::ComputePolarAngleMottCubicSpline},
        {0, 3, &X::ComputeTotalMottLogLog, &X::ComputePolarAngleMottLogLog},
        {3, 2, &X::ComputeTotalMottLogLog, &X::ComputePolarAngleMottLinear},
        {4, 0, &X::ComputeTotalMottCubicSpline, &X::ComputePolarAngleMottLogLog},
        {5, -1, &X::ComputeTotalRutherford, &X::ComputePolarAngleRutherford},
        {-3, 9, &X::ComputeTotalRutherford, &X::ComputePolarAngleRutherford},
    };
    // Energies inside the Mott tables, where every model answers differently.
    const double energies[] = {1500.0, 12000.0};
    for (const Case& c : cases) {
        CElectronCrossSection selected(c.total, c.partial, FixtureTabulatedFolder());
        // The code pair of the reference does not matter, because its routines are called by
        // pointer; it only needs the same tables.
        CElectronCrossSection reference(8, 8, FixtureTabulatedFolder());
        for (double energy : energies) {
            // Exact equality means the selected object must call that very routine, not merely a
            // model that gives close values.
            EXPECT_EQ(selected.ComputeTotalCrossSection(energy, 29), (reference.*c.expectedTotal)(energy, 29))
                << "codes " << c.total << "/" << c.partial;
            EXPECT_EQ(selected.ComputePolarAngle(energy, 29, 0.4321),
                      (reference.*c.expectedAngle)(energy, 29, 0.4321))
                << "codes " << c.total << "/" << c.partial;
        }
    }
    EXPECT_TRUE(warnings.Messages().empty());
}

TEST(CElectronCrossSectionTest, RelativisticToPlainRutherfordRatio)
{
    CElectronCrossSection xs(8, 8, "");
    struct Case {
        double energy, ratio;
    };
    const Case cases[] = {{0.001, 1.0050}, {20000.0, 1.0440}, {30000.0, 1.0632}};
    // The same ratio is required for every Z to within 5e-5, so the relativistic factor is checked
    // to depend on energy alone.
    for (int z : {1, 6, 29, 79, 96}) {
        for (const Case& c : cases) {
            const double ratio =
                xs.ComputeTotalRutherfordRelativistic(c.energy, z) / xs.ComputeTotalRutherford(c.energy, z);
            EXPECT_NEAR(ratio, c.ratio, 5e-5) << "Z " << z << " E " << c.energy;
        }
    }
}

TEST(CElectronCrossSectionTest, RelativisticTotalOfCopperAt20keV)
{
    // 5.21e-21 cm2 keV2 Z2 / E2 * 4 pi / (a (1 + a)) * ((E + 511) / (E + 1022))2
    // with a = 3.4e-3 Z^0.67 / E, E in keV: 2.224e-17 cm2 for copper at 20 keV.
    CElectronCrossSection xs(8, 8, "");
    const double e = 20.0;
    const double a = 3.4e-3 * std::pow(29.0, 2.0 / 3.0) / e;
    const double cm2 = 5.21e-21 * 29 * 29 / (e * e) * 4 * kPi / (a * (1 + a)) * std::pow((e + 511) / (e + 1022), 2);
    // Multiplying by 1e14 turns cm2 into nm2 (1 nm2 = 1e-14 cm2), so the routine takes eV and
    // answers in nm2: 2.224e-17 cm2 becomes 2.224e-3.
    EXPECT_NEAR(xs.ComputeTotalRutherfordRelativistic(20000.0, 29), cm2 * 1e14, 1e-9);
    EXPECT_NEAR(xs.ComputeTotalRutherfordRelativistic(20000.0, 29), 2.224e-3, 0.001e-3);
}

TEST(CElectronCrossSectionTest, RutherfordEdgeValues)
{
    CElectronCrossSection xs(1, 1, "");
    for (int z : {6, 79}) {
        EXPECT_EQ(xs.ComputePolarAngleRutherford(20000.0, z, 0.0), 0.0);
        EXPECT_EQ(xs.ComputePolarAngleRutherford(20000.0, z, 1.0), kPi);
        // At zero energy the angle is 0 and both totals are 0; between 1e-7 and 2e-7 eV the plain
        // total turns from exactly 0 to positive.
        EXPECT_EQ(xs.ComputePolarAngleRutherford(0.0, z, 0.5), 0.0);
        EXPECT_EQ(xs.ComputeTotalRutherford(0.0, z), 0.0);
        EXPECT_EQ(xs.ComputeTotalRutherfordRelativistic(0.0, z), 0.0);
        EXPECT_EQ(xs.ComputeTotalRutherford(1e-7, z), 0.0);
        EXPECT_GT(xs.ComputeTotalRutherford(2e-7, z), 0.0);
    }
    // Z = 0 scatters nothing.
    EXPECT_EQ(xs.ComputeTotalRutherford(1000.0, 0), 0.0);

    // R = 1 turns the electron straight back and R = 0 not at all, whatever
    // the screening (1 + a - R must not lose a to rounding).
    for (int z : {1, 6, 13, 29, 47, 79, 94, 96}) {
        for (double energy : {15.0, 90.5824, 319.1, 2500.0, 17000.0, 30000.0, 1e6}) {
            EXPECT_EQ(xs.ComputePolarAngleRutherford(energy, z, 1.0), kPi) << "Z " << z << " E " << energy;
            EXPECT_EQ(xs.ComputePolarAngleRutherfordRelativistic(energy, z, 1.0), kPi)
                << "Z " << z << " E " << energy;
            EXPECT_EQ(xs.ComputePolarAngleRutherford(energy, z, 0.0), 0.0) << "Z " << z << " E " << energy;
        }
    }
}

TEST(CElectronCrossSectionTest, RutherfordAngleInvertsTheScreenedDistribution)
{
    // The cumulative probability of the screened Rutherford distribution up to
    // theta is (1 + a)(1 - cos theta) / (2a + 1 - cos theta).
    CElectronCrossSection xs(8, 8, "");
    for (double energy : {100.0, 5000.0, 30000.0}) {
        // This is the same screening as in the copper check, with energy now in eV: 3.4e-3 keV is
        // 3.4 eV.
        const double a = 3.4 * std::pow(79.0, 0.6666666666666666) / energy;
        for (double r : {0.01, 0.3, 0.77, 0.999}) {
            const double theta = xs.ComputePolarAngleRutherfordRelativistic(energy, 79, r);
            // The routine must invert this closed form to within 1e-9; for example R = 0.3 must
            // give a theta whose cumulative probability is 0.3. The relativistic routine passing
            // with this plain a shows that its factor changes only the total.
            const double cumulative = (1 + a) * (1 - std::cos(theta)) / (2 * a + 1 - std::cos(theta));
            EXPECT_NEAR(cumulative, r, 1e-9) << "E " << energy << " R " << r;
        }
    }
}
