/*
 * Checks what building a result handle from an XRayRunPoint does before any run. It derives
 * channel, window and depth-bin counts, writes them back into the options, and sizes every
 * spectrum, depth and element array from them. It also computes the solid angle and dose factor,
 * and fills the continuum films and per-element line data. Each test changes a few options on a
 * default run point, calls Handle(), then reads both the adjusted options and the handle's
 * SResultXRay. Counts too large to lay out must throw std::runtime_error, and the static helpers
 * ComputeChannelCount and IsLineVisible are also checked directly.
 */
#include "xray/CResultXRayHandle.h"

#include "XRayTestSupport.h"

#include "data/ElementData.h"
#include "data/PhysicalConstants.h"
#include "xray/CMAC.h"
#include "xray/CXRayCrossSection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

TEST(CResultXRayHandleSetUp, ChannelCountFollowsTheChannelWidthAndBoundsTheWindows)
{
    struct Case {
        double energy;
        std::int8_t code;
        int windows;
        int channels;
        int windowsAfter;
    };
    // At 20000 eV, code 1 gives 4000 channels, 2 gives 2000, 3 gives 1000 and 4 gives 500, so code
    // 4's width is 40 eV; codes 0 and 5 give code 2's count. The channel count then caps the
    // windows: 200 / 40 gives 5 channels, so 50 windows become 5, while 30 / 40 rounds down to 0
    // and leaves no channels or windows.
    for (const Case& c :
         {Case{20000.0, 1, 50, 4000, 50}, Case{20000.0, 2, 50, 2000, 50}, Case{20000.0, 3, 50, 1000, 50},
          Case{20000.0, 4, 50, 500, 50}, Case{20000.0, 0, 50, 2000, 50}, Case{20000.0, 5, 50, 2000, 50},
          Case{200.0, 4, 50, 5, 5}, Case{30.0, 4, 50, 0, 0}}) {
        XRayRunPoint o;
        o.simulation.IncidentEnergy = c.energy;
        o.detector.TypeeVChannel = c.code;
        o.advanced.NbWindow.m_value = c.windows;
        const auto handle = o.Handle();
        // Handle() writes NbChannel and NbWindow back into the run point's options, so they are
        // read after the call.
        EXPECT_EQ(o.detector.NbChannel, c.channels) << c.energy << " eV, code " << int(c.code);
        EXPECT_EQ(o.advanced.NbWindow.m_value, c.windowsAfter);
        const SResultXRay& r = handle->GetResult();
        EXPECT_EQ(r.Spectrum.Axis.NbBin, c.channels);
        EXPECT_EQ(r.Spectrum.Axis.Centre.size(), static_cast<std::size_t>(c.channels));
        // No channels: no width and no arrays.
        EXPECT_DOUBLE_EQ(r.Spectrum.Axis.Step, c.channels > 0 ? c.energy / c.channels : 0.0);
        EXPECT_EQ(r.Region[0].Bremsstrahlung.EnergyAxis.NbBin, c.windowsAfter);
        // Both the generated and emitted spectra keep one background array per detector state,
        // each one channel long.
        for (const SXRaySpectrumTypePhoton* photon : {&r.Spectrum.Generated, &r.Spectrum.Emitted})
            for (const SXRaySpectrumTypeDetector& state : photon->State)
                EXPECT_EQ(state.Background.size(), static_cast<std::size_t>(c.channels));
    }
}

