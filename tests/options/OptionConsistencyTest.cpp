#include "options/OptionConsistency.h"

#include "data/RoundDecimal.h"
#include "options/COptionSpecimenHandle.h"
#include "options/ConfigurationFile.h"
#include "options/DensityConsistency.h"
#include "options/SOption.h"
#include "platform/CWarningSink.h"
#include "support/HandEditedConfigurations.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

using H = COptionSpecimenHandle;

// Configuration 0 read from a configuration file holding text.
SOption ReadOptions(const fs::path& folder, const std::string& name, const std::string& text)
{
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    SOption options = MakeOptions(1);
    const SConfigurationFileStatus status =
        ReadConfigurationFile(path.string(), options, 0, SApplicationDataAndOption{});
    EXPECT_FALSE(status.m_error) << status.m_message;
    return options;
}

std::vector<std::string> Check(const SOption& options)
{
    CWarningSink warnings;
    CheckConfiguration(options, 0, warnings);
    return warnings.Messages();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every line holds its fragment, in order, and there are no others.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& fragments,
                 const std::string& what)
{
    ASSERT_EQ(lines.size(), fragments.size()) << what << ":\n" << Joined(lines);
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_NE(lines[k].find(fragments[k]), std::string::npos) << what << ": " << lines[k];
}

// The option half of a simulation file, written and read back: six
// significant digits.
SOption ThroughSimulationFile(const SOption& options)
{
    std::stringstream file;
    file << options;
    SOption back = MakeOptions(1);
    file >> back;
    EXPECT_TRUE(file) << "the option half did not read back";
    return back;
}

// The line of a region 1 that is a compound with elements that are no
// metals, at the mixture of its elements' densities: it names no stored
// value.
const std::string kCompoundLine = "is a compound with ";

// The lines but that of a compound, of which there must be one where
// compound says so.
std::string LinesOnStoredValues(const std::vector<std::string>& lines, bool compound)
{
    std::vector<std::string> stored;
    for (const std::string& line : lines)
        if (line.find(kCompoundLine) == std::string::npos)
            stored.push_back(line);
    EXPECT_EQ(lines.size() - stored.size(), compound ? 1u : 0u) << Joined(lines);
    return Joined(stored);
}

// How a line says to give a region its own density.
const std::string kHowToGive = "(in the Specimen dialog: check User Defined Density and type the density in the "
                               "region's Mean Density (g/cm^3))";

class OptionConsistency : public ::testing::Test
{
protected:
    TemporaryFolder m_folder{"korvalis_consistency"};
};

// Every sample configuration, and the defaults, as the program wrote them:
// no warning, read from the configuration file and again after a round trip
// through the simulation file's six digits.
TEST_F(OptionConsistency, FilesTheProgramWroteGiveNoWarning)
{
    for (const auto& entry : fs::directory_iterator(fs::path(KORVALIS_SOURCE_DIR) / "examples")) {
        const SOption options =
            ReadOptions(m_folder.Path(), entry.path().filename().string(), ::ReadText(entry.path()));
        EXPECT_EQ(Joined(Check(options)), "") << entry.path();
        EXPECT_EQ(Joined(Check(ThroughSimulationFile(options))), "") << entry.path() << " through a simulation file";
    }
    SOption defaults = MakeOptions(1);
    ResetConfiguration(defaults, 0, SApplicationDataAndOption{});
    const std::string path = (m_folder.Path() / "default.kvc").string();
    ASSERT_FALSE(WriteConfigurationFile(path, defaults, 0).m_error);
    ASSERT_FALSE(ReadConfigurationFile(path, defaults, 0, SApplicationDataAndOption{}).m_error);
    EXPECT_EQ(Joined(Check(defaults)), "");
    EXPECT_EQ(Joined(Check(ThroughSimulationFile(defaults))), "");
}

// Regions as the element editor makes them, whether the weight or the atomic
// fractions were typed, light and heavy elements mixed: no warning on a
// value after either file, though the editor's fractions carry its
// 5-decimal rounding; a compound with a nonmetal runs at the mixture of its
// elements' densities, and is told so.
TEST_F(OptionConsistency, CompositionsTheElementEditorMakesGiveNoWarning)
{
    struct Case {
        const char* name;
        std::vector<int> Z;
        std::vector<double> typed;
        bool atomic;    // the atomic fractions were typed
        bool compound;  // its nonmetals make a fifth of its atoms or more
    };
    // Hydrogen of 0.1 wt% in gold makes 16 % of its atoms, the carbon trace
    // in lead 0.2 %.
    const Case cases[] = {
        {"iron-nickel by weight", {26, 28}, {0.7, 0.3}, false, false},
        {"silica by atoms", {14, 8}, {0.33333, 0.66667}, true, true},
        {"gold hydride by atoms", {79, 1}, {0.5, 0.5}, true, true},
        {"hydrogen in gold by weight", {79, 1}, {0.999, 0.001}, false, false},
        {"uranium lithium hydride by atoms", {92, 3, 1}, {0.123456789, 0.3, 0.576543211}, true, true},
        {"carbon trace in lead by weight", {82, 6}, {0.99987654321, 0.00012345679}, false, false},
    };
    for (const Case& c : cases) {
        std::vector<SElement> elements;
        for (std::size_t k = 0; k < c.Z.size(); ++k) {
            elements.push_back(H::MakeTableElement(c.Z[k], c.atomic ? 0.0 : c.typed[k]));
            elements.back().AtomicFraction = c.atomic ? c.typed[k] : 0.0;
        }
        // The editor converts from the rounded fractions but keeps what was typed.
        std::vector<SElement> converted = elements;
        if (c.atomic)
            H::ComputeWeightFractions(converted);
        else
            H::ComputeAtomicFractions(converted);
        for (std::size_t k = 0; k < elements.size(); ++k) {
            if (c.atomic)
                elements[k].WeightFraction = converted[k].WeightFraction;
            else
                elements[k].AtomicFraction = converted[k].AtomicFraction;
        }
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        SRegion& region = options.m_specimen[0].Region[0];
        region.Element = elements;
        region.NbElement = static_cast<std::int32_t>(elements.size());
        region.TotalWeightFraction = RoundDecimal(H::ComputeTotalWeightFraction(elements), 3);
        region.TotalAtomicFraction = RoundDecimal(H::ComputeTotalAtomicFraction(elements), 3);
        region.TotalDensity = H::ComputeMixtureDensity(elements);
        region.MeanDensity = H::ComputeMixtureDensity(elements);
        region.MeanZ = H::ComputeMeanZ(elements);
        region.MeanAtomicMass = H::ComputeMeanAtomicMass(elements);
        H::ComputeRegionAtomicDensities(region);

        const std::string path = (m_folder.Path() / "editor.kvc").string();
        ASSERT_FALSE(WriteConfigurationFile(path, options, 0).m_error);
        SOption read = MakeOptions(1);
        ASSERT_FALSE(ReadConfigurationFile(path, read, 0, SApplicationDataAndOption{}).m_error);
        EXPECT_EQ(LinesOnStoredValues(Check(read), c.compound), "") << c.name;
        EXPECT_EQ(LinesOnStoredValues(Check(ThroughSimulationFile(read)), c.compound), "")
            << c.name << " through a simulation file";
    }
}

