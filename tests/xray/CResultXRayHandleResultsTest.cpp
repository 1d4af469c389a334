#include "xray/CResultXRayHandle.h"

#include "XRayTestSupport.h"

#include "data/ElementData.h"
#include "data/MaxPoints.h"
#include "electron/STrajectory.h"
#include "xray/CXRayFractionLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Segment = CResultXRayHandle::SDepthSegment;

// A trajectory with X-ray arrays for the run point's options, its points
// set by the test.
STrajectory TrajectoryFor(const XRayRunPoint& o)
{
    STrajectory t;
    t.AllocatePoints();
    t.AllocateXRayArrays(o.simulation, o.specimen, o.advanced);
    return t;
}

// One electron over 12 depth bins of 10 nm from -110 nm; the last lies above
// the surface.
XRayRunPoint OneElectronOnTwelveBins()
{
    XRayRunPoint o;
    o.general.m_range_nm = 110.0;
    o.advanced.NbFilm.m_value = 12;
    o.simulation.NbElectron = 1;
    return o;
}

// Point i of a trajectory: region number, depth, energy at the point.
void SetPoint(STrajectory& t, int i, int region, double z, double energy = 20000.0)
{
    t.m_region[static_cast<std::size_t>(i)] = region;
    t.m_z[static_cast<std::size_t>(i)] = z;
    t.m_energy[static_cast<std::size_t>(i)] = energy;
    t.m_lastPoint = std::max(t.m_lastPoint, i);
}

// The same value in every window of the step ending at point i.
void SetBremsstrahlung(STrajectory& t, int i, double generated, double emitted, int region = 0)
{
    for (int w = 0; w < t.m_nbWindow; ++w) {
        const std::size_t k = static_cast<std::size_t>(i * t.m_nbWindow + w);
        t.m_bremsstrahlungGenerated[static_cast<std::size_t>(region)][k] = generated;
        t.m_bremsstrahlungEmitted[static_cast<std::size_t>(region)][k] = emitted;
    }
}

void SetK(STrajectory& t, int i, double generated, double ka1, int region = 0, int element = 0)
{
    const auto r = static_cast<std::size_t>(region);
    const auto e = static_cast<std::size_t>(element);
    const auto p = static_cast<std::size_t>(i);
    t.m_kGenerated[r][e][p] = generated;
    t.m_ka1Emitted[r][e][p] = ka1;
    t.m_ka2Emitted[r][e][p] = ka1 / 2.0;
}

bool AllFinite(const SResultXRay& r)
{
    for (const SXRayRegion& region : r.Region) {
        for (const SXRayIntensityGE& w : region.Bremsstrahlung.Window)
            if (!std::isfinite(w.Generated) || !std::isfinite(w.EmittedError))
                return false;
        for (const SXRayElement& e : region.Characteristic.Element) {
            for (const SXRayIntensityGED& l : e.Line)
                if (!std::isfinite(l.Generated) || !std::isfinite(l.GeneratedError) || !std::isfinite(l.Detected))
                    return false;
            for (const SXRayIntensityG& g : e.GeneratedK.Curve)
                if (!std::isfinite(g.Generated) || !std::isfinite(g.GeneratedError))
                    return false;
        }
    }
    for (const double v : r.Spectrum.Emitted.State[4].Total)
        if (!std::isfinite(v))
            return false;
    return std::isfinite(r.Bremsstrahlung.Total.Generated) && std::isfinite(r.Spectrum.Emitted.State[3].TotalSum);
}

}  // namespace

// ------------------------------------------------------------------ depth bins

