// Run points with X-rays: the X-ray result handle driven by the worker, and the
// physics check of a copper run point at 20 keV.

#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "data/ElementData.h"
#include "options/COptionSpecimenHandle.h"
#include "support/TemporaryFolder.h"
#include "xray/CResultXRayHandle.h"
#include "xray/CXRaySpectrum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class XRayRunPoint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.m_applicationFolder = m_temporary.Folder();
        m_folders.m_resultFolder = m_temporary.Folder();
        m_folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    }

    // The sample copper configuration with X-rays on and the electron
    // distributions off.
    SOption CopperWithXRays(int nbElectron)
    {
        SOption options = CopperRunOptions(1, nbElectron, m_folders);
        SOptionSimulation& s = options.m_simulation[0];
        s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
        SOptionResultDistribution& d = options.m_resultDistribution[0];
        d.ComputeBSEDistribution = d.ComputeEnergyLossDistribution = d.ComputeElectronDistribution = false;
        options.m_resultTrajectory[0].DisplayTrajectory = false;
        options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
        return options;
    }

    void Run(SOption& options, SResult& results)
    {
        TThreadSimulation worker(&options, &results, &m_folders, m_display);
        worker.Resume();
        worker.WaitFor();
        m_completed = worker.GetCompletedRunCount();
    }

    TemporaryFolder m_temporary{"korvalis_xray_run"};
    SApplicationDataAndOption m_folders;
    RecordingRunDisplay m_display;
    int m_completed = 0;
};

// Full width at half maximum of a peak sampled on equal channels, the
// half-maximum crossings interpolated linearly.
double MeasuredFWHM(const std::vector<double>& energy, const std::vector<double>& value)
{
    const auto top = std::max_element(value.begin(), value.end());
    const std::size_t k = static_cast<std::size_t>(top - value.begin());
    const double half = *top / 2.0;
    std::size_t lo = k;
    while (lo > 0 && value[lo - 1] > half)
        --lo;
    std::size_t hi = k;
    while (hi + 1 < value.size() && value[hi + 1] > half)
        ++hi;
    if (lo == 0 || hi + 1 == value.size())
        return 0.0;
    const double left =
        energy[lo - 1] + (half - value[lo - 1]) / (value[lo] - value[lo - 1]) * (energy[lo] - energy[lo - 1]);
    const double right =
        energy[hi] + (value[hi] - half) / (value[hi] - value[hi + 1]) * (energy[hi + 1] - energy[hi]);
    return right - left;
}

// Channel of the largest characteristic value within +/- halfRange eV of energy.
double PeakEnergy(const SXRaySpectrum& s, double energy, double halfRange)
{
    const SXRaySpectrumTypeDetector& detected = s.Emitted.State[3];
    double best = -1.0;
    double where = 0.0;
    for (std::size_t k = 0; k < s.Axis.Centre.size(); ++k) {
        if (std::abs(s.Axis.Centre[k] - energy) <= halfRange && detected.Characteristic[k] > best) {
            best = detected.Characteristic[k];
            where = s.Axis.Centre[k];
        }
    }
    return where;
}

// The atomic number of copper, for the models below.
constexpr double copperZ = 29.0;

// Surface ionisation against the XPP model of Pouchou and Pichoir (1991):
// phi(0) = 1 + 3.3 (1 - U0^-r) eta^1.2, r = 2 - 2.3 eta, with their mean
// backscatter coefficient eta = 1.75e-3 Z + 0.37 (1 - exp(-0.015 Z^1.3)):
// 1.52 for copper at U0 = 20 / 8.98. The value at z = 0 is extrapolated
// from the first two bins below the surface (the last bin lies above it).
void ExpectSurfaceIonisationOfXPP(const std::vector<SXRayIntensityG>& phi, const std::vector<double>& z)
{
    const double Z = copperZ;
    const double U0 = 20000.0 / EdgeEnergyK[28];
    const double eta = 1.75e-3 * Z + 0.37 * (1.0 - std::exp(-0.015 * std::pow(Z, 1.3)));
    const double phi0Model = 1.0 + 3.3 * (1.0 - std::pow(U0, -(2.0 - 2.3 * eta))) * std::pow(eta, 1.2);
    const std::size_t top = phi.size() - 2;  // the bin just below the surface
    const double phi0 =
        phi[top].Generated + (phi[top].Generated - phi[top - 1].Generated) / (z[top] - z[top - 1]) * (0.0 - z[top]);
    EXPECT_NEAR(phi0, phi0Model, 0.15);
    EXPECT_GT(phi0, 1.2);
}

