// Whole run points: one composition and one density in the walk, the X-rays
// and the ranges, electron distributions that follow the beam of a scan, and
// films that transmit electrons.

#include "RecordingRunDisplay.h"
#include "RunOptions.h"

#include "data/TextStreamWriter.h"
#include "options/RunComposition.h"
#include "options/SOptionSpecimen.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

class RunComposition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.m_applicationFolder = m_temporary.Folder();
        m_folders.m_resultFolder = m_temporary.Folder();
        m_folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/";
    }

    // A sample configuration with few electrons, the seed fixed, result files off.
    SOption Sample(const char* name, int nbElectron)
    {
        SOption o = SizedOptions(1);
        const SConfigurationFileStatus status =
            ReadConfigurationFile(std::string(KORVALIS_SOURCE_DIR) + "/examples/" + name, o, 0, m_folders);
        EXPECT_FALSE(status.m_error) << status.m_message;
        o.m_simulation[0].NbElectron = nbElectron;
        o.m_resultGeneral[0].SaveFile = false;
        o.m_resultTrajectory[0].DisplayTrajectory = false;
        o.m_resultTrajectory[0].TrajectorySaveInFile = 0;
        o.m_physicsModel[0].IdumFixed = true;
        o.m_physicsModel[0].Idum = -1;
        return o;
    }

    SResult Run(SOption& options)
    {
        SResult results = SizedResults(options);
        TThreadSimulation worker(&options, &results, &m_folders, m_display);
        worker.Resume();
        worker.WaitFor();
        EXPECT_EQ(worker.GetCompletedRunCount(), results.m_count);
        return results;
    }

    TemporaryFolder m_temporary{"korvalis_run_composition"};
    SApplicationDataAndOption m_folders;
    RecordingRunDisplay m_display;
};

// The channels a result shows (the last one lies beyond the range), each
// value times the channel width: the share of the electrons (or the energy)
// inside the range.
double Integral(const SDistribution1D& d)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < d.m_count; ++i)
        sum += d.m_value[static_cast<std::size_t>(i)] * d.m_width;
    return sum;
}

// The x-y cells a result shows.
double Sum(const SDistribution2D& d)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < d.m_count; ++i)
        for (int j = 0; j + 1 < d.m_count; ++j)
            sum += d.m_value[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return sum;
}

// The value after the tab of the line of file that begins with label and a
// tab; nothing when no line does.
std::optional<std::string> Value(const std::filesystem::path& file, const std::string& label)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(label + '\t', 0) == 0)
            return line.substr(label.size() + 1);
    return std::nullopt;
}

// Copper at half its density: every length of the walk doubles, and what
// depends on the mass thickness only (backscatter, generated and emitted
// X-rays) stays.
TEST_F(RunComposition, AUserDensityRulesTheWalkAndTheXRaysAlike)
{
    struct SRun {
        double eta;
        double maxDepth_nm;
        double generatedKa1;
        double emittedKa1;
    };
    const auto run = [&](double density) {
        SOption options = Sample("cu_20keV.kvc", 300);
        options.m_simulation[0].XRayCompute = options.m_simulation[0].XRayComputeCharacteristic = true;
        options.m_specimen[0].UserDefinedDensity = true;
        options.m_specimen[0].Region[0].MeanDensity = density;
        const SResult results = Run(options);
        const SXRayIntensityGED& ka1 = results.m_resultXRay[0].Region[0].Characteristic.Element[0].Line[1];
        return SRun{results.m_resultBSE[0].m_coefficient, results.m_resultBSE[0].m_statMaxDepth.m_sum, ka1.Generated,
                    ka1.Emitted};
    };
    const SRun full = run(8.96);
    const SRun half = run(4.48);
    ASSERT_GT(full.eta, 0.1);
    ASSERT_LT(full.maxDepth_nm, -10.0);
    EXPECT_NEAR(half.maxDepth_nm / full.maxDepth_nm, 2.0, 1e-6);
    EXPECT_NEAR(half.eta, full.eta, 1e-9);
    ASSERT_GT(full.generatedKa1, 0.0);
    EXPECT_NEAR(half.generatedKa1 / full.generatedKa1, 1.0, 1e-6);
    EXPECT_NEAR(half.emittedKa1 / full.emittedKa1, 1.0, 1e-6);
}

// Iron-nickel with one weight fraction edited by hand (0.5 and 0.3, the
// derived values left as they were) runs as the normalised composition
// written out in full.
TEST_F(RunComposition, AnEditedCompositionRunsAsItsNormalisedForm)
{
    const auto run = [&](double iron, double nickel, bool deriveStoredValues) {
        SOption options = Sample("feni_15keV.kvc", 300);
        SRegion& region = options.m_specimen[0].Region[0];
        region.Element[0].WeightFraction = iron;
        region.Element[1].WeightFraction = nickel;
        if (deriveStoredValues)
            region = RunRegion(region, false);
        return Run(options);
    };
    const SResult edited = run(0.5, 0.3, false);
    const SResult byHand = run(0.625, 0.375, true);
    EXPECT_NEAR(edited.m_resultBSE[0].m_coefficient, byHand.m_resultBSE[0].m_coefficient, 1e-12);
    const auto& a = edited.m_resultXRay[0].Region[0].Characteristic.Element;
    const auto& b = byHand.m_resultXRay[0].Region[0].Characteristic.Element;
    ASSERT_EQ(a.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
        const SXRayIntensityGED& ka1 = b[m].Line[1];
        ASSERT_GT(ka1.Generated, 0.0) << m;
        EXPECT_NEAR(a[m].Line[1].Generated / ka1.Generated, 1.0, 1e-9) << m;
        EXPECT_NEAR(a[m].Line[1].Emitted / ka1.Emitted, 1.0, 1e-9) << m;
        EXPECT_NEAR(a[m].Line[1].MassAbsorption / ka1.MassAbsorption, 1.0, 1e-12) << m;
    }
}

