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

// Writing one handle's section(s): the record into the handle, the handle
// into the file.
template <typename Handle, typename Record>
Step WriteStep(const char* section, Handle& handle, const Record& record, const std::string& path)
{
    return {section, [&handle, &record, &path] {
                handle.SetOption(record);
                return handle.WriteOptionFile(path);
            }};
}

// Reading one handle's section(s): the file into the handle, the handle
// into the record (also after a failure, as the sections read so far).
template <typename Handle, typename Record, typename... Extra>
Step ReadStep(const char* section, Handle& handle, Record& record, const std::string& path,
              Extra... extra)
{
    return {section, [&handle, &record, &path, extra...] {
                const bool failed = handle.ReadOptionFile(path, extra...);
                handle.GetOption(record);
                return failed;
            }};
}

template <typename Handle, typename Record>
void ResetRecord(Handle& handle, Record& record)
{
    handle.ResetToDefault();
    handle.GetOption(record);
}

} // namespace

SConfigurationFileStatus WriteConfigurationFile(const std::string& path, const SOption& option,
                                                int index)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    const std::vector<Step> steps = {
        WriteStep("", h.general, option.m_general[i], path),
        WriteStep("OptionSimulation", h.simulation, option.m_simulation[i], path),
        WriteStep("OptionSpecimen", h.specimen, option.m_specimen[i], path),
        WriteStep("XRayDetector", h.xrayDetector, option.m_xrayDetector[i], path),
        WriteStep("OptionAdvanced", h.advanced, option.m_advanced[i], path),
        WriteStep("PhysicsModel", h.physicsModel, option.m_physicsModel[i], path),
        WriteStep("ResultDistribution", h.resultDistribution, option.m_resultDistribution[i], path),
        WriteStep("OptionResultGeneral", h.resultGeneral, option.m_resultGeneral[i], path),
        WriteStep("", h.resultSpecial, option.m_resultSpecial[i], path),
        WriteStep("OptionResultTrajectory", h.resultTrajectory, option.m_resultTrajectory[i], path),
        WriteStep("ElectricField", h.electricField, option.m_electricField[i], path),
    };
    return RunSteps(path, steps, "write");
}

void ResetConfiguration(SOption& option, int index, const SApplicationDataAndOption& application)
{
    CheckIndex(option, index);
    const size_t i = static_cast<size_t>(index);
    Handles h;
    ResetRecord(h.general, option.m_general[i]);
    ResetRecord(h.simulation, option.m_simulation[i]);
    ResetRecord(h.specimen, option.m_specimen[i]);
    ResetRecord(h.xrayDetector, option.m_xrayDetector[i]);
    ResetRecord(h.advanced, option.m_advanced[i]);
    ResetRecord(h.physicsModel, option.m_physicsModel[i]);
    ResetRecord(h.resultDistribution, option.m_resultDistribution[i]);
    ResetRecord(h.resultGeneral, option.m_resultGeneral[i]);
    ResetRecord(h.resultSpecial, option.m_resultSpecial[i]);
    ResetRecord(h.resultTrajectory, option.m_resultTrajectory[i]);
    ResetRecord(h.electricField, option.m_electricField[i]);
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
        ReadStep("OptionSimulation", h.simulation, option.m_simulation[i], path),
        ReadStep("OptionSpecimen", h.specimen, option.m_specimen[i], path, warnings),
        ReadStep("XRayDetector", h.xrayDetector, option.m_xrayDetector[i], path),
        ReadStep("OptionAdvanced", h.advanced, option.m_advanced[i], path),
        ReadStep("PhysicsModel", h.physicsModel, option.m_physicsModel[i], path),
        ReadStep("ResultDistribution", h.resultDistribution, option.m_resultDistribution[i], path),
        ReadStep("OptionResultGeneral", h.resultGeneral, option.m_resultGeneral[i], path),
        ReadStep("", h.resultSpecial, option.m_resultSpecial[i], path),
        ReadStep("OptionResultTrajectory", h.resultTrajectory, option.m_resultTrajectory[i], path),
        ReadStep("ElectricField", h.electricField, option.m_electricField[i], path),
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
