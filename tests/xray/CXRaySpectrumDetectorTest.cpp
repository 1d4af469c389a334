/*
 * Tests the detector side of CXRaySpectrum, built through DetectorOptions::Make, which is given a
 * folder when a user window file must be read. It covers the resolution FWHM for the two crystal
 * types and the normal density used to spread a line. It covers the interval search on ascending
 * and descending tables and the step-wise user window table read once per construction. It covers
 * the efficiency as a product of layer transmissions and crystal absorption, and the charge factor
 * that scales spectra per electron and steradian.
 */
#include "xray/CXRaySpectrum.h"

#include "XRayTestSupport.h"

#include "data/PhysicalConstants.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"
#include "xray/CMAC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Model number given to CMAC when building expected efficiencies. Exact comparisons hold only if
// the spectrum looks up the same coefficients.
constexpr std::int8_t TabulatedMAC = 2;

}  // namespace

TEST(CXRaySpectrumResolution, GivesTheWidthsOfBothCrystals)
{
    DetectorOptions o;
    o.detector.TypeCrystal = 2;
    const CXRaySpectrum silicon = o.Make();
    // For silicon the radicand at 1000 eV is 4161.168, so the FWHM is 64.507 eV. SigmaPerFWHM of
    // about 0.4247 turns this into a deviation of 27.3936 eV.
    EXPECT_NEAR(silicon.ComputeFWHM(1000.0), std::sqrt(4161.168), 1e-12);
    EXPECT_NEAR(silicon.ComputeFWHM(1000.0), 64.507, 5e-4);
    EXPECT_NEAR(CXRaySpectrum::SigmaPerFWHM * silicon.ComputeFWHM(1000.0), 27.3936, 5e-5);
    EXPECT_NEAR(silicon.ComputeFWHM(5898.75), 110.900, 5e-4);
    // A radicand that is not positive gives 1 eV.
    EXPECT_DOUBLE_EQ(silicon.ComputeFWHM(-2000.0), 1.0);

    o.detector.TypeCrystal = 1;
    const CXRaySpectrum germanium = o.Make();
    // Germanium gives a narrower peak at the same energy: 40.337 eV against 64.507 eV for silicon.
    EXPECT_NEAR(germanium.ComputeFWHM(1000.0), 40.337, 5e-4);
    EXPECT_DOUBLE_EQ(germanium.ComputeFWHM(-100.0), 1.0);
}

TEST(CXRaySpectrumResolution, GaussianIsANormalDensity)
{
    const double sigma = 27.3936;
    EXPECT_DOUBLE_EQ(CXRaySpectrum::ComputeGaussian(sigma, 1000.0, 1000.0),
                     1.0 / (sigma * std::sqrt(2.0 * std::numbers::pi)));
    EXPECT_NEAR(CXRaySpectrum::ComputeGaussian(sigma, 1000.0 + sigma, 1000.0),
                std::exp(-0.5) / (sigma * std::sqrt(2.0 * std::numbers::pi)), 1e-15);
    // A Riemann sum in 0.5 eV steps over ±300 eV, about ±11 deviations, must integrate to 1 within
    // 1e-9.
    double sum = 0.0;
    for (double x = 700.0; x < 1300.0; x += 0.5)
        sum += CXRaySpectrum::ComputeGaussian(sigma, x, 1000.0) * 0.5;
    EXPECT_NEAR(sum, 1.0, 1e-9);
    // A zero deviation gives 0 instead of dividing by zero.
    EXPECT_EQ(CXRaySpectrum::ComputeGaussian(0.0, 3.0, 3.0), 0.0);
}

TEST(CXRaySpectrumFindIndex, LocatesIntervalsOfAscendingAndDescendingTables)
{
    const std::vector<double> up{1000.0, 2000.0, 3000.0, 4000.0};
    struct Case {
        double x;
        int index;
    };
    // For an ascending table the index i satisfies t[i] <= x < t[i+1]. An exact hit on the last
    // node still maps to the last interval (4000 gives 2). Below the table gives −1 and above it
    // gives size − 1.
    for (const Case& c : {Case{500.0, -1}, Case{1000.0, 0}, Case{1500.0, 0}, Case{2000.0, 1}, Case{3999.0, 2},
                          Case{4000.0, 2}, Case{4500.0, 3}}) {
        EXPECT_EQ(CXRaySpectrum::FindIndex(up, c.x), c.index) << c.x;
    }
    const std::vector<double> down{4000.0, 3000.0, 2000.0, 1000.0};
    for (const Case& c :
         {Case{4500.0, -1}, Case{4000.0, 0}, Case{3500.0, 0}, Case{2500.0, 1}, Case{1000.0, 2}, Case{500.0, 3}}) {
        EXPECT_EQ(CXRaySpectrum::FindIndex(down, c.x), c.index) << c.x;
    }
    // Too short to hold an interval: nothing is read past the table.
    EXPECT_EQ(CXRaySpectrum::FindIndex({1000.0}, 1000.0), -1);
    // An empty table also gives −1.
    EXPECT_EQ(CXRaySpectrum::FindIndex({}, 1000.0), -1);
}

