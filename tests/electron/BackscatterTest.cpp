// Physics check over many electrons: the fraction of a 20 keV beam that
// leaves a bulk specimen through its top lies near the measured
// backscatter coefficients.

#include "electron/CElectronCrossSection.h"
#include "electron/CElectronTrajectory.h"
#include "electron/CEnergyLoss.h"
#include "electron/CMeanFreePath.h"
#include "electron/CRandomNumbers.h"
#include "electron/STrajectory.h"
#include "electron/SWalkContext.h"
#include "options/OptionsGeneral.h"

#include "ElectronTestSupport.h"
#include "support/PureElementSpecimen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
// The program's own Mott tables, in the source tree.
const std::string kTabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";

double BackscatterFraction(int z, double energy, int electrons, int seed, int model = 8)
{
    const SOptionSpecimen specimen = PureElementSpecimen(z);
    const SOptionSimulation simulation = NormalBeam(energy);
    SOptionPhysicsModel physics = PhysicsModels(model, model);
    physics.Idum = seed;
    const SOptionElectricField field;
    CRandomNumbers random(physics.Idum, physics.TypeRandomGenerator);
    CElectronCrossSection crossSection(physics.TypeTotalCrossSection, physics.TypePartialCrossSection,
                                       kTabulatedFolder);
    CEnergyLoss energyLoss(specimen);
    CMeanFreePath meanFreePath(specimen);
    STrajectory trajectory;
    trajectory.AllocatePoints();
    int top = 0;
    for (int e = 0; e < electrons; ++e) {
        CElectronTrajectory walk(specimen, field);
        walk.Simulate(
            SWalkContext{simulation, specimen, physics, field, crossSection, energyLoss, meanFreePath, random},
            trajectory);
        top += trajectory.m_region[trajectory.m_lastPoint] == 0;
    }
    return double(top) / electrons;
}
}  // namespace

TEST(BackscatterTest, FractionLeavingThroughTheTopAt20keV)
{
    // Measured coefficients at 20 keV (Heinrich; Bishop; Reuter's fit):
    // C 0.06, Al 0.15, Cu 0.30, Au 0.50. The screened Rutherford model with
    // Joy-Luo losses gives 0.048, 0.150, 0.338 and 0.539 with these seeds; it
    // is known to scatter too strongly for heavy elements, hence the wider
    // band for copper and gold. 3000 electrons give a standard error of at
    // most 0.009.
    struct Case {
        int z;
        double measured, tolerance;
    };
    const Case cases[] = {{6, 0.06, 0.025}, {13, 0.15, 0.03}, {29, 0.30, 0.05}, {79, 0.50, 0.07}};
    for (const Case& c : cases)
        EXPECT_NEAR(BackscatterFraction(c.z, 20000.0, 3000, -1), c.measured, c.tolerance) << "Z " << c.z;
}

TEST(BackscatterTest, MottTablesOfTheProgramAtTheMeasuredCoefficients)
{
    if (!std::filesystem::exists(kTabulatedFolder + "ECSMott"))
        GTEST_SKIP() << "no Mott tables in " << kTabulatedFolder;
    // Every table is accepted.
    {
        CapturedWarnings warnings;
        CElectronCrossSection crossSection(3, 3, kTabulatedFolder);
        for (int z = 1; z <= CElectronCrossSection::kNbTabulatedElement; ++z) {
            EXPECT_GT(crossSection.ComputeTotalCrossSection(5000.0, z), 0.0) << "Z " << z;
            EXPECT_GT(crossSection.ComputePolarAngle(5000.0, z, 0.5), 0.0) << "Z " << z;
        }
        EXPECT_TRUE(warnings.Messages().empty());
    }
    // The log-log model follows the measured coefficients more closely than
    // the screened Rutherford model (0.052, 0.154, 0.312 and 0.498 with
    // these seeds).
    struct Case {
        int z;
        double measured, tolerance;
    };
    const Case cases[] = {{6, 0.06, 0.02}, {13, 0.15, 0.025}, {29, 0.30, 0.03}, {79, 0.50, 0.03}};
    for (const Case& c : cases)
        EXPECT_NEAR(BackscatterFraction(c.z, 20000.0, 3000, -1, 3), c.measured, c.tolerance) << "Z " << c.z;
}
