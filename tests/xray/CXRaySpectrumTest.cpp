// The spectrum steps of the detector on hand-made records.

#include "xray/CXRaySpectrum.h"

#include "XRayTestSupport.h"

#include "data/ElementData.h"
#include "options/SOptionAdvanced.h"
#include "options/SOptionSimulation.h"
#include "options/SOptionXRayDetector.h"
#include "xray/CResultXRayHandle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// A spectrum of channelCount channels over 0 to 20 keV, set up as the result
// handle sets it up.
SXRaySpectrum Spectrum(int channelCount)
{
    SOptionSimulation simulation;
    simulation.IncidentEnergy = 20000.0;
    SXRaySpectrum s;
    CResultXRayHandle::SetUpSpectrum(s, channelCount, simulation);
    return s;
}

// An element record with its K shell and Ka1, Ka2 computed.
SXRayElement KElement(int z, double ka1, double ka2)
{
    SXRayElement e;
    e.Z = z;
    e.Symbol = std::string(ElementSymbols[static_cast<std::size_t>(z - 1)]);
    e.HasK = e.HasKa1 = e.HasKa2 = true;
    e.Line[1].Generated = 2.0 * ka1;
    e.Line[1].Emitted = ka1;
    e.Line[2].Generated = 2.0 * ka2;
    e.Line[2].Emitted = ka2;
    return e;
}

SXRayCharacteristic Characteristic(std::vector<SXRayElement> elements)
{
    SXRayCharacteristic c;
    c.Element = std::move(elements);
    c.NbElement = static_cast<std::uint32_t>(c.Element.size());
    return c;
}

// A continuum of windows of the given values over 0 to 20 keV.
SXRayBremsstrahlung Continuum(const std::vector<double>& values)
{
    SXRayBremsstrahlung b;
    b.EnergyAxis.NbBin = static_cast<std::int32_t>(values.size());
    b.EnergyAxis.Maximum = 20000.0;
    b.EnergyAxis.Step = 20000.0 / static_cast<double>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        b.EnergyAxis.Centre.push_back(b.EnergyAxis.Step * (static_cast<double>(i) + 0.5));
        SXRayIntensityGE w;
        w.Generated = 2.0 * values[i];
        w.Emitted = values[i];
        b.Window.push_back(w);
    }
    return b;
}

double Sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

}  // namespace

TEST(CXRaySpectrumLines, WindowOfALineFollowsTheResolution)
{
    const SXRaySpectrum empty = Spectrum(2000);  // 10 eV channels
    struct Case {
        std::int8_t crystal;
        int first;
        int last;
        double halfWidth;
    };
    for (const Case& c : {Case{2, 91, 108, 82.181}, Case{1, 94, 105, 51.389}}) {
        DetectorOptions d;
        d.detector.TypeCrystal = c.crystal;
        const CXRaySpectrum detector = d.Make();
        SXRaySpectrum s = empty;
        SXRaySpectrumLine line;
        detector.ConvolveLines(1000.0, 5.0, s.Axis, s.Emitted.State[3], line);
        EXPECT_EQ(line.Indice.First, c.first);
        EXPECT_EQ(line.Indice.Last, c.last);
        EXPECT_NEAR(line.HalfWidth, c.halfWidth, 5e-4);
        EXPECT_EQ(line.WindowCharacteristic.size(), static_cast<std::size_t>(c.last - c.first + 1));
        EXPECT_EQ(line.WindowEnergy.size(), line.WindowCharacteristic.size());
        // Plus and minus three deviations hold 99.7 % of the line.
        EXPECT_NEAR(Sum(line.WindowCharacteristic), 5.0 * 0.9973, 5.0 * 0.004);
        EXPECT_DOUBLE_EQ(Sum(s.Emitted.State[3].Characteristic), Sum(line.WindowCharacteristic));
    }
}

