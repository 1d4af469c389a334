#include "data/CFileFormatError.h"
#include "options/COptionSimulationHandle.h"
#include "options/SOption.h"
#include "support/DeletedLine.h"

#include <gtest/gtest.h>

#include <functional>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Write(const SOption& option)
{
    std::ostringstream os;
    os << option;
    return os.str();
}

template <typename Record>
std::string WriteRecord(const Record& record)
{
    std::ostringstream os;
    os << record;
    return os.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "text does not end with a line feed";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

SElement MakeElement(int z, const std::string& symbol, const std::string& name, double fraction)
{
    SElement e;
    e.Symbol = symbol;
    e.Name = name;
    e.Z = z;
    e.WeightFraction = fraction;
    e.AtomicFraction = fraction / 2;
    e.Density = 7.874;
    e.AtomicDensity = 8.49e22;
    e.AtomicMass = 55.845;
    e.FermiEnergy = 11.1;
    e.kFermi = 1.7e8;
    e.PlasmonEnergy = 23;
    e.J = 286;
    e.K = 0.734;
    return e;
}

SRegion MakeRegion(const std::string& label, std::vector<SElement> elements)
{
    SRegion r;
    r.hXMinRegion = -1e10;
    r.hXMaxRegion = 1e10;
    r.hYMinRegion = -1e10;
    r.hYMaxRegion = 1e10;
    r.hZMinRegion = -2e10;
    r.hZMaxRegion = 0;
    r.Reserved1 = 0.125;
    r.Reserved2 = -3.5;
    r.Label = label;
    r.Indice = 2;
    r.NbElement = static_cast<int>(elements.size());
    r.Element = std::move(elements);
    r.TotalWeightFraction = 1;
    r.TotalAtomicFraction = 1;
    r.TotalDensity = 7.874;
    r.MeanDensity = 7.5;
    r.MeanZ = 26.5;
    r.MeanAtomicMass = 56.5;
    return r;
}

SOptionSimulation MakeSimulation(int i)
{
    SOptionSimulation s;
    s.MultiEnergy = i == 1;
    s.IncidentEnergy = 15000 + i;
    s.StartEnergy = 5000;
    s.EndEnergy = 30000;
    s.StepEnergy = 2500;
    s.NbStepEnergy = 11;
    s.MultiPosXInit = true;
    s.PosXInit = -12.5;
    s.StartPosXInit = -100;
    s.EndPosXInit = 100;
    s.StepPosXInit = 20;
    s.NbStepPosXInit = 11;
    s.PosYInit = 3.25;
    s.StepPosYInit = 1;
    s.NbStepPosYInit = 1;
    s.NbElectron = 100000 * (i + 1);
    s.BeamCurrent = 1e-9;
    s.BeamDiameter = 10;
    s.BeamTheta = 0.610865;
    s.BeamPhi = 0.5;
    s.TOA = 0.698132;
    s.AngleThetaDetector = 0.872665;
    s.AnglePhiDetector = 3.14159;
    s.XRayCompute = true;
    s.XRayComputeCharacteristic = i == 0;
    s.XRayComputeBackground = true;
    return s;
}

// The first configuration: one Fe-Cr region; the second: Fe-Cr, C and Au.
SOptionSpecimen MakeSpecimen(int i)
{
    SOptionSpecimen sp;
    sp.TypeSpecimen = static_cast<std::int8_t>(-1 - i);
    sp.hXMinSpecimen = -1e10;
    sp.hXMaxSpecimen = 1e10;
    sp.hYMinSpecimen = -1e10;
    sp.hYMaxSpecimen = 1e10;
    sp.hZMinSpecimen = -2e10;
    sp.hZMaxSpecimen = 0;
    sp.UserDefinedDensity = i == 1;
    sp.Region.push_back(
        MakeRegion("Fe-Cr", {MakeElement(26, "Fe", "Iron", 0.75), MakeElement(24, "Cr", "Chromium", 0.25)}));
    if (i == 1) {
        sp.Region.push_back(MakeRegion("C", {MakeElement(6, "C", "Carbon", 1)}));
        sp.Region.push_back(MakeRegion("Au", {MakeElement(79, "Au", "Gold", 1)}));
    }
    sp.NbRegion = static_cast<int>(sp.Region.size());
    return sp;
}

SOptionXRayDetector MakeDetector()
{
    SOptionXRayDetector d;
    d.NbChannel = 2048;
    d.TypeeVChannel = 3;
    d.TypeWindow = 1;
    d.TypeCrystal = 1;
    d.DistanceDetector = 4e7;
    d.Time = 100;
    d.WindowThickness = 8000;
    d.CrystalThickness = 3e6;
    d.CrystalRadius = 150000;
    d.CarbonThickness = 2000;
    d.DeadLayerThickness = 200;
    d.GoldThickness = 10;
    d.Reserved = 42.5;
    d.UserDefineSolidAngle = true;
    d.SolidAngle = 0.0123;
    return d;
}

SOptionAdvanced MakeAdvanced(int i)
{
    SOptionAdvanced a;
    a.NbFilm.m_value = 100 + i;
    a.NbWindow.m_value = 50;
    a.ThrowWarning.m_value = true;
    a.FactorB = 0.5;
    a.FactorK = 1.25;
    a.FactorL = 2;
    a.FactorM = 0.75;
    return a;
}

SOptionPhysicsModel MakePhysicsModel(int i)
{
    SOptionPhysicsModel p;
    p.TypeTotalCrossSection = 3;
    p.TypePartialCrossSection = 4;
    p.TypeAtomicPotentialMott = 3;
    p.TypeRandomGenerator = 6;
    p.IdumFixed = false;
    p.Idum = -123456 - i;
    p.TypeEnergyLoss = 0;
    p.TypeXRayCrossSectionBremsstrahlung = 1;
    p.TypeXRayCrossSectionCharacteristic = 1;
    p.TypeMAC = 1;
    p.TypeDirectionCosines = 1;
    p.TypeIonisationPotential = 0;
    p.MinimumElectronEnergy = 50;
    return p;
}

SOptionResultDistribution MakeResultDistribution(int i)
{
    SOptionResultDistribution rd;
    rd.ComputeBSEDistribution = true;
    rd.NbBSEDepth = 101;
    rd.ComputeBSEAngular = true;
    rd.NbBSEAngular = 91;
    rd.ComputeEnergyLossLateral = true;
    rd.NbElectronSpatial = 64 + i;
    rd.ComputeElectronSpatial = true;
    return rd;
}

SOptionResultTrajectory MakeResultTrajectory()
{
    SOptionResultTrajectory rt;
    rt.DisplayTrajectory = true;
    rt.NbTrajectory = 200;
    rt.TrajectoryWhere = 2;
    rt.Percentage = 40;
    rt.TrajectorySaveInFile = 0;
    return rt;
}

SOptionElectricField MakeElectricField()
{
    SOptionElectricField ef;
    ef.ComputeElectricField.m_value = true;
    ef.EFieldEMax.m_value = 0.05;
    ef.EFieldZMax.m_value = 1500;
    ef.EFieldTrajectoryCalculationType = 1;
    ef.EFieldZMaxType = 0;
    return ef;
}

SApplicationDataAndOption MakeFolders(int i)
{
    SApplicationDataAndOption f;
    f.m_applicationFolder = "/home/user/My Programs/Korvalis/";
    f.m_configurationFolder = "/home/user/My Programs/Korvalis/Configuration/";
    f.m_resultFolder = i == 0 ? "/data/results run/" : "";
    f.m_tabulatedFolder = "/home/user/My Programs/Korvalis/Tabulated/";
    f.m_helpFolder = "/home/user/My Programs/Korvalis/Help/";
    return f;
}

// Two configurations that differ in every kind of record; every double is
// exact in six significant digits, so a round trip must give it back.
SOption MakeTwoConfigurations()
{
    SOption o;
    o.m_count = 2;
    for (int i = 0; i < 2; ++i) {
        o.m_general.emplace_back().SetFileName(i == 0 ? "steel" : "gold on carbon", false);
        o.m_simulation.push_back(MakeSimulation(i));
        o.m_specimen.push_back(MakeSpecimen(i));
        o.m_xrayDetector.push_back(MakeDetector());
        o.m_advanced.push_back(MakeAdvanced(i));
        o.m_physicsModel.push_back(MakePhysicsModel(i));
        o.m_resultDistribution.push_back(MakeResultDistribution(i));
        SOptionResultGeneral& rg = o.m_resultGeneral.emplace_back();
        rg.DisplayGeneral = true;
        rg.SaveFile = i == 0;
        o.m_resultSpecial.emplace_back();
        o.m_resultTrajectory.push_back(MakeResultTrajectory());
        o.m_electricField.push_back(MakeElectricField());
        o.m_applicationData.push_back(MakeFolders(i));
    }
    return o;
}

SOption Read(const std::string& text, SOption into = SOption())
{
    std::istringstream is(text);
    is >> into;
    return into;
}

TEST(SimulationFileOptions, TwoConfigurationsRoundTrip)
{
    const SOption original = MakeTwoConfigurations();
    const std::string text = Write(original);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const SOption read = Read(text);
    ASSERT_EQ(read.m_count, 2);
    for (const auto size :
         {read.m_general.size(), read.m_simulation.size(), read.m_specimen.size(), read.m_xrayDetector.size(),
          read.m_advanced.size(), read.m_physicsModel.size(), read.m_resultDistribution.size(),
          read.m_resultGeneral.size(), read.m_resultSpecial.size(), read.m_resultTrajectory.size(),
          read.m_electricField.size(), read.m_applicationData.size()})
        EXPECT_EQ(size, 2u);

    // Every stored field comes back: writing what was read gives the same text.
    EXPECT_EQ(Write(read), text);

    const SOptionSpecimen& specimen = read.m_specimen[1];
    ASSERT_EQ(specimen.NbRegion, 3);
    ASSERT_EQ(specimen.Region.size(), 3u);
    EXPECT_EQ(specimen.TypeSpecimen, -2);
    EXPECT_EQ(specimen.Region[1].Label, "C");
    EXPECT_EQ(specimen.Region[1].NbElement, 1);
    EXPECT_EQ(specimen.Region[1].Element.at(0).Name, "Carbon");
    ASSERT_EQ(specimen.Region[0].Element.size(), 2u);
    EXPECT_EQ(specimen.Region[0].Element[1].Name, "Chromium");
    EXPECT_EQ(specimen.Region[0].Element[1].Z, 24);
    EXPECT_EQ(specimen.Region[0].Element[1].AtomicDensity, 8.49e22);
    EXPECT_EQ(specimen.Region[2].Reserved2, -3.5);
    EXPECT_EQ(read.m_general[1].FileName, "gold on carbon");
    EXPECT_EQ(read.m_physicsModel[0].TypeAtomicPotentialMott, 3);
    EXPECT_EQ(read.m_physicsModel[0].TypeXRayCrossSectionBremsstrahlung, 1);
    EXPECT_EQ(read.m_physicsModel[1].Idum, -123457);
    EXPECT_EQ(read.m_xrayDetector[0].Reserved, 42.5);
    EXPECT_EQ(read.m_electricField[0].EFieldEMax.m_value, 0.05);
    EXPECT_EQ(read.m_applicationData[0].m_applicationFolder, "/home/user/My Programs/Korvalis/");
    EXPECT_EQ(read.m_applicationData[1].m_resultFolder, "");
    EXPECT_EQ(read.m_applicationData[1].m_pathSection, "Path");
}

// One configuration of default records, but for a copper specimen, its name
// "cu" and its result folder "/r/".
SOption MakeOneCopperConfiguration()
{
    SOption o;
    o.m_count = 1;
    o.m_general.emplace_back().SetFileName("cu", false);
    o.m_simulation.emplace_back();
    SOptionSpecimen& sp = o.m_specimen.emplace_back();
    sp.NbRegion = 1;
    sp.UserDefinedDensity = false;
    sp.Region.push_back(MakeRegion("Cu", {MakeElement(29, "Cu", "Copper", 1)}));
    o.m_xrayDetector.emplace_back();
    o.m_advanced.emplace_back();
    o.m_physicsModel.emplace_back();
    o.m_resultDistribution.emplace_back();
    o.m_resultGeneral.emplace_back();
    o.m_resultSpecial.emplace_back();
    o.m_resultTrajectory.emplace_back();
    o.m_electricField.emplace_back();
    o.m_applicationData.emplace_back().m_resultFolder = "/r/";
    return o;
}

// The line of each record's first line in the file of
// MakeOneCopperConfiguration, checking that each record ends with an empty
// line and the last one ends the file.
std::vector<std::size_t> RecordStarts(const std::vector<std::string>& lines)
{
    // Count, then each record and its closing empty line: General 2,
    // Simulation 30, Specimen 10 + region (label 1 + 17 + element (1 + 13)),
    // XRayDetector 16, Advanced 11, PhysicsModel 14, ResultDistribution 32,
    // ResultGeneral 3, ResultSpecial 1, ResultTrajectory 6, ElectricField 9,
    // folders 5.
    const int recordLines[] = {2, 30, 10 + 18 + 14, 16, 11, 14, 32, 3, 1, 6, 9, 5};
    std::size_t line = 1;
    std::vector<std::size_t> headerAt;
    for (int n : recordLines) {
        headerAt.push_back(line);
        line += static_cast<std::size_t>(n);
        EXPECT_LT(line, lines.size() + 1);
        if (line >= lines.size() + 1)
            return {};
        EXPECT_EQ(lines[line], "") << "record ending before line " << line + 1;
        line += 1;
    }
    EXPECT_EQ(line, lines.size());
    return headerAt;
}

// Specimen: code, six doubles, UserDefinedDensity before NbRegion, then the
// region and its element.
void ExpectCopperSpecimenLines(const std::vector<std::string>& lines, std::size_t s)
{
    EXPECT_EQ(lines[s + 8], "0");
    EXPECT_EQ(lines[s + 9], "1");
    EXPECT_EQ(lines[s + 10], "Region_1");
    EXPECT_EQ(lines[s + 11], "-1e+10");
    EXPECT_EQ(lines[s + 17], "0.125");
    EXPECT_EQ(lines[s + 19], "Cu");    // Label
    EXPECT_EQ(lines[s + 21], "1");     // NbElement
    EXPECT_EQ(lines[s + 27], "56.5");  // MeanAtomicMass
    EXPECT_EQ(lines[s + 28], "Element_1");
    EXPECT_EQ(lines[s + 29], "Cu");
    EXPECT_EQ(lines[s + 30], "Copper");
    EXPECT_EQ(lines[s + 31], "29");
    EXPECT_EQ(lines[s + 35], "8.49e+22");
}

TEST(SimulationFileOptions, LayoutOfOneConfiguration)
{
    const std::vector<std::string> lines = Lines(Write(MakeOneCopperConfiguration()));
    const std::vector<std::size_t> headerAt = RecordStarts(lines);
    ASSERT_EQ(headerAt.size(), 12u);

    // clang-format off
    const char* headers[] = {"[General]",       "[Simulation]",         "[Specimen]",
                             "[XRayDetector]",  "[Advanced]",           "[PhysicsModel]",
                             "[ResultDistribution]", "[ResultGeneral]", "[ResultSpecial]",
                             "[ResultTrajectory]",   "[ElectricField]"};
    // clang-format on
    for (std::size_t r = 0; r < std::size(headers); ++r)
        EXPECT_EQ(lines[headerAt[r]], headers[r]);

    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[headerAt[0] + 1], "cu");
    ExpectCopperSpecimenLines(lines, headerAt[2]);
    // Named values: the value and an empty line, no display name.
    const std::size_t a = headerAt[4];
    const std::vector<std::string> advanced(lines.begin() + a, lines.begin() + a + 11);
    EXPECT_EQ(advanced, (std::vector<std::string>{"[Advanced]", "200", "", "200", "", "0", "", "1", "1", "1", "1"}));
    const std::size_t e = headerAt[10];
    const std::vector<std::string> field(lines.begin() + e, lines.begin() + e + 9);
    EXPECT_EQ(field, (std::vector<std::string>{"[ElectricField]", "0", "", "0", "", "0", "", "1", "1"}));
    // Physics model codes as numbers, the seed -1.
    const std::size_t p = headerAt[5];
    EXPECT_EQ(lines[p + 1], "8");
    EXPECT_EQ(lines[p + 6], "-1");
    // Folders follow the electric field's empty line directly, no header.
    EXPECT_EQ(lines[e + 10], "");
    EXPECT_EQ(lines[e + 12], "/r/");
}