// Region 1 of table elements by weight, its other values as the run derives
// them: a compound is told where its nonmetals and metalloids make 20 % or
// more of its atoms in whole per cent, and the line says their share; a
// steel's traces and the graphite of cast iron, whose mixtures come within
// a few per cent, are not.
TEST(OptionDensityConsistency, ACompoundIsToldByTheShareOfItsAtomsThatAreNoMetals)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, double>> weights;  // Z and weight fraction
        std::string line;                             // empty: none
    } cases[] = {
        {"316 steel",
         {{26, 0.6567}, {24, 0.17}, {28, 0.12}, {42, 0.025}, {25, 0.02}, {14, 0.0075}, {6, 0.0008}},
         ""},
        {"304 steel",
         {{26, 0.709}, {24, 0.18}, {28, 0.08}, {25, 0.02}, {14, 0.0075}, {6, 0.0008}, {15, 0.00045}, {16, 0.0003}},
         ""},
        {"cast iron of 4 wt% C, 16 % of its atoms", {{26, 0.96}, {6, 0.04}}, ""},
        {"iron of 4.7 wt% C, 18.65 % of its atoms", {{26, 0.953}, {6, 0.047}}, ""},
        {"Fe80B20 by weight to 3 decimals, 19.94 % of its atoms",
         {{26, 0.954}, {5, 0.046}},
         "r: region 1 is a compound with B (20 % of its atoms), and with UserDefinedDensity = 0 the run gives it "
         "the mixture of its elements' densities, 1 / sum(w / rho) = "},
        {"cementite", {{26, 0.93311}, {6, 0.06689}}, "r: region 1 is a compound with C (25 % of its atoms)"},
        {"silicon carbide", {{14, 0.70045}, {6, 0.29955}}, "r: region 1 is a compound with Si and C (100 % of"},
        {"brass", {{29, 0.7}, {30, 0.3}}, ""},
    };
    for (const auto& c : cases) {
        SOption options = MakeOptions(1);
        ResetConfiguration(options, 0, SApplicationDataAndOption{});
        SRegion& region = options.m_specimen[0].Region[0];
        region.Element.clear();
        for (const auto& [Z, weight] : c.weights)
            region.Element.push_back(H::MakeTableElement(Z, weight));
        region.NbElement = static_cast<std::int32_t>(region.Element.size());
        region.Label.clear();
        region.MeanDensity = region.TotalDensity = H::ComputeMixtureDensity(region.Element);
        CWarningSink warnings;
        CheckRegionDensities(options.m_specimen[0], "r", warnings);
        ExpectLines(warnings.Messages(), c.line.empty() ? std::vector<std::string>{} : std::vector{c.line}, c.name);
    }
}

// One hand edit of the iron-nickel example, and the lines it gives.
struct SCompositionEdit {
    const char* name;
    std::function<void(SOptionSpecimen&)> edit;
    std::vector<std::string> lines;
};

SElement& ElementOf(SOptionSpecimen& s, int m) { return s.Region[0].Element[m]; }

// Iron-nickel, an alloy, runs at the mixture of its elements' densities
// without a word where the file gives that density; where an edit moves
// the mixture away from it:
const std::string kStoredDensities = "region 1 (FeNi) stores MeanDensity = 8.3486 and TotalDensity = 8.3486 g/cm3, "
                                     "but with UserDefinedDensity = 0 the run gives it the mixture of its elements' "
                                     "densities, 1 / sum(w / rho) = ";

std::vector<SCompositionEdit> FractionEdits()
{
    // clang-format off
    return {
        {"a weight fraction", [](SOptionSpecimen& s) { ElementOf(s, 1).WeightFraction = 0.3; },
         {"region 1: the weight fractions add up to 0.8; the run normalises them to Fe 0.625, Ni 0.375. Make them "
          "add up to 1 to silence this.",
          "region 1 stores AtomicDensity_1 = 4.50121e+22 (the run uses 5.5404e+22 atoms/cm3), AtomicFraction_1 = "
          "0.51245 (the run uses 0.6366), AtomicDensity_2 = 4.28243e+22 (the run uses 3.16267e+22 atoms/cm3), "
          "AtomicFraction_2 = 0.48755 (the run uses 0.3634), MeanZ = 27 (the run uses 26.75), MeanAtomicMass = "
          "57.2735 (the run uses 56.9169 g/mol); the run derives these values from the weight fractions and the "
          "element densities.",
          kStoredDensities + "8.22085 g/cm3. To run at 8.3486 g/cm3, set UserDefinedDensity = 1 " + kHowToGive + "; to run "
          "at 8.22085 g/cm3, write MeanDensity = 8.22085 and TotalDensity = 8.2209 to silence this."}},
        {"weight fractions within the totals' step of 1",
         [](SOptionSpecimen& s) { ElementOf(s, 1).WeightFraction = 0.50004; }, {}},
        {"an atomic density 1 % off", [](SOptionSpecimen& s) { ElementOf(s, 0).AtomicDensity *= 1.01; },
         {"region 1 stores AtomicDensity_1 = 4.54622e+22 (the run uses 4.50121e+22 atoms/cm3); the run derives "
          "this value from"}},
        {"an atomic density within the rounding", [](SOptionSpecimen& s) { ElementOf(s, 0).AtomicDensity *= 1 + 5e-5; },
         {}},
        {"an atomic fraction", [](SOptionSpecimen& s) { ElementOf(s, 1).AtomicFraction = 0.4; },
         {"region 1 stores AtomicFraction_2 = 0.4 (the run uses 0.48755);"}},
        {"an atomic fraction a step of its rounding off",
         [](SOptionSpecimen& s) { ElementOf(s, 1).AtomicFraction += 1e-5; }, {}},
        {"totals rounded to 3 decimals", [](SOptionSpecimen& s) { s.Region[0].TotalAtomicFraction = 1.0; }, {}},
        {"a total atomic fraction", [](SOptionSpecimen& s) { s.Region[0].TotalAtomicFraction = 0.9; },
         {"region 1 stores TotalAtomicFraction = 0.9 (the atomic fractions the run derives add up to 1);"}},
        {"a mean atomic number", [](SOptionSpecimen& s) { s.Region[0].MeanZ = 26.0; },
         {"region 1 stores MeanZ = 26 (the run uses 27);"}},
    };
    // clang-format on
}