TEST(CXRaySpectrumLines, LinesSharingAChannelAddUp)
{
    const DetectorOptions d;
    CXRaySpectrum detector = d.Make();
    SXRaySpectrum s = Spectrum(2000);
    // The same element twice: both of its Ka1 lines fall into one channel.
    const SXRayCharacteristic c = Characteristic({KElement(29, 3.0, 0.0), KElement(29, 5.0, 0.0)});
    detector.ComputeSpectrum(s, Continuum({0.0}), c);
    // Channel order: both Ka2 lines (zero intensity, placed all the same),
    // then both Ka1 lines.
    ASSERT_EQ(s.Emitted.Line.size(), 4u);
    EXPECT_EQ(s.Emitted.Line[0].LineName, "Ka2");
    const SXRaySpectrumLine& first = s.Emitted.Line[2];
    const SXRaySpectrumLine& second = s.Emitted.Line[3];
    EXPECT_EQ(first.LineName, "Ka1");
    const int channel = first.Indice.Channel;
    EXPECT_EQ(channel, 804);  // 8040 < 8047 <= 8050
    EXPECT_EQ(second.Indice.Channel, channel);
    EXPECT_DOUBLE_EQ(s.Emitted.State[0].Characteristic[channel], 8.0);
    EXPECT_DOUBLE_EQ(s.Generated.State[0].Characteristic[channel], 16.0);

    detector.ApplyDetectorEfficiency(s);
    const double e = detector.ComputeDetectorEfficiency(LineEnergy[LineEnergyKa1][28]);
    EXPECT_DOUBLE_EQ(s.Emitted.State[1].Characteristic[channel], 3.0 * e + 5.0 * e);
    EXPECT_DOUBLE_EQ(s.Emitted.LineNoEfficiency[2].Intensity, 3.0);
    EXPECT_DOUBLE_EQ(first.Intensity, 3.0 * e);

    detector.ConvolveSpectrum(s);
    detector.ComputeTotals(s);
    EXPECT_NEAR(Sum(s.Emitted.State[3].Characteristic), 8.0 * e * 0.9973, 8.0 * 0.004);
    EXPECT_NEAR(first.PeakArea + second.PeakArea, Sum(s.Emitted.State[3].Characteristic), 1e-12);
    EXPECT_DOUBLE_EQ(s.Emitted.State[3].CharacteristicSum, Sum(s.Emitted.State[3].Characteristic));
}

TEST(CXRaySpectrumLines, LinesAreOrderedByChannelThenElementAndLine)
{
    const DetectorOptions d;
    const CXRaySpectrum detector = d.Make();
    SXRaySpectrum s = Spectrum(2000);
    detector.CreateLines(s, Characteristic({KElement(29, 1.0, 1.0), KElement(26, 1.0, 1.0)}));
    std::vector<std::string> order;
    for (const SXRaySpectrumLine& line : s.Generated.Line)
        order.push_back(line.Symbol + line.LineName);
    EXPECT_THAT(order, ::testing::ElementsAre("FeKa2", "FeKa1", "CuKa2", "CuKa1"));
    EXPECT_EQ(s.Generated.LineNoEfficiency.size(), 4u);
    EXPECT_EQ(s.Emitted.Line[3].Intensity, 1.0);
    EXPECT_EQ(s.Generated.Line[3].Intensity, 2.0);
    EXPECT_DOUBLE_EQ(s.Generated.Line[3].Energy, LineEnergy[LineEnergyKa1][28]);
    // A line above the last channel is not placed.
    SXRaySpectrum low = s;
    SOptionSimulation simulation;
    simulation.IncidentEnergy = 5000.0;
    CResultXRayHandle::SetUpSpectrum(low, 500, simulation);
    detector.CreateLines(low, Characteristic({KElement(29, 1.0, 1.0)}));
    EXPECT_TRUE(low.Generated.Line.empty());
}

TEST(CXRaySpectrumLines, LineWhoseWindowStartsAtChannelZeroGetsItsAreas)
{
    const DetectorOptions d;
    const CXRaySpectrum detector = d.Make();
    SXRaySpectrum s = Spectrum(2000);
    SXRaySpectrumLine line;
    line.Energy = 50.0;
    line.Intensity = 4.0;
    s.Emitted.Line.push_back(line);
    s.Emitted.LineNoEfficiency.push_back(line);
    s.Generated.Line.push_back(line);
    s.Generated.LineNoEfficiency.push_back(line);
    std::fill(s.Emitted.State[1].Background.begin(), s.Emitted.State[1].Background.end(), 0.5);
    detector.ConvolveSpectrum(s);
    detector.ComputeTotals(s);
    const SXRaySpectrumLine& l = s.Emitted.Line[0];
    EXPECT_EQ(l.Indice.First, 0);
    EXPECT_GT(l.Indice.Last, 0);
    EXPECT_DOUBLE_EQ(l.WindowEnergy[0], 5.0);
    EXPECT_GT(l.PeakArea, 0.0);
    EXPECT_DOUBLE_EQ(l.PeakArea, Sum(l.WindowCharacteristic));
    EXPECT_GT(l.BackgroundArea, 0.0);
    EXPECT_DOUBLE_EQ(l.PeakToBackground, l.PeakArea / l.BackgroundArea);
    EXPECT_DOUBLE_EQ(l.TotalArea, Sum(l.WindowBackground) + Sum(l.WindowCharacteristic));
}