TEST(SimulationFileOptions, NumbersInGeneralFormWithSixDigits)
{
    SOptionSimulation s;
    s.BeamTheta = 0.6108652381980153;
    s.IncidentEnergy = 20000;
    s.BeamCurrent = 1e-7;
    s.StartEnergy = 123456789;
    const std::vector<std::string> lines = Lines(WriteRecord(s));
    EXPECT_EQ(lines[2], "20000");
    EXPECT_EQ(lines[3], "1.23457e+08");
    EXPECT_EQ(lines[20], "1e-07");
    EXPECT_EQ(lines[22], "0.610865");

    // Read back in six digits; an angle as the degrees they stand for.
    std::istringstream is(WriteRecord(s));
    SOptionSimulation read;
    is >> read;
    EXPECT_EQ(read.BeamTheta, COptionSimulationHandle::ToRadians(35));
    EXPECT_EQ(read.StartEnergy, 123457000);
}

// A locale that writes ',' decimals and groups thousands.
struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(SimulationFileOptions, LocaleDoesNotChangeTheFile)
{
    const SOption original = MakeTwoConfigurations();
    const std::string expected = Write(original);

    const std::locale comma(std::locale::classic(), new CommaNumpunct);
    const std::locale previous = std::locale::global(comma);
    std::ostringstream os;
    os.imbue(comma);
    os << original;
    std::istringstream is(os.str());
    is.imbue(comma);
    SOption read;
    is >> read;
    std::locale::global(previous);

    EXPECT_EQ(os.str(), expected);
    EXPECT_EQ(read.m_simulation[1].NbElectron, 200000);
    EXPECT_EQ(read.m_simulation[0].BeamTheta, COptionSimulationHandle::ToRadians(35));
}

