#include "run/CSimulationSession.h"

#include "options/CApplicationDataAndOptionHandle.h"
#include "options/ConfigurationFile.h"
#include "platform/CRunDisplay.h"
#include "platform/CWarningSink.h"
#include "run/TThreadSimulation.h"

#include <exception>
#include <filesystem>

namespace {

// The file-name part of a path: what follows its last separator.
std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithKvc(const std::string& text)
{
    return text.size() >= 3 && text.compare(text.size() - 3, 3, "kvc") == 0;
}

template <typename T>
void Resize(std::vector<T>& list, int count)
{
    list.clear();
    list.resize(static_cast<std::size_t>(count));
}

}  // namespace

CSimulationSession::CSimulationSession() = default;

CSimulationSession::~CSimulationSession()
{
    if (m_simulationThread) {
        m_simulationThread->Terminate();
        m_simulationThread->WaitFor();
        m_simulationThread.reset();
    }
}

std::string CSimulationSession::DefaultConfigurationPath() const
{
    return m_application.m_applicationDataAndOption.m_applicationFolder + "default.kvc";
}

void CSimulationSession::Startup(CWarningSink* warnings)
{
    try {
        CApplicationDataAndOptionHandle folders(m_application.m_applicationDataAndOption);
        ResizeOption(1);
        LoadDefaultConfiguration(DefaultConfigurationPath(), warnings);
    } catch (...) {
        ClearOption();
        ClearResult();
        throw;
    }
    SetCurrentFile(DefaultConfigurationPath(), 0);
}

void CSimulationSession::LoadDefaultConfiguration(const std::string& path, CWarningSink* warnings)
{
    const SConfigurationFileStatus status = LoadDefaultConfigurationFile(
        path, m_option, m_application.m_applicationDataAndOption, warnings);
    if (status.m_error && warnings != nullptr)
        warnings->Add(status.m_message);
}

bool CSimulationSession::ReadConfiguration(const std::string& path, int i, std::string* message,
                                           CWarningSink* warnings)
{
    const SConfigurationFileStatus status = ReadConfigurationFile(
        path, m_option, i, m_application.m_applicationDataAndOption, warnings);
    if (status.m_error && message != nullptr)
        *message = status.m_message;
    return status.m_error;
}

void CSimulationSession::SetCurrentFile(const std::string& path, int index)
{
    m_filePath = path;
    m_fileName = FileNamePart(path);
    const std::size_t dot = m_fileName.find_last_of('.');
    const std::string name = dot == std::string::npos ? std::string() : m_fileName.substr(0, dot);
    m_option.m_general[index].SetFileName(name, name == "default");
}

std::vector<std::string> CSimulationSession::SelectBatchFiles(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (EndsWithKvc(argument) && std::filesystem::is_regular_file(argument, error))
            files.push_back(argument);
    }
    return files;
}

int CSimulationSession::RunCommandLine(const std::vector<std::string>& arguments, CRunDisplay& display)
{
    CWarningSink warnings;
    try {
        Startup(&warnings);
    } catch (const std::exception& error) {
        display.ShowError(std::string("Start-up failed: ") + error.what(), "Error");
        return 1;
    }
    for (const std::string& warning : warnings.Messages())
        display.ShowError(warning, "Warning");
    const std::vector<std::string> files = SelectBatchFiles(arguments);
    m_application.SetBatch(true);
    RunBatch(files, display);
    WaitForSimulation();

    bool failed = false;
    if (files.empty()) {
        display.ShowError("No argument names an existing configuration file (*.kvc).", "Error");
        failed = true;
    }
    if (m_skippedFiles != 0 || m_lastFileErrors != 0 || m_lastCompleted != m_lastRunCount)
        failed = true;
    return failed ? 1 : 0;
}

void CSimulationSession::RunBatch(const std::vector<std::string>& files, CRunDisplay& display)
{
    const int n = static_cast<int>(files.size());
    ResizeOption(n);
    m_skippedFiles = 0;
    int taken = 0;
    for (const std::string& file : files) {
        std::string message;
        CWarningSink warnings;
        const bool failed = ReadConfiguration(file, taken, &message, &warnings);
        for (const std::string& warning : warnings.Messages())
            display.ShowError(warning, "Warning");
        if (failed) {
            ++m_skippedFiles;
            display.ShowError("The configuration file " + file + " can not be read and is skipped"
                                  + (message.empty() ? std::string(".") : ": " + message),
                              "Error");
            continue;
        }
        ++taken;
    }
    TruncateOption(taken);
    StartSimulation(display);
}