// A maximum below the surface: published curves and models put it near
// 0.1 mg/cm2 (about 110 nm of copper) at 2 to 2.3. Gives the peak's bin.
std::size_t ExpectMaximumBelowTheSurface(const std::vector<SXRayIntensityG>& phi, const std::vector<double>& z)
{
    std::size_t peak = 0;
    for (std::size_t b = 0; b + 1 < phi.size(); ++b) {
        if (phi[b].Generated > phi[peak].Generated)
            peak = b;
    }
    EXPECT_GT(-z[peak], 50.0);
    EXPECT_LT(-z[peak], 250.0);
    EXPECT_GT(phi[peak].Generated, 1.8);
    EXPECT_LT(phi[peak].Generated, 2.6);
    return peak;
}

// Nothing left beyond the X-ray range of Anderson and Hasler (1966),
// R = 0.064 / rho (E0^1.68 - Ec^1.68) um: 811 nm.
void ExpectNothingBeyondTheXRayRange(const std::vector<SXRayIntensityG>& phi, const std::vector<double>& z,
                                     std::size_t peak)
{
    const double range_nm =
        1000.0 * 0.064 / 8.96 * (std::pow(20.0, 1.68) - std::pow(EdgeEnergyK[28] / 1000.0, 1.68));
    for (std::size_t b = 0; b + 1 < phi.size(); ++b) {
        if (-z[b] > range_nm) {
            EXPECT_LT(phi[b].Generated, 0.02 * phi[peak].Generated) << z[b];
        }
        if (-z[b] > 1.25 * range_nm) {
            EXPECT_LT(phi[b].Generated, 0.002 * phi[peak].Generated) << z[b];
        }
    }
}

// Absorption on the way out against Philibert's f(chi) (1963) with
// Heinrich's sigma = 4.5e5 / (E0^1.65 - Ec^1.65) and h = 1.2 A / Z^2.
void ExpectAbsorptionOfPhilibert(const SXRayElement& cu)
{
    const double Z = copperZ;
    const double takeOff = 35.0 * 3.14159265358979 / 180.0;
    const auto philibert = [&](double mac, double edge_keV) {
        const double sigma = 4.5e5 / (std::pow(20.0, 1.65) - std::pow(edge_keV, 1.65));
        const double h = 1.2 * 63.546 / (Z * Z);
        const double chi = mac / std::sin(takeOff);
        return 1.0 / ((1.0 + chi / sigma) * (1.0 + h / (1.0 + h) * chi / sigma));
    };
    EXPECT_NEAR(cu.Line[1].Emitted / cu.Line[1].Generated, philibert(cu.Line[1].MassAbsorption, 8.979), 0.01);
    EXPECT_NEAR(cu.Line[5].Emitted / cu.Line[5].Generated, philibert(cu.Line[5].MassAbsorption, 0.933), 0.05);
}