TEST(CResultXRayHandleDepthBins, StepSharesOverTheBinsItCrosses)
{
    // 12 bins from -110 nm, 10 nm wide; the last lies above the surface.
    const auto fractions = [](double z0, double z1) {
        return CResultXRayHandle::ComputeSegmentFractions(z0, z1, -110.0, 0.0, 10.0, 12);
    };
    for (const Segment& s : {fractions(-45.0, -22.5), fractions(-22.5, -45.0)}) {
        EXPECT_EQ(s.first, 6);
        EXPECT_EQ(s.last, 8);
        EXPECT_DOUBLE_EQ(s.firstFraction, 5.0 / 22.5);
        EXPECT_DOUBLE_EQ(s.fullFraction, 10.0 / 22.5);
        EXPECT_DOUBLE_EQ(s.lastFraction, 7.5 / 22.5);
    }
    // Inside one bin: half and half of the same bin.
    const Segment inside = fractions(-44.0, -41.0);
    EXPECT_EQ(inside.first, 6);
    EXPECT_EQ(inside.last, 6);
    EXPECT_EQ(inside.firstFraction, 0.5);
    EXPECT_EQ(inside.lastFraction, 0.5);
    // A step in a plane of constant depth at a bin boundary.
    const Segment flat = fractions(-50.0, -50.0);
    EXPECT_EQ(flat.first, flat.last);
    // Up to the surface and above it: the last bin.
    EXPECT_EQ(fractions(-5.0, 0.0).last, 11);
    EXPECT_EQ(fractions(-5.0, 3.0).last, 11);
    EXPECT_EQ(CResultXRayHandle::FindDepthBin(0.0, -110.0, 0.0, 10.0, 12), 11);
    EXPECT_EQ(CResultXRayHandle::FindDepthBin(-110.0, -110.0, 0.0, 10.0, 12), 0);
    EXPECT_EQ(CResultXRayHandle::FindDepthBin(-5.0, -110.0, 0.0, 0.0, 12), 0);
}

TEST(CResultXRayHandleDepthBins, DeeperThanTheAxisCountsInTheDeepestBin)
{
    EXPECT_EQ(CResultXRayHandle::FindDepthBin(-500.0, -110.0, 0.0, 10.0, 12), 0);
    // Below the axis on both ends: one bin.
    const Segment below = CResultXRayHandle::ComputeSegmentFractions(-300.0, -200.0, -110.0, 0.0, 10.0, 12);
    EXPECT_EQ(below.first, 0);
    EXPECT_EQ(below.last, 0);
    // Crossing the minimum: every share is positive and they add up to 1.
    for (const auto& [z0, z1] : {std::pair{-130.0, -95.0}, std::pair{-95.0, -130.0}, std::pair{-111.0, -40.0}}) {
        const Segment s = CResultXRayHandle::ComputeSegmentFractions(z0, z1, -110.0, 0.0, 10.0, 12);
        EXPECT_EQ(s.first, 0);
        EXPECT_LE(s.first, s.last);
        EXPECT_GE(s.firstFraction, 0.0);
        EXPECT_GE(s.lastFraction, 0.0);
        EXPECT_GE(s.fullFraction, 0.0);
        EXPECT_NEAR(s.firstFraction + s.lastFraction + (s.last - s.first - 1) * s.fullFraction, 1.0, 1e-12)
            << z0 << " " << z1;
    }
    const Segment s = CResultXRayHandle::ComputeSegmentFractions(-130.0, -95.0, -110.0, 0.0, 10.0, 12);
    EXPECT_DOUBLE_EQ(s.firstFraction, 30.0 / 35.0);  // the part below the axis stays in the deepest bin
    EXPECT_DOUBLE_EQ(s.lastFraction, 5.0 / 35.0);
}

// -------------------------------------------------------------- accumulation

