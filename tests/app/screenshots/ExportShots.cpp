/*
 * Builds the help-window scenes and the graphic export scene. Each help scene opens its window,
 * and its clean-up deletes it. GraphicMenu runs copper with X-rays through the main window's run
 * command and opens a trajectory window and an X-ray spectrum window on the results. It then
 * exports each window as pictures and PDFs into the output folder, using dialog answers fixed in
 * advance, and leaves the Graphic menu open for the picture. Its clean-up hides the menu and
 * closes the result windows.
 */
#include "ExportShots.h"

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "app/TFMain.h"
#include "app/export/CExportDialogs.h"
#include "app/export/CGraphicCommands.h"
#include "app/help/TFAbout.h"
#include "app/help/TFContact.h"
#include "app/help/TFLicense.h"
#include "app/results/TFMDISpectrumXRay.h"
#include "app/results/TFMDITrajectory.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>

#include <iostream>

namespace {

const std::string& ApplicationFolder(CShotContext& shot)
{
    return shot.Main().Session().Application().m_applicationDataAndOption.m_applicationFolder;
}

// The file names the dialogs would have been given.
class CFixedAnswers : public CExportDialogs
{
public:
    // The full path returned for any picture to save.
    QString picture;
    QString pdf;
    QString SavePictureFileName(QWidget*, const QString&, const QStringList&) override { return picture; }
    QString SaveDataFileName(QWidget*) override { return QString(); }
    bool Print(QWidget*, QPrinter& printer) override
    {
        // Printing goes to a PDF file at pdf and is reported as accepted, so no printer dialog or
        // real printer is involved.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    void PrintSetup(QWidget*, QPrinter&) override {}
};

// Copper with X-rays and 50 kept trajectories, run to its end.
bool RunCopperWithXRays(TFMain& main)
{
    LoadCopper(main, 2000);
    SOption& options = main.Session().Options();
    SOptionSimulation& s = options.m_simulation[0];
    s.XRayCompute = s.XRayComputeBackground = s.XRayComputeCharacteristic = true;
    SOptionResultTrajectory& t = options.m_resultTrajectory[0];
    t.DisplayTrajectory = true;
    t.NbTrajectory = 50;
    t.TrajectoryWhere = 0;
    t.TrajectorySaveInFile = 0;
    // The run starts as a user starts it, by its command; the scene waits up to 120 s for it to
    // end.
    Command(main, "mmSimulationRun")->trigger();
    return WaitForRunEnd(main, 120000);
}

// Saves the window's picture, or prints it into a PDF, under the name.
void Export(CShotContext& shot, QMdiSubWindow* window, const char* name, bool print = false)
{
    CFixedAnswers answers;
    (print ? answers.pdf : answers.picture) = QDir(shot.OutputFolder()).filePath(QLatin1String(name));
    CGraphicCommands& commands = shot.Main().GraphicCommands();
    // The commands use these answers only while they are set, and they are reset to nullptr before
    // answers goes out of scope.
    commands.SetDialogs(&answers);
    if (print)
        commands.Print(window);
    else
        commands.SaveGraphic(window);
    commands.SetDialogs(nullptr);
}

}  // namespace

SShotScene AboutBox(CShotContext& shot)
{
    auto* about = new TFAbout(&shot.Main(), shot.Main().FontName(), &ApplicationFolder(shot));
    about->show();
    return {about, [about] { delete about; }};
}

SShotScene ContactWindow(CShotContext& shot)
{
    auto* contact = new TFContact(&shot.Main(), shot.Main().FontName());
    contact->show();
    return {contact, [contact] { delete contact; }};
}

SShotScene LicenseWindow(CShotContext& shot)
{
    // The program's folder holds the licence text beside the tables.
    const QString help = QString::fromStdString(ApplicationFolder(shot)) + "Help/License.txt";
    // Copies the source tree's licence text into the working folder's Help folder; QFile::copy
    // fails where the target exists already or Help is missing.
    QFile::copy(QStringLiteral(KORVALIS_SOURCE_DIR "/Help/License.txt"), help);
    auto* license = new TFLicense(&shot.Main(), shot.Main().FontName(), &ApplicationFolder(shot));
    license->show();
    return {license, [license] { delete license; }};
}

SShotScene GraphicMenu(CShotContext& shot)
{
    TFMain& main = shot.Main();
    if (!RunCopperWithXRays(main)) {
        std::cerr << "The copper run did not end.\n";
        // When the run did not end, the whole main window is photographed and there is nothing to
        // undo.
        return {&main, {}};
    }
    const SResult& results = main.Session().Results();
    // The windows get the addresses of these node data, so they are static and outlive this call.
    static SNodeData trajectoryNode;
    static SNodeData spectrumNode;
    spectrumNode.NodeType = 32;
    auto* trajectory =
        new TFMDITrajectory(&main, &trajectoryNode, &results.m_resultInteractionVolume[0], "(Energy: 20keV)");
    const SXRaySpectrum& spectrum = results.m_resultXRay[0].Spectrum;
    const SXRaySpectrumTypeDetector& detected = spectrum.Emitted.State[3];
    auto* chart = new TFMDISpectrumXRay(&main, &spectrumNode, &spectrum.Axis.Centre, &detected.Total,
                                        &detected.Background, &detected.Characteristic, "(Energy: 20keV)", "");
    // Both windows go into the result frame, are shown and tiled, then given time to draw before
    // any export.
    for (QMdiSubWindow* window : {static_cast<QMdiSubWindow*>(trajectory), static_cast<QMdiSubWindow*>(chart)}) {
        ResultFrame(main)->addSubWindow(window);
        window->show();
    }
    ResultFrame(main)->tileSubWindows();
    CShotContext::Settle(300);

    Export(shot, trajectory, "export-trajectory.bmp");
    Export(shot, trajectory, "export-trajectory.jpg");
    Export(shot, trajectory, "export-trajectory.wmf");
    Export(shot, trajectory, "export-trajectory.emf");
    Export(shot, trajectory, "print-trajectory.pdf", true);
    Export(shot, chart, "export-spectrum.wmf");
    Export(shot, chart, "export-spectrum.emf");
    Export(shot, chart, "print-spectrum.pdf", true);

    // The spectrum window is made active before the Graphic menu is opened for the picture.
    ResultFrame(main)->setActiveSubWindow(chart);
    main.menuBar()->setActiveAction(FindControl<QMenu>(main, "mmGraphic")->menuAction());
    CShotContext::Settle(400);
    // The clean-up looks the menu up again by name, hides it and closes every window of the result
    // frame.
    return {&main, [&main] {
                FindControl<QMenu>(main, "mmGraphic")->hide();
                ResultFrame(main)->closeAllSubWindows();
            }};
}