TEST(CXRaySpectrumUserWindow, TakesTheValueAtTheLowerEndOfTheInterval)
{
    TemporaryFolder folder("korvalis_xray");
    // Windows line ends and a trailing energy without transmission.
    WriteTextFile(folder.Path() / "userwindow.dat", "1000 0.1\r\n2000\t0.5\r\n3000 0.9\r\n4000\r\n");
    DetectorOptions o;
    o.detector.TypeWindow = 3;
    const CXRaySpectrum spectrum = o.Make(folder.Folder());
    // The trailing 4000 has no transmission, so only three pairs are kept.
    EXPECT_THAT(spectrum.UserWindowEnergies(), ::testing::ElementsAre(1000.0, 2000.0, 3000.0));
    struct Case {
        double energy;
        double transmission;
    };
    // The value is the one at the lower node. 3000 gives 0.5 because the last node belongs to the
    // last interval, 3500 past the end keeps 0.9 and 500 below the table gives 0.
    for (const Case& c : {Case{500.0, 0.0}, Case{1000.0, 0.1}, Case{1500.0, 0.1}, Case{2000.0, 0.5},
                          Case{3000.0, 0.5}, Case{3500.0, 0.9}}) {
        EXPECT_DOUBLE_EQ(spectrum.ReadUserWindowTransmission(c.energy), c.transmission) << c.energy;
    }
    // Read once for the run point: a later change of the file does not count.
    WriteTextFile(folder.Path() / "userwindow.dat", "1000 1\n2000 1\n");
    EXPECT_DOUBLE_EQ(spectrum.ReadUserWindowTransmission(1500.0), 0.1);
}

TEST(CXRaySpectrumUserWindow, MissingShortOrUnorderedTableGivesOneWarningAndTransmissionOne)
{
    struct Case {
        const char* content;  // nullptr: no file
        const char* warning;
    };
    // The bad cases are a missing file, an empty file and a single pair. A lone trailing number is
    // dropped, parsing stops at the non-numeric "x", and an unordered table is rejected.
    for (const Case& c :
         {Case{nullptr, "cannot be opened"}, Case{"", "holds 0 pair(s)"}, Case{"1000 0.5\n", "holds 1 pair(s)"},
          Case{"1000 0.5 2000", "holds 1 pair(s)"}, Case{"1000 0.5 x 0.7 3000 0.9", "holds 1 pair(s)"},
          Case{"1000 0.1 3000 0.5 2000 0.9", "neither ascending nor descending"}}) {
        TemporaryFolder folder("korvalis_xray");
        if (c.content != nullptr)
            WriteTextFile(folder.Path() / "userwindow.dat", c.content);
        DetectorOptions o;
        o.detector.TypeWindow = 3;
        CXRaySpectrum spectrum = o.Make(folder.Folder());
        // A rejected table passes everything, even below its range, where a valid table would give
        // 0.
        EXPECT_DOUBLE_EQ(spectrum.ReadUserWindowTransmission(1500.0), 1.0);
        EXPECT_DOUBLE_EQ(spectrum.ReadUserWindowTransmission(500.0), 1.0);
        // Only warnings naming userwindow.dat are counted, and each bad table must raise exactly
        // one.
        std::size_t windowWarnings = 0;
        for (const std::string& w : spectrum.Warnings()) {
            if (w.find("userwindow.dat") != std::string::npos) {
                ++windowWarnings;
                EXPECT_THAT(w, ::testing::HasSubstr(c.warning));
            }
        }
        EXPECT_EQ(windowWarnings, 1u) << (c.content ? c.content : "no file");
    }
}

