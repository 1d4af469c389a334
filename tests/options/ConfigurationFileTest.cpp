#include "OptionFileSupport.h"

#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "options/MissingElementData.h"
#include "platform/CIniFile.h"
#include "platform/CWarningSink.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

SOption Configurations(int n) { return MakeOptions(n); }

SApplicationDataAndOption Folders()
{
    SApplicationDataAndOption folders;
    folders.m_applicationFolder = "/app/";
    folders.m_configurationFolder = "/app/Configuration/";
    folders.m_resultFolder = "/app/Result/";
    folders.m_tabulatedFolder = "/app/Tabulated/";
    folders.m_helpFolder = "/app/Help/";
    return folders;
}

std::string SimulationFileText(const SOption& option)
{
    std::ostringstream s;
    s << option;
    return s.str();
}

const Lines kSectionOrder = {"OptionSimulation",       "OptionSpecimen", "Region_1",           "XRayDetector",
                             "OptionAdvanced",         "PhysicsModel",   "ResultDistribution", "OptionResultGeneral",
                             "OptionResultTrajectory", "ElectricField"};

TEST(ConfigurationFile, DefaultConfigurationReadsBackToTheSameOptions)
{
    ScratchFolder folder;
    const std::string path = folder.File("default.kvc");
    SOption written = Configurations(1);
    ResetConfiguration(written, 0, Folders());
    const SConfigurationFileStatus w = WriteConfigurationFile(path, written, 0);
    ASSERT_FALSE(w.m_error) << w.m_message;
    EXPECT_EQ(SectionNames(path), kSectionOrder);
    EXPECT_EQ(SectionLines(path, "OptionSimulation").front(), "MultiEnergy=0");
    EXPECT_EQ(SectionLines(path, "ElectricField").back(), "EFieldZMaxType=0");

    SOption read = Configurations(1);
    CWarningSink warnings;
    const SConfigurationFileStatus r = ReadConfigurationFile(path, read, 0, Folders(), &warnings);
    ASSERT_FALSE(r.m_error) << r.m_message;
    EXPECT_TRUE(warnings.Empty());
    EXPECT_EQ(read.m_general[0].GetFileName(), "default");
    EXPECT_TRUE(read.m_general[0].IsDefaultFileName());
    read.m_general[0] = written.m_general[0];
    // The channel count as the run derives it: 20 keV in 10 eV channels.
    EXPECT_EQ(read.m_xrayDetector[0].NbChannel, 2000);
    written.m_xrayDetector[0].NbChannel = 2000;
    EXPECT_EQ(SimulationFileText(read), SimulationFileText(written));

    const std::string again = folder.File("again.kvc");
    WriteConfigurationFile(again, read, 0);
    EXPECT_EQ(ReadText(again), ReadText(path));
    EXPECT_EQ(read.m_simulation[0].TOA, written.m_simulation[0].TOA);
    // 15 significant digits in the file.
    const double density = written.m_specimen[0].Region[0].Element[0].AtomicDensity;
    EXPECT_NEAR(read.m_specimen[0].Region[0].Element[0].AtomicDensity, density, density * 1e-14);
}

TEST(ConfigurationFile, ReadsWhatWindowsWrote)
{
    ScratchFolder folder;
    const std::string path = folder.File("my.run.kvc");
    WriteText(path, "[optionsimulation]\r\nIncidentEnergy=15,5\r\nNbElectron = 250 \r\n"
                    "[Path]\r\nResultsPath=/data/results\r\n");
    SOption option = Configurations(2);
    const SConfigurationFileStatus r = ReadConfigurationFile(path, option, 1, Folders());
    ASSERT_FALSE(r.m_error) << r.m_message;
    EXPECT_DOUBLE_EQ(option.m_simulation[1].IncidentEnergy, 15500.0);
    EXPECT_EQ(option.m_simulation[1].NbElectron, 250);
    EXPECT_EQ(option.m_general[1].GetFileName(), "my.run");
    EXPECT_FALSE(option.m_general[1].IsDefaultFileName());
    EXPECT_EQ(option.m_applicationData[1].m_resultFolder, "/data/results");
    EXPECT_EQ(option.m_applicationData[1].m_tabulatedFolder, "/app/Tabulated/");
}