// The detected spectrum: Cu Ka at 8.05 keV with the silicon detector's
// resolution there, Kb and the L lines where they belong.
void ExpectPeaksWithTheDetectorsResolution(const SXRaySpectrum& s)
{
    EXPECT_NEAR(PeakEnergy(s, 8047.0, 300.0), 8047.0, 10.0);
    EXPECT_NEAR(PeakEnergy(s, 8905.0, 300.0), 8905.0, 10.0);
    EXPECT_NEAR(PeakEnergy(s, 930.0, 200.0), 930.0, 20.0);
    const double resolution = std::sqrt(1.661168 * 8047.0 + 2500.0);  // 126 eV
    for (const SXRaySpectrumLine& line : s.Emitted.Line) {
        if (line.LineName == "Ka1") {
            EXPECT_NEAR(MeasuredFWHM(line.WindowEnergy, line.WindowCharacteristic), resolution, 0.03 * resolution);
        }
    }
    std::vector<double> energy, ka;
    for (std::size_t k = 0; k < s.Axis.Centre.size(); ++k) {
        if (std::abs(s.Axis.Centre[k] - 8040.0) < 400.0) {
            energy.push_back(s.Axis.Centre[k]);
            ka.push_back(s.Emitted.State[3].Characteristic[k]);
        }
    }
    // Ka1 and Ka2, 20 eV apart, widen the peak a little.
    const double kaWidth = MeasuredFWHM(energy, ka);
    EXPECT_GT(kaWidth, 0.97 * resolution);
    EXPECT_LT(kaWidth, resolution + 12.0);
}

// The lines of the spectrum, each standing above the background, and Kb1 to
// Ka in the generated lines: the line fractions.
void ExpectTheCopperLines(const SXRaySpectrum& s, const SXRayElement& cu)
{
    std::vector<std::string> lines;
    for (const SXRaySpectrumLine& line : s.Emitted.Line) {
        lines.push_back(line.LineName);
        EXPECT_GT(line.PeakArea, 0.0) << line.LineName;
        EXPECT_GT(line.PeakToBackground, 1.0) << line.LineName;
    }
    EXPECT_THAT(lines, ::testing::ElementsAre("La", "Lb1", "Ka2", "Ka1", "Kb1"));
    EXPECT_NEAR(cu.Line[3].Generated / (cu.Line[1].Generated + cu.Line[2].Generated), 0.139, 0.005);
}

// The elements of a region: atomic number and symbol.
using RegionElements = std::vector<std::pair<int, std::string>>;

// specimen with its regions holding these elements, of equal weights and the
// element table's values, and the symbols given (own: the table's).
SOptionSpecimen WithElements(SOptionSpecimen specimen, const std::vector<RegionElements>& regions, bool own)
{
    const SRegion first = specimen.Region[0];
    specimen.Region.clear();
    for (const RegionElements& elements : regions) {
        SRegion region = first;
        region.Element.clear();
        for (const auto& [Z, symbol] : elements) {
            region.Element.push_back(
                COptionSpecimenHandle::MakeTableElement(Z, 1.0 / static_cast<double>(elements.size())));
            if (!own)
                region.Element.back().Symbol = symbol;
        }
        region.NbElement = static_cast<std::int32_t>(region.Element.size());
        COptionSpecimenHandle::ComputeRegionAtomicDensities(region);
        specimen.Region.push_back(region);
    }
    specimen.NbRegion = static_cast<std::int32_t>(specimen.Region.size());
    return specimen;
}

// The texts of the files of a folder that hold no element's symbol, without
// their lines of computing time, sorted; lineFiles: how many X-ray line
// files it holds.
std::vector<std::string> TextsWithoutSymbols(const fs::path& folder, std::size_t& lineFiles)
{
    std::vector<std::string> texts;
    lineFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        lineFiles += name.starts_with("XSLineEmi_wAbsD_") ? 1 : 0;
        if (name == "Option.kvc" || name == "Warnings.txt" || name == "XSLine_Emi_wAbsD.txt")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text, line;
        while (std::getline(in, line))
            if (line.find("Temps de Calcul") == std::string::npos)
                text += line + "\n";
        texts.push_back(std::move(text));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The line file of each row of a folder's XSLine_Emi_wAbsD.txt: its File
// column's where the table has one (named), else the name its Symbol and
// Line give.
std::vector<std::string> LineTableFiles(const fs::path& folder, bool& named)
{
    std::ifstream in(folder / "XSLine_Emi_wAbsD.txt", std::ios::binary);
    std::string line;
    std::getline(in, line);
    named = line == "Z\tSymbol\tLine\tEnergy\tTotal\tBack\tChar\tPtoB\tFWHM\tFile\t";
    std::vector<std::string> files;
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        files.push_back(named ? cells.at(9) : CResultXRayHandle::LineSpectrumFileName(cells.at(1), cells.at(2)));
    }
    return files;
}

}  // namespace