TEST(SimulationFileOptions, TextLengthLimits)
{
    struct Case {
        const char* field;
        std::size_t length;
        bool stored;
    };
    // clang-format off
    const Case cases[] = {
        {"FileName", 255, true}, {"FileName", 256, false}, {"Label", 255, true},
        {"Label", 256, false},   {"Symbol", 199, true},    {"Symbol", 200, false},
        {"Name", 199, true},     {"Name", 200, false},     {"Folder", 259, true},
        {"Folder", 260, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SOption o = MakeTwoConfigurations();
        const std::string text(c.length, 'x');
        const std::string field = c.field;
        if (field == "FileName")
            o.m_general[1].FileName = text;
        else if (field == "Label")
            o.m_specimen[1].Region[2].Label = text;
        else if (field == "Symbol")
            o.m_specimen[1].Region[2].Element[0].Symbol = text;
        else if (field == "Name")
            o.m_specimen[1].Region[2].Element[0].Name = text;
        else
            o.m_applicationData[1].m_helpFolder = text;

        const SOption read = Read(Write(o));
        const SElement& element = read.m_specimen[1].Region[2].Element[0];
        const std::string back = field == "FileName" ? read.m_general[1].FileName
                                 : field == "Label"  ? read.m_specimen[1].Region[2].Label
                                 : field == "Symbol" ? element.Symbol
                                 : field == "Name"   ? element.Name
                                                     : read.m_applicationData[1].m_helpFolder;
        EXPECT_EQ(back, c.stored ? text : std::string()) << c.field << " " << c.length;
        // The rest of the file stays in step.
        EXPECT_EQ(element.Z, 79) << c.field << " " << c.length;
        EXPECT_EQ(read.m_applicationData[1].m_tabulatedFolder, "/home/user/My Programs/Korvalis/Tabulated/");
    }
}

TEST(SimulationFileOptions, ValuesOutsideTheirLimitsAreRefused)
{
    // Checked against the range a file may hold, as a configuration file
    // is: a code its 8-bit field cannot hold, a count below 1, an energy
    // that is not a positive number. A code beyond its models' range is
    // taken (its routine maps it to one of them).
    SOption o = MakeTwoConfigurations();
    const std::string text = Write(o);
    // TypeTotalCrossSection of the first configuration is the line after the
    // first "[PhysicsModel]".
    const std::size_t at = text.find("[PhysicsModel]\n3\n");
    ASSERT_NE(at, std::string::npos);
    for (const char* written : {"-129", "128", "255"}) {
        std::string changed = text;
        changed.replace(at + 15, 1, written);
        try {
            Read(changed);
            ADD_FAILURE() << "accepted " << written;
        } catch (const CFileFormatError& e) {
            EXPECT_EQ(e.Record(), "PhysicsModel");
            EXPECT_NE(e.Detail().find("TypeTotalCrossSection"), std::string::npos) << e.what();
        }
    }
    for (const char* written : {"-1", "127"}) {
        std::string changed = text;
        changed.replace(at + 15, 1, written);
        EXPECT_EQ(Read(changed).m_physicsModel[0].TypeTotalCrossSection, std::stoi(written));
    }
    std::string plus = text;
    plus.replace(at + 15, 1, "+7");
    EXPECT_EQ(Read(plus).m_physicsModel[0].TypeTotalCrossSection, 7);

    for (const double energy : {0.0, -20000.0}) {
        SOption bad = MakeTwoConfigurations();
        bad.m_simulation[1].IncidentEnergy = energy;
        try {
            Read(Write(bad));
            ADD_FAILURE() << "accepted IncidentEnergy " << energy;
        } catch (const CFileFormatError& e) {
            EXPECT_EQ(e.Record(), "OptionSimulation");
            EXPECT_NE(e.Detail().find("IncidentEnergy"), std::string::npos) << e.what();
        }
    }
    SOption none = MakeTwoConfigurations();
    none.m_simulation[0].NbElectron = 0;
    EXPECT_THROW(Read(Write(none)), CFileFormatError);

    SOption density = MakeTwoConfigurations();
    density.m_specimen[1].Region[2].Element[0].Density = -19.3;
    try {
        Read(Write(density));
        ADD_FAILURE() << "accepted a negative density";
    } catch (const CFileFormatError& e) {
        EXPECT_EQ(e.Record(), "OptionSpecimen");
        EXPECT_NE(e.Detail().find("Region_3, Density_1 = -19.3"), std::string::npos) << e.what();
    }
}

TEST(SimulationFileOptions, ReadingResizesAndKeepsWhatTheFileDoesNotHold)
{
    const std::string text = Write(MakeTwoConfigurations());

    SOption three = MakeTwoConfigurations();
    three.m_count = 3;
    three.m_general.emplace_back();
    three.m_simulation.emplace_back();
    three.m_specimen.emplace_back();
    three.m_xrayDetector.emplace_back();
    three.m_advanced.emplace_back();
    three.m_physicsModel.emplace_back();
    three.m_resultDistribution.emplace_back();
    three.m_resultGeneral.emplace_back();
    three.m_resultSpecial.emplace_back();
    three.m_resultTrajectory.emplace_back();
    three.m_electricField.emplace_back();
    three.m_applicationData.emplace_back();
    three.m_advanced[0].NbFilm.m_name = "Films";
    three.m_electricField[1].EFieldZMax.m_name = "Depth";
    three.m_applicationData[0].m_pathSection = "Other";
    const SOption fromThree = Read(text, three);
    EXPECT_EQ(fromThree.m_count, 2);
    EXPECT_EQ(fromThree.m_specimen.size(), 2u);
    EXPECT_EQ(fromThree.m_applicationData.size(), 2u);
    EXPECT_EQ(fromThree.m_advanced[0].NbFilm.m_name, "Films");
    EXPECT_EQ(fromThree.m_advanced[0].NbFilm.m_value, 100);
    EXPECT_EQ(fromThree.m_electricField[1].EFieldZMax.m_name, "Depth");
    EXPECT_EQ(fromThree.m_applicationData[0].m_pathSection, "Other");

    SOption one;
    one.m_count = 1;
    one.m_general.emplace_back();
    one.m_advanced.emplace_back().NbWindow.m_name = "Windows";
    const SOption fromOne = Read(text, one);
    EXPECT_EQ(fromOne.m_count, 2);
    EXPECT_EQ(fromOne.m_resultTrajectory.size(), 2u);
    EXPECT_EQ(fromOne.m_advanced[0].NbWindow.m_name, "Windows");
    // An appended record keeps its constructor's display names.
    EXPECT_EQ(fromOne.m_advanced[1].NbWindow.m_name, "Nb Window");
    EXPECT_EQ(fromOne.m_advanced[1].ThrowWarning.m_name, "Throw Warning");

    // Read configurations never carry the default name, even "default".
    SOption named = MakeTwoConfigurations();
    named.m_general[0].SetFileName("default", true);
    const SOption readNamed = Read(Write(named));
    EXPECT_EQ(readNamed.m_general[0].FileName, "default");
    EXPECT_FALSE(readNamed.m_general[0].IsDefaultFileName());
    EXPECT_FALSE(readNamed.m_general[1].IsDefaultFileName());

    // A count of 0 empties every list.
    const SOption none = Read("0\n\n", MakeTwoConfigurations());
    EXPECT_EQ(none.m_count, 0);
    EXPECT_TRUE(none.m_general.empty());
    EXPECT_TRUE(none.m_applicationData.empty());
}

TEST(SimulationFileOptions, WindowsLineEndsAndEmptyName)
{
    SOption o = MakeTwoConfigurations();
    o.m_general[0].FileName = "";
    const std::string text = Write(o);
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const SOption read = Read(crlf);
    EXPECT_EQ(read.m_general[0].FileName, "");
    EXPECT_EQ(read.m_specimen[1].Region[0].Label, "Fe-Cr");
    EXPECT_EQ(read.m_specimen[1].Region[0].Element[0].Name, "Iron");
    EXPECT_EQ(read.m_applicationData[0].m_helpFolder, "/home/user/My Programs/Korvalis/Help/");
    o.m_general[0].m_isDefaultName = false;
    EXPECT_EQ(Write(read), text);
}

TEST(SimulationFileOptions, InconsistentCountsAreNotWritten)
{
    SOption o = MakeTwoConfigurations();
    o.m_specimen[0].Region[0].NbElement = 1;  // two elements in the list
    o.m_specimen[1].NbRegion = 7;             // three regions in the list
    o.m_specimen[1].Region[2].NbElement = 5;  // one element in the list
    const std::string text = Write(o);

    const SOption read = Read(text);
    EXPECT_EQ(read.m_specimen[0].Region[0].NbElement, 1);
    EXPECT_EQ(read.m_specimen[0].Region[0].Element.size(), 1u);
    EXPECT_EQ(read.m_specimen[1].NbRegion, 3);
    EXPECT_EQ(read.m_specimen[1].Region[2].NbElement, 1);

    // A negative count writes no element, not its unsigned pattern; the
    // region's own reader takes the empty list back (the options refuse a
    // region without elements).
    SRegion region = o.m_specimen[0].Region[0];
    region.NbElement = -1;
    std::stringstream stream;
    stream << region;
    EXPECT_EQ(stream.str().find("4294967295"), std::string::npos);
    SRegion back;
    stream >> back;
    EXPECT_EQ(back.NbElement, 0);
    EXPECT_TRUE(back.Element.empty());

    // A count above the lists writes the configurations that exist.
    SOption short_ = MakeTwoConfigurations();
    short_.m_count = 3;
    EXPECT_EQ(Read(Write(short_)).m_count, 2);
}

// Same stored fields and the same list lengths.
void ExpectSameOptions(const SOption& a, const SOption& b, const std::string& context)
{
    EXPECT_EQ(a.m_count, b.m_count) << context;
    const auto sizes = [](const SOption& o) {
        // clang-format off
        return std::vector<std::size_t>{
            o.m_general.size(),       o.m_simulation.size(),         o.m_specimen.size(),
            o.m_xrayDetector.size(),  o.m_advanced.size(),           o.m_physicsModel.size(),
            o.m_resultDistribution.size(), o.m_resultGeneral.size(), o.m_resultSpecial.size(),
            o.m_resultTrajectory.size(),   o.m_electricField.size(), o.m_applicationData.size()};
        // clang-format on
    };
    EXPECT_EQ(sizes(a), sizes(b)) << context;
    EXPECT_EQ(Write(a), Write(b)) << context;
}

// Expects reading text into the sample options to fail with a message
// naming the record and the line, and to leave the options unchanged.
void ExpectRejected(const std::string& text, const std::string& record, long line, const std::string& detailPart)
{
    const SOption before = MakeTwoConfigurations();
    SOption options = before;
    std::istringstream is(text);
    try {
        is >> options;
        ADD_FAILURE() << "accepted: " << record << " line " << line;
    } catch (const CFileFormatError& error) {
        EXPECT_EQ(error.Record(), record) << error.what();
        if (line > 0) {
            EXPECT_EQ(error.Line(), line) << error.what();
        }
        EXPECT_NE(std::string(error.what()).find(detailPart), std::string::npos) << error.what();
        const std::string where = record + ", line " + std::to_string(error.Line());
        EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
    }
    EXPECT_TRUE(is.fail());
    ExpectSameOptions(options, before, record);
}

// Replaces line n (from 1) of text.
std::string ReplaceLine(const std::string& text, std::size_t n, const std::string& line)
{
    std::vector<std::string> lines = Lines(text);
    lines.at(n - 1) = line;
    std::string out;
    for (const std::string& l : lines)
        out += l + '\n';
    return out;
}

std::size_t LineOf(const std::string& text, const std::string& line, std::size_t occurrence = 1)
{
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line && --occurrence == 0)
            return i + 1;
    ADD_FAILURE() << "no line " << line;
    return 0;
}

