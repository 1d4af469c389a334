/*
 * Checks four option handles that each own one section of a .kvc key file. The tests cover their
 * defaults and the order in which keys are written, the rounding and unit scaling between setters
 * and the stored record, and what reading keeps or refuses. A typical test builds a handle, calls
 * ResetToDefault, then WriteOptionFile. It then inspects the section through SectionLines, or
 * reads the file back into a fresh handle. Each test works inside its own ScratchFolder.
 */
#include "OptionFileSupport.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionFileError.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionXRayDetectorHandle.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Keys are compared as an ordered list, so a change in write order fails the test just as a
// changed default does.
TEST(XRayDetectorHandle, DefaultsWrittenInOrder)
{
    ScratchFolder folder;
    const std::string path = folder.File("d.kvc");
    COptionXRayDetectorHandle h;
    h.ResetToDefault();
    // WriteOptionFile is expected to return false for a completed write, here and in the other
    // write checks.
    EXPECT_FALSE(h.WriteOptionFile(path));
    EXPECT_EQ(
        SectionLines(path, "XRayDetector"),
        (Lines{"NbChannel=1024", "TypeeVChannel=2", "TypeWindow=1", "TypeCrystal=2", "DistanceDetector=4",
               "Time=100", "WindowThickness=8", "CrystalThickness=3", "CrystalRadius=0.15", "CarbonThickness=2",
               "DeadLayerThickness=200", "GoldThickness=10", "UserDefineSolidAngle=0", "SolidAngle=0"}));
}

// Setters and getters work in one unit and the record in another. 0.0012346 rounds to 0.00123 and
// the record holds 12300, a factor of 1e7. 7.123456 becomes 7.12346 and 7123.46, a factor of 1000.
// 0.1234567 becomes 0.12346 and 123460, a factor of 1e6.
TEST(XRayDetectorHandle, LengthsRoundedToFiveDecimalsInTheirUnit)
{
    COptionXRayDetectorHandle h;
    SOptionXRayDetector r;
    h.SetDistanceDetector(0.0012346);
    h.SetWindowThickness(7.123456);
    h.SetCrystalRadius(0.1234567);
    h.GetOption(r);
    EXPECT_NEAR(r.DistanceDetector, 12300.0, 1e-6);
    EXPECT_DOUBLE_EQ(h.GetDistanceDetector(), 0.00123);
    EXPECT_NEAR(r.WindowThickness, 7123.46, 1e-6);
    EXPECT_NEAR(r.CrystalRadius, 123460.0, 1e-6);
}