TEST(CResultXRayHandleSetUp, CountsTooLargeToLayOutAreRefusedNamingTheOption)
{
    // Built for every run point, X-rays on or off: a huge energy or count is
    // refused with a clear error before anything is allocated.
    struct Case {
        double energy;
        int films;
        int windows;
        const char* named;
    };
    // The first energy overflows to infinity; the film counts are near and at the largest int; 2e7
    // eV with 100000 windows is too many windows. Each message must hold "Too many" and the
    // option's name.
    for (const Case& c : {Case{1e300 * 1000.0, 100, 50, "incident energy"}, Case{20000.0, 2000000000, 50, "NbFilm"},
                          Case{20000.0, 2147483647, 50, "NbFilm"}, Case{2e7, 100, 100000, "Nb Window"}}) {
        XRayRunPoint o;
        o.simulation.IncidentEnergy = c.energy;
        o.simulation.XRayCompute = false;
        o.advanced.NbFilm.m_value = c.films;
        o.advanced.NbWindow.m_value = c.windows;
        try {
            o.Handle();
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.named));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Too many"));
        }
    }
    // ComputeChannelCount maps a NaN or negative energy to zero channels rather than throwing.
    EXPECT_EQ(CResultXRayHandle::ComputeChannelCount(std::nan(""), 2), 0);
    EXPECT_EQ(CResultXRayHandle::ComputeChannelCount(-5.0, 2), 0);
}

TEST(CResultXRayHandleSetUp, SolidAngleAndDoseFactor)
{
    XRayRunPoint o;
    auto handle = o.Handle();
    // The expected value is the cone formula 2π(1 − d/√(d² + r²)) with d² = 1.6e15 and r² =
    // 2.25e10, which comes to about 4.418e-5.
    const double expected = 2.0 * Pi * (1.0 - 4e7 / std::sqrt(1.6e15 + 2.25e10));
    EXPECT_NEAR(o.detector.SolidAngle, expected, 1e-18);
    EXPECT_NEAR(o.detector.SolidAngle, 4.418e-5, 5e-8);
    EXPECT_DOUBLE_EQ(handle->GetSolidAngle(), o.detector.SolidAngle);
    // The dose factor is the solid angle times fixed factors over the elementary charge, so a zero
    // solid angle gives a zero factor, as the next case checks.
    EXPECT_DOUBLE_EQ(handle->GetDoseFactor(),
                     o.detector.SolidAngle * 1e-9 * 100.0 / PhysicalConstants::ElementaryCharge);
    EXPECT_DOUBLE_EQ(handle->GetDetector().GetSolidAngle(), o.detector.SolidAngle);

    // Detector at the specimen with no crystal: nothing.
    XRayRunPoint none;
    none.detector.DistanceDetector = 0.0;
    none.detector.CrystalRadius = 0.0;
    handle = none.Handle();
    EXPECT_EQ(none.detector.SolidAngle, 0.0);
    EXPECT_EQ(handle->GetDoseFactor(), 0.0);

    // A solid angle set by the user stays and enters the dose factor.
    XRayRunPoint user;
    // With UserDefineSolidAngle set, Handle() keeps the given 0.01 instead of computing it from
    // the geometry.
    user.detector.UserDefineSolidAngle = true;
    user.detector.SolidAngle = 0.01;
    handle = user.Handle();
    EXPECT_EQ(user.detector.SolidAngle, 0.01);
    EXPECT_DOUBLE_EQ(handle->GetDoseFactor(), 0.01 * 1e-9 * 100.0 / PhysicalConstants::ElementaryCharge);
}

