/*
 * Main window of the simulation program: it builds actions, menus and tool panels from static
 * tables, lays out the tree, result area and two status rows, and drives runs through the session.
 * StartRun checks limits and warnings, disables editing and hands the session an end callback that
 * reports any stop cause and queues ThreadDone back to the window's thread. Worker output arrives
 * as queued signals from CWindowRunDisplay, while a 500 ms timer pulls progress. Stops from the
 * window, a signal or a lost display share one mutex-guarded cause, so only the first is reported.
 */
#include "app/TFMain.h"

#include "app/CFormResultHandle.h"
#include "app/CRunStatusView.h"
#include "app/CStatusRow.h"
#include "app/ConfigurationWarningList.h"
#include "app/CWindowRunDisplay.h"
#include "app/CommandIcons.h"
#include "app/OptionWizard.h"
#include "app/SelectFontName.h"
#include "app/WindowTiler.h"
#include "forms/CGenFunctionForm.h"
#include "options/ConfigurationFile.h"
#include "options/SameSettings.h"
#include "platform/CInterruptSignals.h"
#include "platform/CInterruptWatch.h"
#include "platform/COSVersion.h"
#include "platform/CWarningSink.h"
#include "run/TThreadSimulation.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Makes an action owned by owner and named for lookup by object name; an empty hint leaves the
// tooltip Qt derives from the text.
QAction* NewAction(QObject* owner, const char* name, const QString& text, const QString& hint = {})
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