// A line of 1000 photons at the Cu Ka1 energy on a flat continuum of 2
// photons per eV, through a detector of efficiency 1: the line's areas and the
// spectrum's sums are numbers of photons, the same for every channel width.
TEST(CXRaySpectrumLines, AreasAndSumsCountPhotonsWhateverTheChannelWidth)
{
    const DetectorOptions d;
    const CXRaySpectrum detector = d.Make();
    constexpr double Photons = 1000.0;
    constexpr double ContinuumPerEV = 2.0;
    const double energy = LineEnergy[LineEnergyKa1][28];
    for (const int channels : {2000, 1000, 500}) {  // 10, 20 and 40 eV
        SXRaySpectrum s = Spectrum(channels);
        const double w = s.Axis.Step;
        SXRaySpectrumLine line;
        line.Energy = energy;
        line.Intensity = Photons;
        line.Indice.Channel = static_cast<int>(energy / w);
        s.Emitted.Line.push_back(line);
        s.Emitted.LineNoEfficiency.push_back(line);
        // The continuum as ComputeSpectrum places it: per eV times the width.
        std::fill(s.Emitted.State[1].Background.begin(), s.Emitted.State[1].Background.end(), ContinuumPerEV * w);
        detector.ConvolveSpectrum(s);
        detector.ComputeTotals(s);

        const SXRaySpectrumLine& l = s.Emitted.Line[0];
        const double windowWidth_eV = (l.Indice.Last - l.Indice.First + 1) * w;
        // Plus and minus three deviations hold 99.7 % of the line; channels
        // cut the window's ends a little.
        EXPECT_NEAR(l.PeakArea, 0.9973 * Photons, 0.006 * Photons) << w << " eV";
        EXPECT_NEAR(l.BackgroundArea, ContinuumPerEV * windowWidth_eV, 0.01 * ContinuumPerEV * windowWidth_eV)
            << w << " eV";
        EXPECT_NEAR(l.TotalArea, l.PeakArea + l.BackgroundArea, 1e-9) << w << " eV";
        EXPECT_DOUBLE_EQ(l.PeakToBackground, l.PeakArea / l.BackgroundArea);

        const SXRaySpectrumTypeDetector& detected = s.Emitted.State[3];
        EXPECT_NEAR(detected.CharacteristicSum, l.PeakArea, 1e-9) << w << " eV";
        // The broadened continuum loses what spreads past the spectrum's ends.
        EXPECT_NEAR(detected.BackgroundSum, ContinuumPerEV * 20000.0, 0.01 * ContinuumPerEV * 20000.0) << w << " eV";
    }
}

TEST(CXRaySpectrumContinuum, ResampledOntoTheChannels)
{
    const DetectorOptions d;
    const CXRaySpectrum detector = d.Make();
    // A single window: a flat continuum, read nowhere past its arrays.
    SXRaySpectrum one = Spectrum(2000);
    detector.ComputeSpectrum(one, Continuum({3.0}), SXRayCharacteristic());
    EXPECT_DOUBLE_EQ(one.Emitted.State[0].Background.front(), 30.0);
    EXPECT_DOUBLE_EQ(one.Emitted.State[0].Background.back(), 30.0);
    EXPECT_DOUBLE_EQ(one.Generated.State[0].Background[1000], 60.0);

    // A straight line through the window centres stays a straight line; a
    // negative spline value is cut to 0.
    SXRaySpectrum line = Spectrum(2000);
    detector.ComputeSpectrum(line, Continuum({3.0, 2.0, 1.0, 0.0}), SXRayCharacteristic());
    const double slope = -1.0 / 5000.0;
    for (std::size_t k : {0u, 250u, 1000u, 1700u}) {
        const double c = line.Axis.Centre[k];
        const double expected = std::max(3.0 + slope * (c - 2500.0), 0.0) * 10.0;
        EXPECT_NEAR(line.Emitted.State[0].Background[k], expected, 1e-9) << k;
    }
    EXPECT_EQ(line.Emitted.State[0].Background[1999], 0.0);

    // As many windows as channels: channel k takes window k.
    SXRaySpectrum same = Spectrum(4);
    detector.ComputeSpectrum(same, Continuum({1.0, 2.0, 3.0, 4.0}), SXRayCharacteristic());
    EXPECT_THAT(same.Emitted.State[0].Background, ::testing::ElementsAre(5000.0, 10000.0, 15000.0, 20000.0));
}

