#include "xray/XRayRecordZeros.h"

#include "XRayTestSupport.h"

#include "xray/SResultXRayText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string Text(const SResultXRay& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

}  // namespace

// Without X-rays the run point's entry is the set-up without its arrays of
// zeros and its spectrum's channel centres, which are never laid out: the
// other axes, film values and line coefficients stay; it notes the lengths
// that the whole set-up (X-rays on) leaves out, and is written, and
// restored, as that whole set-up. Over specimens of one and two regions,
// elements with K, L and M shells or some of them, odd counts and a MeV
// energy.
TEST(XRayRecordZeros, WithoutXRaysTheEntryIsTheSetUpWithoutItsZeros)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> composition;
        double energy_eV;
        int films;
        int windows;
        bool twoRegions;
    };
    // clang-format off
    const Case cases[] = {
        {"copper at 20 keV", {{29, 1.0}}, 20000.0, 100, 50, false},
        {"gold, copper and oxygen at 10 keV", {{79, 0.6}, {29, 0.3}, {8, 0.1}}, 10000.0, 51, 7, false},
        {"silicon at 1.5 MeV, two regions", {{14, 1.0}}, 1.5e6, 20, 3, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&c](bool xrays) {
            XRayRunPoint o;
            o.specimen = Specimen(c.composition, 8.0);
            if (c.twoRegions) {
                o.specimen.Region.push_back(o.specimen.Region[0]);
                o.specimen.NbRegion = 2;
            }
            o.simulation.IncidentEnergy = c.energy_eV;
            o.advanced.NbFilm.m_value = c.films;
            o.advanced.NbWindow.m_value = c.windows;
            o.simulation.XRayCompute = xrays;
            o.Handle();
            return o.entry;
        };
        const SResultXRay whole = setUp(true);
        ASSERT_TRUE(whole.LeftOutZeros.empty());
        const SResultXRay kept = setUp(false);

        ASSERT_FALSE(kept.LeftOutZeros.empty());
        ASSERT_EQ(kept.Region.size(), whole.Region.size());
        const SXRayBremsstrahlung& continuum = kept.Region.back().Bremsstrahlung;
        EXPECT_TRUE(continuum.Window.empty());
        EXPECT_TRUE(continuum.PhiRhoZ.empty());
        EXPECT_EQ(continuum.Film, whole.Region.back().Bremsstrahlung.Film);
        EXPECT_EQ(continuum.DepthAxis.Centre, whole.Region.back().Bremsstrahlung.DepthAxis.Centre);
        for (const SXRayElement& element : kept.Characteristic.Element) {
            EXPECT_TRUE(element.GeneratedK.Curve.empty() && element.GeneratedL.Curve.empty());
            EXPECT_TRUE(element.EmittedKa1.Curve.empty() && element.EmittedMa.Curve.empty());
        }
        EXPECT_EQ(kept.Spectrum.Axis.NbBin, whole.Spectrum.Axis.NbBin);
        EXPECT_TRUE(kept.Spectrum.Axis.Centre.empty());
        for (const SXRaySpectrumTypeDetector& state : kept.Spectrum.Emitted.State)
            EXPECT_TRUE(state.Total.empty() && state.Background.empty() && state.Characteristic.empty());

        EXPECT_EQ(Text(kept), Text(whole));
        SResultXRay leftOut = whole;
        LeaveOutZeroArrays(leftOut);
        EXPECT_EQ(kept.LeftOutZeros, leftOut.LeftOutZeros);
        SResultXRay restored = kept;
        RestoreZeroArrays(restored);
        EXPECT_TRUE(restored.LeftOutZeros.empty());
        EXPECT_EQ(restored.Spectrum.Axis.Centre, whole.Spectrum.Axis.Centre);
        EXPECT_EQ(Text(restored), Text(whole));
    }
}