// Every tool panel gets these settings: top area only, movable but not floatable, 16-pixel icons,
// and the same tooltip.
QToolBar* NewToolBar(QWidget* owner, const char* name, const QString& caption)
{
    auto* bar = new QToolBar(caption, owner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolTip(QStringLiteral("Option"));
    bar->setIconSize(QSize(16, 16));
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->setMovable(true);
    return bar;
}

// Styles the button the tool bar made for the action; the cast relies on that widget being a
// QToolButton, as the tool bar makes for a plain action.
QToolButton* AddButton(QToolBar* bar, QAction* action, const char* name)
{
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

}  // namespace

// Order matters: the actions must exist before the menus and panels use them, and the client area
// before the result handle and status view, which take its tree, MDI area, rows and bar by
// reference.
TFMain::TFMain(QWidget* parent)
    : QMainWindow(parent), m_runDisplay(std::make_unique<CWindowRunDisplay>()), m_formOptionHandle(m_session, this)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Korvalis"));
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateClientArea();
    m_formResultHandle = std::make_unique<CFormResultHandle>(*mdiArea, *trvwSimulation, m_session);
    m_runStatus = std::make_unique<CRunStatusView>(*sttsbrUpper, *sttsbrLower, *prgrssbrMain);
    // Checked while the run is paused.
    mmSimulationPause->setCheckable(true);
    // The result handle drives the trajectory panel's visibility, the Trajectory menu's showing
    // and the trajectory controls' enabled state.
    connect(m_formResultHandle.get(), &CFormResultHandle::TrajectoryPanelShown, pnlbttnTrajectory,
            &QWidget::setVisible);
    connect(m_formResultHandle.get(), &CFormResultHandle::TrajectoryMenuShown, this,
            [this] { Trajectory1->menuAction()->setVisible(true); });
    connect(m_formResultHandle.get(), &CFormResultHandle::TrajectoryControlsEnabled, this,
            &TFMain::SetTrajectoryControlsEnabled);
    // A right click on a result window opens the Graphic menu on it.
    connect(m_formResultHandle.get(), &CFormResultHandle::GraphicMenuRequested, this, [this](const QPoint& at) {
        // Visible and enabled together only after a run has ended, when ThreadDone enables the
        // menu; during a run the right click does nothing.
        if (mmGraphic->menuAction()->isVisible() && mmGraphic->menuAction()->isEnabled())
            mmGraphic->popup(at);
    });
    // The dialogs' folder is filled in by FormCreate, once the session knows the configuration
    // folder.
    opndlgMainOpen.m_title = QStringLiteral("Open Configuration File");
    opndlgMainOpen.m_filter = QStringLiteral("Configuration File (*.kvc);;Simulation File (*.kvs)");
    svdlgMainSave.m_title = QStringLiteral("Save");
    svdlgMainSave.m_filter = QStringLiteral("Configuration (*.kvc);;Simulation File (*.kvs)");

    tmrMain = new QTimer(this);
    tmrMain->setObjectName(QStringLiteral("tmrMain"));
    // While a run goes, each tick pulls a snapshot through tmrMainTimer; StartRun starts the
    // timer, and ThreadDone or a failed start stops it.
    tmrMain->setInterval(500);
    connect(tmrMain, &QTimer::timeout, this, &TFMain::tmrMainTimer);

    // The worker's calls arrive on its own thread; they reach the window in
    // the order they were made, each as a queued call.
    CWindowRunDisplay* display = m_runDisplay.get();
    connect(
        display, &CWindowRunDisplay::StatusShown, this,
        [this](const QString& status) { m_runStatus->WorkerStatus(status); }, Qt::QueuedConnection);
    connect(
        display, &CWindowRunDisplay::RunShown, this,
        [this](const QString& label, int, int) { m_runStatus->RunLabel(label); }, Qt::QueuedConnection);
    connect(
        display, &CWindowRunDisplay::ProgressRequested, this,
        [this]() {
            // Served on the window's thread with the snapshot taken at that moment; an empty one
            // shows nothing.
            if (const auto snapshot = m_runDisplay->TakeSnapshot(true))
                ShowSnapshot(*snapshot);
        },
        Qt::QueuedConnection);
    connect(display, &CWindowRunDisplay::ErrorShown, this, &TFMain::ShowRunError, Qt::QueuedConnection);

    // Wide enough for the status rows' texts in the interface font.
    resize(std::max(638, sttsbrLower->PreferredWidth()), 460);
    setMinimumSize(460, 460);
    // Centres the window on the primary screen's available area; without a screen it stays where
    // Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TFMain::~TFMain()
{
    // A run still going ends before the options, results and display go.
    m_session.StopSimulation();
    // Waits only after the stop request, so a running worker is not waited on until it ends by
    // itself.
    m_session.WaitForSimulation();
}

namespace {

// How a command's action behaves: a plain command, a check item ticked at
// start, or one of the radio group of the trajectory planes.
enum class CommandKind { Plain, Ticked, Plane };

}  // namespace

// One command: the member holding its action, its name, caption, hint (shown
// by its tool button), picture and handler. Menu items and tool buttons share it.
struct TFMain::SCommand {
    // The member that receives the made action, so that one loop fills every action member.
    QAction* TFMain::*action;
    const char* name;
    const char* text;
    const char* hint;
    // Empty for menu-only commands, which get no icon.
    std::optional<CommandGlyph> glyph;
    // Connected to the action's triggered signal; its checked flag is dropped.
    void (TFMain::*click)();
    // Ticked commands start checked; Plane commands start unchecked and join PlaneGroup.
    CommandKind kind = CommandKind::Plain;
};

// clang-format off
const std::vector<TFMain::SCommand> TFMain::CommandTable = {
    {&TFMain::mmFileNew, "mmFileNew", "New", "New", CommandGlyph::New, &TFMain::mmFileNewClick},
    {&TFMain::mmFileOpen, "mmFileOpen", "Open...", "Open", CommandGlyph::Open, &TFMain::mmFileOpenClick},
    {&TFMain::mmFileSave, "mmFileSave", "Save", "Save", CommandGlyph::Save, &TFMain::mmFileSaveClick},
    {&TFMain::mmFileSaveAs, "mmFileSaveAs", "Save As...", "", {}, &TFMain::mmFileSaveAsClick},
    {&TFMain::mmFileBatch, "mmFileBatch", "Batch ...", "", {}, &TFMain::mmFileBatchClick},
    {&TFMain::mmFileExit, "mmFileExit", "Exit", "", {}, &TFMain::mmFileExitClick},
    {&TFMain::mmViewToolbarsOption, "mmViewToolbarsOption", "Option", "", {},
     &TFMain::mmViewToolbarsOptionClick, CommandKind::Ticked},
    {&TFMain::mmViewToolbarsSimulation, "mmViewToolbarsSimulation", "Simulation", "", {},
     &TFMain::mmViewToolbarsSimulationClick, CommandKind::Ticked},
    {&TFMain::mmViewToolbarsFile, "mmViewToolbarsFile", "File", "", {}, &TFMain::mmViewToolbarsFileClick,
     CommandKind::Ticked},
    {&TFMain::mmViewToolbarsResult, "mmViewToolbarsResult", "Result", "", {},
     &TFMain::mmViewToolbarsResultClick, CommandKind::Ticked},
    {&TFMain::mmOptionSimulation, "mmOptionSimulation", "Option Simulation", "Option Simulation",
     CommandGlyph::OptionSimulation, &TFMain::mmOptionSimulationClick},
    {&TFMain::mmOptionSpecimen, "mmOptionSpecimen", "Option Specimen", "Option Specimen",
     CommandGlyph::OptionSpecimen, &TFMain::mmOptionSpecimenClick},
    {&TFMain::mmOptionXRay, "mmOptionXRay", "Option X-Ray", "Option X-Ray", CommandGlyph::OptionXRay,
     &TFMain::mmOptionXRayClick},
    {&TFMain::mmOptionAdvanced, "mmOptionAdvanced", "Option Advanced", "Option Advanced",
     CommandGlyph::OptionAdvanced, &TFMain::mmOptionAdvancedClick},
    {&TFMain::mmOptionPhysicsModel, "mmOptionPhysicsModel", "Option Physics Model", "Option Physics Model",
     CommandGlyph::OptionPhysicsModel, &TFMain::mmOptionPhysicsModelClick},
    {&TFMain::mmResultGeneral, "mmResultGeneral", "General", "Option Result General",
     CommandGlyph::ResultGeneral, &TFMain::mmResultGeneralClick},
    {&TFMain::mmResultTrajectory, "mmResultTrajectory", "Trajectory", "Option Result Trajectory",
     CommandGlyph::ResultTrajectory, &TFMain::mmResultTrajectoryClick},
    {&TFMain::mmResultDistribution, "mmResultDistribution", "Distribution", "Option Result Distribution",
     CommandGlyph::ResultDistribution, &TFMain::mmResultDistributionClick},
    {&TFMain::mmResultSpecial, "mmResultSpecial", "Special", "Option Result Special",
     CommandGlyph::ResultSpecial, &TFMain::mmResultSpecialClick},
    {&TFMain::mmSimulationRun, "mmSimulationRun", "Run", "Run", CommandGlyph::Run, &TFMain::mmSimulationRunClick},
    {&TFMain::mmSimulationPause, "mmSimulationPause", "Pause", "Pause", CommandGlyph::Pause,
     &TFMain::mmSimulationPauseClick},
    {&TFMain::mmSimulationStop, "mmSimulationStop", "Stop", "Stop", CommandGlyph::Stop,
     &TFMain::mmSimulationStopClick},
    {&TFMain::SaveGraphic1, "SaveGraphic1", "Save Graphic...", "", {}, &TFMain::SaveGraphic1Click},
    {&TFMain::SaveAs1, "SaveAs1", "Save Data...", "", {}, &TFMain::SaveAs1Click},
    {&TFMain::Print1, "Print1", "&Print...", "", {}, &TFMain::Print1Click},
    {&TFMain::PrintSetup1, "PrintSetup1", "P&rint Setup...", "", {}, &TFMain::PrintSetup1Click},
    {&TFMain::Close1, "Close1", "Close", "", {}, &TFMain::Close1Click},
    {&TFMain::AutoScale1, "AutoScale1", "Auto Scale", "Auto Rescale", CommandGlyph::AutoScale,
     &TFMain::spdbttnTrajectoryAutoScaleClick},
    {&TFMain::SetScale1, "SetScale1", "Set Scale", "Manual Rescale", CommandGlyph::ManualScale,
     &TFMain::spdbttnTrajectoryScaleClick},
    {&TFMain::XZPlane1, "XZPlane1", "X-Z Plane", "", {}, &TFMain::XZPlane1Click, CommandKind::Plane},
    {&TFMain::YZPlane1, "YZPlane1", "Y-Z Plane", "", {}, &TFMain::YZPlane1Click, CommandKind::Plane},
    {&TFMain::XYPlane1, "XYPlane1", "X-Y Plane", "", {}, &TFMain::XYPlane1Click, CommandKind::Plane},
    {&TFMain::mmWindowCascade, "mmWindowCascade", "Cascade", "", {}, &TFMain::mmWindowCascadeClick},
    {&TFMain::mmWindowTileHorizontally, "mmWindowTileHorizontally", "Tile Horizontally", "", {},
     &TFMain::mmWindowTileHorizontallyClick},
    {&TFMain::mmWindowTileVertically, "mmWindowTileVertically", "Tile Vertically", "", {},
     &TFMain::mmWindowTileVerticallyClick},
    {&TFMain::mmWindowArrangeIcons, "mmWindowArrangeIcons", "Arrange Icons", "", {},
     &TFMain::mmWindowArrangeIconsClick},
    {&TFMain::mmWindowMinimiseAll, "mmWindowMinimiseAll", "Minimise All", "", {},
     &TFMain::mmWindowMinimiseAllClick},
    {&TFMain::mmWindowCloseAll, "mmWindowCloseAll", "Close All", "", {}, &TFMain::mmWindowCloseAllClick},
    {&TFMain::mmHelpAbout, "mmHelpAbout", "About Korvalis...", "", {}, &TFMain::mmHelpAboutClick},
};
// clang-format on

namespace {

// One entry of a menu: a command, a submenu made before it, or (neither) a
// separator.
struct SMenuEntry {
    // CreateMenus checks action first, so an entry with both set is added as a command.
    QAction* TFMain::*action = nullptr;
    QMenu* TFMain::*submenu = nullptr;
};

// Marks a separator in the menu tables.
constexpr SMenuEntry Separator{};

}  // namespace

// One menu: the member holding it, its name and title, whether it sits on
// the menu bar, and its entries top to bottom. Submenus come before the
// menus that hold them.
struct TFMain::SMenu {
    // Receives the made menu, so a later menu can add it as a submenu through the member.
    QMenu* TFMain::*menu;
    const char* name;
    const char* title;
    // False for submenus, which are reached only through the menu that holds them.
    bool onBar;
    std::vector<SMenuEntry> entries;
};

// Built on the first call and kept as a function-local static. A submenu's entry must come before
// any menu that adds it: mmViewToolbars before mmView, Type1 before Trajectory1. Otherwise the
// member would still be null when it is added.
const std::vector<TFMain::SMenu>& TFMain::Menus()
{
    // clang-format off
    static const std::vector<SMenu> menus = {
        {&TFMain::mmFile, "mmFile", "&File", true,
         {{&TFMain::mmFileNew}, {&TFMain::mmFileOpen}, Separator, {&TFMain::mmFileSave},
          {&TFMain::mmFileSaveAs}, Separator, {&TFMain::mmFileBatch}, Separator, {&TFMain::mmFileExit}}},
        {&TFMain::mmViewToolbars, "mmViewToolbars", "Toolbars", false,
         {{&TFMain::mmViewToolbarsOption}, {&TFMain::mmViewToolbarsSimulation}, {&TFMain::mmViewToolbarsFile},
          {&TFMain::mmViewToolbarsResult}}},
        {&TFMain::mmView, "mmView", "View", true, {{nullptr, &TFMain::mmViewToolbars}, Separator}},
        {&TFMain::mmOption, "mmOption", "Option", true,
         {{&TFMain::mmOptionSimulation}, {&TFMain::mmOptionSpecimen}, {&TFMain::mmOptionXRay},
          {&TFMain::mmOptionAdvanced}, {&TFMain::mmOptionPhysicsModel}}},
        {&TFMain::mmResult, "mmResult", "Result", true,
         {{&TFMain::mmResultGeneral}, {&TFMain::mmResultTrajectory}, {&TFMain::mmResultDistribution},
          {&TFMain::mmResultSpecial}}},
        {&TFMain::mmSimulation, "mmSimulation", "&Simulation", true,
         {{&TFMain::mmSimulationRun}, {&TFMain::mmSimulationPause}, {&TFMain::mmSimulationStop}}},
        {&TFMain::mmGraphic, "mmGraphic", "&Graphic", true,
         {{&TFMain::SaveGraphic1}, {&TFMain::SaveAs1}, Separator, {&TFMain::Print1}, {&TFMain::PrintSetup1},
          Separator, {&TFMain::Close1}}},
        {&TFMain::Type1, "Type1", "Type", false,
         {{&TFMain::XZPlane1}, {&TFMain::YZPlane1}, {&TFMain::XYPlane1}}},
        {&TFMain::Trajectory1, "Trajectory1", "Trajectory", true,
         {{&TFMain::AutoScale1}, {&TFMain::SetScale1}, {nullptr, &TFMain::Type1}}},
        {&TFMain::mmWindow, "mmWindow", "Window", true,
         {{&TFMain::mmWindowCascade}, {&TFMain::mmWindowTileHorizontally}, {&TFMain::mmWindowTileVertically},
          {&TFMain::mmWindowArrangeIcons}, {&TFMain::mmWindowMinimiseAll}, {&TFMain::mmWindowCloseAll}}},
        {&TFMain::mmHelp, "mmHelp", "&Help", true, {{&TFMain::mmHelpAbout}}},
    };
    // clang-format on
    return menus;
}

// Makes each command's action from CommandTable; it must run before CreateMenus and
// CreateToolBars, which read the action members.
void TFMain::CreateActions()
{
    PlaneGroup = new QActionGroup(this);
    PlaneGroup->setExclusive(true);
    for (const SCommand& command : CommandTable) {
        // Plane actions are owned by the exclusive group, so checking one unchecks the others; the
        // rest are owned by the window.
        QObject* owner = command.kind == CommandKind::Plane ? static_cast<QObject*>(PlaneGroup) : this;
        QAction* action =
            NewAction(owner, command.name, QString::fromLatin1(command.text), QString::fromLatin1(command.hint));
        if (command.glyph)
            action->setIcon(CommandIcon(*command.glyph));
        if (command.kind != CommandKind::Plain) {
            action->setCheckable(true);
            // After this, only X-Z is checked among the planes, as set below the loop.
            action->setChecked(command.kind == CommandKind::Ticked);
        }
        if (command.kind == CommandKind::Plane)
            PlaneGroup->addAction(action);
        connect(action, &QAction::triggered, this, command.click);
        this->*command.action = action;
    }
    XZPlane1->setChecked(true);
    // Special starts hidden and disabled; SetSimulationState keeps it disabled in both states.
    mmResultSpecial->setEnabled(false);
    mmResultSpecial->setVisible(false);
    // Pause and Stop start disabled; SetSimulationState(false) enables them once a run starts.
    mmSimulationPause->setEnabled(false);
    mmSimulationStop->setEnabled(false);
}

// Builds the menus in table order and stores each in its member; those not on the bar exist only
// as submenus.
void TFMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    for (const SMenu& layout : Menus()) {
        auto* menu = new QMenu(QString::fromLatin1(layout.title), bar);
        menu->setObjectName(QString::fromLatin1(layout.name));
        for (const SMenuEntry& entry : layout.entries) {
            if (entry.action != nullptr)
                menu->addAction(this->*entry.action);
            else if (entry.submenu != nullptr)
                menu->addMenu(this->*entry.submenu);
            else
                menu->addSeparator();
        }
        if (layout.onBar)
            bar->addMenu(menu);
        this->*layout.menu = menu;
    }
    // Runs mmGraphicClick each time the Graphic menu is about to open.
    connect(mmGraphic, &QMenu::aboutToShow, this, &TFMain::mmGraphicClick);
    // Shown once a run has ended and by the trajectory windows.
    mmGraphic->menuAction()->setVisible(false);
    Trajectory1->menuAction()->setVisible(false);
}