TEST(ConfigurationFile, FailedReadIsReportedAndLeavesTheDefaults)
{
    ScratchFolder folder;
    const std::string path = folder.File("broken.kvc");
    WriteText(path, "[OptionSimulation]\nNbElectron=50\n[OptionSpecimen]\nNbRegion=0\n");
    SOption option = Configurations(1);
    const SConfigurationFileStatus r = ReadConfigurationFile(path, option, 0, Folders());
    ASSERT_TRUE(r.m_error);
    EXPECT_EQ(r.m_file, path);
    EXPECT_EQ(r.m_section, "OptionSpecimen");
    EXPECT_EQ(r.m_key, "NbRegion");
    EXPECT_NE(r.m_message.find(path), std::string::npos);
    EXPECT_NE(r.m_message.find("NbRegion"), std::string::npos);
    EXPECT_EQ(option.m_simulation[0].NbElectron, 1000);
    EXPECT_EQ(option.m_specimen[0].NbRegion, 1);
    EXPECT_EQ(option.m_general[0].GetFileName(), "");
    EXPECT_EQ(option.m_applicationData[0].m_resultFolder, "/app/Result/");

    std::filesystem::create_directories(folder.File("folder.kvc"));
    const SConfigurationFileStatus unreadable =
        ReadConfigurationFile(folder.File("folder.kvc"), option, 0, Folders());
    EXPECT_TRUE(unreadable.m_error);
    EXPECT_EQ(unreadable.m_section, "");
}

TEST(ConfigurationFile, WarningsReachTheSink)
{
    ScratchFolder folder;
    const std::string path = folder.File("nodensity.kvc");
    WriteText(path, "[Region_1]\nNbElement=1\nSymbol_1=Cu\nName_1=Copper\nZ_1=29\nDensity_1=8.96\n"
                    "AtomicMass_1=63.546\nJ_1=314.05142\nK_1=0.83139\nWeightFraction_1=1\nAtomicDensity_1=many\n");
    SOption option = Configurations(1);
    CWarningSink warnings;
    ASSERT_FALSE(ReadConfigurationFile(path, option, 0, Folders(), &warnings).m_error);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("AtomicDensity_1 holds \"many\""), std::string::npos);
    EXPECT_NEAR(option.m_specimen[0].Region[0].Element[0].AtomicDensity, 8.96 * 6.02205e23 / 63.546, 1e10);
}

