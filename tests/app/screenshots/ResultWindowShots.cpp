/*
 * Opens result windows after one of two real copper runs and hands each back as a scene, its
 * cleanup closing the window. EnsureXRayRun and EnsureScanRun each run at most once per process,
 * kept by a static flag, and the scan run replaces the X-ray run's tree. Since the flags stay set,
 * the X-ray scenes need the tree of their own run, which the shot list gives by placing them
 * before the scan scenes. Windows are found by walking the result tree for the first item whose
 * node data has the asked node type.
 */
#include "ResultWindowShots.h"

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "app/CFormResultHandle.h"
#include "app/TFMain.h"
#include "app/results/TFMDITrajectory.h"
#include "app/results/TFTrajectoryManualScale.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// A copper run at 20 keV with X-rays and 20 kept trajectories, made once.
void EnsureXRayRun(TFMain& main)
{
    // The flag lasts for the whole process: later calls reuse the tree of the first run and never
    // run again, even if options changed since.
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    // Back to one configuration, so that index 0 of the options names the copper run alone,
    // whatever earlier scenes left.
    main.Session().ResizeOption(1);
    LoadCopper(main, 2000);
    SOption& options = main.Session().Options();
    SOptionSimulation& s = options.m_simulation[0];
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
    options.m_resultTrajectory[0].DisplayTrajectory = true;
    options.m_resultTrajectory[0].NbTrajectory = 20;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    Command(main, "mmSimulationRun")->trigger();
    WaitForRunEnd(main, 120000);
}

// Opens the window of the first leaf of a node type as a click on it would.
CResultWindow* OpenLeaf(CShotContext& shot, int nodeType)
{
    TFMain& main = shot.Main();
    EnsureXRayRun(main);
    // The iterator walks items in tree order, so the first match wins; rows without node data are
    // skipped.
    for (QTreeWidgetItemIterator it(ResultTree(main)); *it; ++it) {
        const QVariant data = (*it)->data(0, CFormResultHandle::NodeRole);
        if (!data.isValid() || data.value<SNodeData>().NodeType != nodeType)
            continue;
        // The intensity table is never found again, so a click does not hand it back.
        if (nodeType == 33)
            return main.FormResultHandle().OpenResultWindow(data.value<SNodeData>(), QString());
        return main.FormResultHandle().ClickItem(*it);
    }
    // No such node in the tree: the scene has no widget, and RunScenes pictures the main window
    // instead.
    return nullptr;
}

// A copper line scan at X = 0 and +2000 nm, 500 electrons and 30 kept
// trajectories at each, made once; it replaces the X-ray run's tree.
void EnsureScanRun(TFMain& main)
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    main.Session().ResizeOption(1);
    LoadCopper(main, 500);
    SOption& options = main.Session().Options();
    SOptionSimulation& s = options.m_simulation[0];
    // Start 0 and step 2000 over 2 steps give two run points, X index 0 at 0 nm and X index 1 at
    // +2000 nm.
    s.MultiPosXInit = true;
    s.StartPosXInit = 0.0;
    s.EndPosXInit = s.StepPosXInit = 2000.0;
    s.NbStepPosXInit = 2;
    options.m_resultTrajectory[0].DisplayTrajectory = true;
    options.m_resultTrajectory[0].NbTrajectory = 30;
    options.m_resultTrajectory[0].TrajectorySaveInFile = 0;
    Command(main, "mmSimulationRun")->trigger();
    WaitForRunEnd(main, 120000);
}

// The window of a node type of the scan's run point at X = +2000 nm.
SShotScene ScanWindowAt2000(CShotContext& shot, int nodeType)
{
    TFMain& main = shot.Main();
    EnsureScanRun(main);
    CResultWindow* window = nullptr;
    for (QTreeWidgetItemIterator it(ResultTree(main)); *it && window == nullptr; ++it) {
        const QVariant data = (*it)->data(0, CFormResultHandle::NodeRole);
        // XIndex 1 is the second run point, at +2000 nm.
        if (data.isValid() && data.value<SNodeData>().NodeType == nodeType && data.value<SNodeData>().XIndex == 1)
            window = main.FormResultHandle().ClickItem(*it);
    }
    if (window != nullptr)
        window->move(0, 0);
    // The window is closed, not deleted; when no item matched there is nothing to close.
    return {window, [window] {
                if (window != nullptr)
                    window->close();
            }};
}

SShotScene Window(CShotContext& shot, int nodeType)
{
    CResultWindow* window = OpenLeaf(shot, nodeType);
    if (window != nullptr)
        window->move(0, 0);
    return {window, [window] {
                if (window != nullptr)
                    window->close();
            }};
}

}  // namespace

SShotScene PhiRhoZCopperKa1(CShotContext& shot) { return Window(shot, 23); }
SShotScene Spectrum(CShotContext& shot) { return Window(shot, 32); }
SShotScene SpectrumLineCopperKa1(CShotContext& shot) { return Window(shot, 34); }
SShotScene Intensity(CShotContext& shot) { return Window(shot, 33); }
SShotScene TrajectoryXZ(CShotContext& shot) { return Window(shot, 0); }

SShotScene TrajectoryXY(CShotContext& shot)
{
    SShotScene scene = Window(shot, 0);
    if (auto* window = qobject_cast<TFMDITrajectory*>(scene.widget)) {
        // The plane is switched, then the window redrawn so the picture shows the new plane.
        window->SetPlane(2);
        window->UpdateDisplay();
    }
    return scene;
}

SShotScene MainWithTrajectory(CShotContext& shot)
{
    SShotScene scene = Window(shot, 0);
    // The trajectory window stays open behind the main window's picture, and the same cleanup
    // closes it afterwards.
    return {&shot.Main(), scene.cleanUp};
}

SShotScene ManualScale(CShotContext& shot)
{
    SShotScene scene = Window(shot, 0);
    auto* window = qobject_cast<TFMDITrajectory*>(scene.widget);
    if (window == nullptr)
        return scene;
    // The dialog keeps pointers to these three values, so they must outlive this function; statics
    // do, and each call refills them from the window.
    static double horizontal_nm;
    static double vertical_nm;
    static bool keepAspectRatio;
    horizontal_nm = window->Horizontal_nm();
    vertical_nm = window->Vertical_nm();
    keepAspectRatio = window->KeepAspectRatio();
    auto* dialog = new TFTrajectoryManualScale(&shot.Main(), &horizontal_nm, &vertical_nm, &keepAspectRatio);
    dialog->show();
    // Copied so that the new cleanup deletes the dialog first, then closes the trajectory window.
    const auto closeWindow = scene.cleanUp;
    return {dialog, [dialog, closeWindow] {
                delete dialog;
                closeWindow();
            }};
}

SShotScene ScanTrajectoryAt2000(CShotContext& shot) { return ScanWindowAt2000(shot, 0); }
SShotScene ScanEnergyLossLatXAt2000(CShotContext& shot) { return ScanWindowAt2000(shot, 17); }
SShotScene ScanEnergyLossRadialAt2000(CShotContext& shot) { return ScanWindowAt2000(shot, 14); }
