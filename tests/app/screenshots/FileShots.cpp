#include "FileShots.h"

#include "AppTestSupport.h"
#include "DeclaredMap.h"
#include "MainWindowControls.h"
#include "ResultTreeItems.h"
#include "app/CFileDialogs.h"
#include "app/CFormResultHandle.h"
#include "app/TFMain.h"
#include "app/results/TFMDIDistribution.h"
#include "options/ConfigurationFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <fstream>

namespace {

// Copper and gold at their example energies, run one after the other.
void RunTwoConfigurations(CShotContext& shot)
{
    const std::vector<std::string> files = {shot.Folder().WriteExample("cu_20keV.kvc", "copper.kvc", 3000),
                                            shot.Folder().WriteExample("au_5keV.kvc", "gold.kvc", 3000)};
    shot.Main().RunBatch(files);
    WaitForRunEnd(shot.Main(), 120000);
}

// Unfolds the item's branch as clicks on each arrow would, each item's
// children made as it unfolds.
void UnfoldAll(QTreeWidgetItem& item)
{
    item.setExpanded(true);
    for (int k = 0; k < item.childCount(); ++k)
        UnfoldAll(*item.child(k));
}

// The main window made large enough for a chart window beside the tree;
// the chart of a copper run's backscattered-electron depth distribution.
SShotScene ChartScene(CShotContext& shot, bool logarithmic)
{
    TFMain& main = shot.Main();
    LoadCopper(main, 3000);
    Command(main, "mmSimulationRun")->trigger();
    WaitForRunEnd(main, 120000);
    const QSize previous = main.size();
    main.resize(960, 760);
    auto* window =
        qobject_cast<TFMDIDistribution*>(main.FormResultHandle().ClickItem(FindLeaf(*ResultTree(main), 5, 0)));
    if (window == nullptr)
        return {&main, [&main, previous] { main.resize(previous); }};
    window->move(0, 0);
    if (logarithmic)
        window->YAxisLogItem()->setCheckState(Qt::Checked);
    CShotContext::Settle(300);
    return {window, [&main, window, previous] {
                delete window;
                main.resize(previous);
            }};
}

}  // namespace

SShotScene OpenDialog(CShotContext& shot)
{
    TFMain& main = shot.Main();
    const QDir folder(main.OpenDialogSettings().m_folder);
    for (const char* example : {"cu_20keV.kvc", "au_5keV.kvc", "feni_15keV.kvc"})
        QFile::copy(QStringLiteral(KORVALIS_SOURCE_DIR "/examples/") + QLatin1String(example),
                    folder.filePath(QLatin1String(example)));
    QFileDialog* dialog = NewFileDialog(main.OpenDialogSettings(), false, &main);
    dialog->show();
    CShotContext::Settle(400);
    return {dialog, [dialog] { delete dialog; }};
}

SShotScene TreeTwoConfigurations(CShotContext& shot)
{
    TFMain& main = shot.Main();
    RunTwoConfigurations(shot);
    const QSize previous = main.size();
    main.resize(760, 700);
    UnfoldAll(*ResultTree(main)->invisibleRootItem());
    ResultTree(main)->scrollToTop();
    CShotContext::Settle(300);
    // Later scenes start again from one configuration.
    return {&main, [&main, previous] {
                main.ClearResultWindows();
                main.Session().ResizeOption(1);
                LoadCopper(main, 1000);
                main.resize(previous);
            }};
}

SShotScene ChartBSEDepth(CShotContext& shot) { return ChartScene(shot, false); }

SShotScene ChartBSEDepthLog(CShotContext& shot) { return ChartScene(shot, true); }

SShotScene SimulationFileGraphicMenu(CShotContext& shot)
{
    // A copper run saved as a simulation file, opened in a window of its own.
    TFMain& main = shot.Main();
    LoadCopper(main, 3000);
    Command(main, "mmSimulationRun")->trigger();
    WaitForRunEnd(main, 120000);
    const QString file = shot.Folder().Path() + "/copper.kvs";
    main.SaveFile(file);
    auto* opened = new TFMain;
    QString message;
    opened->FormCreate(&message);
    opened->resize(900, 680);
    opened->show();
    opened->OpenFile(file);
    QMdiSubWindow* window = opened->FormResultHandle().ClickItem(FindLeaf(*ResultTree(*opened), 5, 0));
    if (window != nullptr)
        window->move(0, 0);
    CShotContext::Settle(300);
    opened->menuBar()->setActiveAction(FindControl<QMenu>(*opened, "mmGraphic")->menuAction());
    CShotContext::Settle(400);
    return {opened, [opened] {
                FindControl<QMenu>(*opened, "mmGraphic")->hide();
                delete opened;
            }};
}

namespace {

// The options of the copper example, at 1000 electrons, with the program's
// folders as the program always gives them: a simulation file whose folder
// lines are empty opens with a warning.
SOption CopperOptions(CShotContext& shot)
{
    SOption options = shot.Main().Session().Options();
    ReadConfigurationFile(shot.Folder().WriteExample("cu_20keV.kvc", "map.kvc", 1000), options, 0,
                          shot.Main().Session().Application().m_applicationDataAndOption);
    return options;
}

// A main window of its own with the simulation file opened.
TFMain* OpenedWindow(const std::string& file)
{
    auto* opened = new TFMain;
    QString message;
    opened->FormCreate(&message);
    opened->resize(760, 560);
    opened->show();
    opened->OpenFile(QString::fromStdString(file));
    return opened;
}

}  // namespace

SShotScene TreeDeclaredMap(CShotContext& shot)
{
    // A simulation file of a 1000 x 1000 copper map that holds no results,
    // opened: its tree is built a level at a time, here unfolded down to one
    // run point.
    const std::string file = shot.Folder().Path().toStdString() + "/map.kvs";
    WriteDeclaredMap(CopperOptions(shot), file);
    TFMain* opened = OpenedWindow(file);
    QTreeWidgetItem* energy = ResultTree(*opened)->topLevelItem(0);
    if (energy != nullptr) {
        energy->setExpanded(true);
        QTreeWidgetItem* column = energy->child(1);
        column->setExpanded(true);
        column->child(2)->setExpanded(true);
    }
    CShotContext::Settle(300);
    return {opened, [opened] { delete opened; }};
}

SShotScene TreeDeclaredEnergies(CShotContext& shot)
{
    // A simulation file of a million copper energies that holds no results,
    // opened: the energies in ranges of a thousand, one range unfolded and
    // one energy in it.
    const std::string file = shot.Folder().Path().toStdString() + "/energies.kvs";
    WriteDeclaredEnergies(CopperOptions(shot), file);
    TFMain* opened = OpenedWindow(file);
    QTreeWidget* tree = ResultTree(*opened);
    QTreeWidgetItem* range = tree->topLevelItem(1);
    if (range != nullptr) {
        range->setExpanded(true);
        range->child(2)->setExpanded(true);
        tree->scrollToItem(tree->topLevelItem(0), QAbstractItemView::PositionAtTop);
    }
    CShotContext::Settle(300);
    return {opened, [opened] { delete opened; }};
}