// A key given twice in a section, a section given again with a key of the
// first and one the first does not give: the run takes the first section
// of a name, and there the first line of a key, as it always has; each key
// given again with another value that a save writes is told, first, with
// its lines and values and which the run takes. A save onto the file
// writes each of those keys once, and the sections given again that held
// nothing else go.
TEST(ConfigurationFile, AKeyGivenAgainIsToldAndASaveWritesItOnce)
{
    ScratchFolder folder;
    const std::string path = folder.File("again.kvc");
    WriteText(path, "[OptionSimulation]\n"       // 1
                    "IncidentEnergy=15\n"        // 2
                    "TOA=40\n"                   // 3
                    "NbElectron=200\n"           // 4
                    "TOA=52.5\n"                 // 5
                    "Note=a\n"                   // 6
                    "Note=b\n"                   // 7
                    "[PhysicsModel]\n"           // 8
                    "Idum=-1\n"                  // 9
                    "[Extra]\n"                  // 10
                    "x=1\n"                      // 11
                    "[OptionSimulation]\n"       // 12
                    "IncidentEnergy=25\n"        // 13
                    "nbelectron=200\n"           // 14
                    "[PhysicsModel]\n"           // 15
                    "TypeTotalCrossSection=4\n"  // 16
                    "[Extra]\n"                  // 17
                    "x=2\n"                      // 18
                    "[Region_1]\n"               // 19
                    "Z_1=29\n"                   // 20
                    "[region_1]\n"               // 21
                    "Z_1=79\n"                   // 22
                    "Z_2=28\n");                 // 23
    SOption option = Configurations(1);
    CWarningSink sink;
    ASSERT_FALSE(ReadConfigurationFile(path, option, 0, Folders(), &sink).m_error);
    EXPECT_DOUBLE_EQ(option.m_simulation[0].IncidentEnergy, 15000.0);
    EXPECT_NEAR(option.m_simulation[0].TOA, 40.0 * std::acos(-1.0) / 180.0, 1e-15);
    EXPECT_EQ(option.m_physicsModel[0].TypeTotalCrossSection, 8);
    // clang-format off
    const struct {
        const char* section;
        const char* key;
        Lines parts;
    } expected[] = {
        {"OptionSimulation", "IncidentEnergy", {"again.kvc: [OptionSimulation] IncidentEnergy is given twice, 15 on line 2 and 25 on line 13 in [OptionSimulation] given again on line 12: the run takes the first, 15."}},
        {"OptionSimulation", "TOA", {"TOA is given twice, 40 on line 3 and 52.5 on line 5: the run takes the first, 40."}},
        {"PhysicsModel", "TypeTotalCrossSection", {"TypeTotalCrossSection = 4 on line 16 stands in [PhysicsModel] given again on line 15,", "the first [PhysicsModel], on line 8, which does not give TypeTotalCrossSection, and takes TypeTotalCrossSection as left out."}},
        {"Region_1", "Z_1", {"[Region_1] Z_1 is given twice, 29 on line 20 and 79 on line 22 in [Region_1] given again on line 21: the run takes the first, 29."}},
    };
    // clang-format on
    const std::vector<SReadWarning>& read = option.m_general[0].m_readWarnings;
    ASSERT_GE(read.size(), std::size(expected));
    for (std::size_t w = 0; w < std::size(expected); ++w) {
        EXPECT_EQ(read[w].section, expected[w].section);
        EXPECT_EQ(read[w].key, expected[w].key);
        for (const std::string& part : expected[w].parts)
            EXPECT_NE(sink.Messages()[w].find(part), std::string::npos) << sink.Messages()[w];
    }
    for (std::size_t w = std::size(expected); w < read.size(); ++w)
        EXPECT_EQ(read[w].text.find("given"), std::string::npos) << read[w].text;
    // A take-off angle set in the dialog is no longer the file's.
    SOption changed = option;
    changed.m_simulation[0].TOA = option.m_simulation[0].TOA / 2;
    ForgetReadWarningsOfChangedSettings(changed, option);
    EXPECT_EQ(changed.m_general[0].m_readWarnings.size(), read.size() - 1);
    EXPECT_EQ(changed.m_general[0].m_readWarnings[1].key, "TypeTotalCrossSection");

    ASSERT_FALSE(SaveConfigurationFile(path, option, 0).m_error);
    // Z_2 stands past the region's one element: no save writes it.
    EXPECT_EQ(SectionNames(path),
              Lines({"OptionSimulation", "PhysicsModel", "Extra", "Extra", "Region_1", "region_1", "OptionSpecimen",
                     "XRayDetector", "OptionAdvanced", "ResultDistribution", "OptionResultGeneral",
                     "OptionResultTrajectory", "ElectricField"}));
    const Lines simulation = SectionLines(path, "OptionSimulation");
    EXPECT_EQ(std::count(simulation.begin(), simulation.end(), "TOA=40"), 1);
    const CIniFile saved(path);
    std::vector<std::string> keysAgain;
    for (const CIniFile::SKeyGivenAgain& key : saved.KeysGivenAgain())
        keysAgain.emplace_back(key.key);
    EXPECT_EQ(keysAgain, Lines({"Note", "x", "Z_2"}));
    CWarningSink again;
    ASSERT_FALSE(ReadConfigurationFile(path, option, 0, Folders(), &again).m_error);
    for (const std::string& message : again.Messages())
        EXPECT_EQ(message.find("given"), std::string::npos) << message;
}

// The result folder of a hand-written "Path" section is read as well: given
// twice it is told like the others, and the run takes the first.
TEST(ConfigurationFile, AResultFolderGivenTwiceIsTold)
{
    ScratchFolder folder;
    const std::string path = folder.File("path.kvc");
    WriteText(path, "[OptionSimulation]\n"
                    "IncidentEnergy=15\n"
                    "[path]\n"
                    "ResultsPath=/data/first/\n"
                    "resultspath=/data/second/\n");
    SOption option = Configurations(1);
    CWarningSink sink;
    ASSERT_FALSE(ReadConfigurationFile(path, option, 0, Folders(), &sink).m_error);
    EXPECT_EQ(option.m_applicationData[0].m_resultFolder, "/data/first/");
    ASSERT_FALSE(sink.Messages().empty());
    EXPECT_NE(sink.Messages()[0].find("[path] ResultsPath is given twice, /data/first/ on line 4 and /data/second/ "
                                      "on line 5: the run takes the first, /data/first/."),
              std::string::npos)
        << sink.Messages()[0];
}

