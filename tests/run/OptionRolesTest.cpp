// The role of every row of the option tables that describe a run point
// (simulation, specimen, region, element, detector, electric field) is what
// the run does with it: a row the run reads moves the run's results when it
// changes; a row the run derives anew, or only keeps for the dialogs and the
// files, leaves them as they were. A row without an edit here fails, so a
// new row gets its role checked too.

#include "RunOptions.h"

#include "options/COptionElectricFieldHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionXRayDetectorHandle.h"
#include "run/CRunPoint.h"
#include "run/CRunPointResults.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace {

using Edit = std::function<void(SOption&)>;

// Each accessor reaches the first configuration's specimen, its first region, that region's first
// element, its detector or its field, so that every edit in kEdits changes exactly one row.
SOptionSpecimen& Specimen(SOption& o) { return o.m_specimen[0]; }
SRegion& Region(SOption& o) { return o.m_specimen[0].Region[0]; }
SElement& Iron(SOption& o) { return o.m_specimen[0].Region[0].Element[0]; }
SOptionXRayDetector& Detector(SOption& o) { return o.m_xrayDetector[0]; }
SOptionElectricField& Field(SOption& o) { return o.m_electricField[0]; }

// Angles are held in radians, so edits write degrees and convert them through the simulation
// handle.
double Radians(double degrees) { return COptionSimulationHandle::ToRadians(degrees); }

// Iron-nickel at 15 keV with X-rays, two energies, two X and two Y
// positions (the last run point lies on every step), a tilted specimen and
// an electric field of its own depth: every row has something to act on.
SOption Base(const SApplicationDataAndOption& folders)
{
    // One configuration slot filled from the example file; if the read failed, every comparison
    // below would run on defaults and prove nothing.
    SOption o = SizedOptions(1);
    const std::string example = std::string(KORVALIS_SOURCE_DIR) + "/examples/feni_15keV.kvc";
    EXPECT_FALSE(ReadConfigurationFile(example, o, 0, folders).m_error);
    SOptionSimulation& s = o.m_simulation[0];
    // Few electrons keep each of the many runs short; the NbElectron edit to 13 still adds one
    // more electron to the last run point.
    s.NbElectron = 12;
    // With two steps on each series, the last run point sits at the end of the energy, X and Y
    // series, so an edit to any start, end, step, count or switch of them moves where that point
    // lies.
    s.MultiEnergy = s.MultiPosXInit = s.MultiPosYInit = true;
    s.EndEnergy = 20000;
    s.StepEnergy = 5000;
    s.EndPosXInit = s.EndPosYInit = 40;
    s.StepPosXInit = s.StepPosYInit = 40;
    s.NbStepEnergy = s.NbStepPosXInit = s.NbStepPosYInit = 2;
    s.BeamTheta = Radians(20);
    // Nothing is written to disk; the comparison uses only the streamed results.
    o.m_resultGeneral[0].SaveFile = false;
    SOptionElectricField& f = o.m_electricField[0];
    // The field is switched on with a maximum and a depth of its own, so each field row has a
    // value for the run to act on.
    f.ComputeElectricField.m_value = true;
    f.EFieldEMax.m_value = 0.05;
    f.EFieldZMax.m_value = 300;
    return o;
}

// The results of the last run point, as the simulation file holds them.
std::string LastRunPoint(const SOption& options, const std::string& tabulated)
{
    // Results sized for these options; the last index is the run point count minus one, e.g. 2
    // energies × 2 X × 2 Y gives 8 points and index 7.
    SResult results = SizedResults(options);
    const int last = TThreadSimulation::CountRunPoints(options, 0) - 1;
    CRunPointResults runResults(options, TThreadSimulation::MakeRunPoint(options, 0, last), -1, results, tabulated);
    CRunPoint run(runResults, tabulated);
    // The electron count is taken from the options, so the NbElectron edit changes how many
    // electrons run.
    for (int e = 0; e < options.m_simulation[0].NbElectron; ++e)
        run.RunElectron();
    // Finish completes the results before they are streamed; its callback discards the messages it
    // is given.
    runResults.Finish([](const std::string&) {});
    // The whole result record as text, so any change in any figure makes the two strings differ.
    std::ostringstream text;
    text << results;
    return text.str();
}

