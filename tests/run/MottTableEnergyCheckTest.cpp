#include "RunOptions.h"

#include "platform/CWarningSink.h"
#include "run/DocumentedRangeCheck.h"
#include "run/MottTableEnergyCheck.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The Mott tables end at 30 keV: a configuration with a Mott code and an
// incident energy above gets one warning naming its Mott keys and those
// energies; energies up to 30 keV and the Rutherford codes get none.

namespace {

// The sample gold configuration with the codes and the energy series given
// (keV), the series written as the Simulation dialog writes it.
SOption Gold(int total, int partial, double start_keV, double step_keV, int count)
{
    SOption options = SizedOptions(1);
    const SConfigurationFileStatus status = ReadConfigurationFile(
        std::string(KORVALIS_SOURCE_DIR) + "/examples/au_5keV.kvc", options, 0, SApplicationDataAndOption{});
    EXPECT_FALSE(status.m_error) << status.m_message;
    SOptionPhysicsModel& physics = options.m_physicsModel[0];
    physics.TypeTotalCrossSection = static_cast<std::int8_t>(total);
    physics.TypePartialCrossSection = static_cast<std::int8_t>(partial);
    SOptionSimulation& s = options.m_simulation[0];
    s.MultiEnergy = count > 1;
    s.IncidentEnergy = s.StartEnergy = start_keV * 1e3;
    s.StepEnergy = step_keV * 1e3;
    s.EndEnergy = (start_keV + (count - 1) * step_keV) * 1e3;
    s.NbStepEnergy = count;
    return options;
}

// The warnings before a run of configuration 0 that speak of the Mott tables.
std::vector<std::string> MottWarnings(const SOption& options)
{
    CWarningSink warnings;
    CheckConfigurationForRun(options, 0, warnings);
    std::vector<std::string> found;
    for (const std::string& text : warnings.Messages())
        if (text.find("Mott") != std::string::npos)
            found.push_back(text);
    return found;
}

TEST(MottTableEnergyCheck, WarnsOfTheEnergiesAboveTheTablesOnce)
{
    const struct {
        const char* what;
        int total, partial;
        double start_keV, step_keV;
        int count;
        const char* keys;      // nullptr: no warning
        const char* energies;  // as the warning names them
    } cases[] = {
        {"Mott at 30 keV", 4, 4, 30, 1, 1, nullptr, nullptr},
        {"Mott just above", 4, 4, 30.001, 1, 1, "TypeTotalCrossSection = 4 and TypePartialCrossSection = 4",
         "the incident energy 30.001 keV"},
        {"Mott at 35 keV", 0, 2, 35, 1, 1, "TypeTotalCrossSection = 0 and TypePartialCrossSection = 2",
         "the incident energy 35 keV"},
        {"Mott total only", 3, 8, 35, 1, 1, "TypeTotalCrossSection = 3", "the incident energy 35 keV"},
        {"Mott angle only", 8, 4, 35, 1, 1, "TypePartialCrossSection = 4", "the incident energy 35 keV"},
        {"relativistic Rutherford", 8, 8, 35, 1, 1, nullptr, nullptr},
        {"plain Rutherford", 1, 7, 35, 1, 1, nullptr, nullptr},
        {"series up to 30 keV", 4, 4, 10, 5, 5, nullptr, nullptr},
        {"series crossing 30 keV", 4, 4, 20, 5, 5, "TypeTotalCrossSection = 4 and TypePartialCrossSection = 4",
         "2 incident energies from 35 to 40 keV"},
        {"falling series", 4, 4, 45, -5, 6, "TypeTotalCrossSection = 4 and TypePartialCrossSection = 4",
         "3 incident energies from 35 to 45 keV"},
        {"series wholly above", 4, 4, 32, 1, 4, "TypeTotalCrossSection = 4 and TypePartialCrossSection = 4",
         "4 incident energies from 32 to 35 keV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SOption options = Gold(c.total, c.partial, c.start_keV, c.step_keV, c.count);
        // What the window and the worker ask before a run (a falling series
        // gets a warning of its own: the dialog writes it rising).
        const std::vector<std::string> found = MottWarnings(options);
        if (c.keys == nullptr) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        const std::string& text = found[0];
        EXPECT_EQ(text.rfind("au_5keV.kvc: section [PhysicsModel], " + std::string(c.keys) + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("the run has ") + c.energies + " above them"), std::string::npos) << text;
        EXPECT_NE(
            text.find("Above 30 keV the run uses the relativistic screened Rutherford cross sections of code 8"),
            std::string::npos)
            << text;
    }
}

// A step count below 1 runs one energy, the start; in a long series of 1 eV
// steps from 1 keV the first energy above the tables is 30.001 keV.
TEST(MottTableEnergyCheck, TakesTheSeriesAsTheRunDoes)
{
    SOption one = Gold(4, 4, 35, 5, 1);
    one.m_simulation[0].NbStepEnergy = 0;
    CWarningSink warnings;
    CheckEnergiesAboveMottTables(one, 0, "a.kvc", warnings);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("the incident energy 35 keV above"), std::string::npos);

    const SOption many = Gold(4, 4, 1, 0.001, 2000000000);
    warnings.Clear();
    CheckEnergiesAboveMottTables(many, 0, "a.kvc", warnings);
    ASSERT_EQ(warnings.Messages().size(), 1u);
    EXPECT_NE(warnings.Messages()[0].find("1999970999 incident energies from 30.001 to 2000000.999 keV"),
              std::string::npos)
        << warnings.Messages()[0];
}

}  // namespace