// An element of a file written by hand takes what the file leaves out of it
// as the element dialog fills it in for its Z, Z_n's, its symbol's or its
// name's (one warning), the values no run reads among them, and its region
// the label the dialog gives; one of none runs as oxygen. Saved, the file
// holds what the run took and reads back to it without a word.
TEST(ConfigurationFile, AnElementTakesWhatTheFileLeavesOutFromTheElementTable)
{
    using H = COptionSpecimenHandle;
    const SElement oxygen = [] {
        SElement e;
        H().GetDefaultElement(e);
        return e;
    }();
    const auto with = [](SElement e, const char* symbol, double mass, double density) {
        e.Symbol = symbol;
        e.AtomicMass = mass > 0.0 ? mass : e.AtomicMass;
        e.Density = density > 0.0 ? density : e.Density;
        return e;
    };
    const auto named = [](SElement e, const char* name) {
        e.Name = name;
        return e;
    };
    const struct {
        const char* name;
        std::string region;
        SElement element;
    } cases[] = {
        {"its Z", "Z_1=14\n", H::MakeTableElement(14, 1.0)},
        {"its symbol", "Symbol_1=Si\n", H::MakeTableElement(14, 1.0)},
        // A symbol or a name names its element in any letter case, and
        // stays as written; a symbol comes before a name.
        {"its symbol in capitals", "Symbol_1=SI\n", with(H::MakeTableElement(14, 1.0), "SI", 0.0, 0.0)},
        {"its name", "Name_1=sILICON\n", named(with(H::MakeTableElement(14, 1.0), "Si", 0.0, 0.0), "sILICON")},
        {"a label and its name", "Symbol_1=Qz\nName_1=Silicon\n",
         with(H::MakeTableElement(14, 1.0), "Qz", 0.0, 0.0)},
        {"its symbol and another's name", "Symbol_1=si\nName_1=Iron\n",
         named(with(H::MakeTableElement(14, 1.0), "si", 0.0, 0.0), "Iron")},
        {"a label, a Z and a mass", "Symbol_1=Qz\nZ_1=14\nAtomicMass_1=28\n",
         with(H::MakeTableElement(14, 1.0), "Qz", 28.0, 0.0)},
        {"a label alone", "Symbol_1=Qz\n", with(oxygen, "Qz", 0.0, 0.0)},
        // The element's density weighs nothing beside the user's, but is
        // the table's, as the dialog gives it: the file saved and switched
        // to the mixture runs at silicon's.
        {"its Z, at the user's density", "Z_1=14\n[OptionSpecimen]\nUserDefinedDensity=1\n",
         H::MakeTableElement(14, 1.0)},
    };
    ScratchFolder folder;
    const std::string path = folder.File("element.kvc");
    for (const auto& c : cases) {
        WriteText(path, "[Region_1]\nNbElement=1\nMeanDensity=2.33\nWeightFraction_1=1\n" + c.region);
        for (const bool saved : {false, true}) {
            SOption option = Configurations(1);
            ASSERT_FALSE(ReadConfigurationFile(path, option, 0, Folders()).m_error) << c.name;
            const SElement& e = option.m_specimen[0].Region[0].Element[0];
            EXPECT_EQ(e.Z, c.element.Z) << c.name;
            EXPECT_EQ(e.Symbol, c.element.Symbol) << c.name;
            EXPECT_EQ(e.Name, c.element.Name) << c.name;
            // The region's label, left out, is its element's symbol.
            EXPECT_EQ(option.m_specimen[0].Region[0].Label, c.element.Symbol) << c.name;
            for (const SElementTableValue& v : ElementTableValues())
                EXPECT_EQ(e.*v.field, c.element.*v.field) << c.name << ", " << v.prefix;
            EXPECT_EQ(option.m_general[0].m_readWarnings.size(), saved ? 0u : 1u) << c.name;
            ASSERT_FALSE(SaveConfigurationFile(path, option, 0).m_error) << c.name;
        }
    }
}

TEST(ConfigurationFile, WritingKeepsForeignSectionsAndKeys)
{
    ScratchFolder folder;
    const std::string path = folder.File("mine.kvc");
    WriteText(path, "; written by hand\n[Path]\nResultsPath=/data\n[OptionSimulation]\nNote=keep\n");
    SOption option = Configurations(1);
    ResetConfiguration(option, 0, Folders());
    ASSERT_FALSE(WriteConfigurationFile(path, option, 0).m_error);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.rfind("; written by hand\n[Path]\nResultsPath=/data\n", 0), 0u);
    EXPECT_EQ(SectionLines(path, "OptionSimulation").front(), "Note=keep");
}