// Each button wraps an action already made, so a button and its menu item run the same handler and
// share enabled and checked state.
void TFMain::CreateToolBars()
{
    pnlbttnFile = NewToolBar(this, "pnlbttnFile", "Option");
    spdbttnFileNew = AddButton(pnlbttnFile, mmFileNew, "spdbttnFileNew");
    spdbttnFileOpen = AddButton(pnlbttnFile, mmFileOpen, "spdbttnFileOpen");
    spdbttnFileSave = AddButton(pnlbttnFile, mmFileSave, "spdbttnFileSave");
    addToolBar(Qt::TopToolBarArea, pnlbttnFile);

    pnlbttnOption = NewToolBar(this, "pnlbttnOption", "Option");
    spdbttnOptionSimulation = AddButton(pnlbttnOption, mmOptionSimulation, "spdbttnOptionSimulation");
    spdbttnOptionSpecimen = AddButton(pnlbttnOption, mmOptionSpecimen, "spdbttnOptionSpecimen");
    spdbttnOptionAbsorption = AddButton(pnlbttnOption, mmOptionXRay, "spdbttnOptionAbsorption");
    spdbttnOptionAdvanced = AddButton(pnlbttnOption, mmOptionAdvanced, "spdbttnOptionAdvanced");
    spdbttnOptionPhysicsModel = AddButton(pnlbttnOption, mmOptionPhysicsModel, "spdbttnOptionPhysicsModel");
    addToolBar(Qt::TopToolBarArea, pnlbttnOption);

    pnlbttnResult = NewToolBar(this, "pnlbttnResult", "Result");
    spdbttnResultGeneral = AddButton(pnlbttnResult, mmResultGeneral, "spdbttnResultGeneral");
    spdbttnResultTrajectory = AddButton(pnlbttnResult, mmResultTrajectory, "spdbttnResultTrajectory");
    spdbttnResultDistribution = AddButton(pnlbttnResult, mmResultDistribution, "spdbttnResultDistribution");
    spdbttnResultSpecial = AddButton(pnlbttnResult, mmResultSpecial, "spdbttnResultSpecial");
    addToolBar(Qt::TopToolBarArea, pnlbttnResult);

    pnlbttnSimulation = NewToolBar(this, "pnlbttnSimulation", "Simulation");
    spdbttnSimulationRun = AddButton(pnlbttnSimulation, mmSimulationRun, "spdbttnSimulationRun");
    spdbttnSimulationPause = AddButton(pnlbttnSimulation, mmSimulationPause, "spdbttnSimulationPause");
    spdbttnSimulationStop = AddButton(pnlbttnSimulation, mmSimulationStop, "spdbttnSimulationStop");
    addToolBar(Qt::TopToolBarArea, pnlbttnSimulation);

    pnlbttnTrajectory = NewToolBar(this, "pnlbttnTrajectory", "Trajectory");
    cmbbxTrajectoryPlane = new QComboBox(pnlbttnTrajectory);
    cmbbxTrajectoryPlane->setObjectName(QStringLiteral("cmbbxTrajectoryPlane"));
    // Index 0 is X-Z, matching XZPlane1 being checked at start; FormCreate resets the combo to
    // that index.
    cmbbxTrajectoryPlane->addItems({"X-Z Plane", "Y-Z Plane", "X-Y Plane"});
    cmbbxTrajectoryPlane->setToolTip(QStringLiteral("Change Plane"));
    // 80 wide, or as wide as the interface font needs for "X-Z Plane".
    cmbbxTrajectoryPlane->setFixedWidth(std::max(80, cmbbxTrajectoryPlane->sizeHint().width()));
    // activated fires only on a user's choice, not when code calls setCurrentIndex.
    connect(cmbbxTrajectoryPlane, &QComboBox::activated, this, &TFMain::cmbbxTrajectoryPlaneChange);
    pnlbttnTrajectory->addWidget(cmbbxTrajectoryPlane);
    spdbttnTrajectoryAutoScale = AddButton(pnlbttnTrajectory, AutoScale1, "spdbttnTrajectoryAutoScale");
    spdbttnTrajectoryScale = AddButton(pnlbttnTrajectory, SetScale1, "spdbttnTrajectoryScale");
    addToolBar(Qt::TopToolBarArea, pnlbttnTrajectory);
    // Shown by the trajectory windows.
    pnlbttnTrajectory->setEnabled(false);
    pnlbttnTrajectory->hide();
}