TEST(SimulationFileOptions, DamagedFilesLeaveTheOptions)
{
    SOption source = MakeTwoConfigurations();
    source.m_general[0].FileName = "other";
    const std::string text = Write(source);

    const std::size_t specimen2 = LineOf(text, "[Specimen]", 2);
    const std::size_t region1 = LineOf(text, "Region_1");
    const std::size_t element1 = LineOf(text, "Element_1");

    ExpectRejected(ReplaceLine(text, 1, "-1"), "Options", 1, "configuration count");
    ExpectRejected(ReplaceLine(text, 1, "2000000000"), "Options", 1, "configuration count");
    ExpectRejected(ReplaceLine(text, 1, "two"), "Options", 1, "not an integer");
    ExpectRejected(ReplaceLine(text, specimen2 + 9, "-3"), "Specimen", long(specimen2 + 9), "NbRegion");
    ExpectRejected(ReplaceLine(text, specimen2 + 9, "99999999"), "Specimen", long(specimen2 + 9), "NbRegion");
    // A negative count written unsigned by an older writer.
    ExpectRejected(ReplaceLine(text, region1 + 11, "4294967295"), "Region", long(region1 + 11), "NbElement");
    ExpectRejected(ReplaceLine(text, LineOf(text, "[Simulation]"), "[Simulatoin]"), "Simulation",
                   long(LineOf(text, "[Simulation]")), "[Simulation]");
    ExpectRejected(ReplaceLine(text, region1, "Region_2"), "Specimen", long(region1), "Region_1");
    ExpectRejected(ReplaceLine(text, element1 + 3, "0"), "Element", long(element1 + 3), "Z");
    ExpectRejected(ReplaceLine(text, element1 + 3, "97"), "Element", long(element1 + 3), "Z");
    ExpectRejected(ReplaceLine(text, element1 + 4, "0,75"), "Element", long(element1 + 4), "WeightFraction");
    ExpectRejected(ReplaceLine(text, LineOf(text, "[ResultGeneral]") + 1, "2"), "ResultGeneral",
                   long(LineOf(text, "[ResultGeneral]") + 1), "DisplayGeneral");
    ExpectRejected(ReplaceLine(text, LineOf(text, "[Simulation]") + 20, "1e999"), "Simulation",
                   long(LineOf(text, "[Simulation]") + 20), "out of range");
    // The line that closes the electric field before the folders.
    ExpectRejected(ReplaceLine(text, LineOf(text, "[ElectricField]") + 9, "/folder/"), "ElectricField",
                   long(LineOf(text, "[ElectricField]") + 9), "empty line");
    ExpectRejected("", "Options", 1, "ends");
}