std::vector<SCompositionEdit> DensityEdits()
{
    // clang-format off
    return {
        {"an element density", [](SOptionSpecimen& s) { ElementOf(s, 1).Density = 10.0; },
         {"stores AtomicDensity_1 = 4.50121e+22 (the run uses 4.74554e+22 atoms/cm3), AtomicDensity_2 = 4.28243e+22 "
          "(the run uses 4.51489e+22 atoms/cm3); the run derives",
          kStoredDensities + "8.80179 g/cm3. To run at 8.3486 g/cm3"}},
        // The density the file gives is the one meant, not the mixture.
        {"a typed mean density", [](SOptionSpecimen& s) { s.Region[0].MeanDensity = 8.0; },
         {"region 1 (FeNi) stores MeanDensity = 8 g/cm3, but with UserDefinedDensity = 0 the run gives it the "
          "mixture of its elements' densities, 1 / sum(w / rho) = 8.34861 g/cm3. To run at 8 g/cm3, set "
          "UserDefinedDensity = 1 " + kHowToGive + "; to run at 8.34861 g/cm3, write MeanDensity = 8.34861 to "
          "silence this."}},
        // The user's density is used, and the atomic densities follow it.
        {"a user-defined mean density",
         [](SOptionSpecimen& s) {
             s.UserDefinedDensity = true;
             s.Region[0].MeanDensity = 8.0;
         },
         {"stores AtomicDensity_1 = 4.50121e+22 (the run uses 4.31325e+22 atoms/cm3), AtomicDensity_2 = 4.28243e+22 "
          "(the run uses 4.10361e+22 atoms/cm3); the run derives these values from the weight fractions and the "
          "density the user defined (MeanDensity)."}},
        {"a user-defined mean density with its atomic densities",
         [](SOptionSpecimen& s) {
             s.UserDefinedDensity = true;
             s.Region[0].MeanDensity = 8.0;
             H::ComputeRegionAtomicDensities(s.Region[0], true);
         },
         {}},
        // The total density is the mixture's, which the run does not use.
        {"a user-defined mean density with another total density",
         [](SOptionSpecimen& s) {
             s.UserDefinedDensity = true;
             s.Region[0].MeanDensity = 8.0;
             s.Region[0].TotalDensity = 8.0;
             H::ComputeRegionAtomicDensities(s.Region[0], true);
         },
         {}},
    };
    // clang-format on
}

// Both tables.
std::vector<SCompositionEdit> CompositionEdits()
{
    std::vector<SCompositionEdit> edits = FractionEdits();
    for (SCompositionEdit& edit : DensityEdits())
        edits.push_back(std::move(edit));
    return edits;
}

// One hand edit of iron-nickel each: what disagrees with its sources, and
// only that, is named.
TEST_F(OptionConsistency, StoredCompositionAgainstItsSources)
{
    const SOption ironNickel = ReadOptions(m_folder.Path(), "feni.kvc", HandEdited::Example("feni_15keV.kvc"));
    for (const SCompositionEdit& c : CompositionEdits()) {
        SOption options = ironNickel;
        c.edit(options.m_specimen[0]);
        ExpectLines(Check(options), c.lines, c.name);
    }
    // The lines name the file the options were read from.
    SOption edited = ironNickel;
    ElementOf(edited.m_specimen[0], 0).AtomicDensity = 4e22;
    const std::vector<std::string> lines = Check(edited);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              std::string("feni.kvc")
                  + ": region 1 stores AtomicDensity_1 = 4e+22 (the run uses 4.50121e+22 atoms/cm3); the "
                    "run derives this value from the weight fractions and the element densities. Write the "
                    "values the run uses, or edit the region's elements in the Specimen dialog and press "
                    "Ok, to silence this.");
}

// A region written by hand, and what its reading and the start of its run
// say, one fragment per line; saved: the lines once the program has saved
// the configuration and read it back.
struct SHandWrittenCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> saved;
};

// text with the keys given written at the head of its region.
std::string WithKeys(const std::string& text, const std::string& given)
{
    return HandEdited::Replace(text, "NbElement=", given + "NbElement=");
}

// text with the region's density the user's own.
std::string OwnDensity(const std::string& text)
{
    return HandEdited::Replace(text, "UserDefinedDensity=0", "UserDefinedDensity=1");
}

// How the compound line of quartz, all of whose atoms are no metals, begins.
const std::string kQuartzCompound =
    "h.kvc: region 1 (SiO2) is a compound with Si and O (100 % of its atoms), and with UserDefinedDensity = 0 ";

// What the compound line says of a region at the mixture of density.
std::string AtTheMixture(const std::string& density)
{
    return "the run gives it the mixture of its elements' densities, 1 / sum(w / rho) = " + density
           + " g/cm3, not the compound's own density: every length in nm (depths, ranges, the depth axis of "
             "phi-rho-z) goes as 1 / density. ";
}

std::vector<SHandWrittenCase> HandWrittenCases()
{
    using HandEdited::Replace;
    const std::string quartz = HandEdited::HandWrittenQuartz();
    const std::string copper = HandEdited::HandWrittenCopper();
    const std::string compound = AtTheMixture("1.74436");
    const std::vector<std::string> mixture = {
        kQuartzCompound + compound
        + "To run at the compound's density, set UserDefinedDensity = 1 and MeanDensity = that density in g/cm3 "
        + kHowToGive + "."};
    const std::vector<std::string> meanZ = {
        "h.kvc: region 1 stores MeanZ = 8 (the run uses 10.8051); the run derives this value from the weight "
        "fractions and the density the user defined (MeanDensity). Write the values the run uses, or edit the "
        "region's elements in the Specimen dialog and press Ok (then type the region's density again in its Mean "
        "Density (g/cm^3), which the element editor sets to the mixture of the elements' densities), to silence "
        "this."};
    const std::vector<std::string> givenDensity = {
        "h.kvc: region 1 (SiO2) stores MeanDensity = 2.65 and TotalDensity = 2.65 g/cm3, but with "
        "UserDefinedDensity = 0 "
        + compound + "To run at 2.65 g/cm3, set UserDefinedDensity = 1 " + kHowToGive + "."};
    const std::vector<std::string> copperDensity = {
        "h.kvc: region 1 (Cu) stores MeanDensity = 8 g/cm3, but with UserDefinedDensity = 0 the run gives it its "
        "element's density, 8.96 g/cm3. To run at 8 g/cm3, set UserDefinedDensity = 1 "
        + kHowToGive + "; to run at 8.96 g/cm3, write MeanDensity = 8.96 to silence this."};
    // clang-format off
    return {
        {"quartz at its own density", WithKeys(OwnDensity(quartz), "MeanDensity=2.65\nTotalDensity=2.65\n"), {}, {}},
        {"quartz at the mixture", quartz, mixture, mixture},
        {"quartz with its density, not switched on", WithKeys(quartz, "MeanDensity=2.65\nTotalDensity=2.65\n"),
         givenDensity, givenDensity},
        // What the program saves is the default the run uses.
        {"quartz switched on without its density", OwnDensity(quartz),
         {"h.kvc: region 1 (SiO2): UserDefinedDensity = 1, but the file gives no MeanDensity for the region, so the "
          "run uses the default, 1.429 g/cm3. Write the region's density in MeanDensity " + kHowToGive
          + " to silence this."}, {}},
        {"quartz with oxygen's mean Z", WithKeys(OwnDensity(quartz), "MeanDensity=2.65\nMeanZ=8\n"), meanZ, meanZ},
        {"copper", copper, {}, {}},
        {"copper with another density", WithKeys(copper, "MeanDensity=8\n"), copperDensity, copperDensity},
    };
    // clang-format on
}

// The line of elements whose data the reading took from the element table,
// which is no warning (ReadAndSaved marks it "Note: ").
std::string Filled(const std::string& elements, const std::string& missing, const char* saved = "them")
{
    return "Note: h.kvc: [Region_1] " + elements + " no " + missing
           + ": the run takes the element table's values. A save " + "writes " + saved + ".";
}