// A column: a row with the fixed 200-wide tree beside the MDI area, which takes the spare width,
// then the upper and lower status rows.
void TFMain::CreateClientArea()
{
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    trvwSimulation = new QTreeWidget(client);
    trvwSimulation->setColumnCount(1);
    trvwSimulation->setObjectName(QStringLiteral("trvwSimulation"));
    trvwSimulation->setFixedWidth(200);
    trvwSimulation->setHeaderHidden(true);
    // Long texts deep in the tree scroll into view instead of being cut short.
    trvwSimulation->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    trvwSimulation->header()->setStretchLastSection(false);
    trvwSimulation->setIndentation(19);
    trvwSimulation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Disabled at start; SetSimulationState enables it whenever no run goes.
    trvwSimulation->setEnabled(false);
    connect(trvwSimulation, &QTreeView::clicked, this, &TFMain::trvwSimulationClick);
    row->addWidget(trvwSimulation);
    mdiArea = new QMdiArea(client);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    // Result windows larger than the frame can be scrolled into view.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(mdiArea, 1);
    column->addLayout(row, 1);

    sttsbrUpper = new CStatusRow({{StatusReadyText, 200, false}, {"No File", 200}}, 19, client);
    sttsbrUpper->setObjectName(QStringLiteral("sttsbrUpper"));
    column->addWidget(sttsbrUpper);

    prgrssbrMain = new QProgressBar;
    prgrssbrMain->setObjectName(QStringLiteral("prgrssbrMain"));
    // 1000 steps; CRunStatusView decides how progress maps onto them.
    prgrssbrMain->setRange(0, 1000);
    prgrssbrMain->setValue(0);
    prgrssbrMain->setTextVisible(false);
    // The counter has room for the most run points a run holds. The bar,
    // which shows no text, is 80 wide so that the row, transmitted fraction
    // included, stays within a window on a screen 1024 pixels wide.
    const QString widestCounter = QStringLiteral("%1/%1").arg(TThreadSimulation::MaxRunPoints);
    sttsbrLower = new CStatusRow({{"1/1", 50, true, nullptr, widestCounter},
                                  {"Progress: 0.0%", 100, true, nullptr, "Progress: 100.0%"},
                                  {QString(), 80, true, prgrssbrMain},
                                  {"Elapsed Time: 00:00:00", 130},
                                  {"Time Remaining: 00:00:00", 140, true, nullptr, "Time Remaining: under 1 s"},
                                  {QString::fromUtf8("n : 0.00000 \u00b1 0.00000"), 50, true, nullptr,
                                   QString::fromUtf8("n : 0.0000000 \u00b1 0.0000000")},
                                  {QString::fromUtf8("T : 0.00000 \u00b1 0.00000"), 50, true, nullptr,
                                   QString::fromUtf8("T : 0.0000000 \u00b1 0.0000000")}},
                                 22, client);
    sttsbrLower->setObjectName(QStringLiteral("sttsbrLower"));
    column->addWidget(sttsbrLower);

    setCentralWidget(client);
}