// The line (from 1) of the value that change writes differently, in the
// text of the sample options.
std::size_t LineOfValue(const std::function<void(SOption&)>& change)
{
    SOption changed = MakeTwoConfigurations();
    change(changed);
    const std::vector<std::string> before = Lines(Write(MakeTwoConfigurations()));
    const std::vector<std::string> after = Lines(Write(changed));
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            return i + 1;
    ADD_FAILURE() << "the change writes nothing else";
    return 0;
}

// A line emptied where the writer puts an item shifts every item after it
// one line up; the failure that this leads to, some items on, is told as
// the empty line, naming its item, record and line.
TEST(SimulationFileOptions, AnEmptiedLineIsNamedByItsOwnItem)
{
    const std::string text = Write(MakeTwoConfigurations());
    const std::size_t specimen2 = LineOf(text, "[Specimen]", 2);
    const struct {
        const char* item;
        const char* record;
        std::size_t line;
    } cases[] = {
        {"hZMaxSpecimen", "Specimen", LineOfValue([](SOption& o) { o.m_specimen[0].hZMaxSpecimen = 7; })},
        {"UserDefinedDensity", "Specimen",
         LineOfValue([](SOption& o) { o.m_specimen[1].UserDefinedDensity = false; })},
        {"TypeSpecimen", "Specimen", LineOfValue([](SOption& o) { o.m_specimen[1].TypeSpecimen = 5; })},
        {"NbRegion", "Specimen", specimen2 + 9},
        {"hXMinRegion", "Region", LineOfValue([](SOption& o) { o.m_specimen[1].Region[1].hXMinRegion = 7; })},
        {"MeanAtomicMass", "Region", LineOfValue([](SOption& o) { o.m_specimen[0].Region[0].MeanAtomicMass = 7; })},
        {"Z", "Element", LineOfValue([](SOption& o) { o.m_specimen[1].Region[2].Element[0].Z = 7; })},
        // The last value of the specimen, before the next record's header.
        {"K", "Element", LineOfValue([](SOption& o) { o.m_specimen[1].Region.back().Element.back().K = 7; })},
        {"StartEnergy", "Simulation", LineOfValue([](SOption& o) { o.m_simulation[1].StartEnergy = 7; })},
        {"NbWindow", "Advanced", LineOfValue([](SOption& o) { o.m_advanced[0].NbWindow.m_value = 7; })},
        {"EFieldZMaxType", "ElectricField",
         LineOfValue([](SOption& o) { o.m_electricField[0].EFieldZMaxType = 2; })},
        {"\"[Specimen]\"", "Specimen", specimen2},
        {"configuration count", "Options", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ExpectRejected(ReplaceLine(text, c.line, ""), c.record, long(c.line),
                       std::string(c.item) + ": the line is empty where " + c.item + " belongs; read on from the "
                           + "lines after it, the items fail at line ");
    }
}

// Every header and label of both configurations emptied in turn is named
// at its own line, whatever the writer puts before it: the configuration
// count, the empty line after the name or the folders (which the reader
// takes with them), or the empty line that closes the record before.
TEST(SimulationFileOptions, AnEmptiedHeaderIsNamedAtItsOwnLine)
{
    const std::string text = Write(MakeTwoConfigurations());
    const std::vector<std::string> lines = Lines(text);
    const auto record = [](const std::string& header) -> std::string {
        if (header.rfind("Region_", 0) == 0)
            return "Specimen";
        if (header.rfind("Element_", 0) == 0)
            return "Region";
        return header.substr(1, header.size() - 2);
    };
    std::size_t headers = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        const std::string& header = lines[n - 1];
        if (header.empty()
            || (header[0] != '[' && header.rfind("Region_", 0) != 0 && header.rfind("Element_", 0) != 0))
            continue;
        ++headers;
        SCOPED_TRACE(header + " at line " + std::to_string(n));
        const std::string item = "\"" + header + "\"";
        ExpectRejected(ReplaceLine(text, n, ""), record(header), long(n),
                       item + ": the line is empty where " + item + " belongs");
    }
    // Eleven records and the labels of the regions and elements, twice.
    EXPECT_GT(headers, 2 * 11u);
}

