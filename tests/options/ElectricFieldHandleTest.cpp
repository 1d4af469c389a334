/*
 * Tests the electric-field option handle's section defaults and key order. It also checks the
 * handle's static range, stopping-power and Simpson integration functions against fixed numbers
 * for copper at an energy of 20000.
 */
#include "OptionFileSupport.h"

#include "options/COptionElectricFieldHandle.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One-element copper material fed to the range and stopping-power functions.
SElement PureCopper()
{
    SElement cu;
    cu.Z = 29;
    cu.WeightFraction = 1.0;
    cu.Density = 8.96;
    cu.AtomicMass = 63.546;
    cu.J = 314.05142;
    cu.K = 0.83139;
    return cu;
}

TEST(ElectricFieldHandle, SectionDefaultsAndCodes)
{
    ScratchFolder folder;
    const std::string path = folder.File("e.kvc");
    COptionElectricFieldHandle h;
    // Nothing has been written at this path yet, so the read leaves the defaults checked next, and
    // the write then puts those same defaults out.
    h.ReadOptionFile(path);
    EXPECT_FALSE(h.GetComputeElectricField());
    EXPECT_EQ(h.GetEFieldEMax(), 0.0);
    EXPECT_EQ(h.GetEFieldZMax(), 1000.0);
    EXPECT_EQ(h.GetEFieldTrajectoryCalculationType(), 0);
    EXPECT_EQ(h.GetEFieldZMaxType(), 0);
    h.WriteOptionFile(path);
    EXPECT_EQ(SectionLines(path, "ElectricField"),
              (Lines{"ComputeElectricField=0", "EFieldEMax=0", "EFieldZMax=1000",
                     "EFieldTrajectoryCalculationType=0", "EFieldZMaxType=0"}));

    WriteText(path, "[ElectricField]\nEFieldZMaxType=2\n");
    // A section holding a single key is enough to change that value on a handle that has already
    // read a file.
    h.ReadOptionFile(path);
    EXPECT_EQ(h.GetEFieldZMaxType(), 2);
}

TEST(ElectronRanges, KanayaOkayama)
{
    EXPECT_NEAR(COptionElectricFieldHandle::ComputeKanayaOkayamaRange(8.96, 29, 63.546, 20000), 1455.04, 0.005);
    // A zero density is expected to give a range of exactly 0.
    EXPECT_EQ(COptionElectricFieldHandle::ComputeKanayaOkayamaRange(0.0, 29, 63.546, 20000), 0.0);
}

TEST(ElectronRanges, BetheRangeOfCopper)
{
    const std::vector<SElement> cu{PureCopper()};
    EXPECT_NEAR(COptionElectricFieldHandle::ComputeElectronRange(1, 20000, cu), 1634.0, 5.0);
    // At zero energy both the range and the stopping power must be exactly 0, while at 20000 the
    // stopping power must be negative.
    EXPECT_EQ(COptionElectricFieldHandle::ComputeElectronRange(1, 0.0, cu), 0.0);
    EXPECT_EQ(COptionElectricFieldHandle::ComputeStoppingPower(1, 0.0, cu), 0.0);
    EXPECT_LT(COptionElectricFieldHandle::ComputeStoppingPower(1, 20000, cu), 0.0);
}

TEST(ElectronRanges, IntegralThatDoesNotConvergeIsReported)
{
    // Below J the stopping power changes sign and the integral cancels to
    // almost nothing: no relative convergence.
    const std::vector<SElement> cu{PureCopper()};
    EXPECT_THROW(COptionElectricFieldHandle::ComputeElectronRange(1, 100.0, cu), CRangeIntegrationError);
}

TEST(ElectronRanges, SimpsonOfAStepFunction)
{
    // f = 1 on [0, 1), 3 on [1, 2]: integral 4.
    const double table[] = {1.0, 3.0, 3.0};
    // The result must lie within 1e-4 of 4.
    EXPECT_NEAR(COptionElectricFieldHandle::IntegrateSimpson(0.0, 2.0, table, 1.0), 4.0, 1e-4);
}

}  // namespace