// Regions written by hand without some of their elements' keys: what the
// file leaves out comes from the element table for the element's Z, told
// in one line per region where its elements are alike, which is no warning
// but where a weight fraction is missing too, and in a warning of its own
// for an element that runs as oxygen; what the program saves is what the
// run took.
std::vector<SHandWrittenCase> MissingElementDataCases()
{
    using HandEdited::Replace;
    const std::string quartz = HandEdited::HandWrittenQuartz();
    const std::string copper = HandEdited::HandWrittenCopper();
    const std::string copperKeys = "Symbol_1=Cu\nName_1=Copper\nZ_1=29\nWeightFraction_1=1\nDensity_1=8.96\n"
                                   "AtomicMass_1=63.546\nJ_1=314.05142\nK_1=0.83139\n";
    const auto compound = [](const std::string& density) {
        return kQuartzCompound + AtTheMixture(density)
               + "To run at the compound's density, set UserDefinedDensity = 1 "
               + "and MeanDensity = that density in g/cm3 " + kHowToGive + ".";
    };
    const std::vector<std::string> equalWeights = {
        "h.kvc: region 1: the weight fractions add up to 2; the run normalises them to Si 0.5, O 0.5. Make them add "
        "up to 1 to silence this.",
        compound("1.77152")};
    const std::string ownZ = ". Write its Z in Z_1 to run it as its own element.";
    const std::string typeAgain = ": the run takes the element as Cu. Type its Z again in the region's element "
                                  "dialog, which writes the symbol, the name and the data of Cu, to silence this.";
    const auto twice = [](const std::string& given) {
        return "h.kvc: region 1 holds Z = 29 (Cu) as elements 1 and 2 (" + given + "): the run gives the results of "
               + "one element of their weight fractions added up. Make them one element to silence this.";
    };
    const auto without = [](std::string text, const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            text = Replace(text, line + "\n", "");
        return text;
    };
    // clang-format off
    return {
        {"copper without its atomic mass, J and k", Replace(copper, "AtomicMass_1=63.546\nJ_1=314.05142\nK_1=0.83139\n", ""),
         {Filled("element 1 (Cu) has", "AtomicMass_1, J_1 and K_1")}, {}},
        {"oxygen as its Z alone", Replace(copper, copperKeys, "Z_1=8\n"),
         {Filled("element 1 (O) has", "Symbol_1, Name_1, Density_1, AtomicMass_1, J_1 and K_1")}, {}},
        {"silicon as its Z alone", Replace(copper, copperKeys, "Z_1=14\n"),
         {Filled("element 1 (Si) has", "Symbol_1, Name_1, Density_1, AtomicMass_1, J_1 and K_1")}, {}},
        {"quartz without its symbols and names", without(quartz, {"Symbol_1=Si", "Name_1=Silicon", "Symbol_2=O", "Name_2=Oxygen"}),
         {Filled("elements 1 and 2 (Si, O) have", "Symbol_n and Name_n"), compound("1.74436")}, {compound("1.74436")}},
        {"quartz without weight fractions", without(quartz, {"WeightFraction_1=0.46752", "WeightFraction_2=0.53248"}),
         {"h.kvc: [Region_1] elements 1 and 2 (Si, O) have no WeightFraction_n: each WeightFraction_n reads as 1. Write "
          "the weight fractions to silence this.", equalWeights[0], equalWeights[1]}, equalWeights},
        // The run does not read an element's density beside the user's.
        {"quartz at its own density without its elements'",
         WithKeys(without(OwnDensity(quartz), {"Density_1=2.33", "Density_2=1.429"}), "MeanDensity=2.65\n"), {}, {}},
        {"copper named by its symbol alone", Replace(copper, "Z_1=29\n", ""),
         {"Note: h.kvc: [Region_1] element 1 (Cu, named by Symbol_1) has no Z_1. A save writes it."}, {}},
        // A symbol or a name names its element in any letter case.
        {"quartz named by its symbols in any case", Replace(Replace(without(quartz, {"Z_1=14", "Z_2=8"}), "Symbol_1=Si", "Symbol_1=SI"), "Symbol_2=O", "Symbol_2=o"),
         {"Note: h.kvc: [Region_1] elements 1 and 2 (Si, O, named by Symbol_n) have no Z_n. A save writes them.", compound("1.74436")},
         {compound("1.74436")}},
        {"quartz named by its names alone", without(quartz, {"Symbol_1=Si", "Z_1=14", "Symbol_2=O", "Z_2=8"}),
         {Filled("elements 1 and 2 (Si, O, named by Name_n) have", "Symbol_n and Z_n"), compound("1.74436")},
         {compound("1.74436")}},
        {"an element of a label and no Z", Replace(copper, "Symbol_1=Cu\nName_1=Copper\nZ_1=29\n", "Symbol_1=Cuivre\nName_1=Cuivre\n"),
         {"h.kvc: [Region_1] element 1 runs as oxygen (Z = 8): it has no Z_1, and its Symbol_1 = Cuivre and Name_1 = Cuivre "
          "name no element the run takes" + ownZ}, {}},
        {"an element of no key", Replace(copper, copperKeys, ""),
         {"h.kvc: [Region_1] element 1 runs as oxygen (Z = 8): it has no Z_1, Symbol_1 and Name_1; oxygen's values stand "
          "for its missing Density_1, AtomicMass_1, J_1 and K_1" + ownZ}, {}},
        // A key the file does not hold is named as missing, never quoted.
        {"copper of another element's name", Replace(copper, "Name_1=Copper\nZ_1=29\n", "Name_1=Sodium\n"),
         {"Note: h.kvc: [Region_1] element 1 (Cu, named by Symbol_1) has no Z_1. A save writes it.",
          "h.kvc: region 1, element 1 (Z = 29, Cu): Name_1 = Sodium names Z = 11 (Na), but the file has no Z_1 and "
          "Symbol_1 = Cu names Z = 29 (Cu)" + typeAgain},
         {"h.kvc: region 1, element 1 (Z = 29, Cu): Name_1 = Sodium names Z = 11 (Na), but Z_1 = 29" + typeAgain}},
        // One Z twice in a region, almost always a slip of typing.
        {"copper twice", Replace(Replace(copper, "NbElement=1", "NbElement=2"), "WeightFraction_1=1\n",
                                 "WeightFraction_1=0.5\nSymbol_2=CU\nWeightFraction_2=0.5\n"),
         {"Note: h.kvc: [Region_1] element 2 (Cu, named by Symbol_2) has no Name_2, Z_2, Density_2, AtomicMass_2, J_2 and K_2: "
          "the run takes the element table's values. A save writes them.", twice("Z_1 = 29 and Symbol_2 = CU")},
         {twice("Z_1 = 29 and Z_2 = 29")}},
        // A label typed in the element dialog, an empty one among them.
        {"copper with a label", Replace(copper, "Symbol_1=Cu\nName_1=Copper\n", "Symbol_1=Cuivre\nName_1=Cuivre\n"), {}, {}},
        {"copper with an empty label", Replace(copper, "Symbol_1=Cu\n", "Symbol_1=\n"), {}, {}},
    };
    // clang-format on
}