// Returning null keeps QMainWindow from offering its own right-click menu of tool bars.
QMenu* TFMain::createPopupMenu()
{
    // The tool panels are shown and hidden from View > Toolbars only.
    return nullptr;
}

// Called once after construction. It picks the font, starts the session with warnings collected
// into a sink, and only on success fills the dialogs' folder. Any exception from Startup gives
// false, with its text (or "unknown error") in message; warnings are handed back only on success.
// Either pointer may be null.
bool TFMain::FormCreate(QString* message, std::vector<std::string>* warnings)
{
    SelectFont();
    CWarningSink sink;
    try {
        m_session.Startup(&sink);
    } catch (const std::exception& error) {
        if (message != nullptr)
            *message = QString::fromStdString(error.what());
        return false;
    } catch (...) {
        if (message != nullptr)
            *message = QStringLiteral("unknown error");
        return false;
    }
    if (warnings != nullptr)
        *warnings = sink.Messages();
    const QString configurationFolder =
        QString::fromStdString(m_session.Application().m_applicationDataAndOption.m_configurationFolder);
    opndlgMainOpen.m_folder = configurationFolder;
    svdlgMainSave.m_folder = configurationFolder;
    // Resets the trajectory controls to a fresh window's state: X-Z plane, panel disabled and
    // hidden.
    cmbbxTrajectoryPlane->setCurrentIndex(0);
    pnlbttnTrajectory->setEnabled(false);
    pnlbttnTrajectory->hide();
    ShowCurrentFile();
    return true;
}