TEST(CResultXRayHandleAccumulation, SpreadsEachStepOverItsBinsAndSumsSquares)
{
    XRayRunPoint o = OneElectronOnTwelveBins();
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    SetPoint(t, 0, 1, -45.0);
    SetPoint(t, 1, 1, -22.5);
    SetBremsstrahlung(t, 1, 22.5, 45.0);
    SetK(t, 1, 2.25, 9.0);
    // A point of region number 0 counts in the first region; above the
    // surface is the last bin.
    SetPoint(t, 2, 0, 3.0);
    SetK(t, 2, 1.0, 0.0);
    handle->AddElectron(t);

    const SXRayElement& cu = handle->GetResult().Region[0].Characteristic.Element[0];
    const std::vector<SXRayIntensityG>& k = cu.GeneratedK.Curve;
    EXPECT_DOUBLE_EQ(k[6].Generated, 2.25 * 5.0 / 22.5);
    EXPECT_DOUBLE_EQ(k[7].Generated, 2.25 * 10.0 / 22.5);
    EXPECT_DOUBLE_EQ(k[8].Generated, 2.25 * 7.5 / 22.5 + 2.5 / 25.5);
    EXPECT_DOUBLE_EQ(k[7].GeneratedError, 1.0);  // (2.25 * 10 / 22.5)^2
    EXPECT_DOUBLE_EQ(k[9].Generated, 10.0 / 25.5);
    EXPECT_DOUBLE_EQ(k[11].Generated, 3.0 / 25.5);
    EXPECT_DOUBLE_EQ(cu.EmittedKa1.Curve[7].Emitted, 4.0);
    EXPECT_DOUBLE_EQ(cu.EmittedKa2.Curve[7].Emitted, 2.0);
    // Lines: the shell's sum as generated, the line's sum as emitted, and squares.
    EXPECT_DOUBLE_EQ(cu.Line[1].Generated, 3.25);
    EXPECT_DOUBLE_EQ(cu.Line[1].GeneratedError, 3.25 * 3.25);
    EXPECT_DOUBLE_EQ(cu.Line[1].Emitted, 9.0);
    EXPECT_DOUBLE_EQ(cu.Line[2].Emitted, 4.5);
    EXPECT_DOUBLE_EQ(cu.Line[3].Generated, 3.25);  // Kb1: shell value, its emitted array holds 0
    EXPECT_EQ(cu.Line[3].Emitted, 0.0);
    EXPECT_EQ(cu.Line[4].Generated, 0.0);  // Kb2 not computed
    EXPECT_EQ(cu.Line[0].Generated, 0.0);

    // The continuum: windows and total with their squares; the curves after
    // the result step (one electron: the means are the sums) over the film.
    const SXRayBremsstrahlung& regionBefore = handle->GetResult().Region[0].Bremsstrahlung;
    EXPECT_DOUBLE_EQ(regionBefore.Window[3].Generated, 22.5);
    EXPECT_DOUBLE_EQ(regionBefore.Window[3].GeneratedError, 22.5 * 22.5);
    EXPECT_DOUBLE_EQ(regionBefore.Total.Emitted, 50 * 45.0);
    EXPECT_DOUBLE_EQ(regionBefore.Total.EmittedError, 50 * 45.0 * 50 * 45.0);
    handle->ComputeResults();
    const SXRayBremsstrahlung& b = handle->GetResult().Region[0].Bremsstrahlung;
    for (std::size_t w : {0u, 49u}) {
        EXPECT_NEAR(b.PhiRhoZ[w].Curve[6].Generated * b.Film[w], 22.5 * 5.0 / 22.5, 1e-12);
        EXPECT_NEAR(b.PhiRhoZ[w].Curve[7].Emitted * b.Film[w], 45.0 * 10.0 / 22.5, 1e-12);
        EXPECT_NEAR(b.PhiRhoZ[w].Curve[8].Generated * b.Film[w], 22.5 * 7.5 / 22.5, 1e-12);
        EXPECT_EQ(b.PhiRhoZ[w].Curve[5].Generated, 0.0);
        EXPECT_EQ(b.PhiRhoZ[w].Curve[7].GeneratedError, 0.0);  // one electron: no spread
    }
}

TEST(CResultXRayHandleAccumulation, WindowsAboveTheElectronEnergyAreNotRead)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 1;
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    // 50 windows of 400 eV; the step starts at 1000 eV: windows 0 to 2 at most.
    SetPoint(t, 0, 1, -100.0, 1000.0);
    SetPoint(t, 1, 1, -101.0, 990.0);
    SetBremsstrahlung(t, 1, 1.0, 1.0);
    handle->AddElectron(t);
    const SXRayBremsstrahlung& b = handle->GetResult().Region[0].Bremsstrahlung;
    EXPECT_EQ(b.Window[2].Generated, 1.0);
    EXPECT_EQ(b.Window[3].Generated, 0.0);
    EXPECT_EQ(b.Total.Generated, 3.0);
}

