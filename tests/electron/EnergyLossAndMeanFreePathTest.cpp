#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"

#include "support/PureElementSpecimen.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EnergyLossTest, JoyLuoStoppingPowerOfCopper)
{
    const SOptionSpecimen copper = PureElementSpecimen(29);
    CEnergyLoss loss(copper);
    const SElement& cu = copper.Region[0].Element[0];
    EXPECT_EQ(cu.J, 314.05142);
    EXPECT_EQ(cu.K, 0.83139);
    // Z rho / A ln(1.166 (E / J + k)) with rho / A = 8.96 / 63.546 mol/cm3.
    const double expected = -7845.8 * 29 * 8.96 / 63.546 * std::log(1.166 * (20000 / 314.05142 + 0.83139)) / 20000;
    EXPECT_NEAR(loss.ComputeEnergyLoss(20000.0, 0), expected, 1e-9);
    EXPECT_NEAR(loss.ComputeEnergyLoss(20000.0, 0), -6.93, 0.01);
}

TEST(EnergyLossTest, ArgumentOfTheLogarithm)
{
    SOptionSpecimen specimen = PureElementSpecimen(29);
    SElement& e = specimen.Region[0].Element[0];
    {
        // Argument exactly 1: no loss.
        CEnergyLoss loss(specimen);
        const double energy = e.J * (1 / 1.166 - e.K);
        EXPECT_NEAR(loss.ComputeEnergyLoss(energy, 0), 0.0, 1e-9);
    }
    {
        // k = 0 and E below J / 1.166: an energy gain.
        e.K = 0.0;
        CEnergyLoss loss(specimen);
        EXPECT_GT(loss.ComputeEnergyLoss(0.5 * e.J / 1.166, 0), 0.0);
        EXPECT_LT(loss.ComputeEnergyLoss(2.0 * e.J / 1.166, 0), 0.0);
    }
    {
        // An argument not above 0 adds nothing.
        e.K = -100.0;
        CEnergyLoss loss(specimen);
        EXPECT_EQ(loss.ComputeEnergyLoss(100.0, 0), 0.0);
    }
    {
        // J = 0 counts as 1/J = 1: argument 1.166 (E + k).
        e.J = 0.0;
        e.K = 0.5;
        CEnergyLoss loss(specimen);
        const double c = 29 * e.AtomicDensity / PhysicalConstants::AvogadroNumber;
        EXPECT_DOUBLE_EQ(loss.ComputeEnergyLoss(10.0, 0), -7845.8 * c * std::log(1.166 * 10.5) / 10.0);
    }
}

TEST(EnergyLossTest, ZeroEnergyEmptyRegionAndMissingRegion)
{
    SOptionSpecimen specimen = PureElementSpecimen(79);
    specimen.Region.emplace_back();
    specimen.NbRegion = 2;
    CEnergyLoss loss(specimen);
    EXPECT_EQ(loss.ComputeEnergyLoss(0.0, 0), 0.0);
    EXPECT_EQ(loss.ComputeEnergyLoss(1000.0, 1), 0.0);
    EXPECT_EQ(loss.ComputeEnergyLoss(1000.0, 2), 0.0);
    EXPECT_EQ(loss.ComputeEnergyLoss(1000.0, -1), 0.0);
}

TEST(EnergyLossTest, MixtureAddsItsElements)
{
    const SOptionSpecimen mixture = BulkSpecimen({{6, 0.4}, {79, 0.6}});
    CEnergyLoss loss(mixture);
    double sum = 0.0;
    for (const SElement& e : mixture.Region[0].Element)
        sum += e.Z * e.AtomicDensity / PhysicalConstants::AvogadroNumber * std::log(1.166 * (5000 / e.J + e.K));
    EXPECT_NEAR(loss.ComputeEnergyLoss(5000.0, 0), -7845.8 * sum / 5000, 1e-12);
}

TEST(MeanFreePathTest, InverseOfTheSummedCrossSections)
{
    const SOptionSpecimen mixture = BulkSpecimen({{13, 0.5}, {29, 0.5}});
    CMeanFreePath path(mixture);
    const double n0 = mixture.Region[0].Element[0].AtomicDensity * 1e-21;
    const double n1 = mixture.Region[0].Element[1].AtomicDensity * 1e-21;
    EXPECT_DOUBLE_EQ(path.ComputeMeanFreePath({{0.002, 0.004}}, 0), 1.0 / (0.002 * n0 + 0.004 * n1));
    EXPECT_EQ(path.ComputeMeanFreePath({{0.0, 0.0}}, 0), 0.0);
    EXPECT_EQ(path.ComputeMeanFreePath({{0.002, 0.004}}, 1), 0.0);

    SOptionSpecimen empty = mixture;
    for (SElement& e : empty.Region[0].Element)
        e.AtomicDensity = 0.0;
    EXPECT_EQ(CMeanFreePath(empty).ComputeMeanFreePath({{0.002, 0.004}}, 0), 0.0);

    SOptionSpecimen noElement = mixture;
    noElement.Region[0].Element.clear();
    noElement.Region[0].NbElement = 0;
    EXPECT_EQ(CMeanFreePath(noElement).ComputeMeanFreePath({{}}, 0), 0.0);
}