TEST(XRayDetectorHandle, SolidAngle)
{
    // The expected values fit 2π(1 − d/√(d²+r²)) rounded to five decimals. For example, d = r = 10
    // gives 2π(1 − 0.70711) = 1.84030, and d = 0 gives 2π. When d and r are both zero the result
    // is expected to be exactly 0.
    const struct {
        double d, r, expected;
    } cases[] = {{40, 5, 0.04852}, {0, 3, 6.28319}, {10, 10, 1.8403}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(COptionXRayDetectorHandle::ComputeSolidAngle(c.d, c.r), c.expected) << c.d << " " << c.r;
}

TEST(XRayDetectorHandle, ReservedFieldIsNeverTouched)
{
    COptionXRayDetectorHandle h;
    SOptionXRayDetector r;
    r.Reserved = 7;
    h.SetOption(r);
    h.ResetToDefault();
    // Reserved is set again after the round trip, so the check shows that GetOption leaves it
    // alone while it still fills NbChannel.
    r.Reserved = 7;
    h.GetOption(r);
    EXPECT_EQ(r.Reserved, 7);
    EXPECT_EQ(r.NbChannel, 1024);
}

TEST(XRayDetectorHandle, SectionErasedBeforeWritingAndReadBack)
{
    ScratchFolder folder;
    const std::string path = folder.File("d.kvc");
    // A stale key in the handle's own section, plus a separate section, lets the test see both
    // that the section is rewritten whole and that other sections survive.
    WriteText(path, "[XRayDetector]\nForeign=1\nTypeWindow=2\n[Keep]\nForeign=2\n");
    COptionXRayDetectorHandle h;
    h.ResetToDefault();
    h.SetTypeWindow(3);
    h.SetDistanceDetector(5.5);
    EXPECT_FALSE(h.WriteOptionFile(path));
    const Lines lines = SectionLines(path, "XRayDetector");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Foreign=1"), 0);
    EXPECT_EQ(SectionLines(path, "Keep"), (Lines{"Foreign=2"}));

    COptionXRayDetectorHandle back;
    back.ReadOptionFile(path);
    EXPECT_EQ(back.GetTypeWindow(), 3);
    EXPECT_DOUBLE_EQ(back.GetDistanceDetector(), 5.5);

    // Reading a file that does not exist leaves the defaults, so the written 4 and 0.15 appear in
    // the record as 4e7 and 150000.
    COptionXRayDetectorHandle missing;
    missing.ReadOptionFile(folder.File("none.kvc"));
    SOptionXRayDetector r;
    missing.GetOption(r);
    EXPECT_DOUBLE_EQ(r.DistanceDetector, 4e7);
    EXPECT_DOUBLE_EQ(r.CrystalRadius, 150000.0);
}

TEST(PhysicsModelHandle, DefaultsAndCodesReadBack)
{
    ScratchFolder folder;
    const std::string path = folder.File("p.kvc");
    COptionPhysicsModelHandle h;
    EXPECT_TRUE(h.GetIdumFixed());  // the record's value before any call
    EXPECT_EQ(h.GetMinimumElectronEnergy(), 0.0);
    // ResetToDefault replaces those initial values with the written defaults IdumFixed=0 and
    // MinimumElectronEnergy=50.
    h.ResetToDefault();
    h.WriteOptionFile(path);
    EXPECT_EQ(SectionLines(path, "PhysicsModel"),
              (Lines{"TypeTotalCrossSection=8", "TypePartialCrossSection=8", "TypeAtomicPotentialMott=2",
                     "TypeRandomGenerator=5", "IdumFixed=0", "Idum=-1", "TypeEnergyLoss=0",
                     "TypeXRayCrossSectionBremsstrahlung=1", "TypeXRayCrossSectionCharacteristic=1", "TypeMAC=2",
                     "TypeDirectionCosines=0", "TypeIonisationPotential=0", "MinimumElectronEnergy=50"}));

    WriteText(path, "[PhysicsModel]\nTypeRandomGenerator=6\nTypeTotalCrossSection=3\n"
                    "TypeMAC=0\nIdum=-12345\nIdumFixed=1\nMinimumElectronEnergy=0.05\n");
    COptionPhysicsModelHandle r;
    r.ReadOptionFile(path);
    EXPECT_EQ(r.GetTypeRandomGenerator(), 6);
    EXPECT_EQ(r.GetTypeTotalCrossSection(), 3);
    EXPECT_EQ(r.GetTypeMAC(), 0);
    EXPECT_EQ(r.GetIdum(), -12345);
    EXPECT_TRUE(r.GetIdumFixed());
    EXPECT_DOUBLE_EQ(r.GetMinimumElectronEnergy(), 0.05);
    // TypePartialCrossSection is absent from the file, yet it reads back as 8, the written
    // default.
    EXPECT_EQ(r.GetTypePartialCrossSection(), 8);
}

TEST(ResultDistributionHandle, FileOrderAndForeignKey)
{
    ScratchFolder folder;
    const std::string path = folder.File("r.kvc");
    // Unlike the detector section, a key already in this section survives the write and stays
    // first. That is why there are 32 lines: one old key and 31 written ones.
    WriteText(path, "[ResultDistribution]\nComputeXRayDistribution=1\n");
    COptionResultDistributionHandle h;
    h.ResetToDefault();
    h.WriteOptionFile(path);
    const Lines lines = SectionLines(path, "ResultDistribution");
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "ComputeXRayDistribution=1");
    // clang-format off
    const Lines expected = {
        "ComputeBSEDistribution=1", "NbBSEDepth=200", "ComputeBSEDepth=1", "NbBSERadial=200",
        "ComputeBSERadial=1", "NbBSESpatial=50", "ComputeBSESpatial=1", "NbBSELateral=50",
        "ComputeBSELateral=1", "NbBSEEnergy=50", "ComputeBSEEnergy=1", "NbBSEAngular=200",
        "ComputeBSEAngular=1", "ComputeSEDistribution=0", "ComputeEnergyLossDistribution=1",
        "NbEnergyLossDepth=200", "ComputeEnergyLossDepth=1", "ComputeEnergyLossLateral=1",
        "NbEnergyLossSpatial=50", "ComputeEnergyLossSpatial=1", "NbEnergyLossRadial=200",
        "ComputeEnergyLossRadial=1", "ComputeElectronDistribution=1", "NbElectronDepth=200",
        "ComputeElectronDepth=1", "NbElectronRadial=200", "ComputeElectronRadial=1",
        "NbElectronSpatial=50", "ComputeElectronSpatial=1", "NbElectronLateral=50",
        "ComputeElectronLateral=1"};
    // clang-format on
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), expected);

    WriteText(path, "[ResultDistribution]\nNbBSEDepth=0\nNbElectronLateral=7\n");
    COptionResultDistributionHandle r;
    r.ReadOptionFile(path);
    SOptionResultDistribution record;
    r.GetOption(record);
    // Keys absent from the file come back as the defaults written above.
    EXPECT_EQ(record.NbBSEDepth, 0);  // switches that distribution off; kept
    EXPECT_EQ(record.NbElectronLateral, 7);
    EXPECT_EQ(record.NbBSEAngular, 200);
    EXPECT_FALSE(record.ComputeSEDistribution);
    EXPECT_TRUE(record.ComputeEnergyLossLateral);
}