namespace {

// Values that round in every product and sum; steps inside one bin and
// across bins; window counts (the energy over 400 eV windows, plus one)
// that are no whole multiple of the windows the loops take at a time.
const double roundingZ[] = {-45.0, -44.1, -43.3, -21.7, -22.9, -23.0, -80.4, -80.0, -79.9};
const double roundingEnergy[] = {20000.0, 19876.5, 13010.0, 12990.0, 3333.3, 2799.0, 401.0, 150.0, 100.0};
constexpr int roundingLast = 8;
constexpr std::size_t roundingBins = 12;
constexpr std::size_t roundingWindows = 50;

void SetRoundingContinuum(STrajectory& t)
{
    for (int i = 0; i <= roundingLast; ++i) {
        SetPoint(t, i, 1, roundingZ[i], roundingEnergy[i]);
        for (int w = 0; w < t.m_nbWindow; ++w) {
            const std::size_t k = static_cast<std::size_t>(i * t.m_nbWindow + w);
            t.m_bremsstrahlungGenerated[0][k] = std::sqrt(2.0 + 50.0 * i + w) / 3.0;
            t.m_bremsstrahlungEmitted[0][k] = std::cbrt(7.0 + 30.0 * i + w) / 7.0;
        }
    }
}

// The generated and the emitted continuum per bin and window (bin * windows +
// window), step by step in step order, each product and sum rounded on its own.
struct SStepByStepSums {
    std::vector<double> generated = std::vector<double>(roundingBins * roundingWindows, 0.0);
    std::vector<double> emitted = std::vector<double>(roundingBins * roundingWindows, 0.0);
};

SStepByStepSums StepByStepSums(const STrajectory& t, const SXRayBremsstrahlung& b)
{
    const std::size_t windows = roundingWindows;
    SStepByStepSums sums;
    for (int i = 1; i <= roundingLast; ++i) {
        const Segment s =
            CResultXRayHandle::ComputeSegmentFractions(roundingZ[i - 1], roundingZ[i], b.DepthAxis.Minimum,
                                                       b.DepthAxis.Maximum, b.DepthAxis.Step, b.DepthAxis.NbBin);
        const std::size_t below = std::min(windows, static_cast<std::size_t>(roundingEnergy[i - 1] / 400.0 + 1.0));
        for (std::size_t w = 0; w < below; ++w) {
            const std::size_t k = static_cast<std::size_t>(i) * windows + w;
            for (auto [sum, x] : {std::pair{sums.generated.data(), t.m_bremsstrahlungGenerated[0][k]},
                                  std::pair{sums.emitted.data(), t.m_bremsstrahlungEmitted[0][k]}}) {
                double* bin = sum + w;
                bin[s.first * windows] += x * s.firstFraction;
                bin[s.last * windows] += x * s.lastFraction;
                for (int middle = s.first + 1; middle < s.last; ++middle)
                    bin[middle * windows] += x * s.fullFraction;
            }
        }
    }
    return sums;
}

}  // namespace

TEST(CResultXRayHandleAccumulation, ContinuumSharesRoundAsStepByStepSums)
{
    XRayRunPoint o = OneElectronOnTwelveBins();
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    SetRoundingContinuum(t);
    handle->AddElectron(t);

    const SXRayBremsstrahlung& b = handle->GetResult().Region[0].Bremsstrahlung;
    const std::size_t bins = roundingBins;
    const std::size_t windows = roundingWindows;
    const SStepByStepSums sums = StepByStepSums(t, b);
    const std::vector<double>& generated = sums.generated;
    const std::vector<double>& emitted = sums.emitted;
    for (std::size_t w = 0; w < windows; ++w) {
        double generatedSum = 0.0;
        double emittedSum = 0.0;
        for (std::size_t bin = 0; bin < bins; ++bin) {
            generatedSum += generated[bin * windows + w];
            emittedSum += emitted[bin * windows + w];
        }
        EXPECT_EQ(b.Window[w].Generated, generatedSum) << w;
        EXPECT_EQ(b.Window[w].Emitted, emittedSum) << w;
    }
    handle->ComputeResults();
    const SXRayBremsstrahlung& result = handle->GetResult().Region[0].Bremsstrahlung;
    for (std::size_t w = 0; w < windows; ++w) {
        for (std::size_t bin = 0; bin < bins; ++bin) {
            // One electron: the means are the sums, over the film.
            const SXRayIntensityGE& entry = result.PhiRhoZ[w].Curve[bin];
            EXPECT_EQ(entry.Generated, generated[bin * windows + w] / 1.0 / result.Film[w]) << bin << " " << w;
            EXPECT_EQ(entry.Emitted, emitted[bin * windows + w] / 1.0 / result.Film[w]) << bin << " " << w;
        }
    }
}