// Whatever the symbols of the elements, each file of a run point has a name
// of its own within its folder: the run point writes the same files, one per
// line, as with the element table's symbols, and none outside its folder.
// XSLine_Emi_wAbsD.txt leads to each line's file: by its symbol and line,
// or, where a file was named apart, by a last column.
TEST_F(XRayRunPoint, EveryFileOfARunPointIsWrittenOnce)
{
    const std::string x300(300, 'x');
    const struct {
        const char* name;
        std::vector<RegionElements> regions;
    } cases[] = {
        {"silicon with oxygen's symbol", {{{14, "O"}, {8, "O"}}}},
        {"one label for two elements, letter case aside", {{{14, "Qz"}, {8, "QZ"}}}},
        {"empty symbols, as a simulation file holds long ones", {{{14, ""}, {8, ""}, {29, ""}}}},
        {"labels that are paths", {{{14, "../x"}, {8, "a/b"}, {29, "/tmp/a_b"}}}},
        {"one Z twice, in a region and across regions", {{{14, "Si"}, {14, "Qz"}}, {{8, "Si"}, {29, "O"}}}},
        {"labels longer than a file name", {{{14, x300}, {8, x300 + "y"}}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts[2];
        for (const bool own : {true, false}) {
            SOption options = CopperWithXRays(20);
            options.m_resultGeneral[0].SaveFile = true;
            options.m_specimen[0] = WithElements(options.m_specimen[0], c.regions, own);
            SResult results = SizedResults(options);
            Run(options, results);
            ASSERT_EQ(m_completed, 1) << c.name;
            std::size_t lineFiles = 0;
            const fs::path folder = results.m_resultGeneral[0].m_resultFolder;
            texts[own ? 0 : 1] = TextsWithoutSymbols(folder, lineFiles);
            EXPECT_EQ(lineFiles, results.m_resultXRay[0].Spectrum.Emitted.Line.size()) << c.name;
            bool named = false;
            const std::vector<std::string> files = LineTableFiles(folder, named);
            EXPECT_EQ(named, !own) << c.name;
            EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), lineFiles) << c.name;
            for (const std::string& file : files)
                EXPECT_TRUE(fs::is_regular_file(folder / file)) << c.name << ": " << file;
        }
        EXPECT_EQ(texts[1].size(), texts[0].size()) << c.name;
        EXPECT_TRUE(texts[1] == texts[0]) << c.name;
    }
    for (const std::string& told : m_display.Errors())
        EXPECT_FALSE(told.starts_with("Error")) << told;
    for (const auto& entry : fs::directory_iterator(m_temporary.Path()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
}

TEST_F(XRayRunPoint, WorkerDrivesTheHandleWritesItsFilesAndKeepsItsResults)
{
    SOption options = CopperWithXRays(200);
    options.m_resultGeneral[0].SaveFile = true;
    options.m_advanced[0].NbFilm.m_value = 51;
    SResult results = SizedResults(options);
    Run(options, results);
    EXPECT_EQ(m_completed, 1);
    EXPECT_THAT(m_display.Errors(), ::testing::IsEmpty());

    // The values the handle settled are in the run point's snapshot; the
    // user's options keep theirs.
    EXPECT_EQ(options.m_advanced[0].NbFilm.m_value, 51);
    SOption snapshot = options;
    ASSERT_FALSE(ReadConfigurationFile(results.m_resultGeneral[0].m_resultFolder + "Option.kvc", snapshot, 0,
                                       SApplicationDataAndOption{})
                     .m_error);
    EXPECT_EQ(snapshot.m_xrayDetector[0].NbChannel, 2000);
    EXPECT_EQ(snapshot.m_advanced[0].NbFilm.m_value, 52);
    // (the file keeps the solid angle to the digits of its number form)
    EXPECT_NEAR(snapshot.m_xrayDetector[0].SolidAngle, 4.418e-5, 5e-6);

    const SResultXRay& x = results.m_resultXRay[0];
    ASSERT_EQ(x.Region.size(), 1u);
    const SXRayElement& cu = x.Region[0].Characteristic.Element[0];
    EXPECT_GT(cu.Line[1].Generated, 0.0);
    EXPECT_GT(cu.Line[1].Detected, 0.0);
    EXPECT_GT(x.Spectrum.Emitted.State[3].TotalSum, 0.0);
    EXPECT_GT(x.Spectrum.Emitted.State[4].TotalSum, 0.0);

    const fs::path folder = results.m_resultGeneral[0].m_resultFolder;
    for (const char* name :
         {"XBremPRZFilm_Reg1.txt", "XBremPRZGen_Reg1.txt", "XBremPRZEm_Reg1.txt", "XBremPRZ3DGen_Reg1.txt",
          "XBremPRZ3DEm_Reg1.txt", "XCharIntensity_Reg1.txt", "XCharPRZGen_Reg1.txt", "XCharPRZEm_Reg1.txt",
          "XSIntensity.txt", "XSEmi_Spectrum.txt", "XSEmi_Spectrum_N.txt", "XSLineEmi_wAbsD_Cu_Ka1.txt",
          "XSLineEmi_wAbsD_Cu_La.txt", "XSLine_Emi_wAbsD.txt"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// Copper films at 20 keV: what a film generates goes to 0 with its
// thickness t, as n sigma(E0) t for a film far thinner than the elastic mean
// free path, which the electrons cross without turning: the thin-film limit,
// in which the intensity is proportional to the mass thickness (the isolated
// layer by which Castaing (1951) normalised phi(rho z) to 1). Summed over the
// depth bins, the generated phi-rho-z curve is the film's generation in units
// of an isolated layer of its thickness: 1 in that limit, and a little above
// for films of a few nm, which scattering makes the electrons cross on
// somewhat longer paths (1.01 at 1 nm, 1.03 at 10 nm). The trajectories kept
// stay in the film.
TEST_F(XRayRunPoint, FilmGenerationGoesToZeroWithItsThickness)
{
    const struct {
        double thickness_nm;
        double low, high;  // the generation in isolated layers of the film's thickness
    } cases[] = {{1e-12, 1.0 - 1e-9, 1.0 + 1e-9},
                 {1e-9, 1.0 - 1e-9, 1.0 + 1e-9},
                 {1e-6, 1.0 - 1e-6, 1.0 + 1e-6},
                 {1e-3, 0.999, 1.001},
                 {1.0, 1.0, 1.05},
                 {10.0, 1.0, 1.1}};
    double ka1PerNanometre = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.thickness_nm << " nm");
        SOption options = CopperWithXRays(300);
        options.m_specimen[0].hZMinSpecimen = -c.thickness_nm;
        options.m_resultTrajectory[0].DisplayTrajectory = true;
        options.m_resultTrajectory[0].NbTrajectory = 100;
        SResult results = SizedResults(options);
        Run(options, results);
        ASSERT_EQ(m_completed, 1);
        const SXRayCharacteristic& characteristic = results.m_resultXRay[0].Region[0].Characteristic;
        const SXRayElement& cu = characteristic.Element[0];
        double layers = 0.0;
        for (const SXRayIntensityG& bin : cu.GeneratedK.Curve)
            layers += bin.Generated;
        layers *= characteristic.DepthAxis.Step / c.thickness_nm;
        EXPECT_GE(layers, c.low);
        EXPECT_LE(layers, c.high);
        // Cu Ka1 in proportion to the thickness, from the thinnest film on.
        if (ka1PerNanometre == 0.0)
            ka1PerNanometre = cu.Line[1].Generated / c.thickness_nm;
        EXPECT_GT(cu.Line[1].Generated, 0.0);
        EXPECT_NEAR(cu.Line[1].Generated / c.thickness_nm / ka1PerNanometre, layers, 1e-6);
        for (const SResultTrajectory& kept : results.m_resultInteractionVolume[0].m_trajectories)
            for (const SResultTrajectoryArray& point : kept.m_points)
                ASSERT_GE(point.m_posZ, static_cast<float>(-c.thickness_nm));
    }
}

TEST_F(XRayRunPoint, WithoutXRaysTheEntryHoldsTheShapedRecord)
{
    SOption options = CopperWithXRays(20);
    options.m_simulation[0].XRayCompute = false;
    options.m_resultGeneral[0].SaveFile = true;
    SResult results = SizedResults(options);
    Run(options, results);
    const SResultXRay& x = results.m_resultXRay[0];
    ASSERT_EQ(x.Region.size(), 1u);
    EXPECT_GT(x.Region[0].Characteristic.Element[0].FilmK, 0.0);
    EXPECT_EQ(x.Region[0].Characteristic.Element[0].Line[1].Generated, 0.0);
    EXPECT_TRUE(x.Spectrum.Emitted.Line.empty());
    EXPECT_FALSE(fs::exists(fs::path(results.m_resultGeneral[0].m_resultFolder) / "XSIntensity.txt"));
}

// A second region holding copper at density 0 emits none of it, and so
// detects none of it, in its result and in its XCharIntensity file; the
// first region keeps the whole detected line.
TEST_F(XRayRunPoint, ARegionThatEmitsNoLineDetectsNone)
{
    SOption options = CopperWithXRays(100);
    options.m_resultGeneral[0].SaveFile = true;
    SOptionSpecimen& specimen = options.m_specimen[0];
    SRegion unused = specimen.Region[0];
    unused.TotalDensity = unused.MeanDensity = 0.0;
    unused.Element[0].Density = unused.Element[0].AtomicDensity = 0.0;
    specimen.Region.push_back(unused);
    specimen.NbRegion = 2;
    SResult results = SizedResults(options);
    Run(options, results);
    ASSERT_EQ(m_completed, 1);

    const SResultXRay& x = results.m_resultXRay[0];
    ASSERT_EQ(x.Region.size(), 2u);
    const SXRayIntensityGED& ka1 = x.Region[0].Characteristic.Element[0].Line[1];
    const SXRayIntensityGED& none = x.Region[1].Characteristic.Element[0].Line[1];
    EXPECT_GT(ka1.Detected, 0.0);
    EXPECT_LT(ka1.Detected, ka1.Emitted);
    EXPECT_EQ(none.Emitted, 0.0);
    EXPECT_EQ(none.Detected, 0.0);
    const auto line = std::find_if(x.Spectrum.Emitted.Line.begin(), x.Spectrum.Emitted.Line.end(),
                                   [](const SXRaySpectrumLine& l) { return l.Z == 29 && l.LineName == "Ka1"; });
    ASSERT_NE(line, x.Spectrum.Emitted.Line.end());
    EXPECT_EQ(ka1.Detected, line->PeakArea);

    // Every row of the second region's file: I Detected (the eighth cell) 0.
    std::ifstream file(fs::path(results.m_resultGeneral[0].m_resultFolder) / "XCharIntensity_Reg2.txt");
    std::string row;
    std::getline(file, row);
    int rows = 0;
    while (std::getline(file, row)) {
        std::istringstream cells(row);
        std::string cell;
        for (int c = 0; c < 8; ++c)
            std::getline(cells, cell, '\t');
        EXPECT_EQ(cell, "0") << row;
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// A detected line intensity is a number of photons: the emitted intensity
// through the detector efficiency, less the ends of the broadened line cut
// off at three deviations; the channel width, a display setting, leaves it.
TEST_F(XRayRunPoint, DetectedCopperKa1DoesNotDependOnTheChannelWidth)
{
    struct Case {
        std::int8_t typeeVChannel;
        double width_eV;
    };
    std::vector<double> detectedPerEmitted;
    for (const Case c : {Case{2, 10.0}, Case{3, 20.0}, Case{4, 40.0}}) {
        SOption options = CopperWithXRays(300);
        options.m_xrayDetector[0].TypeeVChannel = c.typeeVChannel;
        SResult results = SizedResults(options);
        Run(options, results);
        ASSERT_EQ(m_completed, 1);
        const SResultXRay& x = results.m_resultXRay[0];
        EXPECT_DOUBLE_EQ(x.Spectrum.Axis.Step, c.width_eV);
        const SXRayIntensityGED& ka1 = x.Region[0].Characteristic.Element[0].Line[1];
        ASSERT_GT(ka1.Emitted, 0.0);
        const double ratio = ka1.Detected / ka1.Emitted;
        EXPECT_GT(ratio, 0.5) << c.width_eV << " eV";
        EXPECT_LT(ratio, 1.1) << c.width_eV << " eV";

        // The sample detector's efficiency at Cu Ka1 (beryllium window,
        // contact and dead layers, silicon crystal).
        SOptionSimulation simulation = options.m_simulation[0];
        CXRaySpectrum detector(options.m_physicsModel[0].TypeMAC, m_folders.m_tabulatedFolder,
                               &options.m_xrayDetector[0], &simulation, &options.m_advanced[0]);
        const double efficiency = detector.ComputeDetectorEfficiency(LineEnergy[LineEnergyKa1][28]);
        EXPECT_NEAR(ratio / efficiency, 0.9973, 0.006) << c.width_eV << " eV";
        detectedPerEmitted.push_back(ratio);
    }
    EXPECT_NEAR(detectedPerEmitted[2] / detectedPerEmitted[0], 1.0, 0.03);
    EXPECT_NEAR(detectedPerEmitted[1] / detectedPerEmitted[0], 1.0, 0.03);
}

// Copper at 20 keV, normal incidence, 20,000 electrons, take-off angle 35
// degrees, silicon detector: the generated Cu K phi-rho-z curve, the absorption
// of the lines and the detected spectrum against analytic models.
TEST_F(XRayRunPoint, CopperAt20keVPhiRhoZAndSpectrum)
{
    SOption options = CopperWithXRays(20000);
    SResult results = SizedResults(options);
    Run(options, results);
    ASSERT_EQ(m_completed, 1);
    const SResultXRay& x = results.m_resultXRay[0];
    const SXRayCharacteristic& c = x.Region[0].Characteristic;
    const SXRayElement& cu = c.Element[0];
    const std::vector<SXRayIntensityG>& phi = cu.GeneratedK.Curve;
    const std::vector<double>& z = c.DepthAxis.Centre;
    ASSERT_EQ(phi.size(), 100u);

    ExpectSurfaceIonisationOfXPP(phi, z);
    const std::size_t peak = ExpectMaximumBelowTheSurface(phi, z);
    ExpectNothingBeyondTheXRayRange(phi, z, peak);
    ExpectAbsorptionOfPhilibert(cu);
    ExpectPeaksWithTheDetectorsResolution(x.Spectrum);
    ExpectTheCopperLines(x.Spectrum, cu);
}