void CSimulationSession::ResizeOption(int count)
{
    ClearOption();
    if (count < 1)
        return;
    m_option.m_count = count;
    Resize(m_option.m_general, count);
    Resize(m_option.m_simulation, count);
    Resize(m_option.m_specimen, count);
    Resize(m_option.m_xrayDetector, count);
    Resize(m_option.m_advanced, count);
    Resize(m_option.m_physicsModel, count);
    Resize(m_option.m_resultDistribution, count);
    Resize(m_option.m_resultGeneral, count);
    Resize(m_option.m_resultSpecial, count);
    Resize(m_option.m_resultTrajectory, count);
    Resize(m_option.m_electricField, count);
    Resize(m_option.m_applicationData, count);
}

void CSimulationSession::ClearOption()
{
    m_option.m_count = 0;
    m_option.m_general.clear();
    m_option.m_simulation.clear();
    m_option.m_specimen.clear();
    m_option.m_xrayDetector.clear();
    m_option.m_advanced.clear();
    m_option.m_physicsModel.clear();
    m_option.m_resultDistribution.clear();
    m_option.m_resultGeneral.clear();
    m_option.m_resultSpecial.clear();
    m_option.m_resultTrajectory.clear();
    m_option.m_electricField.clear();
    m_option.m_applicationData.clear();
}

void CSimulationSession::TruncateOption(int count)
{
    if (count >= m_option.m_count)
        return;
    if (count < 1) {
        ClearOption();
        return;
    }
    const auto size = static_cast<std::size_t>(count);
    m_option.m_count = count;
    m_option.m_general.resize(size);
    m_option.m_simulation.resize(size);
    m_option.m_specimen.resize(size);
    m_option.m_xrayDetector.resize(size);
    m_option.m_advanced.resize(size);
    m_option.m_physicsModel.resize(size);
    m_option.m_resultDistribution.resize(size);
    m_option.m_resultGeneral.resize(size);
    m_option.m_resultSpecial.resize(size);
    m_option.m_resultTrajectory.resize(size);
    m_option.m_electricField.resize(size);
    m_option.m_applicationData.resize(size);
}

void CSimulationSession::ResizeResult()
{
    ClearResult();
    const int total = TThreadSimulation::CountRunPoints(m_option);
    if (total < 1)
        return;
    m_result.m_count = total;
    Resize(m_result.m_resultGeneral, total);
    Resize(m_result.m_resultInteractionVolume, total);
    Resize(m_result.m_resultBSE, total);
    Resize(m_result.m_resultAbsE, total);
    Resize(m_result.m_resultELoss, total);
}

void CSimulationSession::ClearResult()
{
    m_result.m_count = 0;
    m_result.m_resultGeneral.clear();
    m_result.m_resultInteractionVolume.clear();
    m_result.m_resultBSE.clear();
    m_result.m_resultAbsE.clear();
    m_result.m_resultELoss.clear();
}

void CSimulationSession::StartSimulation(CRunDisplay& display, std::function<void()> onEnd)
{
    if (m_simulationThread) {
        m_simulationThread->Terminate();
        return;
    }
    ResizeResult();
    m_simulationThread = std::make_unique<TThreadSimulation>(
        &m_option, &m_result, &m_application.m_applicationDataAndOption, display);
    m_simulationThread->SetOnTerminate(std::move(onEnd));
    m_simulationThread->Resume();
}

bool CSimulationSession::IsRunning() const
{
    return m_simulationThread != nullptr;
}

void CSimulationSession::StopSimulation()
{
    if (m_simulationThread)
        m_simulationThread->Terminate();
}

void CSimulationSession::PauseSimulation()
{
    if (!m_simulationThread)
        return;
    if (m_simulationThread->IsSuspended())
        m_simulationThread->Resume();
    else
        m_simulationThread->Suspend();
}

bool CSimulationSession::IsPaused() const
{
    return m_simulationThread && m_simulationThread->IsSuspended();
}

void CSimulationSession::WaitForSimulation()
{
    if (!m_simulationThread)
        return;
    m_simulationThread->WaitFor();
    ThreadDone();
}

void CSimulationSession::ThreadDone()
{
    if (!m_simulationThread)
        return;
    m_simulationThread->WaitFor();
    m_lastRunCount = m_simulationThread->GetRunCount();
    m_lastCompleted = m_simulationThread->GetCompletedRunCount();
    m_lastFileErrors = m_simulationThread->GetFileErrorCount();
    m_simulationThread.reset();
}