TEST(CResultXRayHandleAccumulation, SwitchedOffPartsAndUnflaggedLinesStayEmpty)
{
    XRayRunPoint o;
    o.simulation.XRayComputeBackground = false;
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    EXPECT_TRUE(t.m_bremsstrahlungGenerated.empty());
    SetPoint(t, 0, 1, -100.0);
    SetPoint(t, 1, 1, -102.0);
    SetK(t, 1, 2.0, 1.0);
    t.m_kb2Emitted[0][0][1] = 7.0;  // Kb2 of copper is not computed
    handle->AddElectron(t);
    const SResultXRay& r = handle->GetResult();
    EXPECT_EQ(r.Region[0].Bremsstrahlung.Total.Generated, 0.0);
    const SXRayElement& cu = r.Region[0].Characteristic.Element[0];
    EXPECT_EQ(cu.Line[4].Emitted, 0.0);
    EXPECT_TRUE(cu.EmittedKb2.Curve.empty());
    EXPECT_DOUBLE_EQ(cu.Line[1].Generated, 2.0);
}

// ------------------------------------------------------------------- results

TEST(CResultXRayHandleResults, MeanAndStandardErrorOfTheMean)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 2;
    const auto handle = o.Handle();
    double value = 2.0 + 4.0;
    double error = 4.0 + 16.0;
    handle->ComputeMeanAndError(value, error);
    EXPECT_DOUBLE_EQ(value, 3.0);
    EXPECT_DOUBLE_EQ(error, std::sqrt(0.5));
    // A variance that is not positive gives 0.
    value = 6.0;
    error = 18.0;
    handle->ComputeMeanAndError(value, error);
    EXPECT_EQ(error, 0.0);
}

TEST(CResultXRayHandleResults, TwoElectronsGiveMeanAndErrorOfTheCurvesAndLines)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 2;
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    const SXRayArray axis = handle->GetResult().Region[0].Characteristic.DepthAxis;
    const double z = axis.Centre[40];
    SetPoint(t, 0, 1, z - 1.0);
    SetPoint(t, 1, 1, z + 1.0);
    SetK(t, 1, 2.0, 1.0);
    handle->AddElectron(t);
    SetK(t, 1, 4.0, 3.0);
    handle->AddElectron(t);
    handle->ComputeResults();

    const SXRayElement& cu = handle->GetResult().Region[0].Characteristic.Element[0];
    EXPECT_DOUBLE_EQ(cu.GeneratedK.Curve[40].Generated * cu.FilmK, 3.0);
    EXPECT_DOUBLE_EQ(cu.GeneratedK.Curve[40].GeneratedError * cu.FilmK, std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(cu.EmittedKa1.Curve[40].Emitted * cu.FilmK, 2.0);
    // Lines: mean and error times the line fraction and the shell factor.
    const double shellFactor =
        cu.AtomicDensity * FluorescenceYieldK[28] * handle->GetDoseFactor() * 1e-21 * 0.07957747154594767;
    const double ka1 = CXRayFractionLine().ComputeKLineFraction(29, 1) * shellFactor;
    EXPECT_NEAR(cu.Line[1].Generated, 3.0 * ka1, 1e-12 * 3.0 * ka1);
    EXPECT_NEAR(cu.Line[1].GeneratedError, std::sqrt(0.5) * ka1, 1e-12 * ka1);
    EXPECT_NEAR(cu.Line[1].Emitted, 2.0 * ka1, 1e-12 * ka1);
    // The total record sums the regions' values; its errors stay 0.
    const SXRayElement& total = handle->GetResult().Characteristic.Element[0];
    EXPECT_DOUBLE_EQ(total.Line[1].Generated, cu.Line[1].Generated);
    EXPECT_EQ(total.Line[1].GeneratedError, 0.0);
}

