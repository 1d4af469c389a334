// Values that lie inside their own file ranges but ask, with the fields they
// go with, for more than a run point lays out: refused where they enter
// (the reader, and run start through FindOptionOutsideFileLimits), naming
// file, section, key and bound, and taken up to the bound.

#include "OptionFileSupport.h"

#include "options/ConfigurationFile.h"
#include "options/OptionFileLimits.h"
#include "support/HandEditedConfigurations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct SEdit {
    std::string from;
    std::string to;
};

std::string Edited(const std::vector<SEdit>& edits)
{
    std::string text = HandEdited::Example("cu_20keV.kvc");
    for (const SEdit& edit : edits)
        text = HandEdited::Replace(text, edit.from, edit.to);
    return text;
}

struct SRefusal {
    std::vector<SEdit> edits;
    const char* section;
    const char* key;
    const char* bound;  // a part of the message
};

// Each file refused by the reader, naming file, section, key and bound.
void ExpectRefused(const std::vector<SRefusal>& cases)
{
    ScratchFolder folder;
    for (const SRefusal& c : cases) {
        const std::string path = folder.File("bound.kvc");
        WriteText(path, Edited(c.edits));
        SOption options = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, options, 0, SApplicationDataAndOption());
        const std::string what = c.edits.front().to;
        ASSERT_TRUE(status.m_error) << what;
        EXPECT_EQ(status.m_section, c.section) << what;
        EXPECT_EQ(status.m_key, c.key) << what;
        const std::string section = std::string("[") + c.section + "]";
        for (const std::string& part : {path, section, std::string(c.key), std::string(c.bound)})
            EXPECT_NE(status.m_message.find(part), std::string::npos) << what << ": " << status.m_message;
    }
}

}  // namespace

TEST(RunBounds, TheReaderRefusesWhatNoRunPointLaysOutNamingKeyAndBound)
{
    ExpectRefused({
        // 250,000 keV is the last energy 5 eV channels hold; 10 eV ones go to 500,000.
        {{{"StartEnergy=20", "StartEnergy=250000.01"}, {"TypeeVChannel=2", "TypeeVChannel=1"}},
         "OptionSimulation",
         "StartEnergy",
         "at most 5e+07, up to 250000 keV"},
        {{{"StartEnergy=20", "StartEnergy=2147483647"}}, "OptionSimulation", "StartEnergy", "at most 5e+07"},
        // The series' last value, not its start, is past the bound.
        {{{"StepEnergy=1\n", "StepEnergy=100000\n"}, {"NbStepEnergy=1", "NbStepEnergy=6"}},
         "OptionSimulation",
         "StepEnergy",
         "500020 keV"},
        // Windows beyond the bound once lowered to the 20,000 channels of 200 keV.
        {{{"StartEnergy=20", "StartEnergy=200"}, {"NbWindow=50", "NbWindow=10001"}},
         "OptionAdvanced",
         "NbWindow",
         "at most 10000"},
        {{{"NbFilm=100", "NbFilm=100001"}}, "OptionAdvanced", "NbFilm", "at most 100000"},
        {{{"NbBSEDepth=200", "NbBSEDepth=50000001"}}, "ResultDistribution", "NbBSEDepth", "at most 50000000"},
        {{{"NbElectronRadial=200", "NbElectronRadial=2147483647"}},
         "ResultDistribution",
         "NbElectronRadial",
         "at most 50000000"},
        {{{"NbBSESpatial=50", "NbBSESpatial=46341"}},
         "ResultDistribution",
         "NbBSESpatial",
         "46342 x 46342 channels, more than an x-y grid holds (at most 46340 per axis)"},
        {{{"NbEnergyLossSpatial=50", "NbEnergyLossSpatial=2147483647"}},
         "ResultDistribution",
         "NbEnergyLossSpatial",
         "at most 46340 per axis"},
    });
}

// Values from which the run would derive a number that is not finite: the
// last energy or beam position of a series, the range the distributions
// are laid out on, an atomic fraction.
TEST(RunBounds, TheReaderRefusesValuesThatGiveNumbersNotFinite)
{
    ExpectRefused({
        // A last energy that is infinite (20 + 2 x 1e305 keV, in eV).
        {{{"StepEnergy=1\n", "StepEnergy=1e305\n"}, {"NbStepEnergy=1", "NbStepEnergy=3"}},
         "OptionSimulation",
         "StepEnergy",
         "not a finite number"},
        // Beam positions that reach infinity (0 + 2 x 1e308 nm).
        {{{"StepPosXInit=1\n", "StepPosXInit=1e308\n"}, {"NbStepPosXInit=1", "NbStepPosXInit=3"}},
         "OptionSimulation",
         "StepPosXInit",
         "the last beam X position of the series, StartPosXInit + (NbStepPosXInit - 1) x StepPosXInit, is not a "
         "finite number"},
        {{{"StepPosYInit=1\n", "StepPosYInit=-1e308\n"}, {"NbStepPosYInit=1", "NbStepPosYInit=3"}},
         "OptionSimulation",
         "StepPosYInit",
         "not a finite number"},
        // A range of the distributions beyond single precision: from the
        // atomic mass, from the density.
        {{{"AtomicMass_1=63.546", "AtomicMass_1=1e308"}},
         "Region_1",
         "AtomicMass_1",
         "the electron range the distributions are laid out on, 27.6 A E^1.67 / (Z^0.89 rho) nm"},
        {{{"AtomicMass_1=63.546", "AtomicMass_1=1.79769313486232E308"}},
         "Region_1",
         "AtomicMass_1",
         "the atomic fraction derived from the weight fractions and the atomic mass 1.79769313486232E308 g/mol"},
        {{{"Density_1=8.96", "Density_1=1e-40"}},
         "Region_1",
         "Density_1",
         "rho = 1e-40 g/cm3, is not a finite number"},
    });
}

