#include "xray/CXRayCrossSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

TEST(CXRayCrossSection, CasnatiCopperKAt20keV)
{
    const CXRayCrossSection crossSection(1, 1);
    // 4.43e-22 cm2 = 4.43e-8 nm2 (Casnati et al. 1982 with the relativistic factor).
    EXPECT_NEAR(crossSection.ComputeIonisation(20000.0, 8980.0, 0), 4.4328183e-8, 1e-14);
}

TEST(CXRayCrossSection, IonisationScalesWithTheElectronsOfTheShell)
{
    const CXRayCrossSection crossSection(1, 1);
    for (double energy : {3000.0, 15000.0, 30000.0}) {
        const double k = crossSection.ComputeIonisation(energy, 2000.0, 0);
        EXPECT_GT(k, 0.0);
        EXPECT_DOUBLE_EQ(crossSection.ComputeIonisation(energy, 2000.0, 1), 2.0 * k);
        EXPECT_DOUBLE_EQ(crossSection.ComputeIonisation(energy, 2000.0, 2), 3.0 * k);
    }
}

TEST(CXRayCrossSection, NoIonisationAtOrBelowTheEdgeOrWithoutIt)
{
    const CXRayCrossSection crossSection(1, 1);
    EXPECT_EQ(crossSection.ComputeIonisation(8980.0, 8980.0, 0), 0.0);
    EXPECT_EQ(crossSection.ComputeIonisation(5000.0, 8980.0, 0), 0.0);
    EXPECT_EQ(crossSection.ComputeIonisation(20000.0, 0.0, 0), 0.0);
}

TEST(CXRayCrossSection, KirkpatrickWiedmannValues)
{
    const CXRayCrossSection crossSection(1, 1);
    // Values of the formula evaluated independently (double precision).
    EXPECT_NEAR(crossSection.ComputeBremsstrahlung(20000.0, 5000.0, 29, 55.0 * Pi / 180.0), 1.2099008506152674e-07,
                1e-20);
    EXPECT_NEAR(crossSection.ComputeBremsstrahlung(10000.0, 200.0, 6, 1.0), 3.13584414070025e-07, 1e-19);
    // Along the electron direction the Ix term vanishes.
    EXPECT_NEAR(crossSection.ComputeBremsstrahlung(20000.0, 5000.0, 29, 0.0), 1.4423749259276346e-07, 1e-20);
    EXPECT_EQ(crossSection.ComputeBremsstrahlung(20000.0, 5000.0, 0, 1.0), 0.0);
    EXPECT_EQ(crossSection.ComputeBremsstrahlung(0.0, 5000.0, 29, 1.0), 0.0);
}

TEST(CXRayCrossSection, FactorsOutsideThePhotonLoopGiveTheSameBits)
{
    const CXRayCrossSection crossSection(1, 1);
    for (int Z : {4, 13, 29, 79}) {
        for (double theta : {0.0, 0.4, 1.2, 2.9}) {
            for (double energy : {1500.0, 20000.0, 29873.21}) {
                const auto factors = CXRayCrossSection::BremsstrahlungFactors(energy, Z, theta);
                for (double k = 10.0; k < energy; k += 397.0) {
                    EXPECT_EQ(CXRayCrossSection::BremsstrahlungForPhoton(factors, k),
                              crossSection.ComputeBremsstrahlung(energy, k, Z, theta));
                }
            }
        }
    }
}

// Several photons at a time (eight where the processor has AVX-512, then
// pairs, then one) against one at a time, bit for bit, for every count of
// photons up to a run's windows, so that each width and each remainder runs.
TEST(CXRayCrossSection, PhotonsAtATimeGiveTheBitsOfOnePhoton)
{
    for (int Z : {6, 29, 79}) {
        for (double cosTheta : {1.0, 0.31, -0.87}) {
            const double sinTheta = std::sqrt(1.0 - cosTheta * cosTheta);
            for (double energy : {812.5, 20000.0, 29873.21}) {
                const auto factors = CXRayCrossSection::BremsstrahlungFactors(energy, Z, cosTheta, sinTheta);
                for (int count = 1; count <= 50; ++count) {
                    std::vector<double> photons(static_cast<std::size_t>(count));
                    for (int k = 0; k < count; ++k)
                        photons[static_cast<std::size_t>(k)] = (k + 0.5) * energy / count;
                    std::vector<double> rest(photons.size());
                    std::transform(photons.begin(), photons.end(), rest.begin(), CXRayCrossSection::RestEnergies);
                    std::vector<double> values(photons.size(), -1.0);
                    CXRayCrossSection::BremsstrahlungForPhotons(factors, rest.data(), count, values.data());
                    for (std::size_t k = 0; k < photons.size(); ++k) {
                        const double one = CXRayCrossSection::BremsstrahlungForPhoton(factors, photons[k]);
                        ASSERT_EQ(std::memcmp(&values[k], &one, sizeof one), 0)
                            << "Z " << Z << " E " << energy << " count " << count << " photon " << k << ": "
                            << values[k] << " against " << one;
                    }
                }
            }
        }
    }
}

