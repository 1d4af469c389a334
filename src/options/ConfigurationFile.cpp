#include "options/ConfigurationFile.h"

#include "options/COptionAdvancedHandle.h"
#include "options/COptionElectricFieldHandle.h"
#include "options/COptionFileError.h"
#include "options/COptionGeneralHandle.h"
#include "options/COptionPhysicsModelHandle.h"
#include "options/COptionResultDistributionHandle.h"
#include "options/COptionResultGeneralHandle.h"
#include "options/COptionResultSpecialHandle.h"
#include "options/COptionResultTrajectoryHandle.h"
#include "options/COptionSimulationHandle.h"
#include "options/COptionSpecimenHandle.h"
#include "options/COptionXRayDetectorHandle.h"
#include "platform/CIniFile.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

// The eleven handles of one configuration file.
struct Handles {
    COptionGeneralHandle general;
    COptionSimulationHandle simulation;
    COptionSpecimenHandle specimen;
    COptionXRayDetectorHandle xrayDetector;
    COptionAdvancedHandle advanced;
    COptionPhysicsModelHandle physicsModel;
    COptionResultDistributionHandle resultDistribution;
    COptionResultGeneralHandle resultGeneral;
    COptionResultSpecialHandle resultSpecial;
    COptionResultTrajectoryHandle resultTrajectory;
    COptionElectricFieldHandle electricField;
};

// One step of the file: the section it concerns (for the report) and the
// work, whose true result is a failure.
struct Step {
    const char* section;
    std::function<bool()> run;
};

void CheckIndex(const SOption& option, int index)
{
    if (index < 0 || index >= option.m_count ||
        static_cast<size_t>(index) >= option.m_general.size() ||
        static_cast<size_t>(index) >= option.m_applicationData.size())
        throw std::out_of_range("configuration index out of range");
}

// Runs the steps in order up to the first failure (a true result or an
// error raised); the status names the file, section and key.
SConfigurationFileStatus RunSteps(const std::string& path, const std::vector<Step>& steps,
                                  const char* action)
{
    SConfigurationFileStatus status;
    status.m_file = path;
    for (const Step& step : steps) {
        try {
            if (!step.run())
                continue;
            status.m_message = "Unable to " + std::string(action) + " the section [" +
                               step.section + "] of " + path;
            status.m_section = step.section;
        } catch (const COptionFileError& e) {
            status.m_section = e.Section();
            status.m_key = e.Key();
            status.m_message = e.what();
        } catch (const std::exception& e) {
            status.m_section = step.section;
            status.m_message = std::string(e.what()) + " (section [" + step.section + "])";
        }
        status.m_error = true;
        break;
    }
    return status;
}

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

SConfigurationFileStatus WriteConfigurationFile(const std::string& path, const SOption& option,
                                                int index)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    const std::vector<Step> steps = {
        {"", [&] { h.general.SetOption(option.m_general[i]); return h.general.WriteOptionFile(path); }},
        {"OptionSimulation", [&] { h.simulation.SetOption(option.m_simulation[i]); return h.simulation.WriteOptionFile(path); }},
        {"OptionSpecimen", [&] { h.specimen.SetOption(option.m_specimen[i]); return h.specimen.WriteOptionFile(path); }},
        {"XRayDetector", [&] { h.xrayDetector.SetOption(option.m_xrayDetector[i]); return h.xrayDetector.WriteOptionFile(path); }},
        {"OptionAdvanced", [&] { h.advanced.SetOption(option.m_advanced[i]); return h.advanced.WriteOptionFile(path); }},
        {"PhysicsModel", [&] { h.physicsModel.SetOption(option.m_physicsModel[i]); return h.physicsModel.WriteOptionFile(path); }},
        {"ResultDistribution", [&] { h.resultDistribution.SetOption(option.m_resultDistribution[i]); return h.resultDistribution.WriteOptionFile(path); }},
        {"OptionResultGeneral", [&] { h.resultGeneral.SetOption(option.m_resultGeneral[i]); return h.resultGeneral.WriteOptionFile(path); }},
        {"", [&] { h.resultSpecial.SetOption(option.m_resultSpecial[i]); return h.resultSpecial.WriteOptionFile(path); }},
        {"OptionResultTrajectory", [&] { h.resultTrajectory.SetOption(option.m_resultTrajectory[i]); return h.resultTrajectory.WriteOptionFile(path); }},
        {"ElectricField", [&] { h.electricField.SetOption(option.m_electricField[i]); return h.electricField.WriteOptionFile(path); }},
    };
    return RunSteps(path, steps, "write");
}