// One edit per key: a change the run would feel where it reads the key.
// clang-format off
const std::map<std::string, Edit> kEdits = {
    {"MultiEnergy", [](SOption& o) { o.m_simulation[0].MultiEnergy = false; }},
    {"IncidentEnergy", [](SOption& o) { o.m_simulation[0].IncidentEnergy = 10000; }},
    {"StartEnergy", [](SOption& o) { o.m_simulation[0].StartEnergy = 14000; }},
    {"EndEnergy", [](SOption& o) { o.m_simulation[0].EndEnergy = 30000; }},
    {"StepEnergy", [](SOption& o) { o.m_simulation[0].StepEnergy = 4000; }},
    {"NbStepEnergy", [](SOption& o) { o.m_simulation[0].NbStepEnergy = 3; }},
    {"MultiPosXInit", [](SOption& o) { o.m_simulation[0].MultiPosXInit = false; }},
    {"PosXInit", [](SOption& o) { o.m_simulation[0].PosXInit = 300; }},
    {"StartPosXInit", [](SOption& o) { o.m_simulation[0].StartPosXInit = 5; }},
    {"EndPosXInit", [](SOption& o) { o.m_simulation[0].EndPosXInit = 90; }},
    {"StepPosXInit", [](SOption& o) { o.m_simulation[0].StepPosXInit = 30; }},
    {"NbStepPosXInit", [](SOption& o) { o.m_simulation[0].NbStepPosXInit = 3; }},
    {"MultiPosYInit", [](SOption& o) { o.m_simulation[0].MultiPosYInit = false; }},
    {"PosYInit", [](SOption& o) { o.m_simulation[0].PosYInit = 300; }},
    {"StartPosYInit", [](SOption& o) { o.m_simulation[0].StartPosYInit = 5; }},
    {"EndPosYInit", [](SOption& o) { o.m_simulation[0].EndPosYInit = 90; }},
    {"StepPosYInit", [](SOption& o) { o.m_simulation[0].StepPosYInit = 30; }},
    {"NbStepPosYInit", [](SOption& o) { o.m_simulation[0].NbStepPosYInit = 3; }},
    {"NbElectron", [](SOption& o) { o.m_simulation[0].NbElectron = 13; }},
    {"BeamCurrent", [](SOption& o) { o.m_simulation[0].BeamCurrent = 2e-7; }},
    {"BeamDiameter", [](SOption& o) { o.m_simulation[0].BeamDiameter = 500; }},
    {"BeamTheta", [](SOption& o) { o.m_simulation[0].BeamTheta = Radians(40); }},
    {"BeamPhi", [](SOption& o) { o.m_simulation[0].BeamPhi = Radians(90); }},
    {"TOA", [](SOption& o) { o.m_simulation[0].TOA = Radians(20); }},
    {"AngleThetaDetector", [](SOption& o) { o.m_simulation[0].AngleThetaDetector = Radians(10); }},
    {"AnglePhiDetector", [](SOption& o) { o.m_simulation[0].AnglePhiDetector = Radians(90); }},
    {"XRayCompute", [](SOption& o) { o.m_simulation[0].XRayCompute = false; }},
    {"XRayComputeCharacteristic", [](SOption& o) { o.m_simulation[0].XRayComputeCharacteristic = false; }},
    {"XRayComputeBackground", [](SOption& o) { o.m_simulation[0].XRayComputeBackground = false; }},

    {"TypeSpecimen", [](SOption& o) { Specimen(o).TypeSpecimen = 1; }},
    {"hXMinSpecimen", [](SOption& o) { Specimen(o).hXMinSpecimen = -10; }},
    {"hXMaxSpecimen", [](SOption& o) { Specimen(o).hXMaxSpecimen = 10; }},
    {"hYMinSpecimen", [](SOption& o) { Specimen(o).hYMinSpecimen = -10; }},
    {"hYMaxSpecimen", [](SOption& o) { Specimen(o).hYMaxSpecimen = 10; }},
    {"hZMinSpecimen", [](SOption& o) { Specimen(o).hZMinSpecimen = -50; }},
    {"hZMaxSpecimen", [](SOption& o) { Specimen(o).hZMaxSpecimen = 100; }},
    {"NbRegion", [](SOption& o) { Specimen(o).NbRegion = 2; Specimen(o).Region.push_back(Region(o)); }},
    {"UserDefinedDensity", [](SOption& o) { Specimen(o).UserDefinedDensity = true; Region(o).MeanDensity = 4; }},

    {"hXMinRegion", [](SOption& o) { Region(o).hXMinRegion = -10; }},
    {"hXMaxRegion", [](SOption& o) { Region(o).hXMaxRegion = 10; }},
    {"hYMinRegion", [](SOption& o) { Region(o).hYMinRegion = -10; }},
    {"hYMaxRegion", [](SOption& o) { Region(o).hYMaxRegion = 10; }},
    {"hZMinRegion", [](SOption& o) { Region(o).hZMinRegion = -50; }},
    {"hZMaxRegion", [](SOption& o) { Region(o).hZMaxRegion = -10; }},
    {"Indice", [](SOption& o) { Region(o).Indice = 7; }},
    {"NbElement", [](SOption& o) { Region(o).NbElement = 1; }},
    {"TotalWeightFraction", [](SOption& o) { Region(o).TotalWeightFraction = 0.5; }},
    {"TotalAtomicFraction", [](SOption& o) { Region(o).TotalAtomicFraction = 0.5; }},
    {"TotalDensity", [](SOption& o) { Region(o).TotalDensity = 4; }},
    {"MeanDensity", [](SOption& o) { Region(o).MeanDensity = 4; }},
    {"MeanZ", [](SOption& o) { Region(o).MeanZ = 40; }},
    {"MeanAtomicMass", [](SOption& o) { Region(o).MeanAtomicMass = 100; }},

    {"Z_", [](SOption& o) { Iron(o).Z = 24; }},
    {"WeightFraction_", [](SOption& o) { Iron(o).WeightFraction = 0.7; }},
    {"AtomicFraction_", [](SOption& o) { Iron(o).AtomicFraction = 0.1; }},
    {"Density_", [](SOption& o) { Iron(o).Density = 3; }},
    {"AtomicDensity_", [](SOption& o) { Iron(o).AtomicDensity = 1e22; }},
    {"AtomicMass_", [](SOption& o) { Iron(o).AtomicMass = 80; }},
    {"FermiEnergy_", [](SOption& o) { Iron(o).FermiEnergy = 3; }},
    {"kFermi_", [](SOption& o) { Iron(o).kFermi = 1e8; }},
    {"PlasmonEenrgy_", [](SOption& o) { Iron(o).PlasmonEnergy = 30; }},
    {"J_", [](SOption& o) { Iron(o).J = 400; }},
    {"K_", [](SOption& o) { Iron(o).K = 0.9; }},

    {"NbChannel", [](SOption& o) { Detector(o).NbChannel = 1024; }},
    {"TypeeVChannel", [](SOption& o) { Detector(o).TypeeVChannel = 3; }},
    {"TypeWindow", [](SOption& o) { Detector(o).TypeWindow = 2; }},
    {"TypeCrystal", [](SOption& o) { Detector(o).TypeCrystal = 1; }},
    {"DistanceDetector", [](SOption& o) { Detector(o).DistanceDetector = 2e7; }},
    {"Time", [](SOption& o) { Detector(o).Time = 50; }},
    {"WindowThickness", [](SOption& o) { Detector(o).WindowThickness = 20000; }},
    {"CrystalThickness", [](SOption& o) { Detector(o).CrystalThickness = 1e5; }},
    {"CrystalRadius", [](SOption& o) { Detector(o).CrystalRadius = 3e5; }},
    {"CarbonThickness", [](SOption& o) { Detector(o).CarbonThickness = 20000; }},
    {"DeadLayerThickness", [](SOption& o) { Detector(o).DeadLayerThickness = 2000; }},
    {"GoldThickness", [](SOption& o) { Detector(o).GoldThickness = 200; }},
    {"UserDefineSolidAngle", [](SOption& o) { Detector(o).UserDefineSolidAngle = true; Detector(o).SolidAngle = 0.01; }},
    {"SolidAngle", [](SOption& o) { Detector(o).SolidAngle = 0.01; }},

    {"ComputeElectricField", [](SOption& o) { Field(o).ComputeElectricField.m_value = false; }},
    {"EFieldEMax", [](SOption& o) { Field(o).EFieldEMax.m_value = 0.1; }},
    {"EFieldZMax", [](SOption& o) { Field(o).EFieldZMax.m_value = 100; }},
    {"EFieldTrajectoryCalculationType", [](SOption& o) { Field(o).EFieldTrajectoryCalculationType = 1; }},
    {"EFieldZMaxType", [](SOption& o) { Field(o).EFieldZMaxType = 2; }},
};
// clang-format on