TEST(CResultXRayHandleResults, NoElectronsGiveZerosNotNumbersThatAreNot)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 0;
    auto handle = o.Handle();
    handle->ComputeResults();
    EXPECT_TRUE(AllFinite(handle->GetResult()));
    EXPECT_EQ(handle->GetResult().Region[0].Characteristic.Element[0].Line[1].Generated, 0.0);
}

TEST(CResultXRayHandleResults, ContinuumWithoutFilmKeepsItsMeansUndivided)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 2;
    o.specimen.Region[0].Element[0].AtomicDensity = 0.0;  // every film value 0
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    const double z = handle->GetResult().Region[0].Bremsstrahlung.DepthAxis.Centre[10];
    SetPoint(t, 0, 1, z - 1.0);
    SetPoint(t, 1, 1, z + 1.0);
    SetBremsstrahlung(t, 1, 2.0, 1.0);
    handle->AddElectron(t);
    SetBremsstrahlung(t, 1, 4.0, 1.0);
    handle->AddElectron(t);
    handle->ComputeResults();
    const SXRayBremsstrahlung& b = handle->GetResult().Region[0].Bremsstrahlung;
    EXPECT_EQ(b.Film[0], 0.0);
    EXPECT_DOUBLE_EQ(b.PhiRhoZ[0].Curve[10].Generated, 3.0);
    EXPECT_DOUBLE_EQ(b.PhiRhoZ[0].Curve[10].GeneratedError, std::sqrt(0.5));
    // Windows carry the dose factor, the total also the window width.
    EXPECT_DOUBLE_EQ(b.Window[0].Generated, 3.0 * handle->GetDoseFactor());
    EXPECT_DOUBLE_EQ(b.Total.Generated, 150.0 * 400.0 * handle->GetDoseFactor());
    EXPECT_DOUBLE_EQ(handle->GetResult().Bremsstrahlung.Window[0].Generated, b.Window[0].Generated);
}

namespace {

// The peak area of a line of the detected spectrum, -1 where it has none.
double PeakArea(const SXRaySpectrum& spectrum, int z, const char* lineName)
{
    for (const SXRaySpectrumLine& line : spectrum.Emitted.Line)
        if (line.Z == z && line.LineName == lineName)
            return line.PeakArea;
    return -1.0;
}

}  // namespace