// A bound applies to what the run lays out: a distribution switched off, or
// a profile whose family is off, may hold any count a file may hold; the
// bounds themselves are taken.
TEST(RunBounds, CountsOfDistributionsTheRunDoesNotLayOutAndTheBoundsAreTaken)
{
    const std::vector<std::vector<SEdit>> taken = {
        {{"StartEnergy=20", "StartEnergy=250000"}, {"TypeeVChannel=2", "TypeeVChannel=1"}},
        {{"StartEnergy=20", "StartEnergy=2000000"}, {"TypeeVChannel=2", "TypeeVChannel=4"}},
        {{"NbBSEDepth=200", "NbBSEDepth=49999999"}},
        // The 2,000 channels of 20 keV lower the windows to 2,000.
        {{"NbWindow=50", "NbWindow=2147483647"}},
        {{"NbFilm=100", "NbFilm=100000"}},
        {{"NbBSESpatial=50", "NbBSESpatial=46339"}},
        {{"NbElectronLateral=50", "NbElectronLateral=50000000"}},
        {{"NbBSEDepth=200", "NbBSEDepth=2147483647"}, {"ComputeBSEDepth=1", "ComputeBSEDepth=0"}},
        {{"ComputeBSEDistribution=1", "ComputeBSEDistribution=0"}, {"NbBSESpatial=50", "NbBSESpatial=2147483647"}},
        // The lateral profiles come with the grid: off with it.
        {{"NbBSELateral=50", "NbBSELateral=2147483647"}, {"ComputeBSESpatial=1", "ComputeBSESpatial=0"}},
    };
    ScratchFolder folder;
    for (const auto& edits : taken) {
        const std::string path = folder.File("taken.kvc");
        WriteText(path, Edited(edits));
        SOption options = MakeOptions(1);
        const SConfigurationFileStatus status = ReadConfigurationFile(path, options, 0, SApplicationDataAndOption());
        EXPECT_FALSE(status.m_error) << edits.front().to << ": " << status.m_message;
        EXPECT_FALSE(FindOptionOutsideFileLimits(options)) << edits.front().to;
    }
}

// Run start checks the queued options the same way, after the fields' own
// ranges: a dialog or a program that set them is refused by name.
TEST(RunBounds, RunStartNamesConfigurationSectionAndKey)
{
    SOption options = MakeOptions(2);
    for (int i = 0; i < 2; ++i)
        ResetConfiguration(options, i, SApplicationDataAndOption());
    options.m_general[1].SetFileName("second", false);
    EXPECT_FALSE(FindOptionOutsideFileLimits(options));
    options.m_simulation[1].StartEnergy = 600e6;  // eV
    const SOptionOutsideLimits found = FindOptionOutsideFileLimits(options);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.m_configuration, 1);
    EXPECT_EQ(found.m_key, "StartEnergy");
    EXPECT_NE(found.m_message.find("Configuration 2 (second): section [OptionSimulation], key StartEnergy: "),
              std::string::npos)
        << found.m_message;
    EXPECT_NE(found.m_message.find("600000 keV"), std::string::npos) << found.m_message;
}

TEST(RunBounds, HighestSeriesEnergyIsANumberOrInfiniteForAnySeries)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double big = std::numeric_limits<double>::max();
    struct Case {
        double start, step;
        std::int32_t count;
        double highest;
    };
    const Case cases[] = {
        {20000, 5000, 3, 30000},
        {20000, -5000, 3, 20000},
        {20000, 5000, std::numeric_limits<std::int32_t>::min(), 20000},  // below 1: one energy
        {20000, 5000, 0, 20000},
        {1000, 1000, std::numeric_limits<std::int32_t>::max(), 1000 * 2147483647.0},
        {20000, big, 3, inf},
        {big, big, 2, inf},
        {20000, std::nan(""), 2, inf},
    };
    for (const Case& c : cases) {
        SOptionSimulation s;
        s.StartEnergy = c.start;
        s.StepEnergy = c.step;
        s.NbStepEnergy = c.count;
        EXPECT_EQ(HighestSeriesEnergy_eV(s), c.highest) << c.start << " " << c.step << " " << c.count;
    }
}
