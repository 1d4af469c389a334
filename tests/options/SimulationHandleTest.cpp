/*
 * Checks COptionSimulationHandle against its option file: defaults written in file units, step
 * counts and start/end order derived from the step, values read back in internal units, empty
 * values falling back, and bad electron counts refused. The file holds keV and degrees, while
 * GetOption reports eV and radians: 10 keV reads back as 10000.0. Derived values appear only after
 * a Compute call, so each check calls GetOption again afterwards.
 */
#include "OptionFileSupport.h"

#include "options/COptionSimulationHandle.h"
#include "options/COptionFileError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SimulationHandle, NewHandleWritesDefaultsInOutsideUnits)
{
    ScratchFolder folder;
    const std::string path = folder.File("s.kvc");
    COptionSimulationHandle handle;
    // A fresh handle, never read or set, writes its defaults; the expected list is the whole
    // section, in file order.
    handle.WriteOptionFile(path);
    EXPECT_EQ(
        SectionLines(path, "OptionSimulation"),
        (Lines{"MultiEnergy=0",          "IncidentEnergy=20",  "StartEnergy=20",  "EndEnergy=20",
               "StepEnergy=1",           "NbStepEnergy=1",     "MultiPosXInit=0", "PosXInit=0",
               "StartPosXInit=0",        "EndPosXInit=0",      "StepPosXInit=1",  "NbStepPosXInit=1",
               "MultiPosYInit=0",        "PosYInit=0",         "StartPosYInit=0", "EndPosYInit=0",
               "StepPosYInit=1",         "NbStepPosYInit=1",   "NbElectron=1000", "BeamCurrent=1E-7",
               "BeamDiameter=10",        "BeamTheta=0",        "BeamPhi=0",       "TOA=35",
               "AngleThetaDetector=55",  "AnglePhiDetector=0", "XRayCompute=0",   "XRayComputeCharacteristic=0",
               "XRayComputeBackground=0"}));
}

TEST(SimulationHandle, StepDerivation)
{
    COptionSimulationHandle h;
    h.SetMultiEnergy(true);
    h.SetStartEnergy(30);
    h.SetEndEnergy(10);
    h.SetStepEnergy(5);
    // Start 30 lies above end 10 while the step is positive, so the two swap. The count is (30 -
    // 10) / 5 + 1 = 5, and the incident energy follows the new start.
    h.ComputeNbStepEnergy();
    SOptionSimulation r;
    h.GetOption(r);
    EXPECT_DOUBLE_EQ(h.GetStartEnergy(), 10);
    EXPECT_DOUBLE_EQ(h.GetEndEnergy(), 30);
    EXPECT_DOUBLE_EQ(h.GetIncidentEnergy(), 10);
    EXPECT_EQ(r.NbStepEnergy, 5);

    // A zero step becomes 1, and the series shrinks to one value.
    h.SetStepEnergy(0);
    h.ComputeNbStepEnergy();
    h.GetOption(r);
    EXPECT_DOUBLE_EQ(h.GetStepEnergy(), 1);
    EXPECT_EQ(r.NbStepEnergy, 1);
    // One value, the start: the end with it, as the series runs.
    EXPECT_DOUBLE_EQ(h.GetStartEnergy(), 10);
    EXPECT_DOUBLE_EQ(h.GetEndEnergy(), 10);

    // With the series off, step and count reset to 1, and end follows start whatever step was set.
    h.SetMultiEnergy(false);
    h.SetStartEnergy(15);
    h.SetStepEnergy(7);
    h.ComputeNbStepEnergy();
    h.GetOption(r);
    EXPECT_DOUBLE_EQ(h.GetIncidentEnergy(), 15);
    EXPECT_DOUBLE_EQ(h.GetEndEnergy(), 15);
    EXPECT_DOUBLE_EQ(h.GetStepEnergy(), 1);
    EXPECT_EQ(r.NbStepEnergy, 1);

    h.SetMultiPosXInit(true);
    h.SetStartPosXInit(0);
    h.SetEndPosXInit(10);
    h.SetStepPosXInit(3);
    // Values 0, 3, 6 and 9 fit; 12 would pass the end 10, so the count is 4.
    h.ComputeNbStepPosXInit();
    h.GetOption(r);
    EXPECT_EQ(r.NbStepPosXInit, 4);

    h.SetMultiPosYInit(true);
    h.SetStartPosYInit(-4);
    h.SetEndPosYInit(-10);
    h.SetStepPosYInit(2);
    // A positive step with end below start swaps them: -10 up to -4 by 2 gives -10, -8, -6 and -4.
    // PosYInit takes the new start.
    h.ComputeNbStepPosYInit();
    h.GetOption(r);
    EXPECT_DOUBLE_EQ(r.PosYInit, -10);
    EXPECT_EQ(r.NbStepPosYInit, 4);
}