// Copper at 20 keV scanned 2000 nm from the axis each way: every run point
// holds its electrons inside its lateral, radial and x-y ranges, as the run
// point on the axis does.
TEST_F(RunComposition, DistributionsOfAScanFollowTheBeam)
{
    SOption centre = Sample("cu_20keV.kvc", 300);
    const SResult onAxis = Run(centre);
    SOption scan = Sample("cu_20keV.kvc", 300);
    SOptionSimulation& s = scan.m_simulation[0];
    s.MultiPosXInit = s.MultiPosYInit = true;
    s.StartPosXInit = s.StartPosYInit = -2000.0;
    s.EndPosXInit = s.EndPosYInit = 2000.0;
    s.StepPosXInit = s.StepPosYInit = 4000.0;
    s.NbStepPosXInit = s.NbStepPosYInit = 2;
    const SResult scanned = Run(scan);
    ASSERT_EQ(scanned.m_count, 4);

    const SResultBSE& bse0 = onAxis.m_resultBSE[0];
    const SResultELoss& loss0 = onAxis.m_resultELoss[0];
    const SResultAbsE& absorbed0 = onAxis.m_resultAbsE[0];
    const double bse = Integral(bse0.m_lateralX);
    const double loss = Integral(loss0.m_lateralX[SResultELoss::ELossTot]);
    ASSERT_GT(bse, 0.1);
    ASSERT_LT(loss, -1000.0);  // eV lost per electron
    for (int r = 0; r < scanned.m_count; ++r) {
        const SResultBSE& b = scanned.m_resultBSE[static_cast<std::size_t>(r)];
        const SResultELoss& e = scanned.m_resultELoss[static_cast<std::size_t>(r)];
        const SResultAbsE& a = scanned.m_resultAbsE[static_cast<std::size_t>(r)];
        EXPECT_NEAR(Integral(b.m_lateralX) / bse, 1.0, 1e-6) << r;
        EXPECT_NEAR(Integral(b.m_lateralY) / Integral(bse0.m_lateralY), 1.0, 1e-6) << r;
        EXPECT_NEAR(Integral(b.m_radial) / Integral(bse0.m_radial), 1.0, 1e-6) << r;
        EXPECT_NEAR(Sum(b.m_spatial) / Sum(bse0.m_spatial), 1.0, 1e-6) << r;
        EXPECT_NEAR(Integral(e.m_lateralX[SResultELoss::ELossTot]) / loss, 1.0, 1e-6) << r;
        EXPECT_NEAR(Integral(e.m_radial[SResultELoss::ELossTot]) / Integral(loss0.m_radial[SResultELoss::ELossTot]),
                    1.0, 1e-6)
            << r;
        EXPECT_NEAR(Integral(a.m_lateralY) / Integral(absorbed0.m_lateralY), 1.0, 1e-6) << r;
    }
}

// Copper films at 20 keV, with their result files: an electron that leaves a
// film through its bottom is transmitted, so that every electron is
// backscattered, transmitted or absorbed; the number transmitted is that of
// ElectronGeneral.txt, the fraction that of the run point's record and of
// the status at the end of its electrons. The elastic mean free path of
// copper at 20 keV is some 20 nm, so that 10 nm lets nearly every electron
// through; of 100 nm some 7 % come back. A bulk specimen transmits none,
// and its file keeps its lines as they were.
TEST_F(RunComposition, EveryElectronOfAFilmIsBackscatteredTransmittedOrAbsorbed)
{
    const struct {
        double bottom_nm;
        int electrons;
        double low, high;  // the fraction transmitted
    } cases[] = {{-10.0, 2000, 0.98, 1.0}, {-100.0, 2000, 0.85, 0.97}, {BulkSpecimenBottom_nm, 300, 0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bottom at " << c.bottom_nm << " nm");
        SOption options = Sample("cu_20keV.kvc", c.electrons);
        options.m_specimen[0].hZMinSpecimen = options.m_specimen[0].Region[0].hZMinRegion = c.bottom_nm;
        options.m_resultGeneral[0].SaveFile = true;
        const SResult results = Run(options);

        const std::filesystem::path general =
            std::filesystem::path(results.m_resultGeneral[0].m_resultFolder) / "ElectronGeneral.txt";
        const std::optional<std::string> count = Value(general, "Nb Electron Transmitted");
        ASSERT_EQ(count.has_value(), IsFilm(options.m_specimen[0]));
        const int transmitted = count ? std::stoi(*count) : 0;
        const SResultAbsE& absorbed = results.m_resultAbsE[0];
        EXPECT_EQ(results.m_resultBSE[0].m_nbBSE + transmitted + absorbed.m_nbAbsorbed, c.electrons);
        EXPECT_EQ(Value(general, "Nb Electron Total"), std::to_string(absorbed.m_nbAbsorbed));

        const double fraction = static_cast<double>(transmitted) / c.electrons;
        EXPECT_GE(fraction, c.low);
        EXPECT_LE(fraction, c.high);
        EXPECT_DOUBLE_EQ(absorbed.m_transmitted, fraction);
        ASSERT_FALSE(m_display.ProgressLines().empty());
        EXPECT_DOUBLE_EQ(m_display.ProgressLines().back().m_transmitted, fraction);
        if (count) {
            EXPECT_EQ(Value(general, "Transmitted Fraction"), FormatDouble(fraction));
        }
    }
}

}  // namespace