// Each region holding an element gets the part of the line's detected
// intensity (its peak area in the detected spectrum) that it emitted: the
// regions' parts add up to the peak area, and a region that emitted none of
// the line detects none of it.
TEST(CResultXRayHandleResults, RegionsShareTheDetectedIntensityOfTheirElements)
{
    XRayRunPoint o;
    o.simulation.NbElectron = 1;
    SOptionSpecimen two = Specimen({{26, 0.7}, {28, 0.3}}, 7.9);
    two.Region.push_back(Specimen({{29, 0.5}, {26, 0.5}}, 8.4).Region[0]);
    two.NbRegion = 2;
    o.specimen = two;
    auto handle = o.Handle();
    STrajectory t = TrajectoryFor(o);
    // The walk fills the first region only; give the second its arrays here.
    for (const SXRayShellArrays& shell : XRayShellArrays) {
        (t.*shell.generated)[1].assign(2, std::vector<double>(MaxPoints, 0.0));
        for (auto emitted : shell.emitted)
            if (emitted != nullptr)
                (t.*emitted)[1].assign(2, std::vector<double>(MaxPoints, 0.0));
    }
    SetPoint(t, 0, 1, -100.0);
    SetPoint(t, 1, 1, -101.0);
    SetK(t, 1, 1e-3, 5e-4, 0, 0);  // Fe of region 1
    SetK(t, 1, 1e-3, 5e-4, 0, 1);  // Ni of region 1
    SetPoint(t, 2, 2, -102.0);
    SetK(t, 2, 2e-3, 1e-3, 1, 1);  // Fe of region 2
    handle->AddElectron(t);
    handle->ComputeResults();

    const SResultXRay& r = handle->GetResult();
    const SXRayElement& fe1 = r.Region[0].Characteristic.Element[0];
    const SXRayElement& ni1 = r.Region[0].Characteristic.Element[1];
    const SXRayElement& cu2 = r.Region[1].Characteristic.Element[0];
    const SXRayElement& fe2 = r.Region[1].Characteristic.Element[1];
    const SXRayElement& feTotal = r.Characteristic.Element[0];
    EXPECT_EQ(feTotal.Z, 26);
    EXPECT_DOUBLE_EQ(feTotal.Line[1].Generated, fe1.Line[1].Generated + fe2.Line[1].Generated);
    EXPECT_GT(fe2.Line[1].Generated, fe1.Line[1].Generated);
    EXPECT_GT(fe1.Line[1].Detected, 0.0);
    EXPECT_GT(fe2.Line[1].Detected, fe1.Line[1].Detected);
    EXPECT_DOUBLE_EQ(fe1.Line[1].Detected / fe1.Line[1].Emitted, fe2.Line[1].Detected / fe2.Line[1].Emitted);
    EXPECT_LT(fe2.Line[1].Detected, fe2.Line[1].Emitted);
    EXPECT_EQ(cu2.Line[1].Detected, 0.0);  // no copper was generated
    EXPECT_EQ(feTotal.Line[1].Detected, 0.0);
    EXPECT_EQ(fe1.Line[1].DetectedError, 0.0);
    // The parts add up to the line's peak area; nickel, in region 1 only,
    // gets all of its own.
    EXPECT_DOUBLE_EQ(fe1.Line[1].Detected + fe2.Line[1].Detected, PeakArea(r.Spectrum, 26, "Ka1"));
    EXPECT_EQ(ni1.Line[1].Detected, PeakArea(r.Spectrum, 28, "Ka1"));
    // The run point's entry takes the whole record.
    SResultXRay entry;
    handle->CopyResults(&entry);
    EXPECT_EQ(entry.Region[1].Characteristic.Element[1].Line[1].Detected, fe2.Line[1].Detected);
    EXPECT_EQ(entry.Spectrum.Emitted.State[3].Total, r.Spectrum.Emitted.State[3].Total);
}

TEST(CResultXRayHandleResults, BothPartsOffLeaveTheSpectrumAsSetUp)
{
    XRayRunPoint o;
    o.simulation.XRayComputeBackground = false;
    o.simulation.XRayComputeCharacteristic = false;
    auto handle = o.Handle();
    handle->ComputeResults();
    const SXRaySpectrum& s = handle->GetResult().Spectrum;
    EXPECT_TRUE(s.Emitted.Line.empty());
    EXPECT_EQ(s.Emitted.State[3].TotalSum, 0.0);
    EXPECT_EQ(s.Emitted.State[3].Total.size(), 2000u);
}

TEST(CResultXRayHandleResults, WarningsOfTheDetectorAreHandedOutOnce)
{
    TemporaryFolder data("korvalis_xray");
    XRayRunPoint o;
    o.detector.TypeWindow = 3;
    auto handle = o.Handle("", data.Folder());
    const std::vector<std::string> first = handle->TakeWarnings();
    EXPECT_THAT(first, ::testing::Contains(::testing::HasSubstr("userwindow.dat")));
    EXPECT_TRUE(handle->TakeWarnings().empty());
    // Tables missing in this data folder are reported once the detector uses them.
    handle->ComputeResults();
    const std::vector<std::string> later = handle->TakeWarnings();
    EXPECT_THAT(later, ::testing::Contains(::testing::HasSubstr("MACText")));
    EXPECT_THAT(later, ::testing::Not(::testing::Contains(::testing::HasSubstr("userwindow.dat"))));
    // The run point's own absorption warnings join them: a text already
    // shown stays silent, a new one is shown once.
    const std::vector<std::string> runPoint = {first.front(), "run point only"};
    EXPECT_THAT(handle->TakeWarnings(runPoint), ::testing::ElementsAre("run point only"));
    EXPECT_TRUE(handle->TakeWarnings(runPoint).empty());
}