// A save replaces the file with the configuration's own text: none for one
// read from a simulation file; where the own file cannot be read the options
// are saved alone and the status says so.
TEST(ConfigurationFile, SavingReplacesTheFileWithItsOwnText)
{
    ScratchFolder folder;
    const std::string path = folder.File("over.kvc");
    const std::string stale = "[Path]\nResultsPath=/elsewhere\n[OptionSimulation]\nStray=1\n";
    SOption option = Configurations(1);
    ResetConfiguration(option, 0, Folders());
    const std::string alone = folder.File("alone.kvc");
    ASSERT_FALSE(WriteConfigurationFile(alone, option, 0).m_error);

    WriteText(path, stale);
    WriteText(folder.File("run.kvs"), "[Path]\nResultsPath=/kvs\n");
    option.m_general[0].m_sourceFile = folder.File("run.kvs");
    ASSERT_FALSE(SaveConfigurationFile(path, option, 0).m_error);
    EXPECT_EQ(ReadText(path), ReadText(alone));

    WriteText(path, stale);
    std::filesystem::create_directories(folder.File("folder.kvc"));
    option.m_general[0].m_sourceFile = folder.File("folder.kvc");
    const SConfigurationFileStatus s = SaveConfigurationFile(path, option, 0);
    EXPECT_FALSE(s.m_error);
    EXPECT_NE(s.m_message.find(path), std::string::npos) << s.m_message;
    EXPECT_NE(s.m_message.find(folder.File("folder.kvc")), std::string::npos) << s.m_message;
    EXPECT_EQ(ReadText(path), ReadText(alone));
}

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Iron-nickel in region 1 with copper in regions 2 and 3, as a user keeps
// it: a results folder, a section and keys of the user's own.
std::string ThreeRegionsOfTheUser()
{
    const std::string examples = std::string(KORVALIS_SOURCE_DIR) + "/examples/";
    const std::string copper = ReadText(examples + "cu_20keV.kvc");
    const size_t begin = copper.find("[Region_1]");
    const std::string region = copper.substr(begin, copper.find("\n\n", begin) + 2 - begin);
    std::string text = Replaced(ReadText(examples + "feni_15keV.kvc"), "NbRegion=1", "NbRegion=3");
    text = Replaced(text, "[XRayDetector]",
                    Replaced(region, "Region_1", "Region_2") + Replaced(region, "Region_1", "Region_3")
                        + "[XRayDetector]");
    text = Replaced(text, "\n\n[OptionSpecimen]", "\nStray=1\n\n[OptionSpecimen]");
    text = Replaced(text, "[Region_1]\n", "[Region_1]\nNote=mine\n");
    return text + "\n[Path]\nResultsPath=own_results\n\n[Extra]\nNote=1\n";
}

}  // namespace