// The factors of many (energy, element, angle) pairs at once (eight at a
// time where the processor has AVX-512) against one pair at a time, field by
// field and bit for bit, for every count up to 50 so that each remainder
// runs, including the cases the definition stops early in: no element (Z =
// 0), no energy, and an energy so high that beta rounds to 1 along the
// electron's direction, where (1 - beta cos theta)^4 is 0.
TEST(CXRayCrossSection, PairsAtATimeGiveTheFactorsOfOnePair)
{
    const std::vector<int> elements = {0, 6, 29, 79};
    const std::vector<double> energies = {0.0, 51.0, 812.5, 20000.0, 29873.21, 1e30};
    const std::vector<double> cosines = {1.0, 0.31, -0.87};
    std::vector<double> energy, cosTheta, sinTheta;
    std::vector<int> Z;
    for (int z : elements)
        for (double e : energies)
            for (double c : cosines) {
                Z.push_back(z);
                energy.push_back(e);
                cosTheta.push_back(c);
                sinTheta.push_back(std::sqrt(1.0 - c * c));
            }
    constexpr int Exps = CXRayCrossSection::BremsstrahlungExpCount;
    for (int count : {1, 7, 8, 9, 23, 50, static_cast<int>(Z.size())}) {
        std::vector<double> arguments(static_cast<std::size_t>(Exps * count));
        for (int p = 0; p < count; ++p) {
            double five[Exps];
            CXRayCrossSection::BremsstrahlungExpArguments(energy[p], Z[p], five);
            for (int a = 0; a < Exps; ++a)
                arguments[static_cast<std::size_t>(a * count + p)] = five[a];
        }
        std::vector<double> powers(arguments.size());
        std::transform(arguments.begin(), arguments.end(), powers.begin(), [](double x) { return std::exp(x); });
        std::vector<CXRayCrossSection::SBremsstrahlungFactors> many(static_cast<std::size_t>(count));
        CXRayCrossSection::BremsstrahlungFactorsOfMany(
            {energy.data(), Z.data(), cosTheta.data(), sinTheta.data(), arguments.data(), powers.data(), count},
            count, many.data());
        for (int p = 0; p < count; ++p) {
            const auto one = CXRayCrossSection::BremsstrahlungFactors(energy[p], Z[p], cosTheta[p], sinTheta[p]);
            const auto& f = many[static_cast<std::size_t>(p)];
            const double fields[][2] = {{f.T, one.T},       {f.P, one.P},
                                        {f.Q, one.Q},       {f.h, one.h},
                                        {f.g, one.g},       {f.m, one.m},
                                        {f.F, one.F},       {f.prefactor, one.prefactor},
                                        {f.sin2, one.sin2}, {f.angularY, one.angularY}};
            EXPECT_EQ(f.zero, one.zero) << "pair " << p;
            for (const auto& field : fields)
                ASSERT_EQ(std::memcmp(&field[0], &field[1], sizeof(double)), 0)
                    << "count " << count << " pair " << p << " (Z " << Z[p] << ", E " << energy[p] << ", cos "
                    << cosTheta[p] << "): " << field[0] << " against " << field[1];
        }
    }
    // The early stops themselves.
    EXPECT_TRUE(CXRayCrossSection::BremsstrahlungFactors(20000.0, 0, 1.0, 0.0).zero);
    EXPECT_TRUE(CXRayCrossSection::BremsstrahlungFactors(0.0, 29, 1.0, 0.0).zero);
    EXPECT_TRUE(CXRayCrossSection::BremsstrahlungFactors(1e30, 29, 1.0, 0.0).zero);
    EXPECT_FALSE(CXRayCrossSection::BremsstrahlungFactors(1e30, 29, 0.31, std::sqrt(1.0 - 0.31 * 0.31)).zero);
}

TEST(CXRayCrossSection, EveryModelCodeSelectsTheseModels)
{
    const CXRayCrossSection first(1, 1);
    const CXRayCrossSection other(0, 5);
    EXPECT_EQ(first.ComputeBremsstrahlung(20000.0, 5000.0, 29, 1.0),
              other.ComputeBremsstrahlung(20000.0, 5000.0, 29, 1.0));
    EXPECT_EQ(first.ComputeIonisation(20000.0, 8980.0, 0), other.ComputeIonisation(20000.0, 8980.0, 0));
    EXPECT_DOUBLE_EQ(first.BohrRadiusSquared_nm2(), 0.05291771 * 0.05291771);
    EXPECT_DOUBLE_EQ(first.RydbergEnergySquared_keV2(), 0.0136058 * 0.0136058);
}