TEST(CResultXRayHandleSetUp, DepthAxesHaveAnEvenBinCountOneBinAboveTheSurface)
{
    struct Case {
        int nbFilm;
        int after;
    };
    // Odd film counts round up to the next even count (201 to 202, 1 to 2), and even counts stay.
    for (const Case& c : {Case{201, 202}, Case{1, 2}, Case{100, 100}}) {
        XRayRunPoint o;
        o.advanced.NbFilm.m_value = c.nbFilm;
        const auto handle = o.Handle();
        EXPECT_EQ(o.advanced.NbFilm.m_value, c.after);
        const SResultXRay& r = handle->GetResult();
        // Bins of width 1455/(n − 1) start at −1455, so n bins reach one width past 0. For 202
        // bins the width is about 7.24 and the last centre about 3.62, above the surface, while
        // Maximum stays 0.
        const double width = 1455.0 / (c.after - 1);
        // The same layout holds for all four depth axes: region and total, bremsstrahlung and
        // characteristic.
        for (const SXRayArray* axis : {&r.Region[0].Bremsstrahlung.DepthAxis, &r.Region[0].Characteristic.DepthAxis,
                                       &r.Bremsstrahlung.DepthAxis, &r.Characteristic.DepthAxis}) {
            EXPECT_EQ(axis->NbBin, c.after);
            EXPECT_DOUBLE_EQ(axis->Minimum, -1455.0);
            EXPECT_DOUBLE_EQ(axis->Maximum, 0.0);
            EXPECT_DOUBLE_EQ(axis->Step, width);
            ASSERT_EQ(axis->Centre.size(), static_cast<std::size_t>(c.after));
            EXPECT_NEAR(axis->Centre.front(), -1455.0 + width / 2.0, 1e-9);
            EXPECT_NEAR(axis->Centre.back(), width / 2.0, 1e-9);
        }
        EXPECT_EQ(r.Region[0].Bremsstrahlung.PhiRhoZ[0].Curve.size(), static_cast<std::size_t>(c.after));
        EXPECT_EQ(r.Region[0].Characteristic.Element[0].GeneratedK.Curve.size(), static_cast<std::size_t>(c.after));
    }

    // No depth bins: empty axes and curves.
    XRayRunPoint o;
    // Zero is not rounded up to 2; the axis gets a zero step and no centres.
    o.advanced.NbFilm.m_value = 0;
    const auto handle = o.Handle();
    EXPECT_EQ(o.advanced.NbFilm.m_value, 0);
    const SResultXRay& r = handle->GetResult();
    EXPECT_EQ(r.Region[0].Characteristic.DepthAxis.NbBin, 0);
    EXPECT_EQ(r.Region[0].Characteristic.DepthAxis.Step, 0.0);
    EXPECT_TRUE(r.Region[0].Characteristic.DepthAxis.Centre.empty());
    EXPECT_TRUE(r.Region[0].Bremsstrahlung.PhiRhoZ[0].Curve.empty());
    EXPECT_TRUE(r.Region[0].Characteristic.Element[0].GeneratedK.Curve.empty());
}

TEST(CResultXRayHandleSetUp, EnergyAxisAndFilmOfTheContinuum)
{
    XRayRunPoint o;
    o.specimen = Specimen({{29, 0.6}, {28, 0.4}}, 8.9);
    const auto handle = o.Handle();
    const SXRayBremsstrahlung& b = handle->GetResult().Region[0].Bremsstrahlung;
    // The default 50 windows split the 20000 eV incident energy into 400 eV windows, with centres
    // from 200 to 19800.
    EXPECT_EQ(b.EnergyAxis.NbBin, 50);
    EXPECT_DOUBLE_EQ(b.EnergyAxis.Step, 400.0);
    EXPECT_DOUBLE_EQ(b.EnergyAxis.Centre[0], 200.0);
    EXPECT_DOUBLE_EQ(b.EnergyAxis.Centre[49], 19800.0);
    ASSERT_EQ(b.Film.size(), 50u);
    ASSERT_EQ(b.Window.size(), 50u);

    // Each window: both elements' cross sections at the incident energy.
    const CXRayCrossSection crossSection(1, 1);
    const double theta = o.simulation.AngleThetaDetector;
    for (std::size_t w : {0u, 17u, 49u}) {
        double s = 0.0;
        // Each window's film sums, over the elements, the bremsstrahlung cross section at the
        // incident energy and the window centre, divided by 511003 and weighted by atomic density.
        // That sum is then scaled by the depth step and 1e-21.
        for (const SElement& e : o.specimen.Region[0].Element)
            s += crossSection.ComputeBremsstrahlung(20000.0, b.EnergyAxis.Centre[w], e.Z, theta) / 511003.0
                 * e.AtomicDensity;
        EXPECT_NEAR(b.Film[w], s * b.DepthAxis.Step * 1e-21, 1e-12 * b.Film[w]) << w;
        EXPECT_GT(b.Film[w], 0.0);
    }
    // The totals take region 0's axes and one window record per window.
    const SXRayBremsstrahlung& total = handle->GetResult().Bremsstrahlung;
    EXPECT_EQ(total.EnergyAxis.Centre, b.EnergyAxis.Centre);
    EXPECT_EQ(total.Window.size(), 50u);
    EXPECT_EQ(total.DepthAxis.NbBin, b.DepthAxis.NbBin);
    EXPECT_TRUE(total.Film.empty());
    EXPECT_TRUE(total.PhiRhoZ.empty());
}