class OptionRoles : public ::testing::Test
{
protected:
    // The tabulated folder serves both the example read in Base and the runs in LastRunPoint.
    void SetUp() override { m_folders.m_tabulatedFolder = std::string(KORVALIS_SOURCE_DIR) + "/Tabulated/"; }

    // Whether the edit moves the results of the base, or of the base after
    // first (the switch under which a derived row is the user's).
    bool Moves(
        const Edit& edit, const Edit& first = [](SOption&) {})
    {
        // Base and edited share the same base and first step and differ only by the edit; the test
        // relies on two runs of equal options giving equal text, or every row would seem to move.
        SOption base = Base(m_folders);
        first(base);
        SOption edited = base;
        edit(edited);
        return LastRunPoint(edited, m_folders.m_tabulatedFolder) != LastRunPoint(base, m_folders.m_tabulatedFolder);
    }

    // Walks one option table, whatever record type it describes, checking each of its rows.
    template <typename Record>
    void Walk(const COptionTable<Record>& table)
    {
        // Each row costs two full run points, the base and the edited copy.
        for (const auto& row : table.Fields()) {
            SCOPED_TRACE(row.key);
            const auto edit = kEdits.find(row.key);
            // ASSERT returns from Walk at the first key without an edit, so the remaining rows of
            // that table are not checked.
            ASSERT_NE(edit, kEdits.end()) << "no edit for the row";
            // A row moves the results exactly when its role is Read; a derived row, or one kept
            // only for dialogs and files, must leave the text unchanged.
            EXPECT_EQ(Moves(edit->second), row.role == EOptionRole::Read) << "its role is " << int(row.role);
        }
    }