TEST(AdvancedHandle, DefaultsDifferFromTheRecordAndWindowsAreChecked)
{
    ScratchFolder folder;
    const std::string path = folder.File("a.kvc");
    COptionAdvancedHandle h;
    // A fresh handle holds 200, 200 and false, while ResetToDefault gives 100, 50 and true.
    EXPECT_EQ(h.GetNbFilm(), 200);
    EXPECT_EQ(h.GetNbWindow(), 200);
    EXPECT_FALSE(h.GetThrowWarning());
    h.ResetToDefault();
    h.WriteOptionFile(path);
    EXPECT_EQ(SectionLines(path, "OptionAdvanced"), (Lines{"ThrowWarning=1", "NbFilm=100", "NbWindow=50",
                                                           "FactorB=1", "FactorK=1", "FactorL=1", "FactorM=1"}));
    SOptionAdvanced record;
    h.GetOption(record);
    EXPECT_EQ(record.NbWindow.m_name, "Nb Window");

    WriteText(path, "[OptionAdvanced]\nFactorK=2.5\nNbFilm=40\n");
    COptionAdvancedHandle r;
    r.ReadOptionFile(path);
    EXPECT_DOUBLE_EQ(r.GetFactorK(), 2.5);
    EXPECT_EQ(r.GetNbFilm(), 40);
    // NbWindow was absent from this file, so it takes the default 50, not the constructor's 200.
    EXPECT_EQ(r.GetNbWindow(), 50);

    // No window is taken (no bremsstrahlung); a negative count is refused.
    WriteText(path, "[OptionAdvanced]\nNbWindow=0\n");
    r.ReadOptionFile(path);
    EXPECT_EQ(r.GetNbWindow(), 0);
    WriteText(path, "[OptionAdvanced]\nNbWindow=-1\n");
    // The handle r is reused here; the throwing read must report the key and the section it
    // rejected.
    try {
        r.ReadOptionFile(path);
        ADD_FAILURE() << "NbWindow=-1 accepted";
    } catch (const COptionFileError& e) {
        EXPECT_EQ(e.Key(), "NbWindow");
        EXPECT_EQ(e.Section(), "OptionAdvanced");
    }
}

}  // namespace