// The step's sign gives the direction: start and end exchanged when they
// go the other way; a step of 0, one value. Energies, which files keep with
// a positive step, take a negative one by its size.
TEST(SimulationHandle, ANegativeStepGoesDownFromTheStart)
{
    COptionSimulationHandle h;
    SOptionSimulation r;
    h.SetMultiPosXInit(true);
    // Each row gives start, end and step, then the start and step the handle keeps and the count.
    // In row two, a step of -2 runs down from the larger bound 10 to 0, six values. In row four, a
    // zero step keeps only the lower bound -5, with step 1.
    const struct {
        double start, end, step;
        double derivedStart, derivedStep;
        std::int32_t count;
    } positions[] = {
        {0, -0.3, -0.1, 0, -0.1, 4}, {0, 10, -2, 10, -2, 6}, {0, -10, 2, -10, 2, 6},
        {5, -5, 0, -5, 1, 1},        {3, 3, -1, 3, -1, 1},
    };
    for (const auto& c : positions) {
        h.SetStartPosXInit(c.start);
        h.SetEndPosXInit(c.end);
        h.SetStepPosXInit(c.step);
        h.ComputeNbStepPosXInit();
        h.GetOption(r);
        EXPECT_EQ(r.StartPosXInit, c.derivedStart) << c.start << " to " << c.end << " by " << c.step;
        EXPECT_EQ(r.PosXInit, c.derivedStart) << c.start << " to " << c.end << " by " << c.step;
        EXPECT_EQ(r.StepPosXInit, c.derivedStep) << c.start << " to " << c.end << " by " << c.step;
        EXPECT_EQ(r.NbStepPosXInit, c.count) << c.start << " to " << c.end << " by " << c.step;
    }
    // 30 down to 10 by -5 is kept as 10 keV upward by 5 keV, reported in eV.
    h.SetMultiEnergy(true);
    h.SetStartEnergy(30);
    h.SetEndEnergy(10);
    h.SetStepEnergy(-5);
    h.ComputeNbStepEnergy();
    h.GetOption(r);
    EXPECT_EQ(r.StartEnergy, 10000.0);
    EXPECT_EQ(r.StepEnergy, 5000.0);
    EXPECT_EQ(r.NbStepEnergy, 5);
}

TEST(SimulationHandle, ReadingConvertsAndEmptyValuesFallBack)
{
    ScratchFolder folder;
    const std::string path = folder.File("s.kvc");
    // Each line tests one reading rule: a fractional count, a nonzero flag, an empty value, a
    // comma as decimal mark and an angle in degrees. TOA is left absent.
    WriteText(path, "[OptionSimulation]\nNbElectron=2500.7\nMultiEnergy=2\nMultiPosXInit=\n"
                    "IncidentEnergy=5,5\nBeamTheta=30\n");
    COptionSimulationHandle h;
    h.ReadOptionFile(path);
    SOptionSimulation r;
    h.GetOption(r);
    // 2500.7 truncates to 2500.
    EXPECT_EQ(r.NbElectron, 2500);
    EXPECT_TRUE(r.MultiEnergy);
    // The empty value falls back to the default, 0, as a new handle writes it.
    EXPECT_FALSE(r.MultiPosXInit);
    // 5,5 reads as 5.5 keV, reported as 5500 eV.
    EXPECT_DOUBLE_EQ(r.IncidentEnergy, 5500.0);
    EXPECT_DOUBLE_EQ(r.BeamTheta, 3.141592653589793 / 6.0);
    // The absent TOA keeps its default of 35 degrees, reported as 35·π/180 radians.
    EXPECT_NEAR(h.GetTOA(), 35.0, 1e-12);
    EXPECT_DOUBLE_EQ(r.TOA, 0.6108652381980153);
}

TEST(SimulationHandle, AngleConversionWithinOneUlp)
{
    COptionSimulationHandle h;
    h.SetTOA(90);
    SOptionSimulation r;
    h.GetOption(r);
    // The 90 degree conversion may miss π/2 by at most one unit in the last place.
    EXPECT_LE(std::fabs(r.TOA - 3.141592653589793 / 2.0),
              std::nextafter(1.5707963267948966, 2.0) - 1.5707963267948966);
    EXPECT_NEAR(h.GetTOA(), 90.0, 1e-13);
}

TEST(SimulationHandle, ElectronCountBelowOneIsRefused)
{
    ScratchFolder folder;
    const std::string path = folder.File("bad.kvc");
    // Zero, negative and below-one fractional counts are refused, and so is 1E12.
    for (const char* text : {"0", "-5", "0.9", "1E12"}) {
        WriteText(path, std::string("[OptionSimulation]\nNbElectron=") + text + "\n");
        COptionSimulationHandle h;
        try {
            h.ReadOptionFile(path);
            ADD_FAILURE() << "accepted NbElectron=" << text;
        } catch (const COptionFileError& e) {
            // The error names the file, section and key of the refused value.
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.Section(), "OptionSimulation");
            EXPECT_EQ(e.Key(), "NbElectron");
        }
    }
}

}  // namespace
