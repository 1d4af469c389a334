// The pictures of the program's windows. A window joins with a scene
// function (set the program up, return the window) and one line in the list
// at the end.

#include "ShotList.h"

#include "FileShots.h"
#include "ResultWindowShots.h"
#include "DialogShots.h"

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "ExportShots.h"
#include "MessageShots.h"
#include "app/TFMain.h"

#include <QAction>

namespace {

// A copper run long enough to be photographed while it goes.
void StartLongRun(CShotContext& shot)
{
    LoadCopper(shot.Main(), 50000);
    Command(shot.Main(), "mmSimulationRun")->trigger();
    CShotContext::Settle(1600);
}

void StopRun(CShotContext& shot)
{
    Command(shot.Main(), "mmSimulationStop")->trigger();
    WaitForRunEnd(shot.Main());
}

SShotScene MainIdle(CShotContext& shot) { return {&shot.Main(), {}}; }

SShotScene MainRunning(CShotContext& shot)
{
    StartLongRun(shot);
    return {&shot.Main(), [&shot] { StopRun(shot); }};
}

SShotScene MainPaused(CShotContext& shot)
{
    StartLongRun(shot);
    Command(shot.Main(), "mmSimulationPause")->trigger();
    CShotContext::Settle(700);
    return {&shot.Main(), [&shot] { StopRun(shot); }};
}

// A run in a window dragged to 490 pixels, narrower than the status rows'
// texts: each cell cut short, none drawn over another.
SShotScene MainRunningNarrow(CShotContext& shot)
{
    StartLongRun(shot);
    TFMain& main = shot.Main();
    const int width = main.width();
    main.resize(490, main.height());
    CShotContext::Settle(500);
    return {&main, [&shot, width] {
                StopRun(shot);
                shot.Main().resize(width, shot.Main().height());
            }};
}

// A batch of three energies that the memory check stops before the second.
SShotScene MainStoppedForMemory(CShotContext& shot)
{
    LoadCopperStoppedForMemory(shot.Main(), 5000);
    // The message that names where the batch stopped, taken instead of shown.
    CRecordingMessageBox messages;
    Command(shot.Main(), "mmSimulationRun")->trigger();
    WaitForRunEnd(shot.Main(), 120000);
    return {&shot.Main(), [&shot] { shot.Main().Session().SetMemoryLimit({}); }};
}

// A simulation file of a run without the backscattered-electron
// distributions, opened: the counter without the coefficient.
SShotScene MainOpenedWithoutBackscatter(CShotContext& shot)
{
    TFMain& main = shot.Main();
    LoadCopper(main, 2000);
    main.Session().Options().m_resultDistribution[0].ComputeBSEDistribution = false;
    Command(main, "mmSimulationRun")->trigger();
    WaitForRunEnd(main, 120000);
    const QString file = shot.Folder().Path() + "/without-bse.kvs";
    main.SaveFile(file);
    main.OpenFile(file);
    CShotContext::Settle(300);
    return {&main, {}};
}

}  // namespace

const std::vector<SShot>& ShotList()
{
    static const std::vector<SShot> shots = {
        {"main-idle", MainIdle},
        {"main-running", MainRunning},
        {"main-paused", MainPaused},
        {"main-running-narrow", MainRunningNarrow},
        {"open-dialog", OpenDialog},
        {"tree-two-configurations", TreeTwoConfigurations},
        {"tree-declared-map", TreeDeclaredMap},
        {"tree-declared-energies", TreeDeclaredEnergies},
        {"chart-bse-depth", ChartBSEDepth},
        {"chart-bse-depth-log", ChartBSEDepthLog},
        {"przcurves-cu-ka1", PhiRhoZCopperKa1},
        {"spectrum", Spectrum},
        {"spectrum-line-cu-ka1", SpectrumLineCopperKa1},
        {"intensity", Intensity},
        {"trajectory-xz", TrajectoryXZ},
        {"trajectory-xy", TrajectoryXY},
        {"main-trajectory", MainWithTrajectory},
        {"manual-scale", ManualScale},
        {"scan-trajectory-x2000", ScanTrajectoryAt2000},
        {"scan-chart-energy-loss-latx-x2000", ScanEnergyLossLatXAt2000},
        {"scan-chart-energy-loss-radial-x2000", ScanEnergyLossRadialAt2000},
        {"about", AboutBox},
        {"contact", ContactWindow},
        {"license", LicenseWindow},
        {"graphic-menu", GraphicMenu},
        {"simulation-file-graphic-menu", SimulationFileGraphicMenu},
        {"dialog-simulation", DialogSimulation},
        {"wizard-simulation", WizardSimulation},
        {"dialog-specimen", DialogSpecimen},
        {"wizard-specimen", WizardSpecimen},
        {"dialog-element", DialogElement},
        {"dialog-element-refusing", ElementRefusing},
        {"warning-before-run", WarningBeforeRun},
        {"warnings-shared-by-twenty-files", WarningsSharedByTwentyFiles},
        {"warnings-of-twenty-files", WarningsOfTwentyFiles},
        {"dialog-xray", DialogXRay},
        {"wizard-xray", WizardXRay},
        {"dialog-advanced", DialogAdvanced},
        {"wizard-advanced", WizardAdvanced},
        {"dialog-physics-model", DialogPhysicsModel},
        {"wizard-physics-model", WizardPhysicsModel},
        {"dialog-result-general", DialogResultGeneral},
        {"wizard-result-general", WizardResultGeneral},
        {"dialog-result-trajectory", DialogResultTrajectory},
        {"wizard-result-trajectory", WizardResultTrajectory},
        {"dialog-result-distribution", DialogResultDistribution},
        {"wizard-result-distribution", WizardResultDistribution},
        {"dialog-result-special", DialogResultSpecial},
        {"main-stopped-for-memory", MainStoppedForMemory},
        {"main-opened-without-bse", MainOpenedWithoutBackscatter},
    };
    return shots;
}