TEST(CResultXRayHandleSetUp, LineFilterFollowsEdgesYieldsEnergiesAndFractions)
{
    struct Case {
        double energy;
        int z;
        int code;
        bool visible;
    };
    // clang-format off
    for (const Case& c : {
             // A line is visible only when the incident energy is strictly above its edge and its
             // fraction is positive: 8980 eV fails for copper's K lines, and 8980.01 passes. Codes
             // 12 and −1, Z 0 and Z 107 all give false.
             Case{20000.0, 29, 0, true},  Case{20000.0, 29, 1, true},   Case{20000.0, 29, 3, true},
             Case{20000.0, 29, 4, false},  // Kb2 of copper: an energy but no fraction
             Case{20000.0, 29, 5, true},  Case{20000.0, 29, 6, true},   Case{20000.0, 29, 8, false},
             Case{20000.0, 29, 10, false},  // no M5 edge for copper
             Case{20000.0, 29, 11, false}, Case{8980.0, 29, 0, false},  // exactly at the K edge
             Case{8980.0, 29, 1, false},  Case{8980.01, 29, 1, true},   Case{20000.0, 6, 2, false},
             Case{20000.0, 79, 11, true}, Case{20000.0, 79, 0, false},  Case{20000.0, 29, 12, false},
             Case{20000.0, 29, -1, false}, Case{20000.0, 0, 0, false},  Case{20000.0, 107, 5, false},
             Case{20000.0, 12, 3, false},  // Mg Kb1: a slightly negative fraction
             Case{20000.0, 31, 4, false}}) {  // Ga Kb2 likewise
        // clang-format on
        EXPECT_EQ(CResultXRayHandle::IsLineVisible(c.energy, c.z, c.code), c.visible)
            << "E0 " << c.energy << " Z " << c.z << " code " << c.code;
    }
}

