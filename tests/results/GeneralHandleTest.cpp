/*
 * Checks CResultGeneralHandle, the run-point summary: the Kanaya-Okayama range, the backscattered
 * and transmitted counts with the coefficient's standard error, the computation-time texts, the
 * GenResult.txt layout, numbered result folders with their Option.kvc snapshot, and the error for
 * a file that cannot be written. Most tests build one configuration of pure copper at 20 keV in a
 * temporary folder. A handle is constructed from the options, the SResultGeneral record it fills,
 * a base folder and a configuration index. Trajectories are passed to AddElectron, then
 * ComputeResults turns counts into fractions before WriteFiles or WriteOptionSnapshot writes
 * output.
 */
#include "options/COptionSimulationHandle.h"
#include "electron/STrajectory.h"
#include "options/ConfigurationFile.h"
#include "options/SOption.h"
#include "platform/CProgramVersion.h"
#include "results/CResultFileError.h"
#include "results/CResultGeneralHandle.h"
#include "results/SResultGeneral.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds one specimen element from its atomic number and weight and atomic fractions.
SElement Element(int z, double weight, double atomic)
{
    SElement e;
    e.Z = z;
    e.WeightFraction = weight;
    e.AtomicFraction = atomic;
    return e;
}

SRegion Copper()
{
    // Pure copper: the mean density, mean Z and atomic mass feed the range formula, and the single
    // element fills the specimen table.
    SRegion r;
    r.MeanDensity = 8.96;
    r.MeanZ = 29;
    r.MeanAtomicMass = 63.546;
    r.Element = {Element(29, 1.0, 1.0)};
    r.NbElement = 1;
    return r;
}

// One configuration of copper at 20 keV, result files off.
SOption CopperOptions(const std::string& resultFolder)
{
    // Every per-configuration vector is sized to one entry so that index 0 is valid wherever the
    // handle reads it.
    SOption o;
    o.m_count = 1;
    o.m_general.resize(1);
    o.m_simulation.resize(1);
    o.m_specimen.resize(1);
    o.m_xrayDetector.resize(1);
    o.m_advanced.resize(1);
    o.m_physicsModel.resize(1);
    o.m_resultDistribution.resize(1);
    o.m_resultGeneral.resize(1);
    o.m_resultSpecial.resize(1);
    o.m_resultTrajectory.resize(1);
    o.m_electricField.resize(1);
    o.m_applicationData.resize(1);
    o.m_simulation[0].IncidentEnergy = 20000;
    o.m_simulation[0].NbElectron = 1000;
    o.m_specimen[0].Region = {Copper()};
    o.m_specimen[0].NbRegion = 1;
    o.m_applicationData[0].m_resultFolder = resultFolder;
    return o;
}

// Last point n = 1 in region `region` with `energy` eV.
STrajectory Ending(int region, double energy)
{
    // AllocatePoints must come first so that index 1 of the region and energy arrays exists;
    // m_lastPoint = 1 makes that point the trajectory's end.
    STrajectory t;
    t.AllocatePoints();
    t.m_lastPoint = 1;
    t.m_region[1] = region;
    t.m_energy[1] = energy;
    return t;
}

// Left-aligns a label to 36 characters, as GenResult.txt does; longer text is left unpadded.
std::string Pad(const std::string& text) { return text + std::string(text.size() < 36 ? 36 - text.size() : 0, ' '); }

// Collects a file's lines; a file that cannot be opened gives an empty vector.
std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class GeneralHandle : public ::testing::Test
{
protected:
    // Declared first so that the folder exists before m_folder binds to its path and m_options
    // copies its name; member order sets construction order.
    TemporaryFolder m_temporary{"korvalis_general"};
    const fs::path& m_folder = m_temporary.Path();
    SOption m_options = CopperOptions(m_temporary.Folder());
    SResultGeneral m_result;
    int m_configuration = 0;
};

TEST(CResultGeneralHandle, KanayaOkayamaRange)
{
    SOption o = CopperOptions("");
    // Copper at 20 keV gives about 1455.04 nm; a density of 0, a mean Z of 0 or no region at all
    // each give 1.0 instead.
    EXPECT_NEAR(CResultGeneralHandle::ComputeKanayaOkayamaRange(&o.m_simulation[0], &o.m_specimen[0]), 1455.04,
                0.005);
    o.m_specimen[0].Region[0].MeanDensity = 0;
    EXPECT_EQ(CResultGeneralHandle::ComputeKanayaOkayamaRange(&o.m_simulation[0], &o.m_specimen[0]), 1.0);
    o.m_specimen[0].Region[0].MeanDensity = 8.96;
    o.m_specimen[0].Region[0].MeanZ = 0;
    EXPECT_EQ(CResultGeneralHandle::ComputeKanayaOkayamaRange(&o.m_simulation[0], &o.m_specimen[0]), 1.0);
    o.m_specimen[0].Region.clear();
    o.m_specimen[0].NbRegion = 0;
    EXPECT_EQ(CResultGeneralHandle::ComputeKanayaOkayamaRange(&o.m_simulation[0], &o.m_specimen[0]), 1.0);
}