// Silicon as a configuration written by hand with Z_1 alone was saved
// before its reading filled in the element table's values: every key, and
// oxygen's symbol, name and data.
TEST_F(OptionConsistency, AnElementOfAnotherElementsSymbol)
{
    const std::string silicon = HandEdited::Replace(
        HandEdited::HandWrittenCopper(),
        "Symbol_1=Cu\nName_1=Copper\nZ_1=29\nWeightFraction_1=1\nDensity_1=8.96\nAtomicMass_1=63.546\n"
        "J_1=314.05142\nK_1=0.83139\n",
        "Symbol_1=O\nName_1=Oxygen\nZ_1=14\nWeightFraction_1=1\nDensity_1=1.429\nAtomicMass_1=15.994\nJ_1=92\n"
        "K_1=0.7927028\n");
    SOption options = ReadOptions(m_folder.Path(), "h.kvc", silicon);
    const std::string line =
        "h.kvc: region 1, element 1 (Z = 14, Si): Symbol_1 = O and Name_1 = Oxygen name Z = 8 (O), but Z_1 = 14: "
        "the "
        "run takes the element as Si, with Density_1 = 1.429 g/cm3, AtomicMass_1 = 15.994 g/mol, J_1 = 92 eV and "
        "K_1 = 0.792703, the values of O, where the element table gives Si 2.33 g/cm3, 28.0855 g/mol, 172.253 eV "
        "and "
        "0.80929. Type its Z again in the region's element dialog, which writes the symbol, the name and the data "
        "of "
        "Si, to silence this.\n";
    EXPECT_TRUE(options.m_general[0].m_readWarnings.empty());
    EXPECT_EQ(Joined(Check(options)), line);
    // Its own data, or a user's, are no other element's; a label names none.
    SElement& element = ElementOf(options.m_specimen[0], 0);
    element = H::MakeTableElement(14, 1.0);
    element.Symbol = "O";
    element.AtomicFraction = 1.0;
    H::ComputeRegionAtomicDensities(options.m_specimen[0].Region[0]);
    EXPECT_EQ(
        Joined(Check(options)),
        "h.kvc: region 1, element 1 (Z = 14, Si): Symbol_1 = O names Z = 8 (O), but Z_1 = 14: the run takes the "
        "element as Si. Type its Z again in the region's element dialog, which writes the symbol, the name and "
        "the data of Si, to silence this.\n");
    element.Symbol = "Qz";
    EXPECT_EQ(Joined(Check(options)), "");
    // Other lines name it by the table's symbol too.
    element.WeightFraction = 0.5;
    EXPECT_EQ(Joined(Check(options)), "h.kvc: region 1: the weight fractions add up to 0.5; the run normalises them "
                                      "to Si 1. Make them add up to 1 to silence this.\n");
}

// A region written by hand is warned of only where the run uses a value
// other than one the file gives, or where its density may not be the one
// meant; a value the file does not give, which the run derives, is no
// fault, and neither is a value the program wrote once it has saved the
// configuration.
// What reading c's text as h.kvc in folder and the start of its run say,
// and what they say once the program has saved the configuration into the
// file and read it back.
struct SReadAndSaved {
    std::vector<std::string> lines;
    std::vector<std::string> saved;
};

SReadAndSaved ReadAndSaved(const fs::path& folder, const SHandWrittenCase& c)
{
    const fs::path path = folder / "h.kvc";
    std::ofstream(path, std::ios::binary) << c.text;
    SOption options = MakeOptions(1);
    CWarningSink warnings;
    SReadAndSaved said;
    const SApplicationDataAndOption none{};
    if (ReadConfigurationFile(path.string(), options, 0, none, &warnings).m_error) {
        ADD_FAILURE() << c.name << ": not read";
        return said;
    }
    CheckConfiguration(options, 0, warnings);
    // The lines of the element table's values, which no warning repeats,
    // come first, as the reading gave them.
    for (const SReadWarning& line : options.m_general[0].m_readWarnings)
        if (line.kind == EReadLine::TableValues)
            said.lines.push_back("Note: h.kvc: " + line.text);
    said.lines.insert(said.lines.end(), warnings.Messages().begin(), warnings.Messages().end());
    EXPECT_FALSE(SaveConfigurationFile(path.string(), options, 0).m_error) << c.name;
    SOption saved = MakeOptions(1);
    CWarningSink again;
    EXPECT_FALSE(ReadConfigurationFile(path.string(), saved, 0, none, &again).m_error) << c.name;
    CheckConfiguration(saved, 0, again);
    said.saved = again.Messages();
    return said;
}

TEST_F(OptionConsistency, RegionsWrittenByHand)
{
    std::vector<SHandWrittenCase> cases = HandWrittenCases();
    for (SHandWrittenCase& c : MissingElementDataCases())
        cases.push_back(std::move(c));
    for (const SHandWrittenCase& c : cases) {
        const SReadAndSaved said = ReadAndSaved(m_folder.Path(), c);
        EXPECT_EQ(Joined(said.lines), Joined(c.lines)) << c.name;
        EXPECT_EQ(Joined(said.saved), Joined(c.saved)) << c.name << ", saved";
    }
}

// text without each of lines ("TOA=35", ...), with the edits given after.
std::string Without(std::string text, const std::vector<std::string>& lines,
                    const std::vector<std::pair<std::string, std::string>>& edits = {})
{
    for (const std::string& line : lines)
        text = HandEdited::Replace(text, "\n" + line + "\n", "\n");
    for (const auto& [from, to] : edits)
        text = HandEdited::Replace(text, from, to);
    return text;
}

