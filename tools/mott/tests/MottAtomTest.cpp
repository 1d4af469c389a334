#include "AtomicConfiguration.h"
#include "HartreeFockAtom.h"
#include "ScatteringPotential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

TEST(MottAtom, ConfigurationsHoldZElectronsAndRejectOtherAtomicNumbers)
{
    for (int z = 1; z <= 94; ++z) {
        double electrons = 0.0;
        for (const AtomicShell& s : GroundStateConfiguration(z)) {
            EXPECT_LE(s.occupation, 2.0 * (2 * s.l + 1)) << "Z = " << z;
            electrons += s.occupation;
        }
        EXPECT_DOUBLE_EQ(electrons, z) << "Z = " << z;
    }
    EXPECT_EQ(ConfigurationText(GroundStateConfiguration(29)), "1s2 2s2 2p6 3s2 3p6 3d10 4s1");
    EXPECT_THROW(GroundStateConfiguration(0), std::out_of_range);
    EXPECT_THROW(GroundStateConfiguration(95), std::out_of_range);
}

TEST(MottAtom, ThreeJSymbolsWithZeroProjections)
{
    EXPECT_NEAR(ThreeJZeroSquared(1, 1, 0), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(ThreeJZeroSquared(1, 1, 2), 2.0 / 15.0, 1e-15);
    EXPECT_NEAR(ThreeJZeroSquared(2, 2, 2), 2.0 / 35.0, 1e-15);
    EXPECT_NEAR(ThreeJZeroSquared(3, 3, 6), 100.0 / 3003.0, 1e-15);
    EXPECT_EQ(ThreeJZeroSquared(1, 1, 1), 0.0);  // odd sum
    EXPECT_EQ(ThreeJZeroSquared(0, 3, 1), 0.0);  // triangle
}

// Non-relativistic Hartree-Fock total energies with a point nucleus against
// the numerical Hartree-Fock limits (hydrogen exact; He and Ne from C. Froese
// Fischer, The Hartree-Fock Method for Atoms, Wiley 1977).
TEST(MottAtom, NonRelativisticEnergiesReachTheHartreeFockLimit)
{
    struct Case {
        int z;
        double energy;
    };
    for (const Case c : {Case{1, -0.5}, Case{2, -2.8616800}, Case{10, -128.5470981}}) {
        HartreeFockOptions options;
        options.relativistic = false;
        options.pointNucleus = true;
        HartreeFockAtom atom(c.z, 2.0 * c.z, GroundStateConfiguration(c.z), options);
        atom.Solve();
        EXPECT_NEAR(atom.TotalEnergy(), c.energy, 2e-6 * std::fabs(c.energy)) << "Z = " << c.z;
    }
}

TEST(MottAtom, RelativisticDensityHoldsAllElectronsAndContractsTheCore)
{
    // Xenon: the scalar-relativistic 1s shell lies some 50 hartree deeper
    // (1s binding energy: 1224 hartree without, about 1277 with relativity).
    const int z = 54;
    HartreeFockAtom relativistic(z, 131.29, GroundStateConfiguration(z));
    relativistic.Solve();
    HartreeFockOptions options;
    options.relativistic = false;
    HartreeFockAtom plain(z, 131.29, GroundStateConfiguration(z), options);
    plain.Solve();
    EXPECT_NEAR(plain.OrbitalEnergies()[0], -1224.4, 1.0);
    EXPECT_LT(relativistic.OrbitalEnergies()[0], plain.OrbitalEnergies()[0] - 30.0);

    double electrons = 0.0;
    const int n = 20000;
    const double rMax = relativistic.MaxRadius();
    for (int i = 0; i < n; ++i) {
        // Midpoint rule in u = sqrt(r) (dense near the nucleus).
        const double u = (i + 0.5) / n * std::sqrt(rMax);
        electrons += relativistic.RadialDensity(u * u) * 2.0 * u * std::sqrt(rMax) / n;
    }
    EXPECT_NEAR(electrons, z, 1e-3);
}

// Hydrogen is exact in Hartree-Fock (no self-interaction is left): the
// potential of atom and nucleus is -(1 + 1/r) exp(-2r) and the density
// exp(-2r) / pi, which checks the atom and the potential built from it.
TEST(MottAtom, HydrogenPotentialIsTheExactStaticPotential)
{
    HartreeFockOptions options;
    options.relativistic = false;
    options.pointNucleus = true;
    HartreeFockAtom atom(1, 1.008, GroundStateConfiguration(1), options);
    atom.Solve();
    const ScatteringPotential potential = ScatteringPotential::FromAtom(atom, 1);
    const double pi = 3.14159265358979323846;
    for (double r : {0.01, 0.1, 0.5, 1.0, 2.0, 4.0, 8.0}) {
        const double exact = -(1.0 + 1.0 / r) * std::exp(-2.0 * r);
        EXPECT_NEAR(potential.StaticPotential(r), exact, 1e-6 * std::fabs(exact)) << "r = " << r;
        EXPECT_NEAR(potential.Density(r), std::exp(-2.0 * r) / pi, 1e-4 * std::exp(-2.0 * r) / pi) << "r = " << r;
    }
}