TEST_F(GeneralHandle, FillsTheRunPointEntryWithoutFolderWhenFilesAreOff)
{
    m_result.m_nbElectron = 12;
    // The handle resets the record's electron count, 12 here, to 0. It stores the folder and sets
    // the lateral and depth ranges to the Kanaya-Okayama range.
    CResultGeneralHandle handle(m_options, m_result, m_folder.string() + "/", m_configuration);
    EXPECT_EQ(m_result.m_resultFolder, m_folder.string() + "/");
    EXPECT_EQ(m_result.m_nbElectron, 0);
    EXPECT_NEAR(m_result.m_range_nm, 1455.04, 0.005);
    EXPECT_EQ(m_result.m_rangeLateral_nm, m_result.m_range_nm);
    EXPECT_EQ(m_result.m_rangeDepth_nm, m_result.m_range_nm);
    // With result files off, construction writes nothing into the folder.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

// Backscattered through the top above 50 eV; transmitted through the
// bottom, whatever the energy.
TEST_F(GeneralHandle, BackscatteredAboveFiftyElectronVoltsThroughTheTop)
{
    CResultGeneralHandle handle(m_options, m_result, "", m_configuration);
    const STrajectory exactly50 = Ending(0, 50.0);
    const STrajectory above50 = Ending(0, 50.000001);
    const STrajectory inside = Ending(1, 19000.0);
    STrajectory transmitted = Ending(1, 19000.0);
    transmitted.m_transmitted = true;
    // Exactly 50 eV is not enough; the limit is strict.
    handle.AddElectron(exactly50);
    EXPECT_EQ(handle.GetBackscattered(), 0.0);
    handle.AddElectron(above50);
    // Before ComputeResults the backscattered value is a count, not a fraction.
    EXPECT_EQ(handle.GetBackscattered(), 1.0);
    handle.AddElectron(inside);
    EXPECT_EQ(handle.GetBackscattered(), 1.0);
    EXPECT_EQ(handle.GetNbTransmitted(), 0);
    // A transmitted electron is counted as transmitted only, whatever its energy and region.
    handle.AddElectron(transmitted);
    EXPECT_EQ(handle.GetBackscattered(), 1.0);
    EXPECT_EQ(handle.GetNbTransmitted(), 1);
    EXPECT_EQ(handle.GetNbElectron(), 4);
}

TEST_F(GeneralHandle, CoefficientAndStandardError)
{
    CResultGeneralHandle thousand(m_options, m_result, "", m_configuration);
    const STrajectory out = Ending(0, 10000.0);
    const STrajectory in = Ending(1, 100.0);
    for (int i = 0; i < 1000; ++i)
        thousand.AddElectron(i < 300 ? out : in);
    thousand.ComputeResults();
    EXPECT_DOUBLE_EQ(thousand.GetBackscattered(), 0.3);
    // 300 of 1000 backscattered: sqrt(0.3 x 0.7 / 1000) = 0.0144914.
    EXPECT_NEAR(thousand.GetBackscatteredError(), 0.0144914, 5e-8);

    // One electron: the count stays, the error is 0.
    CResultGeneralHandle one(m_options, m_result, "", m_configuration);
    one.AddElectron(out);
    one.ComputeResults();
    // After ComputeResults the value is a fraction: 1 of 1 electron gives 1.0.
    EXPECT_EQ(one.GetBackscattered(), 1.0);
    EXPECT_EQ(one.GetBackscatteredError(), 0.0);

    // Every electron backscattered: coefficient 1, error 0.
    CResultGeneralHandle all(m_options, m_result, "", m_configuration);
    for (int i = 0; i < 10; ++i)
        all.AddElectron(out);
    all.ComputeResults();
    EXPECT_EQ(all.GetBackscattered(), 1.0);
    EXPECT_EQ(all.GetBackscatteredError(), 0.0);
}

TEST_F(GeneralHandle, ComputationTimeTexts)
{
    CResultGeneralHandle handle(m_options, m_result, "", m_configuration);
    using std::chrono::milliseconds;
    // Stops are built from one start plus a fixed offset, so the texts do not depend on real
    // elapsed time.
    const auto start = CMonotonicClock::Now();
    struct Case {
        long long ms;
        const char* longForm;
        const char* secondsForm;
        double seconds;
    };
    const Case cases[] = {
        {12005, "Temps de Calcul : 0:0:12:5", "Temps de Calcul (sec): 12.005", 12},
        {125037, "Temps de Calcul : 0:2:5:37", "Temps de Calcul (sec): 125.037", 125},
        {3603007, "Temps de Calcul : 1:0:3:7", "Temps de Calcul (sec): 3603.007", 3603},
        // A run of more than a day keeps its days in the hours.
        {90061001, "Temps de Calcul : 25:1:1:1", "Temps de Calcul (sec): 90061.001", 90061},
    };
    for (const auto& c : cases) {
        const auto stop = start + milliseconds(c.ms);
        // The long form is hours:minutes:seconds:milliseconds without zero padding; 125037 ms is 0
        // h 2 min 5 s 37 ms.
        EXPECT_EQ(handle.FormatComputationTime(start, stop, true), c.longForm);
        EXPECT_EQ(handle.FormatComputationTime(start, stop, false), c.secondsForm);
        // Each format call also stores the elapsed time in whole seconds, dropping the
        // milliseconds.
        EXPECT_EQ(handle.GetComputationTime(), c.seconds);
    }
}

TEST_F(GeneralHandle, GeneralResultFile)
{
    SOptionSimulation& s = m_options.m_simulation[0];
    s.BeamDiameter = 2.5;
    s.PosXInit = -100;
    s.PosYInit = 1234567;
    // pi/6 radians should be printed as 30 degrees.
    s.BeamTheta = 3.14159265358979323846 / 6;
    SRegion second;
    second.Element = {Element(26, 0.123456, 0.5), Element(6, 0.876544, 0.5)};
    second.NbElement = 2;
    // A second region adds its elements to the element table, while the counts and mean values
    // shown are those of the first region.
    m_options.m_specimen[0].Region.push_back(second);
    m_options.m_specimen[0].NbRegion = 2;

    CResultGeneralHandle handle(m_options, m_result, m_folder.string() + "/", m_configuration);
    handle.ComputeResults();
    handle.WriteFiles(&m_options.m_specimen[0], &s, &m_options.m_electricField[0]);
    const std::vector<std::string> lines = Lines(m_folder / "GenResult.txt");
    const std::vector<std::string> expected = {
        Pad("General results files"),
        "",
        Pad("Version:") + "\t" + CProgramVersion().GetFileVersion(),
        lines.size() > 3 ? lines[3] : "",
        lines.size() > 4 ? lines[4] : "",
        "",
        Pad("Efficiency: ") + "0",
        "",
        Pad("Simulation parameter"),
        Pad("Incident energy (eV):") + "\t20000",
        Pad("Diameter (nm):") + "\t2.5",
        Pad("Init position X (nm):") + "\t-100",
        Pad("Init position Y (nm):") + "\t1.23457e+06",
        Pad("Number of electron:") + "\t1000",
        Pad("Incident angle (deg):") + "\t30",
        Pad("Incident phi angle  (deg):") + "\t0",
        "",
        Pad("Mean density (g/cm^3):") + "\t8.96",
        Pad("Mean Z:") + "\t29",
        Pad("Mean MA:") + "\t63.546",
        "",
        Pad("Specimen property"),
        Pad("Number of element:") + "\t1",
        "",
        "Element Mass fraction       Atomic fraction     ",
        "29      1                   1                   ",
        "26      0.1235              0.5                 ",
        "6       0.8765              0.5                 ",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[3].rfind("Temps de Calcul : 0:0:", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Temps de Calcul (sec): 0.", 0), 0u);
}

TEST_F(GeneralHandle, ElectricFieldLinesAndEfficiency)
{
    SOptionElectricField& field = m_options.m_electricField[0];
    field.ComputeElectricField.m_value = true;
    field.EFieldEMax.m_value = 0.5;
    field.EFieldZMax.m_value = 100;
    field.EFieldTrajectoryCalculationType = 2;
    field.EFieldZMaxType = 0;
    CResultGeneralHandle handle(m_options, m_result, m_folder.string() + "/", m_configuration);
    handle.ComputeResults();
    handle.WriteFiles(&m_options.m_specimen[0], &m_options.m_simulation[0], &field);
    const std::vector<std::string> lines = Lines(m_folder / "GenResult.txt");
    ASSERT_GT(lines.size(), 24u);
    const std::vector<std::string> fieldLines(lines.begin() + 16, lines.begin() + 24);
    const std::vector<std::string> expected = {
        "",
        Pad("E max  (V/nm): ") + "\t0.5",
        "",
        Pad("Z max  (nm): ") + "\t100",
        "",
        Pad("Calculation Type: ") + "\t2",
        Pad("ZMaxType: ") + "\t0",
        Pad("Mean density (g/cm^3):") + "\t8.96",
    };
    EXPECT_EQ(fieldLines, expected);
}

TEST_F(GeneralHandle, NumberedFoldersAndTheOptionSnapshot)
{
    // Every record as a configuration file gives it, the specimen copper.
    // (with the density a reader needs: a region of density 0 is refused)
    SOptionSpecimen copper = m_options.m_specimen[0];
    copper.Region[0].Element[0].Density = 8.96;
    // Resets configuration 0 to a configuration file's defaults, then restores the copper specimen
    // that the reset replaced.
    ResetConfiguration(m_options, 0, m_options.m_applicationData[0]);
    m_options.m_specimen[0] = copper;
    m_options.m_resultGeneral[0].SaveFile = true;
    COptionSimulationHandle simulation;
    simulation.SetStartEnergy(0.5);
    simulation.SetNbElectron(250);
    // Start energy 0.5 is read back below as 500 eV; the folder name uses the same 0500eV.
    simulation.ComputeNbStepEnergy();
    simulation.GetOption(m_options.m_simulation[0]);
    m_options.m_general[0].SetFileName("default", true);
    const std::string base = m_folder.string() + "/";
    // Each folder takes its number once its snapshot is in it, and the
    // record names it then.
    CResultGeneralHandle first(m_options, m_result, base, m_configuration);
    CResultGeneralHandle second(m_options, m_result, base, m_configuration);
    // GetResultFolder ends in '/', so parent_path().filename() is the folder's own name. The
    // folder exists after construction, since is_empty would throw otherwise, and stays empty
    // until its snapshot.
    EXPECT_TRUE(fs::is_empty(m_folder / fs::path(first.GetResultFolder()).parent_path().filename()));
    second.WriteOptionSnapshot(m_options, 0);
    first.WriteOptionSnapshot(m_options, 0);
    // Numbers are handed out in snapshot order, not construction order: second wrote first and got
    // 001.
    EXPECT_EQ(first.GetResultFolder(), base + "cu_0500eV_250e_002/");
    // The shared record names the folder of the most recent snapshot.
    EXPECT_EQ(m_result.m_resultFolder, first.GetResultFolder());
    EXPECT_EQ(second.GetResultFolder(), base + "cu_0500eV_250e_001/");

    // The snapshot reads back as a configuration file holding the run point's options.
    SOption read = CopperOptions("");
    const SConfigurationFileStatus status =
        ReadConfigurationFile(first.GetResultFolder() + "Option.kvc", read, 0, SApplicationDataAndOption{});
    ASSERT_FALSE(status.m_error) << status.m_message;
    EXPECT_EQ(read.m_simulation[0].IncidentEnergy, 500);
    EXPECT_EQ(read.m_simulation[0].NbElectron, 250);
    EXPECT_TRUE(read.m_resultGeneral[0].SaveFile);

    // A named configuration names its folders; a relative base is taken from the current folder.
    m_options.m_general[0].SetFileName("../steel", false);
    const fs::path current = fs::current_path();
    fs::current_path(m_folder);
    // The relative base "Result" is resolved against the current folder at construction, so the
    // snapshot made after the current folder is restored still goes under m_folder.
    CResultGeneralHandle named(m_options, m_result, "Result", m_configuration);
    fs::current_path(current);
    named.WriteOptionSnapshot(m_options, 0);
    EXPECT_EQ(named.GetResultFolder(), base + "Result/.._steel_001/");
    EXPECT_TRUE(fs::is_directory(m_folder / "Result" / ".._steel_001"));
}

// The message names the file and the cause the system gave.
TEST_F(GeneralHandle, UnwritableGeneralFileIsAnErrorNamingItAndWhy)
{
    // The base folder "gone" is never created, so opening GenResult.txt fails.
    CResultGeneralHandle handle(m_options, m_result, (m_folder / "gone").string() + "/", m_configuration);
    handle.ComputeResults();
    try {
        handle.WriteFiles(&m_options.m_specimen[0], &m_options.m_simulation[0], &m_options.m_electricField[0]);
        FAIL();
    } catch (const CResultFileError& e) {
        EXPECT_NE(std::string(e.what()).find("gone/GenResult.txt (No such file or directory)"), std::string::npos)
            << e.what();
    }
}

}  // namespace