TEST(CXRaySpectrumEfficiency, MultipliesTheLayersAndTheCrystal)
{
    DetectorOptions o;
    o.detector.TypeWindow = 2;
    o.detector.TypeCrystal = 2;
    o.detector.CrystalThickness = 3e6;  // 3 mm
    CMAC mac(TabulatedMAC, Tabulated);
    const double e = 1740.0;
    // Crystal absorption is 1 − exp(−μ ρ t · 1e-7). Here t is in nm (3e6 nm is 3 mm), so the 1e-7
    // turns nm into cm, and silicon (Z 14) is taken at 2.33 g/cm³.
    const double crystalOnly = 1.0 - std::exp(-mac.ComputeMAC(e, 14) * 2.33 * 3e6 * 1e-7);
    EXPECT_DOUBLE_EQ(o.Make().ComputeDetectorEfficiency(e), crystalOnly);

    o.detector.CrystalThickness = 0.0;
    // Zero crystal thickness absorbs nothing, so the efficiency is 0.
    EXPECT_EQ(o.Make().ComputeDetectorEfficiency(e), 0.0);

    o.detector.CrystalThickness = 3e6;
    o.detector.TypeWindow = 1;
    o.detector.WindowThickness = 7500.0;
    o.detector.CarbonThickness = 20.0;
    o.detector.DeadLayerThickness = 100.0;
    o.detector.GoldThickness = 10.0;
    // Window type 1 stacks four transmissions: Z 4 at 1.85, Z 6 at 2.62, a Z 14 dead layer at 2.33
    // and Z 79 at 19.3. Each is exp(−μ ρ t · 1e-7), and their product multiplies the crystal
    // absorption.
    const double expected = std::exp(-mac.ComputeMAC(e, 4) * 1.85 * 7500.0 * 1e-7)
                            * std::exp(-mac.ComputeMAC(e, 6) * 2.62 * 20.0 * 1e-7)
                            * std::exp(-mac.ComputeMAC(e, 14) * 2.33 * 100.0 * 1e-7)
                            * std::exp(-mac.ComputeMAC(e, 79) * 19.3 * 10.0 * 1e-7) * crystalOnly;
    EXPECT_NEAR(o.Make().ComputeDetectorEfficiency(e), expected, 1e-14);

    // Germanium crystal.
    o.detector = SOptionXRayDetector();
    o.detector.TypeWindow = 2;
    o.detector.TypeCrystal = 1;
    o.detector.CrystalThickness = 3e6;
    o.detector.Time = 100.0;
    EXPECT_DOUBLE_EQ(o.Make().ComputeDetectorEfficiency(e),
                     1.0 - std::exp(-mac.ComputeMAC(e, 32) * 5.32 * 3e6 * 1e-7));
}

TEST(CXRaySpectrumEfficiency, UserWindowTableEntersTheEfficiency)
{
    TemporaryFolder folder("korvalis_xray");
    WriteTextFile(folder.Path() / "userwindow.dat", "1000 0.1\n2000 0.5\n3000 0.9\n");
    DetectorOptions o;
    o.detector.TypeWindow = 3;
    o.detector.TypeCrystal = 0;  // no crystal layer: the window alone
    CXRaySpectrum spectrum = o.Make(folder.Folder());
    // 2500 eV takes 0.5 from the 2000 node, and 900 eV lies below the table and gives 0.
    EXPECT_DOUBLE_EQ(spectrum.ComputeDetectorEfficiency(2500.0), 0.5);
    EXPECT_DOUBLE_EQ(spectrum.ComputeDetectorEfficiency(900.0), 0.0);
}

TEST(CXRaySpectrumChargeFactor, IsChargeOverBeamCurrentTimesTimeOverSolidAngle)
{
    DetectorOptions o;
    o.simulation.BeamCurrent = 2e-9;
    o.detector.Time = 50.0;
    CXRaySpectrum spectrum = o.Make();
    // Elementary charge over beam charge: 2e-9 A for 50 s is 1e-7 C, so the factor is about
    // 1.602e-12.
    const double perCharge = PhysicalConstants::ElementaryCharge / (2e-9 * 50.0);
    EXPECT_TRUE(spectrum.HasChargeFactor());
    EXPECT_DOUBLE_EQ(spectrum.GetChargeFactor(), perCharge);
    // A solid angle of 0 leaves the factor as it is.
    spectrum.SetSolidAngle(0.0);
    EXPECT_DOUBLE_EQ(spectrum.GetChargeFactor(), perCharge);
    // A positive solid angle divides the factor, giving perCharge / 4.418e-5.
    spectrum.SetSolidAngle(4.418e-5);
    EXPECT_DOUBLE_EQ(spectrum.GetChargeFactor(), perCharge / 4.418e-5);
    EXPECT_DOUBLE_EQ(spectrum.GetSolidAngle(), 4.418e-5);
}

TEST(CXRaySpectrumChargeFactor, ZeroChargeMakesThePerElectronSpectrumUnavailable)
{
    DetectorOptions o;
    // A time of 0 makes the beam charge 0, so no factor is kept even after a solid angle is set. A
    // warning then names the per-electron spectrum file.
    o.detector.Time = 0.0;
    CXRaySpectrum spectrum = o.Make();
    spectrum.SetSolidAngle(1e-4);
    EXPECT_FALSE(spectrum.HasChargeFactor());
    EXPECT_EQ(spectrum.GetChargeFactor(), 0.0);
    EXPECT_THAT(spectrum.Warnings(), ::testing::Contains(::testing::HasSubstr("XSEmi_Spectrum_N.txt")));
}
