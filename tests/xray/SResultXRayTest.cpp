/*
 * Checks that a default-built X-ray result record and its element record start empty, with flags
 * false, counts zero and vectors empty, and that copying and assigning a result give deep,
 * independent copies. The copy test sets counts such as NbRegion and NbElement that differ from
 * the lengths of their vectors and expects both to arrive unchanged. The record does not tie a
 * count to a length.
 */
#include "xray/SResultXRay.h"

#include <gtest/gtest.h>

#include <utility>

TEST(SResultXRay, DefaultRecordIsEmpty)
{
    const SResultXRay result;
    EXPECT_FALSE(result.ComputeBremsstrahlung);
    EXPECT_FALSE(result.ComputeCharacteristic);
    EXPECT_EQ(result.NbRegion, 0);
    EXPECT_TRUE(result.Region.empty());
    EXPECT_EQ(result.Bremsstrahlung.Total.Generated, 0.0);
    EXPECT_TRUE(result.Bremsstrahlung.Window.empty());
    EXPECT_EQ(result.Characteristic.NbElement, 0u);
    EXPECT_TRUE(result.Spectrum.Emitted.Line.empty());
    EXPECT_TRUE(result.Spectrum.Generated.State[4].Total.empty());
    const SXRayElement element;
    EXPECT_FALSE(element.HasK || element.HasKa1 || element.HasL || element.HasM || element.HasMa);
    EXPECT_TRUE(element.GeneratedK.Curve.empty());
    // Every line slot of a fresh element starts with zero absorption and zero detected intensity.
    for (const SXRayIntensityGED& line : element.Line) {
        EXPECT_EQ(line.MassAbsorption, 0.0);
        EXPECT_EQ(line.Detected, 0.0);
    }
    for (const SXRayIntensityG& leading : element.GeneratedM.Leading) {
        EXPECT_EQ(leading.Generated, 0.0);
    }
}

TEST(SResultXRay, CopiesAreDeepAndCountsTravelApartFromLengths)
{
    SResultXRay source;
    source.NbRegion = 2;
    source.Region.resize(1);  // a count and a length that differ are copied as they stand
    SXRayCharacteristic& characteristic = source.Region[0].Characteristic;
    characteristic.NbElement = 3;
    characteristic.Element.resize(2);
    characteristic.Element[1].Z = 29;
    characteristic.Element[1].Name = "Copper";
    characteristic.Element[1].EmittedKa1.Curve.resize(4);
    characteristic.Element[1].EmittedKa1.Curve[2].Emitted = 1.5;
    characteristic.DepthAxis.NbBin = 7;
    characteristic.DepthAxis.Centre = {1.0, 2.0};
    source.Spectrum.Emitted.Line.resize(1);
    source.Spectrum.Emitted.Line[0].WindowTotal = {4.0, 5.0};

    SResultXRay copy(source);
    SResultXRay assigned;
    // The target already holds five regions, so assignment must replace them rather than keep the
    // extra ones; afterwards the region vector has length 1.
    assigned.Region.resize(5);
    assigned = source;
    for (const SResultXRay* result : {&copy, &assigned}) {
        EXPECT_EQ(result->NbRegion, 2);
        ASSERT_EQ(result->Region.size(), 1u);
        const SXRayCharacteristic& c = result->Region[0].Characteristic;
        EXPECT_EQ(c.NbElement, 3u);
        ASSERT_EQ(c.Element.size(), 2u);
        EXPECT_EQ(c.Element[1].Name, "Copper");
        EXPECT_EQ(c.Element[1].EmittedKa1.Curve[2].Emitted, 1.5);
        EXPECT_EQ(c.DepthAxis.NbBin, 7);
        EXPECT_EQ(c.DepthAxis.Centre.size(), 2u);
        EXPECT_EQ(result->Spectrum.Emitted.Line[0].WindowTotal[1], 5.0);
    }
    // Changing the source after copying leaves the copy at 1.5, which shows that the nested
    // vectors are not shared.
    source.Region[0].Characteristic.Element[1].EmittedKa1.Curve[2].Emitted = 9.0;
    EXPECT_EQ(copy.Region[0].Characteristic.Element[1].EmittedKa1.Curve[2].Emitted, 1.5);

    // Assigning a record to itself through a reference must keep its content, down to the element
    // name.
    SResultXRay& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.Region[0].Characteristic.Element[1].Name, "Copper");
}