TEST(CResultXRayHandleSetUp, ElementRecordsCarryFlagsCurvesFilmsAndLineCoefficients)
{
    XRayRunPoint o;
    // Weight fractions that do not add up to 1 are used as they are.
    o.specimen = Specimen({{29, 0.6}, {6, 0.3}}, 5.0);
    const auto handle = o.Handle();
    const SXRayCharacteristic& c = handle->GetResult().Region[0].Characteristic;
    ASSERT_EQ(c.NbElement, 2u);
    const SXRayElement& cu = c.Element[0];
    EXPECT_EQ(cu.Z, 29);
    EXPECT_EQ(cu.Symbol, "Cu");
    EXPECT_DOUBLE_EQ(cu.AtomicDensity, o.specimen.Region[0].Element[0].AtomicDensity);
    EXPECT_TRUE(cu.HasK && cu.HasKa1 && cu.HasKa2 && cu.HasKb1 && cu.HasL && cu.HasLa && cu.HasLb1);
    EXPECT_FALSE(cu.HasKb2 || cu.HasLb2 || cu.HasLg || cu.HasM || cu.HasMa);
    // Curves are sized only for lines flagged present. Ka1 gets 100 entries, one per default depth
    // bin, while Kb2 and the absent M shell stay empty with zero film.
    EXPECT_EQ(cu.EmittedKa1.Curve.size(), 100u);
    EXPECT_TRUE(cu.EmittedKb2.Curve.empty());
    EXPECT_TRUE(cu.GeneratedM.Curve.empty());
    EXPECT_EQ(cu.FilmM, 0.0);

    const CXRayCrossSection crossSection(1, 1);
    const double width = c.DepthAxis.Step;
    // Element tables are indexed by Z − 1, so [28] is copper. FilmK and FilmL are the depth step
    // times the ionisation cross section at the incident energy: the K edge with shell 0, and the
    // L3 edge with shell 1.
    EXPECT_DOUBLE_EQ(cu.FilmK, width * crossSection.ComputeIonisation(20000.0, EdgeEnergyK[28], 0));
    EXPECT_DOUBLE_EQ(cu.FilmL, width * crossSection.ComputeIonisation(20000.0, EdgeEnergyL3[28], 1));

    // The region's coefficient at each computed line, weighted by the fractions.
    CMAC mac(2, Tabulated);
    // The region coefficient weights each element's coefficient by its raw weight fraction, 0.6
    // and 0.3 here, without normalising them to 1.
    const auto regionMac = [&](double e) { return 0.6 * mac.ComputeMAC(e, 29) + 0.3 * mac.ComputeMAC(e, 6); };
    EXPECT_DOUBLE_EQ(cu.Line[1].MassAbsorption, regionMac(LineEnergy[LineEnergyKa1][28]));
    EXPECT_DOUBLE_EQ(cu.Line[5].MassAbsorption, regionMac(LineEnergy[LineEnergyLa][28]));
    // Lines that are not computed, and index 0, keep a zero coefficient.
    EXPECT_EQ(cu.Line[4].MassAbsorption, 0.0);  // Kb2 not computed
    EXPECT_EQ(cu.Line[0].MassAbsorption, 0.0);

    // Carbon: K shell and Ka1 only.
    const SXRayElement& carbon = c.Element[1];
    EXPECT_TRUE(carbon.HasK && carbon.HasKa1);
    EXPECT_FALSE(carbon.HasKa2 || carbon.HasL || carbon.HasM);
    EXPECT_DOUBLE_EQ(carbon.Line[1].MassAbsorption, regionMac(LineEnergy[LineEnergyKa1][5]));

    // The run point's entry holds the shaped record from the start.
    EXPECT_EQ(o.entry.Region.size(), 1u);
    // Handle() also writes the shaped record into the run point's entry, so its values match the
    // handle's result.
    EXPECT_EQ(o.entry.Region[0].Characteristic.Element[0].FilmK, cu.FilmK);
    EXPECT_TRUE(o.entry.ComputeBremsstrahlung && o.entry.ComputeCharacteristic);
}

TEST(CResultXRayHandleSetUp, TotalHoldsOneRecordPerAtomicNumberFromItsFirstRegion)
{
    XRayRunPoint o;
    SOptionSpecimen two = Specimen({{26, 0.7}, {28, 0.3}}, 7.9);
    SRegion second = Specimen({{29, 0.5}, {26, 0.5}}, 8.4).Region[0];
    // Region 1's iron gets its own density, so its record cannot be mistaken for region 0's.
    second.Element[1].AtomicDensity = 1.0e22;  // tells the two Fe records apart
    two.Region.push_back(second);
    two.NbRegion = 2;
    o.specimen = two;
    const auto handle = o.Handle();
    const SResultXRay& r = handle->GetResult();
    ASSERT_EQ(r.NbRegion, 2);
    const SXRayCharacteristic& total = r.Characteristic;
    // Fe and Ni come from region 0 and Cu from region 1. An element repeated in a later region is
    // not added again, and the records stay in order of first appearance.
    ASSERT_EQ(total.NbElement, 3u);
    ASSERT_EQ(total.Element.size(), 3u);
    EXPECT_EQ(total.Element[0].Z, 26);
    EXPECT_EQ(total.Element[1].Z, 28);
    EXPECT_EQ(total.Element[2].Z, 29);
    EXPECT_DOUBLE_EQ(total.Element[0].AtomicDensity, two.Region[0].Element[0].AtomicDensity);
    // Its line coefficients are those of the first region with the element.
    EXPECT_DOUBLE_EQ(total.Element[0].Line[1].MassAbsorption,
                     r.Region[0].Characteristic.Element[0].Line[1].MassAbsorption);
    // Region 1's Fe coefficient differs, so the total did not take region 1's record.
    EXPECT_NE(total.Element[0].Line[1].MassAbsorption, r.Region[1].Characteristic.Element[1].Line[1].MassAbsorption);
}
