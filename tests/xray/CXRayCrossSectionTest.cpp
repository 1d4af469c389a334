#include "xray/CXRayCrossSection.h"

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "numerics/CBatchCosSin.h"
#include "numerics/CBatchExp.h"
#include "numerics/CBatchPow.h"
#include "support/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {
constexpr double Pi = 3.14159265358979323846;

// The ionisation cross section as defined, with the batch functions one
// value at a time.
double CasnatiDefinition(double electronEnergy_eV, double edgeEnergy_eV, int shell)
{
    const double ek = electronEnergy_eV * 0.001;
    const double eck = edgeEnergy_eV * 0.001;
    const double n = 2.0 * (shell + 1);
    if (eck <= 0.0 || ek <= eck) {
        return 0.0;
    }
    const double U = ek / eck;
    const double epsilon = eck * 0.0019569471;
    const double t = ek * 0.0019569471;
    if (1.0 + epsilon == 0.0) {
        return 0.0;
    }
    const double exponent = -0.0318 + 0.316 / U - 0.1135 / (U * U);
    double psi;
    CBatchPow::Compute(eck / PhysicalConstants::RydbergEnergy, &exponent, 1, &psi);
    const double onePlusEpsilon2 = (1.0 + epsilon) * (1.0 + epsilon);
    const double bracket =
        (t + epsilon) * (t + 2.0) * onePlusEpsilon2 / (t * (t + 2.0) * onePlusEpsilon2 + epsilon * (epsilon + 2.0));
    const double tRatio = (1.0 + t) / (1.0 + epsilon);
    double bracketPower;
    CBatchPow::ComputeThreeHalves(&bracket, 1, &bracketPower);
    const double f = bracketPower * tRatio * tRatio * (2.0 + epsilon) / (2.0 + t);
    const double w = -1.736 / U + 0.317 / (U * U);
    if (w > 709.0) {
        return 0.0;
    }
    double expW;
    CBatchExp::Compute(&w, 1, &expW);
    const double phi = 10.57 * expW;
    const double a0 = PhysicalConstants::BohrRadius;
    const double Ry = PhysicalConstants::RydbergEnergy;
    return n * (a0 * a0) * (Ry * Ry) * f * phi * psi * std::log(U) / (ek * eck);
}

// The same bits, or both not a number (whose sign and payload depend on the
// order in which a compiler takes the operands).
bool SameValue(double a, double b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

// The factors of one pair, their exps from the batch exp.
CXRayCrossSection::SBremsstrahlungFactors Factors(double energy, int Z, double cosTheta, double sinTheta)
{
    constexpr int Exps = CXRayCrossSection::BremsstrahlungExpCount;
    double arguments[Exps];
    double powers[Exps];
    CXRayCrossSection::BremsstrahlungExpArguments(energy, Z, arguments);
    CBatchExp::Compute(arguments, Exps, powers);
    return CXRayCrossSection(1, 1).BremsstrahlungFactors(energy, Z, cosTheta, sinTheta, arguments, powers);
}
}  // namespace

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
                double cosTheta;
                double sinTheta;
                CBatchCosSin::Compute(&theta, 1, &cosTheta, &sinTheta);
                const auto factors = Factors(energy, Z, cosTheta, sinTheta);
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
                const auto factors = Factors(energy, Z, cosTheta, sinTheta);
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

// The cases the definition stops early in: no element (Z = 0), no energy,
// and an energy so high that beta rounds to 1 along the electron's
// direction, where (1 - beta cos theta)^4 is 0.
TEST(CXRayCrossSection, FactorsStopWhereTheDefinitionStops)
{
    EXPECT_TRUE(Factors(20000.0, 0, 1.0, 0.0).zero);
    EXPECT_TRUE(Factors(0.0, 29, 1.0, 0.0).zero);
    EXPECT_TRUE(Factors(1e30, 29, 1.0, 0.0).zero);
    EXPECT_FALSE(Factors(1e30, 29, 0.31, std::sqrt(1.0 - 0.31 * 0.31)).zero);
    EXPECT_EQ(Factors(0.0, 29, 1.0, 0.0).h, 0.0);
    EXPECT_NE(Factors(0.0, 29, 1.0, 0.0).P, 0.0);
    EXPECT_NE(Factors(1e30, 29, 1.0, 0.0).h, 0.0);
    EXPECT_EQ(Factors(1e30, 29, 1.0, 0.0).T, 0.0);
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

// The whole cross section against its definition, one energy at a time and
// in arrays of every length up to a few blocks, for every element's K, L3
// and M5 edges and at the edges of its range, on the path of the runs.
TEST(CXRayCrossSection, IonisationGivesTheBitsOfItsDefinition)
{
    const CXRayCrossSection crossSection(1, 1);
    std::mt19937_64 random(20250613);
    std::uniform_int_distribution<int> length(1, 200);
    std::vector<std::pair<double, int>> shells;
    for (int shell = 0; shell < 3; ++shell) {
        for (double edge :
             *std::array{&EdgeEnergyK, &EdgeEnergyL3, &EdgeEnergyM5}[static_cast<std::size_t>(shell)]) {
            if (edge > 0.0) {
                shells.emplace_back(edge, shell);
            }
        }
        // Tiny, negative and missing edges.
        for (double edge : {1e-3, 1e-300, 0.0, -5.0}) {
            shells.emplace_back(edge, shell);
        }
    }
    int shown = 0;
    for (const auto& [edge, shell] : shells) {
        // Energies from 50 eV to beyond the incident energy, below and above
        // the edge; at it, just above it (U = 1 and the next double), far
        // above it, and not a number.
        std::vector<double> energies;
        for (int k = 0; k < 4000; ++k) {
            energies.push_back(LogUniform(random, 50.0, 60000.0));
        }
        for (double energy : {edge, std::nextafter(edge, 1e308), edge * (1.0 + 1e-12), edge * 1.001, 50.0, 1e6, 1e12,
                              1e300, std::numeric_limits<double>::quiet_NaN()}) {
            energies.insert(energies.begin() + length(random), energy);
        }
        const CXRayCrossSection::SIonisationShell prepared = CXRayCrossSection::IonisationShell(edge, shell);
        std::vector<double> values(energies.size());
        for (std::size_t at = 0; at < energies.size();) {
            const int count = std::min(length(random), static_cast<int>(energies.size() - at));
            crossSection.ComputeIonisations(prepared, energies.data() + at, count, values.data() + at);
            at += static_cast<std::size_t>(count);
        }
        for (std::size_t k = 0; k < energies.size(); ++k) {
            const double definition = CasnatiDefinition(energies[k], edge, shell);
            const double one = crossSection.ComputeIonisation(energies[k], edge, shell);
            if ((!SameValue(values[k], definition) || !SameValue(one, definition)) && shown++ < 5) {
                ADD_FAILURE() << "E " << energies[k] << " edge " << edge << " shell " << shell << ": " << values[k]
                              << " and " << one << " against " << definition;
            }
        }
    }
}