// Only arrays whose every bit is 0 are left out: a value, however small, or
// a negative zero keeps its array; and channel centres only where each is
// the one its axis lays out (a centre read from a file may not be). Leaving
// out twice changes nothing more, restoring a whole record nothing at all.
TEST(XRayRecordZeros, ARecordWithValuesComesBackBitForBit)
{
    XRayRunPoint o;
    o.Handle();
    SResultXRay record = o.entry;
    SXRayBremsstrahlung& continuum = record.Region[0].Bremsstrahlung;
    continuum.Window[3].GeneratedError = 2.5;
    continuum.PhiRhoZ[1].Curve[0].Emitted = -0.0;
    record.Spectrum.Emitted.State[2].Total[7] = 4.9e-324;
    SXRaySpectrumLine line;
    line.WindowEnergy = {8040.0, 8050.0};
    line.WindowTotal = {0.0, 0.0};
    line.WindowBackground = {0.0, 1.0};
    record.Spectrum.Emitted.Line = {line};
    record.Spectrum.Emitted.LineNoEfficiency = {line};
    SResultXRay nudged = record;
    nudged.Spectrum.Axis.Centre[9] = std::nextafter(nudged.Spectrum.Axis.Centre[9], 0.0);
    const std::string before = Text(record);

    SResultXRay left = record;
    LeaveOutZeroArrays(left);
    EXPECT_EQ(left.Region[0].Bremsstrahlung.Window.size(), 50u);
    EXPECT_EQ(left.Region[0].Bremsstrahlung.PhiRhoZ[1].Curve.size(), 100u);
    EXPECT_TRUE(left.Region[0].Bremsstrahlung.PhiRhoZ[0].Curve.empty());
    EXPECT_FALSE(left.Spectrum.Emitted.State[2].Total.empty());
    EXPECT_TRUE(left.Spectrum.Emitted.State[2].Background.empty());
    const SXRaySpectrumLine& kept = left.Spectrum.Emitted.Line[0];
    EXPECT_EQ(kept.WindowEnergy.size(), 2u);
    EXPECT_TRUE(kept.WindowTotal.empty());
    EXPECT_EQ(kept.WindowBackground.size(), 2u);
    EXPECT_TRUE(left.Spectrum.Axis.Centre.empty());
    const std::vector<std::uint32_t> lengths = left.LeftOutZeros;
    LeaveOutZeroArrays(left);
    EXPECT_EQ(left.LeftOutZeros, lengths);
    const std::string nudgedText = Text(nudged);
    LeaveOutZeroArrays(nudged);
    EXPECT_EQ(nudged.Spectrum.Axis.Centre.size(), record.Spectrum.Axis.Centre.size());
    EXPECT_EQ(Text(nudged), nudgedText);

    EXPECT_EQ(Text(left), before);
    RestoreZeroArrays(left);
    EXPECT_EQ(Text(left), before);
    RestoreZeroArrays(record);
    EXPECT_EQ(Text(record), before);

    // The curves of the windows go as a list only where each holds zeros
    // alone, its leading values too.
    XRayRunPoint zeros;
    zeros.Handle();
    SResultXRay quiet = zeros.entry;
    SResultXRay leading = quiet;
    leading.Region[0].Bremsstrahlung.PhiRhoZ[2].Leading[1].Generated = 1e-300;
    const std::string leadingText = Text(leading);
    LeaveOutZeroArrays(quiet);
    LeaveOutZeroArrays(leading);
    EXPECT_TRUE(quiet.Region[0].Bremsstrahlung.PhiRhoZ.empty());
    ASSERT_EQ(leading.Region[0].Bremsstrahlung.PhiRhoZ.size(), 50u);
    EXPECT_TRUE(leading.Region[0].Bremsstrahlung.PhiRhoZ[2].Curve.empty());
    EXPECT_EQ(Text(leading), leadingText);
    RestoreZeroArrays(quiet);
    EXPECT_EQ(quiet.Region[0].Bremsstrahlung.PhiRhoZ.size(), 50u);
}