// An empty line added where the writer puts none reads as before, and a
// failure past the next header is told as itself.
TEST(SimulationFileOptions, AnAddedEmptyLineReadsAndLeavesLaterFailuresTheirOwn)
{
    const std::string text = Write(MakeTwoConfigurations());
    const std::size_t top = LineOfValue([](SOption& o) { o.m_specimen[0].hZMaxSpecimen = 7; });
    std::vector<std::string> lines = Lines(text);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(top), "");
    std::string added;
    for (const std::string& line : lines)
        added += line + '\n';
    EXPECT_EQ(Write(Read(added)), text);
    const std::size_t detector = LineOf(added, "[XRayDetector]");
    ExpectRejected(ReplaceLine(added, detector, "[XRayDetectr]"), "XRayDetector", long(detector),
                   "expected \"[XRayDetector]\" but found \"[XRayDetectr]\"");
}

// A line deleted (from 1), and the record, line and detail (a part of it)
// of the refusal.
struct SDeletedLineCase {
    long deleted;
    const char* record;
    long line;
    std::string detail;
};

void ExpectDeletedLinesRejected(const std::string& text, const std::vector<SDeletedLineCase>& cases)
{
    for (const SDeletedLineCase& c : cases) {
        SCOPED_TRACE("without line " + std::to_string(c.deleted));
        ExpectRejected(WithoutLine(text, c.deleted), c.record, c.line, c.detail);
    }
}