TEST(CXRaySpectrumScaling, FactorsScaleTheRunTotalsOnly)
{
    DetectorOptions d;
    d.advanced.FactorB = 2.0;
    d.advanced.FactorK = 3.0;
    const CXRaySpectrum detector = d.Make();
    SXRayBremsstrahlung b = Continuum({1.0, 2.0});
    b.Total.Generated = 5.0;
    b.Total.GeneratedError = 0.5;
    b.Total.MassAbsorption = 7.0;
    b.Window[1].EmittedError = 0.25;
    b.Film = {1.0, 1.0};
    SXRayCharacteristic c = Characteristic({KElement(29, 1.0, 1.0)});
    c.Element[0].Line[1].MassAbsorption = 52.0;
    c.Element[0].Line[3].Generated = 9.0;  // Kb1 flag not set: unchanged
    detector.ApplyScalingFactors(b, c);
    EXPECT_EQ(b.Total.Generated, 10.0);
    EXPECT_EQ(b.Total.GeneratedError, 1.0);
    EXPECT_EQ(b.Total.MassAbsorption, 7.0);
    EXPECT_EQ(b.Window[1].Emitted, 4.0);
    EXPECT_EQ(b.Window[1].EmittedError, 0.5);
    EXPECT_EQ(b.Film[1], 1.0);
    EXPECT_EQ(c.Element[0].Line[1].Emitted, 3.0);
    EXPECT_EQ(c.Element[0].Line[1].MassAbsorption, 52.0);
    EXPECT_EQ(c.Element[0].Line[3].Generated, 9.0);
}

TEST(CXRaySpectrumTotals, PerElectronSpectrumUsesTheChargeFactorOrStaysZero)
{
    for (const double time : {100.0, 0.0}) {
        DetectorOptions d;
        d.detector.Time = time;
        CXRaySpectrum detector = d.Make();
        detector.SetSolidAngle(1e-4);
        SXRaySpectrum s = Spectrum(2000);
        detector.ComputeSpectrum(s, Continuum({1.0, 2.0, 3.0}), Characteristic({KElement(29, 5.0, 2.0)}));
        detector.ApplyDetectorEfficiency(s);
        detector.ConvolveSpectrum(s);
        detector.ComputeTotals(s);
        const SXRaySpectrumTypeDetector& detected = s.Emitted.State[3];
        const SXRaySpectrumTypeDetector& perElectron = s.Emitted.State[4];
        EXPECT_GT(detected.TotalSum, 0.0);
        EXPECT_NEAR(detected.TotalSum, detected.BackgroundSum + detected.CharacteristicSum,
                    1e-12 * detected.TotalSum);
        if (time != 0.0) {
            // Every value times the charge factor, then over the channel width.
            const double factor = detector.GetChargeFactor();
            for (std::size_t k = 0; k < detected.Total.size(); ++k) {
                ASSERT_EQ(perElectron.Total[k], detected.Total[k] * factor / 10.0) << k;
                ASSERT_EQ(perElectron.Background[k], detected.Background[k] * factor / 10.0) << k;
                ASSERT_EQ(perElectron.Characteristic[k], detected.Characteristic[k] * factor / 10.0) << k;
            }
            // The sums count photons per electron and steradian, not per eV.
            EXPECT_EQ(perElectron.TotalSum, detected.TotalSum * factor);
            EXPECT_EQ(perElectron.BackgroundSum, detected.BackgroundSum * factor);
            EXPECT_EQ(perElectron.CharacteristicSum, detected.CharacteristicSum * factor);
        } else {
            EXPECT_EQ(Sum(perElectron.Total), 0.0);
            EXPECT_EQ(perElectron.TotalSum, 0.0);
        }
        // The generated spectrum has no per-electron state.
        EXPECT_EQ(Sum(s.Generated.State[4].Total), 0.0);
        // Total = background + characteristic in every channel.
        EXPECT_DOUBLE_EQ(detected.Total[804], detected.Background[804] + detected.Characteristic[804]);
    }
}