void ResetConfiguration(SOption& option, int index, const SApplicationDataAndOption& application)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    h.general.ResetToDefault();
    h.general.GetOption(option.m_general[i]);
    h.simulation.ResetToDefault();
    h.simulation.GetOption(option.m_simulation[i]);
    h.specimen.ResetToDefault();
    h.specimen.GetOption(option.m_specimen[i]);
    h.xrayDetector.ResetToDefault();
    h.xrayDetector.GetOption(option.m_xrayDetector[i]);
    h.advanced.ResetToDefault();
    h.advanced.GetOption(option.m_advanced[i]);
    h.physicsModel.ResetToDefault();
    h.physicsModel.GetOption(option.m_physicsModel[i]);
    h.resultDistribution.ResetToDefault();
    h.resultDistribution.GetOption(option.m_resultDistribution[i]);
    h.resultGeneral.ResetToDefault();
    h.resultGeneral.GetOption(option.m_resultGeneral[i]);
    h.resultSpecial.ResetToDefault();
    h.resultSpecial.GetOption(option.m_resultSpecial[i]);
    h.resultTrajectory.ResetToDefault();
    h.resultTrajectory.GetOption(option.m_resultTrajectory[i]);
    h.electricField.ResetToDefault();
    h.electricField.GetOption(option.m_electricField[i]);
    option.m_applicationData[i] = application;
}

SConfigurationFileStatus ReadConfigurationFile(const std::string& path, SOption& option, int index,
                                               const SApplicationDataAndOption& application,
                                               CWarningSink* warnings)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    const std::vector<Step> steps = {
        {"", [&] {
             const bool failed = h.general.ReadOptionFile(path);
             h.general.SetFileName(FileNamePart(path));
             h.general.GetOption(option.m_general[i]);
             return failed;
         }},
        {"OptionSimulation", [&] { const bool f = h.simulation.ReadOptionFile(path); h.simulation.GetOption(option.m_simulation[i]); return f; }},
        {"OptionSpecimen", [&] { const bool f = h.specimen.ReadOptionFile(path, warnings); h.specimen.GetOption(option.m_specimen[i]); return f; }},
        {"XRayDetector", [&] { const bool f = h.xrayDetector.ReadOptionFile(path); h.xrayDetector.GetOption(option.m_xrayDetector[i]); return f; }},
        {"OptionAdvanced", [&] { const bool f = h.advanced.ReadOptionFile(path); h.advanced.GetOption(option.m_advanced[i]); return f; }},
        {"PhysicsModel", [&] { const bool f = h.physicsModel.ReadOptionFile(path); h.physicsModel.GetOption(option.m_physicsModel[i]); return f; }},
        {"ResultDistribution", [&] { const bool f = h.resultDistribution.ReadOptionFile(path); h.resultDistribution.GetOption(option.m_resultDistribution[i]); return f; }},
        {"OptionResultGeneral", [&] { const bool f = h.resultGeneral.ReadOptionFile(path); h.resultGeneral.GetOption(option.m_resultGeneral[i]); return f; }},
        {"", [&] { const bool f = h.resultSpecial.ReadOptionFile(path); h.resultSpecial.GetOption(option.m_resultSpecial[i]); return f; }},
        {"OptionResultTrajectory", [&] { const bool f = h.resultTrajectory.ReadOptionFile(path); h.resultTrajectory.GetOption(option.m_resultTrajectory[i]); return f; }},
        {"ElectricField", [&] { const bool f = h.electricField.ReadOptionFile(path); h.electricField.GetOption(option.m_electricField[i]); return f; }},
        {"Path", [&] {
             option.m_applicationData[i] = application;
             return option.m_applicationData[i].ReadResultsPath(path);
         }},
    };
    SConfigurationFileStatus status = RunSteps(path, steps, "read");
    if (status.m_error)
        ResetConfiguration(option, index, application);
    return status;
}

SConfigurationFileStatus LoadDefaultConfigurationFile(const std::string& path, SOption& option,
                                                      const SApplicationDataAndOption& application,
                                                      CWarningSink* warnings)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return ReadConfigurationFile(path, option, 0, application, warnings);
    ResetConfiguration(option, 0, application);
    SConfigurationFileStatus status = WriteConfigurationFile(path, option, 0);
    if (!status.m_error)
        option.m_applicationData[0].ReadResultsPath(path);
    return status;
}