// A line deleted from a record shifts the items after it a line up, to the
// empty line that closes the record, or, where the deleted line's item is
// followed by an empty line of its own (a named value, a header alone in
// its record), brings that empty line up into its place. Neither empty
// line is a value emptied: the failure is told as a missing line, within
// the lines where it may stand, which begin at the last item that could
// not take the text of the item before it, and end at the empty line: the
// record's last item's line too.
TEST(SimulationFileOptions, ADeletedLineIsToldWithinTheLinesWhereItIsMissing)
{
    const std::string text = Write(MakeTwoConfigurations());
    const auto line = [](const std::function<void(SOption&)>& change) { return long(LineOfValue(change)); };
    const long multiY = line([](SOption& o) { o.m_simulation[0].MultiPosYInit = true; });
    const long current = line([](SOption& o) { o.m_simulation[0].BeamCurrent = 7; });
    const long background = line([](SOption& o) { o.m_simulation[0].XRayComputeBackground = false; });
    const long spatial = line([](SOption& o) { o.m_resultDistribution[0].ComputeElectronSpatial = false; });
    const long film = line([](SOption& o) { o.m_advanced[0].NbFilm.m_value = 7; });
    const long warning = line([](SOption& o) { o.m_advanced[0].ThrowWarning.m_value = false; });
    const long depth = line([](SOption& o) { o.m_electricField[0].EFieldZMax.m_value = 7; });
    const long trajectory = line([](SOption& o) { o.m_electricField[0].EFieldTrajectoryCalculationType = 3; });
    const long special = long(LineOf(text, "[ResultSpecial]"));
    const long xray = line([](SOption& o) { o.m_simulation[0].XRayCompute = false; });
    const auto simulation = [background](long first, const char* item) {
        return "a line is missing among lines " + std::to_string(first) + " to " + std::to_string(background)
               + ", where the items " + item + " to XRayComputeBackground belong: the items after it stand a line "
               + "early, and the empty line that closes the record stands at line " + std::to_string(background)
               + "; the last fails at line " + std::to_string(background + 1)
               + ", XRayComputeBackground: " + "\"[Specimen]\" is not an integer";
    };
    const std::string folder = "\"/home/user/My\" is not an integer";
    ExpectDeletedLinesRejected(
        text,
        {
            {current, "Simulation", multiY, simulation(multiY, "MultiPosYInit")},
            // XRayCompute cannot take the angle before it: the line missing is
            // that one or one after it.
            {background, "Simulation", xray, simulation(xray, "XRayCompute")},
            {spatial, "ResultDistribution", spatial,
             "a line is missing: the empty line that closes the record, line " + std::to_string(spatial)
                 + ", stands where ComputeElectronSpatial belongs; the item fails at line "
                 + std::to_string(spatial + 1)},
            {film, "Advanced", film,
             "a line is missing: the empty line after NbFilm, line " + std::to_string(film)
                 + ", stands where NbFilm belongs; read on from the lines after it, the items fail at line "
                 + std::to_string(film + 5) + ", ThrowWarning: \"0.5\" is not an integer"},
            // The named value takes the text after it, which it cannot read.
            {warning, "Advanced", warning,
             "a line is missing: the empty line after ThrowWarning, line " + std::to_string(warning)
                 + ", stands where ThrowWarning belongs; the item fails at line " + std::to_string(warning + 1)
                 + ", ThrowWarning: \"0.5\" is not an integer"},
            {special, "ResultSpecial", special,
             "a line is missing: the empty line that closes the record, line " + std::to_string(special)
                 + ", stands where \"[ResultSpecial]\" belongs; the item fails at line "
                 + std::to_string(special + 1) + ", expected \"[ResultSpecial]\" but found \"[ResultTrajectory]\""},
            // The electric field runs into the folder lines, which no header begins.
            {depth, "ElectricField", depth,
             "a line is missing: the empty line after EFieldZMax, line " + std::to_string(depth)
                 + ", stands where EFieldZMax belongs; read on from the lines after it, the items fail at line "
                 + std::to_string(depth + 4) + ", EFieldZMaxType: " + folder},
            {trajectory, "ElectricField", trajectory,
             "a line is missing among lines " + std::to_string(trajectory) + " to " + std::to_string(trajectory + 1)
                 + ", where the items EFieldTrajectoryCalculationType to EFieldZMaxType belong: the items after it "
                 + "stand a line early, and the empty line that closes the record stands at line "
                 + std::to_string(trajectory + 1) + "; the last fails at line " + std::to_string(trajectory + 2)
                 + ", EFieldZMaxType: " + folder},
        });
}