// A configuration cut from three regions to one, and its first region from
// two elements to one, as the Specimen dialog cuts them: Save As and Save
// write its regions and elements from the options alone, and keep what else
// its own file holds. A count raised by hand afterwards finds no old region
// or element.
TEST(ConfigurationFile, SavingACutListLeavesNothingOfTheLongerOne)
{
    ScratchFolder folder;
    const std::string own = folder.File("own.kvc");
    WriteText(own, ThreeRegionsOfTheUser());
    SOption option = Configurations(1);
    ASSERT_FALSE(ReadConfigurationFile(own, option, 0, Folders()).m_error);
    COptionSpecimenHandle h;
    h.SetOption(option.m_specimen[0]);
    for (int cut = 0; cut < 2; ++cut) {
        h.RemoveRegion();
        h.SetNbRegion(h.GetNbRegion() - 1);
    }
    h.RemoveElement(0);
    h.SetNbElement(0, 1);
    h.GetOption(option.m_specimen[0]);

    const std::string saved = folder.File("new.kvc");
    ASSERT_FALSE(SaveConfigurationFile(saved, option, 0).m_error);
    const Lines names = SectionNames(saved);
    for (const char* name : {"Region_1", "Path", "Extra"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    for (const char* name : {"Region_2", "Region_3"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    const Lines simulation = SectionLines(saved, "OptionSimulation");
    EXPECT_EQ(std::count(simulation.begin(), simulation.end(), "Stray=1"), 1);
    const Lines region = SectionLines(saved, "Region_1");
    EXPECT_EQ(region.front(), "Note=mine");
    for (const std::string& line : region)
        EXPECT_EQ(line.find("_2="), std::string::npos) << line;
    EXPECT_EQ(ReadText(saved).find("Nickel"), std::string::npos);

    SOption read = Configurations(1);
    ASSERT_FALSE(ReadConfigurationFile(saved, read, 0, Folders()).m_error);
    EXPECT_EQ(read.m_applicationData[0].m_resultFolder, "own_results");
    read.m_general[0] = option.m_general[0];
    read.m_applicationData[0] = option.m_applicationData[0];
    EXPECT_EQ(SimulationFileText(read), SimulationFileText(option));
    // Save onto the own file writes the same text.
    ASSERT_FALSE(SaveConfigurationFile(own, option, 0).m_error);
    EXPECT_EQ(ReadText(own), ReadText(saved));

    WriteText(saved, Replaced(Replaced(ReadText(saved), "NbRegion=1", "NbRegion=3"), "NbElement=1", "NbElement=2"));
    ASSERT_FALSE(ReadConfigurationFile(saved, read, 0, Folders()).m_error);
    ASSERT_EQ(read.m_specimen[0].Region.size(), 3u);
    EXPECT_EQ(read.m_specimen[0].Region[0].Element.at(1).Symbol, "O");
    for (const SRegion& added : {read.m_specimen[0].Region[1], read.m_specimen[0].Region[2]})
        EXPECT_EQ(added.Label, "O");
}

TEST(ConfigurationFile, DefaultFileAtStartUp)
{
    ScratchFolder folder;
    const std::string path = folder.File("default.kvc");
    SOption option = Configurations(1);
    ASSERT_FALSE(LoadDefaultConfigurationFile(path, option, Folders()).m_error);
    EXPECT_EQ(SectionNames(path), kSectionOrder);
    EXPECT_EQ(option.m_simulation[0].NbElectron, 1000);
    EXPECT_EQ(option.m_applicationData[0].m_resultFolder, "/app/Result/");

    const std::string damaged = "[OptionSimulation]\nNbElectron=0\n";
    WriteText(path, damaged);
    option.m_simulation[0].NbElectron = 7;
    const SConfigurationFileStatus s = LoadDefaultConfigurationFile(path, option, Folders());
    EXPECT_TRUE(s.m_error);
    EXPECT_EQ(s.m_key, "NbElectron");
    EXPECT_EQ(option.m_simulation[0].NbElectron, 1000);
    EXPECT_EQ(ReadText(path), damaged);
}

TEST(ConfigurationFile, ExamplesReadBack)
{
    const std::string examples = std::string(KORVALIS_SOURCE_DIR) + "/examples/";
    const struct {
        const char* file;
        double energy;
        int energies;
        const char* label;
        bool xrays;
    } cases[] = {
        // clang-format off
        {"cu_20keV.kvc", 20000, 1, "Cu", false},  {"au_5keV.kvc", 5000, 1, "Au", false},
        {"c_30keV.kvc", 30000, 1, "C", false},    {"feni_15keV.kvc", 15000, 1, "FeNi", true},
        {"si_5to25keV.kvc", 5000, 5, "Si", false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SOption option = Configurations(1);
        CWarningSink warnings;
        const SConfigurationFileStatus s = ReadConfigurationFile(examples + c.file, option, 0, Folders(), &warnings);
        ASSERT_FALSE(s.m_error) << s.m_message;
        EXPECT_TRUE(warnings.Empty()) << c.file;
        EXPECT_DOUBLE_EQ(option.m_simulation[0].IncidentEnergy, c.energy) << c.file;
        EXPECT_EQ(option.m_simulation[0].NbStepEnergy, c.energies) << c.file;
        EXPECT_EQ(option.m_simulation[0].NbElectron, 1000) << c.file;
        EXPECT_EQ(option.m_simulation[0].XRayCompute, c.xrays) << c.file;
        EXPECT_TRUE(option.m_physicsModel[0].IdumFixed) << c.file;
        const SRegion& region = option.m_specimen[0].Region.at(0);
        EXPECT_EQ(region.Label, c.label) << c.file;
        for (const SElement& e : region.Element) {
            EXPECT_GT(e.AtomicDensity, 1e21) << c.file;
            EXPECT_GT(e.J, 0.0) << c.file;
        }
    }
}

}  // namespace