// Copper's settings, but for keys a file written by hand leaves out, one
// fragment per line, read and once saved. A value the run derives that the
// file leaves out follows without a word (the polar angle from TOA, each
// single value from the start of its series), and the save writes it as the
// run derives it; a key the file leaves out is quoted with no value, the
// reader's default, but named as missing, until a save writes it.
std::vector<SHandWrittenCase> KeysLeftOutCases()
{
    const std::string copper = HandEdited::HandWrittenCopper();
    const std::string angle = "but the detector's polar angle follows from the take-off angle TOA";
    const std::string series = "h.kvc: section [OptionSimulation], ";
    const std::string fiveToTwenty =
        "the run takes 5 energies from 5 keV to 25 keV (StartEnergy + j x StepEnergy), ";
    // clang-format off
    return {
        {"a take-off angle alone", Without(copper, {"AngleThetaDetector=55"}, {{"TOA=35", "TOA=40"}}), {}, {}},
        {"the starts of the series alone", Without(copper, {"IncidentEnergy=20", "PosXInit=0"},
            {{"StartEnergy=20", "StartEnergy=15"}, {"EndEnergy=20", "EndEnergy=15"}, {"StartPosXInit=0", "StartPosXInit=5"}, {"EndPosXInit=0", "EndPosXInit=5"}}), {}, {}},
        {"both angles, at odds", Without(copper, {}, {{"TOA=35", "TOA=40"}}),
         {"h.kvc: AngleThetaDetector = 55 degrees, " + angle + " = 40 degrees as 90 degrees - TOA; the run uses 50 degrees. Set AngleThetaDetector to 90 - TOA, or set TOA, to silence this."},
         {"h.kvc: AngleThetaDetector = 55 degrees, " + angle + " = 40 degrees"}},
        {"a polar angle alone", Without(copper, {"TOA=35"}, {{"AngleThetaDetector=55", "AngleThetaDetector=60"}}),
         {"h.kvc: AngleThetaDetector = 60 degrees, " + angle + ", which the file does not give, as 90 degrees - TOA; the run uses 55 degrees. Set TOA to the take-off angle meant, or leave AngleThetaDetector out, to silence this."},
         {"h.kvc: AngleThetaDetector = 60 degrees, " + angle + " = 35 degrees as"}},
        {"a single energy alone", Without(copper, {"StartEnergy=20"}, {{"IncidentEnergy=20", "IncidentEnergy=15"}}),
         {"h.kvc: IncidentEnergy = 15 keV, but the run takes its energies from the series that starts at StartEnergy, which the file does not give; the run uses 1 energy of 20 keV. Set StartEnergy to the value meant, or leave IncidentEnergy out, to silence this."},
         {"h.kvc: IncidentEnergy = 15 keV, but the run takes its energies from the series that starts at StartEnergy = 20 keV; the run uses 1 energy of 20 keV. Set IncidentEnergy to StartEnergy to silence this."}},
        {"a series without its count", Without(copper, {"IncidentEnergy=20", "NbStepEnergy=1"},
            {{"MultiEnergy=0", "MultiEnergy=1"}, {"StartEnergy=20", "StartEnergy=5"}, {"EndEnergy=20", "EndEnergy=25"}, {"StepEnergy=1", "StepEnergy=5"}}),
         {series + "no NbStepEnergy: the run takes 1 energy of 5 keV (StartEnergy + j x StepEnergy), but MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 25 keV and StepEnergy = 5 keV make 5 energies from 5 keV to 25 keV. Set NbStepEnergy = 5, as the Simulation dialog's Ok does, to silence this."},
         {series + "NbStepEnergy = 1: the run takes 1 energy of 5 keV"}},
        {"a series without its end", Without(copper, {"IncidentEnergy=20", "EndEnergy=20"},
            {{"MultiEnergy=0", "MultiEnergy=1"}, {"StartEnergy=20", "StartEnergy=5"}, {"StepEnergy=1", "StepEnergy=5"}, {"NbStepEnergy=1", "NbStepEnergy=5"}}),
         {series + "NbStepEnergy = 5: " + fiveToTwenty + "but MultiEnergy = 1, StartEnergy = 5 keV and StepEnergy = 5 keV (the file gives no EndEnergy) make 4 energies from 5 keV to 20 keV. Set NbStepEnergy = 4"},
         {series + "NbStepEnergy = 5: " + fiveToTwenty + "but MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 20 keV and StepEnergy = 5 keV make 4 energies"}},
        {"a count without its series", Without(copper, {"MultiEnergy=0", "IncidentEnergy=20", "StartEnergy=20", "EndEnergy=20", "StepEnergy=1"}, {{"NbStepEnergy=1", "NbStepEnergy=5"}}),
         {series + "NbStepEnergy = 5: the run takes 5 energies from 20 keV to 24 keV (StartEnergy + j x StepEnergy), but the defaults of MultiEnergy, StartEnergy, EndEnergy and StepEnergy, which the file does not give, make 1 energy of 20 keV. Set NbStepEnergy = 1"},
         {series + "NbStepEnergy = 5: the run takes 5 energies from 20 keV to 24 keV (StartEnergy + j x StepEnergy), but MultiEnergy = 0, StartEnergy = 20 keV"}},
        {"a fixed seed without its generator", Without(copper, {"TypeRandomGenerator=5"}, {{"Idum=-1", "Idum=5"}}),
         {"h.kvc: Idum = 5 does not restart the random numbers of ran3 (the file gives no TypeRandomGenerator) at each run point:"},
         {"h.kvc: Idum = 5 does not restart the random numbers of TypeRandomGenerator = 5 at each run point:"}},
        {"quartz without the density switch", Without(HandEdited::HandWrittenQuartz(), {"UserDefinedDensity=0"}),
         {"h.kvc: region 1 (SiO2) is a compound with Si and O (100 % of its atoms), and with no UserDefinedDensity in the file the run gives it the mixture"},
         {kQuartzCompound + "the run gives it the mixture"}},
        {"a region deeper than the specimen's unwritten bottom", Without(copper, {"hZMinSpecimen=-20000000000"}, {{"\nLabel=Cu", "\nhZMinRegion=-30000000000\nLabel=Cu"}}),
         {"h.kvc: the box of region 1 (Cu) differs from the specimen's box in z (hZMinRegion = -30000000000 nm where the file gives no hZMinSpecimen)"},
         {"(hZMinRegion = -30000000000 nm where hZMinSpecimen = -20000000000 nm)"}},
        {"a region turned over against its unwritten bound", Without(copper, {}, {{"\nLabel=Cu", "\nhXMaxRegion=-20000000000\nLabel=Cu"}}),
         {"h.kvc: the box of region 1 (Cu) is turned over in x (hXMaxRegion = -20000000000 nm is not above the default of hXMinRegion, which the file does not give), but"},
         {"is turned over in x (hXMinRegion = -10000000000 nm is not below hXMaxRegion = -20000000000 nm), but"}},
    };
    // clang-format on
}

TEST_F(OptionConsistency, KeysTheFileLeavesOutAreNamedAsMissing)
{
    for (const SHandWrittenCase& c : KeysLeftOutCases()) {
        const SReadAndSaved said = ReadAndSaved(m_folder.Path(), c);
        ExpectLines(said.lines, c.lines, c.name);
        ExpectLines(said.saved, c.saved, std::string(c.name) + ", saved");
    }
}

