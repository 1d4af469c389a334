/*
 * Warns when an integer or count option of a configuration lies outside the range its option table
 * documents, and says what the run does instead. Each field with a rule in kRules is checked. For
 * a code, the rule's model function maps the value and each documented code to the model actually
 * run, and the warning names the lowest documented code with the same model. For a count, or when
 * no documented code matches, the rule's fixed text is used. The three entry points combine this
 * with the other configuration checks.
 */
#include "run/DocumentedRangeCheck.h"

#include "electron/CDirectionCosines.h"
#include "electron/CElectronCrossSection.h"
#include "electron/CRandomNumbers.h"
#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionTable.h"
#include "options/COptionXRayDetectorHandle.h"
#include "options/DerivedValueConsistency.h"
#include "options/OptionConsistency.h"
#include "options/SOption.h"
#include "options/XRayChannelCount.h"
#include "run/LineFileNameCheck.h"
#include "run/MottTableEnergyCheck.h"
#include "platform/CWarningSink.h"
#include "xray/CMAC.h"
#include "xray/CResultXRayHandle.h"

#include <cstdint>
#include <string_view>

namespace {

// What the run takes for a value outside its documented range.
struct SRule {
    // This is matched against the option tables' field keys by RuleOf. A field with no rule never
    // warns, even when out of range.
    const char* key;
    // For a code, the model it runs: codes of the same model give the same
    // number. nullptr for a count.
    int (*model)(int code);
    // What the run takes when no documented code runs that model, and for a
    // count.
    const char* otherwise;
};

// Every code gives 0, so any out-of-range value is reported as the model of the lowest documented
// code.
int OneModel(int) { return 0; }
// The mapping is left to the class that runs the model, so two codes agree exactly when that class
// runs the same model for both.
int ElasticModel(int code) { return static_cast<int>(CElectronCrossSection::ModelOf(code)); }
int Generator(int code) { return static_cast<int>(CRandomNumbers::GeneratorOf(code)); }
int AbsorptionModel(int code) { return static_cast<int>(CMAC::ModelOf(code)); }
int CosinesMethod(int code) { return static_cast<int>(CDirectionCosines::MethodOf(code)); }
// The channel width, told by the channels of 20 keV.
int ChannelWidth(int code)
{
    // Two codes that give the same channel count at 20 keV are treated as the same width.
    return CResultXRayHandle::ComputeChannelCount(20000.0, static_cast<std::int8_t>(code));
}
// The detector: 1 beryllium, 3 the user's table, any other code no window;
// 1 germanium, 2 silicon, any other code no crystal absorption.
int Window(int code) { return code == 1 || code == 3 ? code : 2; }
// Codes other than 1 and 2 fold into 0. When no documented code also gives 0, Taken falls back to
// the rule's text about no crystal absorption.
int Crystal(int code) { return code == 1 || code == 2 ? code : 0; }
// The kept trajectories: any other place keeps none; any code but 0 saves.
int Where(int code) { return code >= 0 && code <= 3 ? code : -1; }
// Any nonzero code behaves as 1.
int SavesInFile(int code) { return code != 0 ? 1 : 0; }
// The field: 1 the discrete calculation, any other the approximation; the
// depth from the Bethe (1) or Kanaya-Okayama (2) range, any other as stored.
int FieldCalculation(int code) { return code == 1 ? 1 : 0; }
// Codes other than 1 and 2 fold into 0.
int DepthSource(int code) { return code == 1 || code == 2 ? code : 0; }

// This text is shared by every distribution count.
const char* const kDistributionOff = "no distribution: it is switched off";
const char* const kOneValue = "1 value of its series";

// clang-format off
const SRule kRules[] = {
    {"TypeTotalCrossSection", ElasticModel, nullptr},
    {"TypePartialCrossSection", ElasticModel, nullptr},
    {"TypeRandomGenerator", Generator, nullptr},
    {"TypeEnergyLoss", OneModel, nullptr},
    {"TypeXRayCrossSectionBremsstrahlung", OneModel, nullptr},
    {"TypeXRayCrossSectionCharacteristic", OneModel, nullptr},
    {"TypeMAC", AbsorptionModel, nullptr},
    {"TypeDirectionCosines", CosinesMethod, nullptr},
    {"TypeIonisationPotential", OneModel, nullptr},
    {"TypeSpecimen", OneModel, nullptr},
    {"TypeeVChannel", ChannelWidth, nullptr},
    {"TypeWindow", Window, nullptr},
    {"TypeCrystal", Crystal, "no absorption in the crystal: every photon that reaches it counts"},
    {"TrajectoryWhere", Where, "no kept trajectory"},
    {"TrajectorySaveInFile", SavesInFile, nullptr},
    {"EFieldTrajectoryCalculationType", FieldCalculation, nullptr},
    {"EFieldZMaxType", DepthSource, nullptr},
    {"NbStepEnergy", nullptr, kOneValue},
    {"NbStepPosXInit", nullptr, kOneValue},
    {"NbStepPosYInit", nullptr, kOneValue},
    {"NbTrajectory", nullptr, "no kept trajectory"},
    {"Percentage", nullptr, "a window past the run's electrons, which keeps no trajectory where TrajectoryWhere = 2"},
    {"NbBSEDepth", nullptr, kDistributionOff},        {"NbBSERadial", nullptr, kDistributionOff},
    {"NbBSESpatial", nullptr, kDistributionOff},      {"NbBSELateral", nullptr, kDistributionOff},
    {"NbBSEEnergy", nullptr, kDistributionOff},       {"NbBSEAngular", nullptr, kDistributionOff},
    {"NbEnergyLossDepth", nullptr, kDistributionOff}, {"NbEnergyLossSpatial", nullptr, kDistributionOff},
    {"NbEnergyLossRadial", nullptr, kDistributionOff}, {"NbElectronDepth", nullptr, kDistributionOff},
    {"NbElectronRadial", nullptr, kDistributionOff},  {"NbElectronSpatial", nullptr, kDistributionOff},
    {"NbElectronLateral", nullptr, kDistributionOff},
};
// clang-format on

const SRule* RuleOf(std::string_view key)
{
    // This is a linear scan, and the first rule with an equal key wins.
    for (const SRule& rule : kRules)
        if (key == rule.key)
            return &rule;
    return nullptr;
}

// The value is truncated toward zero, so 2.9 prints as "2".
std::string Whole(double value) { return std::to_string(static_cast<long long>(value)); }

// "10 eV/Channel": a channel width as the X-ray dialog lists it.
std::string ChannelWidthName(int code)
{
    // The width is truncated to whole eV for the name.
    const double width = SpectrumChannelWidth_eV(static_cast<std::int8_t>(code));
    return std::to_string(static_cast<int>(width)) + " eV/Channel";
}

// What the run takes for value under rule, documented from lowest to highest.
std::string Taken(const SRule& rule, int value, int lowest, int highest)
{
    // A count has no model, so its warning always carries the rule's fixed text.
    if (rule.model == nullptr)
        return rule.otherwise;
    const int model = rule.model(value);
    // The scan runs upward, so the reported code is the lowest documented one running the same
    // model.
    for (int code = lowest; code <= highest; ++code) {
        if (rule.model(code) != model)
            continue;
        // The channel width as the X-ray dialog names it.
        if (std::string_view(rule.key) == "TypeeVChannel")
            return "\"" + ChannelWidthName(code) + "\" (code " + std::to_string(code) + ") in its place";
        return "the model of code " + std::to_string(code) + " in its place";
    }
    // A rule with no fixed text falls back to this generic phrase.
    return rule.otherwise != nullptr ? rule.otherwise : "none of the documented models";
}

template <typename Record>
void CheckTable(const COptionTable<Record>& table, const Record& record, const std::string& source,
                CWarningSink& warnings)
{
    for (const auto& f : table.Fields()) {
        // Only integer and count fields can have documented codes or counts, so other forms are
        // skipped.
        if (f.form != EOptionForm::Integer && f.form != EOptionForm::Count)
            continue;
        const double value = f.get(record);
        const SRule* rule = RuleOf(f.key);
        // A field with no rule is skipped whatever its value.
        if ((value >= f.minimum && value <= f.maximum) || rule == nullptr)
            continue;
        const std::string range = Whole(f.minimum) + " to " + Whole(f.maximum);
        const bool code = rule->model != nullptr;
        // A sample message: "src: TypeWindow = 5 lies outside the documented codes 0 to 3; the run
        // takes the model of code 0 in its place. Set a code from 0 to 3 to silence this."
        warnings.Add(
            source + ": " + f.key + " = " + Whole(value) + " lies outside the documented "
            + (code ? "codes " : "range ") + range + "; the run takes "
            + Taken(*rule, static_cast<int>(value), static_cast<int>(f.minimum), static_cast<int>(f.maximum))
            + ". Set " + (code ? "a code" : "a value") + " from " + range + " to silence this.");
    }
}

}  // namespace