// Each line deleted in turn: the options read as the whole text does (the
// line was an empty one that holds no value), or are refused without
// telling a line as emptied (none is), telling a missing line among lines
// that hold the deleted one, and any other failure at that line or after
// it, those before it standing where they belong.
TEST(SimulationFileOptions, EveryDeletedLineIsRefusedTrulyOrLosesNothing)
{
    const std::string text = Write(MakeTwoConfigurations());
    std::size_t told = 0;
    for (std::size_t n = 1; n <= Lines(text).size(); ++n) {
        SCOPED_TRACE("without line " + std::to_string(n));
        std::istringstream is(WithoutLine(text, long(n)));
        SOption options;
        try {
            is >> options;
            EXPECT_EQ(Write(options), text);
            continue;
        } catch (const CFileFormatError& e) {
            EXPECT_EQ(e.Detail().find("the line is empty where"), std::string::npos) << e.what();
            const auto [first, last] = LinesOfMissingLine(e.Detail());
            EXPECT_GE(e.Line(), first == 0 ? long(n) : first) << e.what();
            if (first == 0)
                continue;
            ++told;
            EXPECT_LE(first, long(n)) << e.what();
            EXPECT_GE(last, long(n)) << e.what();
        }
    }
    EXPECT_GT(told, 100u);
}

// A line missing among the lines of text that end a configuration (its
// name, its five folders) makes the empty line after them one of them, the
// last, where the writer puts another empty line: the options are refused,
// naming those lines.
TEST(SimulationFileOptions, ALineMissingFromTheNameOrTheFoldersIsRefused)
{
    const std::string text = Write(MakeTwoConfigurations());
    const long tabulated = long(LineOf(text, "/home/user/My Programs/Korvalis/Tabulated/"));
    const long help = long(LineOf(text, "/home/user/My Programs/Korvalis/Help/", 2));
    const auto folders = [](long first, long last) {
        return "a line is missing among lines " + std::to_string(first) + " to " + std::to_string(last + 1)
               + ", where the five folders and the empty line after them belong: line " + std::to_string(last)
               + " is empty, and no empty line follows it";
    };
    ExpectDeletedLinesRejected(
        text, {
                  {3, "General", 3,
                   "a line is missing among lines 3 to 4, where the name and the empty line after it belong: "
                   "line 3 is empty, and no empty line follows it"},
                  // Followed by the next configuration, and by the end of the half.
                  {tabulated, "Folders", tabulated - 3, folders(tabulated - 3, tabulated + 1)},
                  {help, "Folders", help - 4, folders(help - 4, help)},
              });
}

TEST(SimulationFileOptions, TruncatedFilesLeaveTheOptions)
{
    SOption source = MakeTwoConfigurations();
    source.m_general[0].FileName = "other";
    const std::string text = Write(source);
    const SOption before = MakeTwoConfigurations();
    // Every cut before the last folder's line end loses part of the options.
    for (std::size_t cut = 0; cut + 1 < text.size(); cut += (cut < 400 ? 1 : 7)) {
        SOption options = before;
        std::istringstream is(text.substr(0, cut));
        EXPECT_THROW(is >> options, CFileFormatError) << "cut at " << cut;
        ExpectSameOptions(options, before, "cut at " + std::to_string(cut));
    }
    for (std::size_t cut : {text.size() - 2, text.size() - 3}) {
        SOption options = before;
        std::istringstream is(text.substr(0, cut));
        EXPECT_THROW(is >> options, CFileFormatError) << "cut at " << cut;
    }
    // The empty line after the last folder is not part of what is read.
    EXPECT_EQ(Write(Read(text.substr(0, text.size() - 1))), text);
}

TEST(SimulationFileOptions, RecordReadersContinueLineCount)
{
    // Line numbers run on across the records read from one stream.
    const std::string text = "[ResultGeneral]\n1\n0\n\n[ResultTrajectory]\n1\n20\nx\n";
    std::istringstream is(text);
    SOptionResultGeneral general;
    SOptionResultTrajectory trajectory;
    is >> general;
    EXPECT_TRUE(general.DisplayGeneral);
    try {
        is >> trajectory;
        ADD_FAILURE() << "accepted";
    } catch (const CFileFormatError& error) {
        EXPECT_EQ(error.Record(), "ResultTrajectory");
        EXPECT_EQ(error.Line(), 8);
        EXPECT_NE(std::string(error.what()).find("TrajectoryWhere"), std::string::npos);
    }
    EXPECT_EQ(trajectory.TrajectoryWhere, 3);
}

TEST(SimulationFileOptions, NamedDoubleWritesValueAndEmptyLine)
{
    SOptionDouble d;
    d.m_name = "E max";
    d.m_value = 0.25;
    EXPECT_EQ(WriteRecord(d), "0.25\n\n");
    SOptionInt i;
    i.Set("n", -7);
    EXPECT_EQ(WriteRecord(i), "-7\n\n");
    SOptionBool b;
    b.Set("b", true);
    EXPECT_EQ(WriteRecord(b), "1\n\n");

    std::istringstream is("\n  3.5e2\n\n");
    is >> d;
    EXPECT_EQ(d.m_value, 350);
    EXPECT_EQ(d.m_name, "E max");
}

}  // namespace