// Applies the chosen family to the window's font, which its child widgets inherit unless they set
// their own.
void TFMain::SelectFont()
{
    m_fontName = SelectFontName(COSVersion(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QFont windowFont = font();
    windowFont.setFamily(m_fontName);
    setFont(windowFont);
}

// Runs the command-line arguments as a batch. The display echoes to console, so each refused
// argument is reported there. m_commandLineFailed is set when an argument is refused, when none
// names a file, or when no run started. RunBatch is called even with an empty file list.
void TFMain::StartCommandLineBatch(const std::vector<std::string>& arguments, CRunDisplay* console)
{
    m_runDisplay->SetEcho(console);
    std::vector<std::string> refused;
    const std::vector<std::string> files = CSimulationSession::SelectBatchFiles(arguments, &refused);
    for (const std::string& argument : refused)
        m_runDisplay->ShowError(argument, "Error");
    m_session.Application().SetBatch(true);
    // ReportBatchFailure passes this count on when it describes a status 1.
    m_argumentsNotRun = static_cast<int>(refused.size());
    if (!refused.empty())
        m_commandLineFailed = true;
    if (files.empty()) {
        m_commandLineFailed = true;
        // Keeps ReportBatchFailure silent later, since the error below already says why.
        m_noFileNamed = true;
        m_runDisplay->ShowError("No argument names an existing configuration file (*.kvc).", "Error");
    }
    RunBatch(files);
    // Covers an empty list, a refused batch and a refused start alike; a started run ends the
    // window in ThreadDone instead.
    if (!m_session.IsRunning()) {
        // Nothing runs: the batch ends here, once the event loop is up.
        m_commandLineFailed = true;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// Does nothing while a run goes; otherwise the loaded batch starts through StartRun, the same path
// as a run from the window.
void TFMain::RunBatch(const std::vector<std::string>& files)
{
    if (m_session.IsRunning())
        return;
    try {
        m_session.LoadBatch(files, *m_runDisplay);
    } catch (const std::length_error& error) {
        // Refused whole: the queued configurations stay.
        ShowRunError(QString::fromStdString(error.what()), QStringLiteral("Error"));
        return;
    }
    // Save writes configuration 0 into the file it was read from, never into
    // a file of the configurations the batch replaced.
    const SOption& batch = m_session.Options();
    // A batch with no configuration leaves no current file path.
    m_session.SetCurrentFilePath(batch.m_count >= 1 ? batch.m_general[0].m_sourceFile : std::string());
    ShowCurrentFile();
    StartRun([this](std::function<void()> onEnd) {
        // The tree lists the run points to come.
        m_formResultHandle->CreateTree();
        m_session.StartSimulation(*m_runDisplay, std::move(onEnd), m_warningsShown);
    });
}

// start builds the tree and launches the worker, and it receives the callback that the worker runs
// at its end. If start throws, the window undoes what it changed: the timer stops, the commands
// are enabled again, and the Graphic menu returns to how it was.
void TFMain::StartRun(const std::function<void(std::function<void()>)>& start)
{
    try {
        // Checked before the tree is built or anything is cleared: a run of
        // more run points than it can hold, or of options that would not run
        // soundly, is refused and changes nothing (the result windows, the
        // tree and the commands stay as they are).
        m_session.CheckOptionLimits();
        // The count it returns is not used here; a throw is what refuses the run.
        TThreadSimulation::CountRunPoints(m_session.Options());
    } catch (const std::exception& error) {
        ShowRunError(QString::fromStdString(error.what()), QStringLiteral("Error"));
        return;
    }
    if (!ConfirmConfigurationWarnings())
        return;
    // Hidden until a run has ended, and after a start that failed.
    const bool graphicShown = mmGraphic->menuAction()->isVisible();
    m_runStatus->Started();
    tmrMain->start();
    // Disables the editing, file and Run commands and hides the Graphic menu for the length of the
    // run.
    SetSimulationState(false);
    // Result windows show records the run is about to replace.
    ClearResultWindows();
    {
        // A new run drops the previous run's cause, so the first stop of this run is the one
        // reported.
        const std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopCause.clear();
        m_runEnded = false;
    }
    try {
        // Runs at the worker's end: it reports through the display and queues ThreadDone, so the
        // window's own state changes happen on the window's thread.
        start([this]() {
            // ReportStop marks the run ended first, so a stop cause that arrives afterwards is
            // refused by KeepStopCause.
            ReportStop();
            ReportBatchFailure(CommandLineExitStatus());
            if (m_onRunEnded)
                m_onRunEnded(CommandLineExitStatus(), StoppedBySignal());
            QMetaObject::invokeMethod(this, &TFMain::ThreadDone, Qt::QueuedConnection);
        });
        // Polling starts only when a poll was given and the worker actually started; the watch
        // calls StopForSignal from its own thread.
        if (m_interruptPoll && m_session.IsRunning())
            m_interruptWatch =
                std::make_unique<CInterruptWatch>(m_interruptPoll, [this](int signal) { StopForSignal(signal); });
    } catch (const std::exception& error) {
        tmrMain->stop();
        SetSimulationState(true);
        mmGraphic->menuAction()->setVisible(graphicShown);
        ShowRunError(QString::fromStdString(error.what()), QStringLiteral("Error"));
    }
}

// Returns whether the run may go on. It records in m_warningsShown whether the user was shown the
// warnings, which StartSimulation receives.
bool TFMain::ConfirmConfigurationWarnings()
{
    // A command-line batch goes on: its worker writes the warnings to the log
    // and into the result folders.
    m_warningsShown = false;
    if (m_session.Application().IsBatch())
        return true;
    std::vector<std::string> warnings = ConfigurationWarningList(m_session.Options());
    // The tables the run cannot read, once for the whole run, first.
    if (const std::string tables = m_session.UnreadableTables(); !tables.empty())
        warnings.insert(warnings.begin(), tables);
    if (warnings.empty())
        return true;
    QStringList lines;
    for (const std::string& warning : warnings)
        lines << QString::fromStdString(warning);
    m_warningsShown = true;
    // The run starts only if this question, which lists every warning, returns true.
    return GenFunctionForm().AskAfterList(lines, QStringLiteral("Run anyway?"), QStringLiteral("Warning"),
                                          QStringLiteral("Run"));
}

// Kept until a run starts, when StartRun hands it to a CInterruptWatch; it must be set before then
// to take effect.
void TFMain::SetInterruptPoll(std::function<int()> poll) { m_interruptPoll = std::move(poll); }

// A kept signal wins, and the session maps it to a status. Otherwise the status is 1 after any
// refused argument, missing file, unstarted run or failed batch, and 0 else.
int TFMain::CommandLineExitStatus() const
{
    if (const int signal = m_interruptSignal.load(); signal != 0)
        return m_session.StopStatus(signal);
    return m_commandLineFailed || m_session.BatchFailed() ? 1 : 0;
}

// Called from the worker's end callback with the exit status and whether a signal stopped the run.
void TFMain::SetOnRunEnded(std::function<void(int, bool)> onRunEnded) { m_onRunEnded = std::move(onRunEnded); }

// A run already over is only awaited and keeps its status. A run under way is stopped, with the
// display named as its cause, and its status is at least 1: a clean 0 becomes 1, and a signal's
// larger status stays.
int TFMain::EndForLostDisplay(const std::string& display)
{
    // The worker is freed below: no signal may reach it from here on.
    m_interruptWatch.reset();
    if (!m_session.IsRunning() || m_session.RunHasEnded()) {
        m_session.WaitForSimulation();
        return CommandLineExitStatus();
    }
    KeepStopCause("Stopped as its display (" + display + ") went away", "Error");
    m_session.StopSimulation();
    // The worker says what the stop cut as its run ends (ReportStop).
    m_session.WaitForSimulation();
    return std::max(1, CommandLineExitStatus());
}

// Keeps only the first cause. Later ones, and any that arrive after ReportStop marked the run
// ended, return false so their caller says nothing. The lock makes this a single choice among
// callers on different threads.
bool TFMain::KeepStopCause(const std::string& cause, const std::string& caption)
{
    const std::lock_guard<std::mutex> lock(m_stopMutex);
    if (!m_stopCause.empty() || m_runEnded)
        return false;
    m_stopCause = cause;
    m_stopCaption = caption;
    return true;
}

// Runs on the interrupt watch's thread; a second signal, or one after the run ended, does nothing
// here.
void TFMain::StopForSignal(int signal)
{
    if (!KeepStopCause("Stopped by " + std::string(CInterruptSignals::Name(signal)), "Interrupted"))
        return;
    // Set only after the cause was kept, so CommandLineExitStatus maps a signal only when that
    // signal stopped the run.
    m_interruptSignal = signal;
    m_runDisplay->ShowError(CInterruptSignals::StoppingNotice(signal), "Interrupted");
    m_session.StopSimulation();
    // The status rows say so whenever the window's thread comes to it.
    QMetaObject::invokeMethod(
        this, [this] { m_runStatus->Stopping(m_runDisplay->TakeSnapshot(true)); }, Qt::QueuedConnection);
}

// The notice goes out only in a batch with a run going and a cause newly kept; the stop request is
// made in every case.
void TFMain::StopFromWindow(const std::string& cause)
{
    if (m_session.Application().IsBatch() && m_session.IsRunning() && KeepStopCause(cause, "Interrupted"))
        m_runDisplay->ShowError(cause + ": stopping the run at the end of the electron under way.", "Interrupted");
    m_session.StopSimulation();
}

// Setting m_runEnded under the lock shuts out new causes. The cause is reported only if the
// session says the run was actually stopped, so a cause that came too late to stop anything stays
// silent.
void TFMain::ReportStop()
{
    std::string cause;
    std::string caption;
    {
        const std::lock_guard<std::mutex> lock(m_stopMutex);
        m_runEnded = true;
        cause = m_stopCause;
        caption = m_stopCaption;
    }
    if (!cause.empty() && m_session.RunWasStopped())
        m_runDisplay->ShowError(m_session.DescribeStop(cause), caption);
}

// Describes why a batch ended with status 1; other statuses, window runs and batches with no file
// named say nothing here.
void TFMain::ReportBatchFailure(int status)
{
    // A batch of no configuration file was told so as it started.
    if (status != 1 || !m_session.Application().IsBatch() || m_noFileNamed)
        return;
    if (const std::string why = m_session.DescribeBatchFailure(m_argumentsNotRun); !why.empty())
        m_runDisplay->ShowError(why, "Status 1");
}

// Null restores the window's own option handle, so m_optionOpener is never null after this call.
void TFMain::SetOptionOpener(COptionOpener* opener)
{
    m_optionOpener = opener != nullptr ? opener : &m_formOptionHandle;
}

// idle true enables the editing, file and Run commands and the tree, and disables Pause and Stop;
// false does the reverse. Either way the Graphic menu is disabled and shown only when idle;
// ThreadDone enables it after a run.
void TFMain::SetSimulationState(bool idle)
{
    for (QAction* action : {mmSimulationRun, mmOptionAdvanced, mmOptionXRay, mmOptionSimulation, mmOptionSpecimen,
                            mmOptionPhysicsModel, mmResultGeneral, mmResultTrajectory, mmResultDistribution,
                            mmFileNew, mmFileOpen, mmFileSave, mmFileSaveAs, mmFileBatch})
        action->setEnabled(idle);
    mmSimulationPause->setEnabled(!idle);
    mmSimulationStop->setEnabled(!idle);
    // Special stays disabled in both states.
    mmResultSpecial->setEnabled(false);
    trvwSimulation->setEnabled(idle);
    mmGraphic->menuAction()->setEnabled(false);
    mmGraphic->menuAction()->setVisible(idle);
}

// Both StartRun and closeEvent clear the results through the result handle's tree.
void TFMain::ClearResultWindows() { m_formResultHandle->ClearTree(); }

// The trajectory panel, its combo, both its buttons and the Trajectory menu are enabled or
// disabled together.
void TFMain::SetTrajectoryControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{pnlbttnTrajectory, cmbbxTrajectoryPlane,
                                                            spdbttnTrajectoryAutoScale, spdbttnTrajectoryScale})
        control->setEnabled(enabled);
    Trajectory1->setEnabled(enabled);
}

// File

void TFMain::mmFileNewClick()
{
    // Without a configuration the pages would have nothing to edit.
    if (m_session.Options().m_count < 1)
        return;
    // The settings before the wizard, used both to tell whether anything changed and to pick which
    // read warnings to drop.
    const SOption before = m_session.Options();
    // Only a finished wizard starts a run below, and only while a configuration remains.
    const bool finished = RunOptionWizard(*m_optionOpener);
    // The pages store the values they derive anew: only a setting changed
    // makes the configuration a new one.
    if (m_session.Options().m_count >= 1 && !SameSettings(m_session.Options(), before))
        NameAsNewConfiguration();
    // What reading a file warned about of a setting changed no longer holds.
    ForgetReadWarningsOfChangedSettings(m_session.Options(), before);
    if (finished && m_session.Options().m_count >= 1)
        StartSimulation();
}

// Renames configuration 0 to "new" and forgets its source file and the current path, so Save no
// longer points at the file it was read from.
void TFMain::NameAsNewConfiguration()
{
    OptionsGeneral& general = m_session.Options().m_general[0];
    general.SetFileName("new", true);
    general.m_sourceFile.clear();
    m_session.SetCurrentFilePath(std::string());
    ShowCurrentFile();
}

// Goes through closeEvent, which asks before stopping a run.
void TFMain::mmFileExitClick() { close(); }

// View

void TFMain::mmViewToolbarsOptionClick() { UpdateToolbars(); }

void TFMain::mmViewToolbarsSimulationClick() { UpdateToolbars(); }

void TFMain::mmViewToolbarsFileClick() { UpdateToolbars(); }

void TFMain::mmViewToolbarsResultClick() { UpdateToolbars(); }

// Each panel follows its own check item; the Trajectory panel is not among them.
void TFMain::UpdateToolbars()
{
    pnlbttnOption->setVisible(mmViewToolbarsOption->isChecked());
    pnlbttnSimulation->setVisible(mmViewToolbarsSimulation->isChecked());
    pnlbttnFile->setVisible(mmViewToolbarsFile->isChecked());
    pnlbttnResult->setVisible(mmViewToolbarsResult->isChecked());
}

// Option and Result

void TFMain::OpenOptionDialog(void (COptionOpener::*show)(bool, COptionDialog::Status*))
{
    // Without a configuration there is nothing to edit.
    if (m_session.Options().m_count < 1)
        return;
    // Compared after the dialog, so read warnings are dropped only for the settings it changed.
    const SOption before = m_session.Options();
    COptionDialog::Status status = COptionDialog::StatusStop;
    (m_optionOpener->*show)(false, &status);
    // What reading a file warned about of a setting changed no longer holds.
    ForgetReadWarningsOfChangedSettings(m_session.Options(), before);
}

void TFMain::mmOptionSimulationClick() { OpenOptionDialog(&COptionOpener::ShowOptionSimulation); }
void TFMain::mmOptionSpecimenClick() { OpenOptionDialog(&COptionOpener::ShowOptionSpecimen); }
void TFMain::mmOptionXRayClick() { OpenOptionDialog(&COptionOpener::ShowOptionXRay); }
void TFMain::mmOptionAdvancedClick() { OpenOptionDialog(&COptionOpener::ShowOptionAdvanced); }
void TFMain::mmOptionPhysicsModelClick() { OpenOptionDialog(&COptionOpener::ShowOptionPhysicsModel); }
void TFMain::mmResultGeneralClick() { OpenOptionDialog(&COptionOpener::ShowResultGeneral); }
void TFMain::mmResultTrajectoryClick() { OpenOptionDialog(&COptionOpener::ShowResultTrajectory); }
void TFMain::mmResultDistributionClick() { OpenOptionDialog(&COptionOpener::ShowResultDistribution); }

// Unlike the other pages, Special opens without the read-warning cleanup.
void TFMain::mmResultSpecialClick()
{
    if (m_session.Options().m_count >= 1)
        m_optionOpener->ShowResultSpecial();
}

// Simulation

void TFMain::mmSimulationRunClick()
{
    qDebug() << "Run Thread received :)";
    // With no configuration loaded, Run does nothing.
    if (m_session.Options().m_count >= 1)
        StartSimulation();
}

// The checked state and the status row follow what the session reports after the request, not the
// click.
void TFMain::mmSimulationPauseClick()
{
    m_session.PauseSimulation();
    mmSimulationPause->setEnabled(true);
    mmSimulationPause->setChecked(m_session.IsPaused());
    m_runStatus->Paused(m_session.IsPaused());
}

// The rows show stopping only if the worker is still running after the request; an ended run is
// left to ThreadDone.
void TFMain::mmSimulationStopClick()
{
    StopFromWindow("Stopped with the window's Stop");
    if (m_session.IsRunning())
        m_runStatus->Stopping(m_runDisplay->TakeSnapshot(true));
}

// While a run goes, a start becomes a stop request.
void TFMain::StartSimulation()
{
    if (m_session.IsRunning()) {
        m_session.StopSimulation();
        return;
    }
    StartRun([this](std::function<void()> onEnd) {
        // The tree lists the run points to come, before the results are sized.
        m_formResultHandle->CreateTree();
        m_session.StartSimulation(*m_runDisplay, std::move(onEnd), m_warningsShown);
    });
}

// Queued from the end callback; it returns at once if the session reports no run going.
void TFMain::ThreadDone()
{
    if (!m_session.IsRunning())
        return;
    tmrMain->stop();
    // No signal reaches the ended worker from here on.
    m_interruptWatch.reset();
    m_session.ThreadDone();
    // The final snapshot, and whether the run stopped for lack of memory, set the rows' end state.
    m_runStatus->Ended(m_runDisplay->TakeSnapshot(true), m_session.LastRunStoppedForMemory());
    // A command-line batch's window, or one closing, goes at once: marking
    // its leaves (some 30 microseconds each) would only hold its end back.
    const bool goes = m_session.Application().IsBatch() || m_closing;
    if (!goes)
        m_formResultHandle->MarkLeavesWithoutResults();
    mmSimulationPause->setChecked(false);
    SetSimulationState(true);
    mmGraphic->menuAction()->setEnabled(true);
    // The run labels give way to the file Save writes.
    ShowCurrentFile();
    // closeEvent's local event loop quits on this signal.
    emit SimulationEnded();
    // A batch's window closes here; a window already closing is inside closeEvent, which accepts
    // once its loop returns.
    if (goes && !m_closing)
        close();
}

void TFMain::tmrMainTimer()
{
    // An empty snapshot leaves the rows as they are.
    if (const auto snapshot = m_runDisplay->TakeSnapshot())
        ShowSnapshot(*snapshot);
}

void TFMain::ShowSnapshot(const SRunProgressSnapshot& snapshot) { m_runStatus->Progress(snapshot); }

// With a console echo, as in a command-line batch, the error goes there and no box opens.
// Otherwise the caption picks the icon: "Warning" an exclamation, "Note" information, anything
// else an error.
void TFMain::ShowRunError(const QString& message, const QString& caption)
{
    if (CRunDisplay* console = m_runDisplay->Echo()) {
        console->ShowError(message.toStdString(), caption.toStdString());
        return;
    }
    const CMessageBox::Icon icon = caption == QLatin1String("Warning") ? CMessageBox::Icon::Exclamation
                                   : caption == QLatin1String("Note")  ? CMessageBox::Icon::Information
                                                                       : CMessageBox::Icon::Error;
    GenFunctionForm().ShowMessage(message, caption, icon);
}

// Window

void TFMain::mmWindowCascadeClick() { mdiArea->cascadeSubWindows(); }

void TFMain::mmWindowTileHorizontallyClick() { TileWindows(*mdiArea, Qt::Horizontal); }

void TFMain::mmWindowTileVerticallyClick() { TileWindows(*mdiArea, Qt::Vertical); }

void TFMain::mmWindowArrangeIconsClick() { ArrangeIcons(*mdiArea); }

void TFMain::mmWindowMinimiseAllClick()
{
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    // Works from the last sub-window in the list to the first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->showMinimized();
}

void TFMain::mmWindowCloseAllClick()
{
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}

// The window's life

void TFMain::closeEvent(QCloseEvent* event)
{
    // m_closing is set once; any further close request while the first one waits is ignored.
    if (m_closing) {
        // Already closing, waiting for the run to end.
        event->ignore();
        return;
    }
    // The question's own event loop can let a batch's end call close meanwhile, hence the second
    // check below.
    if (m_session.IsRunning() && !ConfirmStopAndClose()) {
        event->ignore();
        return;
    }
    if (m_closing) {
        // Closed by the end of a batch while the question was open.
        event->ignore();
        return;
    }
    m_closing = true;
    ClearResultWindows();
    if (m_session.IsRunning()) {
        // The worker owns the options and results until its end has been
        // handled; a paused worker is released by the stop request. The
        // window keeps serving its events while it waits.
        QEventLoop wait;
        // Connected before the stop request, and the loop runs only if the run is still going
        // afterwards.
        connect(this, &TFMain::SimulationEnded, &wait, &QEventLoop::quit);
        StopFromWindow("Stopped as its window was closed");
        if (m_session.IsRunning())
            wait.exec();
    }
    // Options and results are cleared only after the worker has ended.
    m_session.ClearOption();
    m_session.ClearResult();
    qDebug() << "TFMain::FormClose";
    event->accept();
}

// Refreshes the rows so the question quotes the current counter and progress from the lower row's
// first two cells; No is both the default and the Escape answer.
bool TFMain::ConfirmStopAndClose()
{
    // The run point and progress as they are now.
    if (const auto snapshot = m_runDisplay->TakeSnapshot(true))
        ShowSnapshot(*snapshot);
    QMessageBox question(QMessageBox::Question, QStringLiteral("Close"),
                         QStringLiteral("A run is going on (run point %1, %2). Stop it and close the window?\n\n"
                                        "Yes stops the run as Stop does: the run point under way ends without "
                                        "results. No keeps the run going and the window open.")
                             .arg(sttsbrLower->Text(0), sttsbrLower->Text(1)),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void TFMain::changeEvent(QEvent* event)
{
    // Logs activation changes, then leaves handling to the base class.
    if (event->type() == QEvent::ActivationChange)
        qDebug() << (isActiveWindow() ? "TFMain::FormActivate" : "TFMain::FormDeactivate");
    QMainWindow::changeEvent(event);
}
