#include "xray/XRayRecordZeros.h"

#include "XRayTestSupport.h"

#include "xray/SResultXRayText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Text(const SResultXRay& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

}  // namespace

// Without X-rays the run point's entry is the set-up without its arrays of
// zeros: the axes, film values and line coefficients stay; it is written,
// and restored, as the whole set-up that the same run point with X-rays
// gets.
TEST(XRayRecordZeros, WithoutXRaysTheEntryIsTheSetUpWithoutItsZeros)
{
    XRayRunPoint on;
    on.Handle();
    const SResultXRay& whole = on.entry;
    ASSERT_TRUE(whole.LeftOutZeros.empty());
    XRayRunPoint off;
    off.simulation.XRayCompute = false;
    off.Handle();
    const SResultXRay& kept = off.entry;

    EXPECT_FALSE(kept.LeftOutZeros.empty());
    const SXRayBremsstrahlung& continuum = kept.Region[0].Bremsstrahlung;
    EXPECT_TRUE(continuum.Window.empty());
    EXPECT_EQ(continuum.PhiRhoZ.size(), 50u);
    EXPECT_TRUE(continuum.PhiRhoZ[0].Curve.empty());
    EXPECT_EQ(continuum.Film.size(), 50u);
    EXPECT_EQ(continuum.DepthAxis.Centre.size(), 100u);
    const SXRayElement& copper = kept.Region[0].Characteristic.Element[0];
    EXPECT_TRUE(copper.GeneratedK.Curve.empty());
    EXPECT_TRUE(copper.EmittedKa1.Curve.empty());
    EXPECT_GT(copper.FilmK, 0.0);
    EXPECT_GT(copper.Line[1].MassAbsorption, 0.0);
    EXPECT_EQ(kept.Spectrum.Axis.Centre.size(), whole.Spectrum.Axis.Centre.size());
    for (const SXRaySpectrumTypeDetector& state : kept.Spectrum.Emitted.State)
        EXPECT_TRUE(state.Total.empty() && state.Background.empty() && state.Characteristic.empty());

    EXPECT_EQ(Text(kept), Text(whole));
    // It notes the same lengths as the whole set-up left out.
    SResultXRay leftOut = whole;
    LeaveOutZeroArrays(leftOut);
    EXPECT_EQ(kept.LeftOutZeros, leftOut.LeftOutZeros);
    SResultXRay restored = kept;
    RestoreZeroArrays(restored);
    EXPECT_TRUE(restored.LeftOutZeros.empty());
    EXPECT_EQ(restored.Region[0].Characteristic.Element[0].EmittedKa1.Curve.size(), 100u);
    EXPECT_EQ(restored.Spectrum.Generated.State[4].Characteristic.size(), whole.Spectrum.Axis.Centre.size());
    EXPECT_EQ(Text(restored), Text(whole));
}

// Only arrays whose every bit is 0 are left out: a value, however small, or
// a negative zero keeps its array. Leaving out twice changes nothing more,
// restoring a whole record nothing at all.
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
    const std::vector<std::uint32_t> lengths = left.LeftOutZeros;
    LeaveOutZeroArrays(left);
    EXPECT_EQ(left.LeftOutZeros, lengths);

    EXPECT_EQ(Text(left), before);
    RestoreZeroArrays(left);
    EXPECT_EQ(Text(left), before);
    RestoreZeroArrays(record);
    EXPECT_EQ(Text(record), before);
}