void CheckDocumentedRanges(const SOption& o, int i, const std::string& source, CWarningSink& warnings)
{
    // Each at() throws std::out_of_range when configuration i lacks that record.
    const auto c = static_cast<std::size_t>(i);
    CheckTable(COptionSimulationHandle::Table(), o.m_simulation.at(c), source, warnings);
    CheckTable(COptionSpecimenHandle::Table(), o.m_specimen.at(c), source, warnings);
    CheckTable(COptionXRayDetectorHandle::Table(), o.m_xrayDetector.at(c), source, warnings);
    CheckTable(COptionAdvancedHandle::Table(), o.m_advanced.at(c), source, warnings);
    CheckTable(COptionPhysicsModelHandle::Table(), o.m_physicsModel.at(c), source, warnings);
    CheckTable(COptionResultDistributionHandle::Table(), o.m_resultDistribution.at(c), source, warnings);
    CheckTable(COptionResultTrajectoryHandle::Table(), o.m_resultTrajectory.at(c), source, warnings);
    CheckTable(COptionElectricFieldHandle::Table(), o.m_electricField.at(c), source, warnings);
}

// This runs the full set for a configuration, including the check of energies against the Mott
// tables.
void CheckConfigurationForRun(const SOption& options, int i, CWarningSink& warnings)
{
    CheckConfiguration(options, i, warnings);
    const std::string source = DescribeConfigurationSource(options, i);
    CheckDocumentedRanges(options, i, source, warnings);
    CheckLineFileNames(options, i, source, warnings);
    CheckEnergiesAboveMottTables(options, i, source, warnings);
}

// Only the checks that hold for every run point are run here. The Mott table energy check is left
// to CheckRunPointEnergy, per run point.
void CheckEveryRunPoint(const SOption& options, int i, CWarningSink& warnings)
{
    CheckConfiguration(options, i, warnings, EConfigurationChecks::SameForEveryRunPoint);
    const std::string source = DescribeConfigurationSource(options, i);
    CheckDocumentedRanges(options, i, source, warnings);
    CheckLineFileNames(options, i, source, warnings);
}

// A run point's options hold its single configuration at index 0.
void CheckRunPointEnergy(const SOption& runPointOptions, const std::string& source, CWarningSink& warnings)
{
    CheckFieldDepth(runPointOptions.m_electricField.at(0), runPointOptions.m_specimen.at(0),
                    runPointOptions.m_simulation.at(0), source, warnings);
    CheckEnergiesAboveMottTables(runPointOptions, 0, source, warnings);
}