    SApplicationDataAndOption m_folders;
};

// All six tables that describe a run point; a table without a matching edit map entry fails in
// Walk.
TEST_F(OptionRoles, EveryRowMovesTheRunAsItsRoleSays)
{
    Walk(COptionSimulationHandle::Table());
    Walk(COptionSpecimenHandle::Table());
    Walk(COptionSpecimenHandle::RegionTable());
    Walk(COptionSpecimenHandle::ElementTable());
    Walk(COptionXRayDetectorHandle::Table());
    Walk(COptionElectricFieldHandle::Table());
}

// The rows that a switch makes the user's: read then, as their rules say.
TEST_F(OptionRoles, DerivedRowsTheUsersSwitchMakesRead)
{
    // MeanDensity moves the run once UserDefinedDensity is on, and SolidAngle once
    // UserDefineSolidAngle is on.
    EXPECT_TRUE(Moves(kEdits.at("MeanDensity"), [](SOption& o) { Specimen(o).UserDefinedDensity = true; }));
    EXPECT_TRUE(Moves(kEdits.at("SolidAngle"), [](SOption& o) { Detector(o).UserDefineSolidAngle = true; }));
    // With EFieldZMaxType set to 1, EFieldZMax must not move the results; with AtomicMass of the
    // first element at 0, its AtomicDensity must.
    EXPECT_FALSE(Moves(kEdits.at("EFieldZMax"), [](SOption& o) { Field(o).EFieldZMaxType = 1; }));
    EXPECT_TRUE(Moves(kEdits.at("AtomicDensity_"), [](SOption& o) { Iron(o).AtomicMass = 0; }));
}

}  // namespace