// One series set on the defaults (20 keV, X and Y 0 nm, single values);
// energies in eV.
struct SSeriesCase {
    const char* name;
    char series;  // 'E', 'X' or 'Y'
    bool multi;
    double start, end, step;
    std::int32_t count;
    std::string line;  // empty: no warning
    bool kvs = false;  // the values came through a simulation file
};
const std::string kTail = ", as the Simulation dialog's Ok does, to silence this.";
// clang-format off
const SSeriesCase kSeriesCases[] = {
    {"one energy", 'E', false, 20000, 20000, 1000, 1, ""},
    {"five steps of one energy", 'E', false, 20000, 20000, 1000, 5,
     "s.kvc: section [OptionSimulation], NbStepEnergy = 5: the run takes 5 energies from 20 keV to 24 keV "
     "(StartEnergy + j x StepEnergy), but MultiEnergy = 0, StartEnergy = 20 keV, EndEnergy = 20 keV and "
     "StepEnergy = 1 keV make 1 energy of 20 keV. Set NbStepEnergy = 1" + kTail},
    {"a series of energies", 'E', true, 5000, 25000, 5000, 5, ""},
    {"a series of energies one step short", 'E', true, 5000, 25000, 5000, 4,
     "s.kvc: section [OptionSimulation], NbStepEnergy = 4: the run takes 4 energies from 5 keV to 20 keV "
     "(StartEnergy + j x StepEnergy), but MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 25 keV and "
     "StepEnergy = 5 keV make 5 energies from 5 keV to 25 keV. Set NbStepEnergy = 5" + kTail},
    {"start and end exchanged", 'E', true, 30000, 10000, 5000, 5,
     "s.kvc: section [OptionSimulation], StartEnergy = 30 keV: the run takes 5 energies from 30 keV to 50 keV "
     "(StartEnergy + j x StepEnergy), but MultiEnergy = 1, StartEnergy = 30 keV, EndEnergy = 10 keV and "
     "StepEnergy = 5 keV make 5 energies from 10 keV to 30 keV. Set StartEnergy = 10 keV" + kTail},
    // The step of a single value is never used.
    {"a single energy with another step", 'E', false, 20000, 20000, 2000, 1, ""},
    {"three steps of one energy 2 keV apart", 'E', false, 20000, 20000, 2000, 3,
     "s.kvc: section [OptionSimulation], StepEnergy = 2 keV, NbStepEnergy = 3: the run takes 3 energies from 20 "
     "keV to 24 keV (StartEnergy + j x StepEnergy), but MultiEnergy = 0, StartEnergy = 20 keV, EndEnergy = 20 "
     "keV and StepEnergy = 2 keV make 1 energy of 20 keV. Set StepEnergy = 1 keV and NbStepEnergy = 1" + kTail},
    // (0.3 - 0) / 0.1 is 2.9999999999999996: 4 values, as the dialog
    // counts them, or 3, as a count truncated without rounding gives.
    {"X positions 0.1 nm apart, truncated", 'X', true, 0, 0.3, 0.1, 3, ""},
    {"X positions 0.1 nm apart, truncated, of a simulation file", 'X', true, 0, 0.3, 0.1, 3, "", true},
    // 5 to 29.99999 keV by 5 keV makes 5 energies; a simulation file
    // writes the end as 30 keV.
    {"energies short of the end", 'E', true, 5000, 29999.99, 5000, 5, ""},
    {"energies short of the end, of a simulation file", 'E', true, 5000, 30000, 5000, 5, "", true},
    {"energies of a simulation file, one short", 'E', true, 5000, 30000, 5000, 4,
     "s.kvc: section [OptionSimulation], NbStepEnergy = 4: the run takes 4 energies from 5 keV to 20 keV "
     "(StartEnergy + j x StepEnergy), but MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 30 keV and "
     "StepEnergy = 5 keV make 6 energies from 5 keV to 30 keV. Set NbStepEnergy = 6" + kTail, true},
    // No writer gives 2 energies from 5 to 15 keV by 5 keV.
    {"energies one short of a whole series", 'E', true, 5000, 15000, 5000, 2,
     "s.kvc: section [OptionSimulation], NbStepEnergy = 2: the run takes 2 energies from 5 keV to 10 keV "
     "(StartEnergy + j x StepEnergy), but MultiEnergy = 1, StartEnergy = 5 keV, EndEnergy = 15 keV and "
     "StepEnergy = 5 keV make 3 energies from 5 keV to 15 keV. Set NbStepEnergy = 3" + kTail},
    {"X positions 0.1 nm apart", 'X', true, 0, 0.3, 0.1, 4, ""},
    {"X positions a step beyond", 'X', true, 0, 0.3, 0.1, 5,
     "s.kvc: section [OptionSimulation], NbStepPosXInit = 5: the run takes 5 beam X positions from 0 nm to 0.4 "
     "nm (StartPosXInit + j x StepPosXInit), but MultiPosXInit = 1, StartPosXInit = 0 nm, EndPosXInit = 0.3 nm "
     "and StepPosXInit = 0.1 nm make 4 beam X positions from 0 nm to 0.3 nm. Set NbStepPosXInit = 4" + kTail},
    {"X positions down by a negative step", 'X', true, 0, -0.3, -0.1, 4, ""},
    {"X positions with a step away from the end", 'X', true, 0, 10, -2, 3,
     "s.kvc: section [OptionSimulation], StartPosXInit = 0 nm, NbStepPosXInit = 3: the run takes 3 beam X "
     "positions from 0 nm to -4 nm (StartPosXInit + j x StepPosXInit), but MultiPosXInit = 1, StartPosXInit = 0 "
     "nm, EndPosXInit = 10 nm and StepPosXInit = -2 nm make 6 beam X positions from 10 nm to 0 nm. Set "
     "StartPosXInit = 10 nm and NbStepPosXInit = 6" + kTail},
    {"two steps of one Y position", 'Y', false, 0, 0, 1, 2,
     "s.kvc: section [OptionSimulation], NbStepPosYInit = 2: the run takes 2 beam Y positions from 0 nm to 1 nm "
     "(StartPosYInit + j x StepPosYInit), but MultiPosYInit = 0, StartPosYInit = 0 nm, EndPosYInit = 0 nm and "
     "StepPosYInit = 1 nm make 1 beam Y position of 0 nm. Set NbStepPosYInit = 1" + kTail},
};
// clang-format on

// Each series as the run takes it against the series its switch, start, end
// and step give.
TEST(OptionSeriesConsistency, StepCountsAgainstTheirSeries)
{
    SOption defaults = MakeOptions(1);
    ResetConfiguration(defaults, 0, SApplicationDataAndOption{});
    for (const SSeriesCase& c : kSeriesCases) {
        SOptionSimulation s = defaults.m_simulation[0];
        const auto set = [&c](bool& multi, double& start, double& end, double& step, std::int32_t& count) {
            multi = c.multi;
            start = c.start;
            end = c.end;
            step = c.step;
            count = c.count;
        };
        if (c.series == 'E')
            set(s.MultiEnergy, s.StartEnergy, s.EndEnergy, s.StepEnergy, s.NbStepEnergy);
        else if (c.series == 'X')
            set(s.MultiPosXInit, s.StartPosXInit, s.EndPosXInit, s.StepPosXInit, s.NbStepPosXInit);
        else
            set(s.MultiPosYInit, s.StartPosYInit, s.EndPosYInit, s.StepPosYInit, s.NbStepPosYInit);
        CWarningSink warnings;
        CheckSeries(s, "s.kvc", warnings, c.kvs);
        EXPECT_EQ(Joined(warnings.Messages()), c.line.empty() ? "" : c.line + "\n") << c.name;
    }
}

TEST_F(OptionConsistency, RegionsBeyondTheFirst)
{
    const SOption two = ReadOptions(m_folder.Path(), "layer.kvc", HandEdited::CopperOnIronNickel());
    ASSERT_EQ(two.m_specimen[0].Region.size(), 2u);
    const std::string path = "layer.kvc";
    EXPECT_EQ(Joined(Check(two)),
              path
                  + ": the specimen has 2 regions, but the electron walk uses the composition of region 1 (Cu) "
                    "throughout the specimen: region 2 is carried in the options, and the run does not use it.\n");

    SOptionSpecimen three = two.m_specimen[0];
    three.Region.push_back(three.Region[1]);
    three.NbRegion = 3;
    CWarningSink warnings;
    CheckRegionsUsed(three, "three", warnings);
    EXPECT_EQ(
        Joined(warnings.Messages()),
        "three: the specimen has 3 regions, but the electron walk uses the composition of region 1 (Cu) "
        "throughout the specimen: regions 2 to 3 are carried in the options, and the run does not use them.\n");

    CWarningSink none;
    CheckRegionsUsed(ReadOptions(m_folder.Path(), "cu.kvc", HandEdited::Example("cu_20keV.kvc")).m_specimen[0], "cu",
                     none);
    EXPECT_TRUE(none.Empty());

    // What the run takes of region 2: with X-rays, its own X-ray results, of
    // its composition and density; no word on the density that only they
    // take, the user's left out with UserDefinedDensity = 1.
    std::string text =
        HandEdited::Replace(HandEdited::CopperOnIronNickel(), "UserDefinedDensity=0", "UserDefinedDensity=1");
    for (const char* key :
         {"MeanDensity=8.3486\n", "AtomicDensity_1=4.50120516112054E22\n", "AtomicDensity_2=4.28243278761667E22\n"})
        text = HandEdited::Replace(text, key, "");
    text = HandEdited::Replace(text, "XRayCompute=0", "XRayCompute=1");
    EXPECT_EQ(
        Joined(Check(ReadOptions(m_folder.Path(), path,
                                 HandEdited::Replace(text, "XRayComputeBackground=0", "XRayComputeBackground=1")))),
        path
            + ": the specimen has 2 regions, but the electron walk uses the composition of region 1 (Cu) "
              "throughout the specimen: region 2 is carried in the options, and no electron enters it; only "
              "its own X-ray results, whose intensities are 0, take their thin-film values and absorption "
              "coefficients from its composition and density.\n");
    EXPECT_EQ(Joined(Check(ReadOptions(m_folder.Path(), path, text))), Joined(Check(two)));
}

// A specimen bounded sideways by hand gets one line saying that the walk
// takes it as unbounded in x and y; a region's box equal to the specimen's
// adds none, one inside it the line of a region inside the specimen.
TEST_F(OptionConsistency, SideBoundsOfTheSpecimen)
{
    using HandEdited::Replace;
    const std::string pillar = HandEdited::CopperPillar();
    const std::string lamella = Replace(Replace(pillar, "hZMinSpecimen=-20000000000", "hZMinSpecimen=-500"),
                                        "hZMinRegion=-20000000000", "hZMinRegion=-500");
    const std::string side = ": the electron walk uses only the specimen's z bounds";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"pillar", pillar, {"[OptionSpecimen], hXMinSpecimen = -100 nm and hXMaxSpecimen = 100 nm" + side}},
        {"lamella", lamella, {"[OptionSpecimen], hXMinSpecimen = -100 nm and hXMaxSpecimen = 100 nm" + side}},
        {"one y bound",
         Replace(HandEdited::Example("cu_20keV.kvc"), "hYMaxSpecimen=10000000000", "hYMaxSpecimen=50.5"),
         {"[OptionSpecimen], hYMaxSpecimen = 50.5 nm" + side}},
        {"a region inside the pillar",
         Replace(pillar, "hXMaxRegion=100", "hXMaxRegion=50"),
         {"hXMaxSpecimen = 100 nm" + side, "the box of region 1 (Cu) lies inside the specimen's box"}},
        {"the defaults", HandEdited::Example("cu_20keV.kvc"), {}},
    };
    for (const auto& c : cases)
        ExpectLines(Check(ReadOptions(m_folder.Path(), "cu.kvc", c.text)), c.lines, c.name);
    EXPECT_EQ(Joined(Check(ReadOptions(m_folder.Path(), "cu.kvc", pillar))),
              "cu.kvc: section [OptionSpecimen], hXMinSpecimen = -100 nm and hXMaxSpecimen = 100 nm: the electron "
              "walk uses only the specimen's z bounds, hZMinSpecimen and hZMaxSpecimen, and takes the specimen as "
              "unbounded in x and y, so that no electron leaves it through a side. Set the x and y bounds to "
              "-10000000000 and 10000000000 nm to silence this.\n");
}

TEST_F(OptionConsistency, NamesTheFileOrTheConfiguration)
{
    // The name of the file a configuration was read from, without its
    // folder; none after a read that failed.
    SOption options = ReadOptions(m_folder.Path(), "a.kvc", HandEdited::Example("cu_20keV.kvc"));
    EXPECT_EQ(DescribeConfigurationSource(options, 0), "a.kvc");
    const std::string damaged = (m_folder.Path() / "damaged.kvc").string();
    std::ofstream(damaged) << HandEdited::Replace(HandEdited::Example("cu_20keV.kvc"), "Z_1=29", "Z_1=300");
    ASSERT_TRUE(ReadConfigurationFile(damaged, options, 0, SApplicationDataAndOption{}).m_error);
    EXPECT_EQ(DescribeConfigurationSource(options, 0), "configuration 1");

    // Configurations of one simulation file are told apart by their number.
    options = MakeOptions(3);
    options.m_general[0].m_sourceFile = "in/a.kvc";
    options.m_general[1].m_sourceFile = "run.kvs";
    options.m_general[2].m_sourceFile = "run.kvs";
    EXPECT_EQ(DescribeConfigurationSource(options, 0), "a.kvc");
    EXPECT_EQ(DescribeConfigurationSource(options, 2), "run.kvs, configuration 3");
    options.m_general[0].m_sourceFile.clear();
    options.m_general[0].SetFileName("default", true);
    EXPECT_EQ(DescribeConfigurationSource(options, 0), "configuration 1 (default)");
}

TEST_F(OptionConsistency, TellsFilesOfOneNameApartWithoutFoldersNobodyTyped)
{
    // Each file by the shortest end of its path, as given, that no other
    // queued file's path ends with: the folders that tell files of one name
    // apart, never the absolute path a file dialog gives.
    const struct {
        std::vector<std::string> sources;
        std::vector<std::string> labels;
    } cases[] = {
        {{"a/x.kvc", "b/x.kvc"}, {"a/x.kvc", "b/x.kvc"}},
        {{"/home/u/a/x.kvc", "/home/u/b/x.kvc"}, {"a/x.kvc", "b/x.kvc"}},
        {{"/data/run/a/x.kvc", "/data/old/a/x.kvc", "/data/y.kvc"}, {"run/a/x.kvc", "old/a/x.kvc", "y.kvc"}},
        {{"x.kvc", "/home/u/x.kvc"}, {"x.kvc", "u/x.kvc"}},
        {{"./a//x.kvc", "b/x.kvc", "/w/a/y.kvc"}, {"a//x.kvc", "b/x.kvc", "y.kvc"}},
        {{"/home/u/Configuration/cu.kvc", "/home/u/Configuration/si.kvc"}, {"cu.kvc", "si.kvc"}},
        {{"/x.kvc", "/a/x.kvc"}, {"/x.kvc", "a/x.kvc"}},
    };
    for (const auto& c : cases) {
        SOption options = MakeOptions(static_cast<int>(c.sources.size()));
        for (std::size_t k = 0; k < c.sources.size(); ++k)
            options.m_general[k].m_sourceFile = c.sources[k];
        for (std::size_t k = 0; k < c.sources.size(); ++k)
            EXPECT_EQ(DescribeConfigurationSource(options, static_cast<int>(k)), c.labels[k]) << c.sources[k];
    }
}

}  // namespace
